// The one place a decoded packet is applied: the sender and its path go into
// the heard tables, a position and a station text into the station tables,
// and the packet is handed on to the code that takes its kind (messages,
// GPS sentences and navigation receivers, telemetry, query answers). The
// label of the bottom row follows from the packet and from what the tables
// made of it.
#pragma once

#include "decode/Packet.h"
#include "intake/TablePart.h"

namespace velk {

struct Station;

// Shows the line and applies its packet.
AppliedPacket ApplyPacket(Station& s, const Packet& packet);
// The tone of a new station text.
inline constexpr double kNewTextToneHz = 1200;
inline constexpr double kNewTextToneTicks = 3;
void SoundNewText(Station& s);

}  // namespace velk
