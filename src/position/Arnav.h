// Position reports from an ARNAV navigation receiver (LORAN-C/GPS) that
// shares the TNC line: after a packet whose text opens with STX the receiver
// sends a burst of short lettered records (latitude, longitude, course,
// speed, waypoint, altitude). The burst is read straight from the TNC port
// and turned into an ordinary position report of the packet's sender, so the
// usual decoding stores and plots it; a waypoint becomes a report of its own.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// The packet in s.core.key (header ":" at s.decode.hdrEnd) opens a burst:
// reads the burst, rewrites the line into the sender's position report and
// may leave a waypoint report in s.tnc.nextLine.
void ArnavBurst(Station& s);

// One record line of a burst (leading line noise already dropped): updates
// the receiver's last values in s.position, the altitude text of this burst,
// and the waypoint report.
void ArnavRecord(Station& s, std::string_view record, std::string& altitude, std::string& waypoint);

// The report text placed after the header: stamp, position, symbol, course,
// speed and the altitude (cut to the report's 14 columns), then "/ARNAV data".
std::string ArnavReport(Station& s, char symbol, std::string_view altitude);

}  // namespace velk
