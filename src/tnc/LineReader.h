// Assembles the TNC's monitor output into lines. The TNC ends every frame it
// hears with a carriage return, but the serial driver hands over whatever has
// arrived, so a line may come in pieces over several reads; the pieces wait
// in a LineBuffer until the carriage return arrives or the read gives up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

struct Station;

// Text received but not yet ended by a carriage return. The default value is
// an empty buffer, a valid start: feeding the same bytes in any split gives
// the same lines.
struct LineBuffer {
  std::string pending;

  void Append(std::string_view bytes) { pending.append(bytes); }
  bool HasLine() const { return pending.find('\r') != std::string::npos; }
  // True when the buffer holds the start of a line, not only line noise.
  bool HasText() const;
  // The text before the first carriage return; the buffer keeps what follows
  // it. Nothing when no carriage return has arrived yet.
  std::optional<std::string> TakeLine();
  // Everything held (a read that timed out), leaving the buffer empty.
  std::string TakeAll();
};

// How long a read waits for the carriage return.
inline constexpr double kLineTimeoutSeconds = 1;      // a normal read
inline constexpr double kLongLineTimeoutSeconds = 4;  // the long variant

// Drops control characters from the start of a line: the line feed that
// follows the previous carriage return and other line noise. A leading STX
// (code 2) opens a navigation-receiver data block and keeps the line as it is.
std::string StripLineNoise(std::string line);

// Reads one line from channel 1: waits (through the station's waiter) until a
// carriage return is in the buffer or `timeoutSeconds` have passed on the
// station clock; after a time-out the result is whatever had arrived, possibly
// empty. The line is also kept in s.core.key, the variable the decoder reads.
std::string ReadLine(Station& s, double timeoutSeconds = kLineTimeoutSeconds);

// Seconds from `start` to `now` on the clock since midnight, across the wrap.
double SecondsSince(double start, double now);

}  // namespace velk
