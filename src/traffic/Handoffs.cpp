#include "traffic/Handoffs.h"

#include "traffic/Bulletins.h"

namespace velk {

// FIXME: each of these is filled in when its part lands.
void StoreBulletin(Station& s, std::string_view fromCall10, std::string_view packet) {
  StoreOwnBulletin(s, fromCall10, packet);
}
void RedrawStationSymbol(Station&, int) {}
void ShowOwnBeaconLine(Station&) {}

}  // namespace velk
