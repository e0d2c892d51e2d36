// Routines of other parts of the station that the own transmissions call:
// the bulletin page and the station plotting.
#pragma once

#include <string_view>
#include "traffic/TrafficContext.h"

namespace velk {


// An own bulletin line (addressee "BLN" + digit, ":" and the text) is kept on
// the bulletin page too, as from `fromCall10`.
void StoreBulletin(TrafficContext s, std::string_view fromCall10, std::string_view packet);
// Redraws the symbol of Posits[index].record on the map (the own station is 0).
void RedrawStationSymbol(TrafficContext s, int index);

}  // namespace velk
