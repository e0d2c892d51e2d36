// The text the TNC link has received but not yet ended by a carriage return.
// It lives in the station state; the TNC layer's line reader fills and empties it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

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

}  // namespace velk
