// The text the TNC link has received but not yet ended by a line end.
// It lives in the station state; the TNC layer's line reader fills and empties it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// The longest line any link may bring: a monitored frame of 256 bytes of
// information and eight digipeaters is 364 characters, and the network allows
// 510 before the line end. A longer line is dropped whole and counted.
inline constexpr std::size_t kMaxLineChars = 510;

// Text received but not yet ended by a line end. A TNC ends its lines with a
// carriage return, a network feed with CR LF, some bridges with a line feed
// alone: CR, LF and CR LF all end a line, and the LF of a CR LF pair never
// makes an empty line of its own, even when it arrives in the next read.
// Taken lines move a read offset instead of erasing the front, so a backlog of
// any size costs time in proportion to its bytes. A line longer than
// kMaxLineChars is never handed out, not even its start: once the text held
// without a line end is longer than that, it is dropped and so is what follows
// up to the next line end, so a link that never ends its lines holds at most
// a line's worth. The default value is an empty buffer, a valid start:
// feeding the same bytes in any split gives the same lines and the same count
// of dropped ones.
class LineBuffer {
 public:
  void Append(std::string_view bytes);
  bool HasLine();
  // True when the buffer holds the start of a line, not only line noise.
  bool HasText() const;
  // The text before the first line end; the buffer keeps what follows it.
  // Nothing when no line end has arrived yet.
  std::optional<std::string> TakeLine();
  // Everything held (a read that timed out), leaving the buffer empty; nothing
  // while the rest of an over-long line is being dropped.
  std::string TakeAll();
  // Lines dropped for being longer than kMaxLineChars since the last call.
  std::size_t TakeDroppedLines();
  // The bytes held, not yet taken.
  std::string_view Held() const { return std::string_view(bytes_).substr(offset_); }
  std::size_t Size() const { return bytes_.size() - offset_; }
  void Clear();

 private:
  // Drops a line feed that completes a CR LF begun in an earlier take.
  void SkipPairedLineFeed();
  void Compact();
  // Moves past the line end at `end` without handing the line out.
  void SkipTo(std::size_t end);

  std::string bytes_;
  std::size_t offset_ = 0;    // the first byte not yet taken
  std::size_t scanned_ = 0;   // bytes from offset_ up to here hold no line end
  bool afterCr_ = false;      // the last line taken ended with a CR
  bool discarding_ = false;   // an over-long line is being dropped up to its end
  std::size_t droppedLines_ = 0;
};

// How long a read waits for the carriage return.
inline constexpr double kLineTimeoutSeconds = 1;      // a normal read
inline constexpr double kLongLineTimeoutSeconds = 4;  // the long variant

}  // namespace velk
