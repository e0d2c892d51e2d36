#include "traffic/Handoffs.h"

namespace velk {

// FIXME: each of these is filled in when its part lands.
void StoreBulletin(Station&, std::string_view, std::string_view) {}
void RedrawStationSymbol(Station&, int) {}
void ShowOwnBeaconLine(Station&) {}

}  // namespace velk
