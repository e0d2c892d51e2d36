#include "tnc/LineReader.h"

#include <algorithm>

#include "core/Station.h"

namespace velk {

namespace {
constexpr double kSecondsPerDay = 86400;
constexpr double kMinSleepSeconds = 0.001;
}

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
  const std::size_t end = bytes_.find_first_of("\r\n", scanned_);
  if (end == std::string::npos) {
    scanned_ = bytes_.size();
    return false;
  }
  scanned_ = end;
  return true;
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

std::string StripLineNoise(std::string line) {
  std::size_t drop = 0;
  while (drop < line.size()) {
    const auto c = static_cast<unsigned char>(line[drop]);
    if (c >= 32 || c == 2) break;
    ++drop;
  }
  line.erase(0, drop);
  return line;
}

double SecondsSince(double start, double now) {
  double elapsed = now - start;
  // The clock restarts at midnight: a read begun just before it has not
  // waited a day, it has waited the few seconds across the wrap.
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

std::string ReadLine(Station& s, double timeoutSeconds) {
  LineBuffer& rx = s.tnc.rxBuffer;
  s.tnc.lineTimeout = timeoutSeconds;
  const double start = s.Now();
  std::string line;
  for (;;) {
    const double waited = SecondsSince(start, s.Now());
    if (waited >= timeoutSeconds) {
      // Bytes taken in just before the time ran out may have ended the line:
      // it is still one line, not run together with the start of the next.
      if (auto complete = rx.TakeLine()) {
        line = std::move(*complete);
      } else {
        line = rx.TakeAll();
      }
      break;
    }
    if (auto complete = rx.TakeLine()) {
      line = std::move(*complete);
      break;
    }
    if (s.tncPort && s.tncPort->BytesWaiting() > 0) {
      const std::string bytes = s.tncPort->ReadAll();
      if (!bytes.empty()) {
        rx.Append(bytes);
        continue;
      }
    }
    // Nothing new: sleep until bytes may have arrived or the time is up. The
    // floor keeps a waiter that moves simulated time from being asked for a
    // step too small to change the clock.
    s.Sleep(std::max(timeoutSeconds - waited, kMinSleepSeconds));
  }
  line = StripLineNoise(std::move(line));
  s.core.key = line;
  return line;
}

}  // namespace velk
