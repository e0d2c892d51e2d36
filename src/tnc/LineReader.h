// Assembles the TNC's monitor output into lines. The TNC ends every frame it
// hears with a carriage return, but the serial driver hands over whatever has
// arrived, so a line may come in pieces over several reads; the pieces wait
// in a LineBuffer until the line end arrives or the read gives up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

struct Station;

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

// Drops control characters from the start of a line: the line feed that
// follows the previous carriage return and other line noise. A leading STX
// (code 2) opens a navigation-receiver data block and keeps the line as it is.
std::string StripLineNoise(std::string line);

// Reads one line from channel 1: waits (through the station's waiter) until a
// line end is in the buffer or `timeoutSeconds` have passed on the
// station clock; after a time-out the result is whatever had arrived, possibly
// empty. The line is also kept in s.core.key, the variable the decoder reads.
std::string ReadLine(Station& s, double timeoutSeconds = kLineTimeoutSeconds);

// Seconds from `start` to `now` on the clock since midnight, across the wrap.
double SecondsSince(double start, double now);

}  // namespace velk
