// Position reports from an ARNAV navigation receiver (LORAN-C/GPS) that
// shares the TNC line: after a packet whose text opens with STX the receiver
// sends a burst of short lettered records (latitude, longitude, course,
// speed, waypoint, altitude). The burst is read straight from the TNC port
// and turned into an ordinary position report of the packet's sender, so the
// usual decoding stores and plots it; a waypoint becomes a report of its own.
#pragma once

#include <string>
#include <string_view>

#include "position/PositionContext.h"

namespace velk {

// What a burst of the navigation receiver came to: the sender's position
// report that stands for it (an information field), and the report of the
// last waypoint it named, as a line of its own ("" none).
struct ArnavBurstResult {
  std::string report;
  std::string waypointLine;
};
// The packet `packet` (header ":" at column `headerEnd`) of the station
// s.tables.curPosit names opens a burst: reads the burst from the TNC.
ArnavBurstResult ArnavBurst(PositionContext s, std::string_view packet, int headerEnd);

// One record line of a burst (leading line noise already dropped): updates
// the receiver's last values in s.position, the altitude text of this burst,
// and the waypoint report.
void ArnavRecord(PositionContext s, std::string_view record, std::string& altitude, std::string& waypoint);

// The report text placed after the header: stamp, position, symbol, course,
// speed and the altitude (cut to the report's 14 columns), then "/ARNAV data".
std::string ArnavReport(PositionContext s, char symbol, std::string_view altitude);

}  // namespace velk
