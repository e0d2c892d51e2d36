/*
 * Translates screen modes to short names and back by scanning one shared table, so the two
 * directions cannot disagree.
 */
#include "core/ScreenMode.h"

#include <array>
#include <utility>

namespace velk {

namespace {
// A new mode needs its own row and a higher count, or its name comes out as "OTHR".
constexpr std::array<std::pair<ScreenMode, std::string_view>, 19> kNames = {{
    {ScreenMode::Other, "OTHR"},
    {ScreenMode::Map, "MAP"},
    {ScreenMode::View, "VIEW"},
    {ScreenMode::Positions, "POSITS"},
    {ScreenMode::PositionsJust, "POSITS-J"},
    {ScreenMode::LatestBeacons, "LSL"},
    {ScreenMode::HeardLog, "LSH"},
    {ScreenMode::Digipeaters, "LSD"},
    {ScreenMode::AllPackets, "ALL"},
    {ScreenMode::Weather, "LSW"},
    {ScreenMode::Messages, "MSGS"},
    {ScreenMode::TrafficMonitor, "MAIL"},
    {ScreenMode::Bulletins, "BLTNS"},
    {ScreenMode::Telemetry, "TLM"},
    {ScreenMode::Antenna, "ANT"},
    {ScreenMode::ElementSets, "KEPS"},
    {ScreenMode::Help, "HELP"},
    {ScreenMode::Quit, "QUIT"},
    {ScreenMode::ScreenSaver, "SAVER"},
}};
}  // namespace

// The returned view refers to a string literal, so it stays valid for the whole run.
std::string_view ScreenModeName(ScreenMode mode) {
  for (const auto& [m, name] : kNames) {
    if (m == mode) return name;
  }
  return "OTHR";
}

ScreenMode ScreenModeNamed(std::string_view name) {
  for (const auto& [m, n] : kNames) {
    // The match is exact, including case: "LSL" gives LatestBeacons, "lsl" falls through to Other.
    if (n == name) return m;
  }
  return ScreenMode::Other;
}

}  // namespace velk
