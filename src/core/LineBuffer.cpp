#include "core/LineBuffer.h"

#include <algorithm>

namespace velk {

void LineBuffer::Append(std::string_view bytes) {
  Compact();
  bytes_.append(bytes);
  // Drops at once what an over-long line brought, so it is never held.
  HasLine();
}

void LineBuffer::Compact() {
  // The taken front is dropped once it is at least half of what is held, so
  // every byte is moved a bounded number of times.
  if (offset_ == 0) return;
  if (offset_ == bytes_.size()) {
    bytes_.clear();
  } else if (offset_ >= bytes_.size() / 2) {
    bytes_.erase(0, offset_);
  } else {
    return;
  }
  scanned_ -= std::min(scanned_, offset_);
  offset_ = 0;
}

void LineBuffer::SkipPairedLineFeed() {
  if (afterCr_ && offset_ < bytes_.size()) {
    if (bytes_[offset_] == '\n') ++offset_;
    afterCr_ = false;
  }
  if (scanned_ < offset_) scanned_ = offset_;
}

void LineBuffer::SkipTo(std::size_t end) {
  afterCr_ = bytes_[end] == '\r';
  offset_ = end + 1;
  scanned_ = offset_;
  SkipPairedLineFeed();
}

bool LineBuffer::HasLine() {
  SkipPairedLineFeed();
  for (;;) {
    // A plain scan: find_first_of looks each byte up in the set with a call of its own.
    const char* data = bytes_.data();
    std::size_t end = scanned_;
    while (end < bytes_.size() && data[end] != '\r' && data[end] != '\n') ++end;
    if (end == bytes_.size()) {
      scanned_ = end;
      if (!discarding_ && end - offset_ > kMaxLineChars) {
        ++droppedLines_;
        discarding_ = true;
      }
      // The part of an over-long line that has come so far goes at once.
      if (discarding_) offset_ = scanned_ = end;
      return false;
    }
    if (discarding_) {
      discarding_ = false;  // the end of the line being dropped
      SkipTo(end);
      continue;
    }
    if (end - offset_ > kMaxLineChars) {
      ++droppedLines_;
      SkipTo(end);
      continue;
    }
    scanned_ = end;
    return true;
  }
}

std::size_t LineBuffer::TakeDroppedLines() {
  const std::size_t dropped = droppedLines_;
  droppedLines_ = 0;
  return dropped;
}

std::optional<std::string> LineBuffer::TakeLine() {
  if (!HasLine()) return std::nullopt;
  const std::size_t end = scanned_;
  std::string line = bytes_.substr(offset_, end - offset_);
  SkipTo(end);
  return line;
}

std::string LineBuffer::TakeAll() {
  // An over-long line stays dropped up to its end, however long it takes.
  HasLine();
  if (discarding_) return {};
  SkipPairedLineFeed();
  std::string all = bytes_.substr(offset_);
  // Nothing taken: a line feed still on its way after a CR stays paired.
  const bool afterCr = afterCr_ && all.empty();
  Clear();
  afterCr_ = afterCr;
  return all;
}

void LineBuffer::Clear() {
  bytes_.clear();
  offset_ = 0;
  scanned_ = 0;
  afterCr_ = false;
  discarding_ = false;
}

bool LineBuffer::HasText() const {
  for (char ch : Held()) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 || c == 2) return true;
  }
  return false;
}

}  // namespace velk
