// The one place a decoded packet is applied: the sender and its path go into
// the heard tables, a position and a station text into the station tables,
// and the packet is handed on to the code that takes its kind (messages,
// GPS sentences and navigation receivers, telemetry, query answers). The
// label of the bottom row follows from the packet and from what the tables
// made of it.
#pragma once

#include <optional>
#include <string>

#include "decode/Packet.h"

namespace velk {

struct Station;

// What applying a packet leaves for the line loop to post once the packet
// is done with (app/TncInput.h).
struct AppliedPacket {
  std::optional<std::string> positRecord;  // the packet's own position record
  CarriedValues positCarried;              // what the report carried besides (altitude, overlay, ...)
  std::string beaconLine;  // a new station text, shown once the position is posted
  std::string nextLine;    // a line the packet brought along (a navigation receiver's waypoint), handled next
};

// What the decoder needs of the station for its next line.
DecodeContext StationDecodeContext(const Station& s);

// Shows the line and applies its packet.
AppliedPacket ApplyPacket(Station& s, const Packet& packet);

}  // namespace velk
