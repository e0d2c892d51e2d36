// State of the telemetry page, held inside the Station. The station keeps no
// table of telemetry values: the packets sit in AllLog and the page is built
// from them on every draw. What is kept here is the definition set that the
// last draw worked from (names, units, equations, bit senses and the title)
// and the tag columns of the experiment form, so a caller can see what the
// page was drawn with.
#pragma once

#include <array>
#include <string>

namespace velk {

inline constexpr int kTelemetryChannels = 10;  // 5 analog channels, then 5 bits
inline constexpr int kAnalogChannels = 5;
inline constexpr int kTelemetryBits = 5;

struct TelemetryState {
  // Indices 1..10; index 0 is not used.
  std::array<std::string, kTelemetryChannels + 1> names{};
  std::array<std::string, kTelemetryChannels + 1> units{};
  // Coefficients a, b, c of channels 1..5: value = a v^2 + b v + c.
  std::array<std::array<double, 3>, kAnalogChannels + 1> eqns{};
  // Bit k counts as "on" when its received digit equals bitSense[k] (1..5).
  std::array<int, kTelemetryBits + 1> bitSense{};
  // The BITS item as it stood when the page was drawn: sense digits, then the title.
  std::string bitsText;
  // Columns of the experiment form's channel tags 1..5 found so far on the
  // page being drawn; 0 while none is known.
  std::array<int, kAnalogChannels + 1> tagColumns{};
  // Rows drawn by the last page (at most 16).
  int rowCount = 0;
};

}  // namespace velk
