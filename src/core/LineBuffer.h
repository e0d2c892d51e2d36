// The text the TNC link has received but not yet ended by a line end.
// It lives in the station state; the TNC layer's line reader fills and empties it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// Text received but not yet ended by a line end. A TNC ends its lines with a
// carriage return, a network feed with CR LF, some bridges with a line feed
// alone: CR, LF and CR LF all end a line, and the LF of a CR LF pair never
// makes an empty line of its own, even when it arrives in the next read.
// Taken lines move a read offset instead of erasing the front, so a backlog of
// any size costs time in proportion to its bytes. The default value is an
// empty buffer, a valid start: feeding the same bytes in any split gives the
// same lines.
class LineBuffer {
 public:
  void Append(std::string_view bytes);
  bool HasLine();
  // True when the buffer holds the start of a line, not only line noise.
  bool HasText() const;
  // The text before the first line end; the buffer keeps what follows it.
  // Nothing when no line end has arrived yet.
  std::optional<std::string> TakeLine();
  // Everything held (a read that timed out), leaving the buffer empty.
  std::string TakeAll();
  // The bytes held, not yet taken.
  std::string_view Held() const { return std::string_view(bytes_).substr(offset_); }
  std::size_t Size() const { return bytes_.size() - offset_; }
  void Clear();

 private:
  // Drops a line feed that completes a CR LF begun in an earlier take.
  void SkipPairedLineFeed();
  void Compact();

  std::string bytes_;
  std::size_t offset_ = 0;    // the first byte not yet taken
  std::size_t scanned_ = 0;   // bytes from offset_ up to here hold no line end
  bool afterCr_ = false;      // the last line taken ended with a CR
};

// How long a read waits for the carriage return.
inline constexpr double kLineTimeoutSeconds = 1;      // a normal read
inline constexpr double kLongLineTimeoutSeconds = 4;  // the long variant

}  // namespace velk
