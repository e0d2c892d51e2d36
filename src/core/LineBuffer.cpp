#include "core/LineBuffer.h"

#include <algorithm>

namespace velk {

void LineBuffer::Append(std::string_view bytes) {
  Compact();
  bytes_.append(bytes);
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

bool LineBuffer::HasLine() {
  SkipPairedLineFeed();
  // A plain scan: find_first_of looks each byte up in the set with a call of its own.
  const char* data = bytes_.data();
  for (std::size_t i = scanned_; i < bytes_.size(); ++i) {
    if (data[i] == '\r' || data[i] == '\n') {
      scanned_ = i;
      return true;
    }
  }
  scanned_ = bytes_.size();
  return false;
}

std::optional<std::string> LineBuffer::TakeLine() {
  if (!HasLine()) return std::nullopt;
  const std::size_t end = scanned_;
  std::string line = bytes_.substr(offset_, end - offset_);
  afterCr_ = bytes_[end] == '\r';
  offset_ = end + 1;
  scanned_ = offset_;
  SkipPairedLineFeed();
  return line;
}

std::string LineBuffer::TakeAll() {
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
}

bool LineBuffer::HasText() const {
  for (char ch : Held()) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 || c == 2) return true;
  }
  return false;
}

}  // namespace velk
