// The one routine every line from the TNC goes through: it cleans the line,
// shows it on the bottom row, and (as the decoders land) classifies it and
// hands it to the decoder for its kind. The line is s.core.key.
#pragma once

namespace velk {

struct Station;

void DoRcvPkt(Station& s);

}  // namespace velk
