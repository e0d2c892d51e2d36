// What the screen shows: the map, or one of the text screens. Keys, drawing
// and the decoder ask it before they write to the screen.
#pragma once

#include <string_view>

namespace velk {

enum class ScreenMode {
  Other,           // a screen without a name of its own (start-up, dialogues, notices)
  Map,
  View,            // the raw lines of VIEW
  Positions,       // the POSITIONS list
  PositionsJust,   // the POSITIONS list of the SHOW JUST filter
  LatestBeacons,   // LATEST BCNS
  HeardLog,        // HEARD LOG
  Digipeaters,     // DIGIPEATERS USED
  AllPackets,      // ALL
  Weather,         // the weather list
  Messages,
  TrafficMonitor,  // the traffic monitor (T)
  Bulletins,
  Telemetry,
  Antenna,         // the antenna azimuth and elevation page
  ElementSets,     // the satellite element sets
  Help,
  Quit,
  ScreenSaver,
};

// The short name the screen went by in the station's traces ("MAP", "LSL", ...).
std::string_view ScreenModeName(ScreenMode mode);
// The mode of a short name; Other for a name that is none.
ScreenMode ScreenModeNamed(std::string_view name);

// The three beacon lists (LATEST, HEARD, DIGIPEATERS), which page through the beacon table.
inline bool IsBeaconList(ScreenMode m) {
  return m == ScreenMode::LatestBeacons || m == ScreenMode::HeardLog || m == ScreenMode::Digipeaters;
}
// The POSITIONS list, whole or under the SHOW JUST filter.
inline bool IsPositionsList(ScreenMode m) { return m == ScreenMode::Positions || m == ScreenMode::PositionsJust; }

}  // namespace velk
