// Routines of other parts of the station that the own transmissions call:
// the bulletin page, the station plotting, the beacon list and the mode
// indicator (declared here and in position/NmeaSetup.h).
#pragma once

#include <string_view>

namespace velk {

struct Station;

// An own bulletin line (addressee "BLN" + digit, ":" and the text) is kept on
// the bulletin page too, as from `fromCall10`.
void StoreBulletin(Station& s, std::string_view fromCall10, std::string_view packet);
// Redraws the symbol of Posits[index].record on the map (the own station is 0).
void RedrawStationSymbol(Station& s, int index);
// Rewrites the own line of the beacon list when it is shown.
void ShowOwnBeaconLine(Station& s);

}  // namespace velk
