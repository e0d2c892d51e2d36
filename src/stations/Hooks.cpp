// The calls the station tables make into other screens; empty until those land.
#include "stations/Hooks.h"

namespace velk {

// FIXME: filled in when the station plotting of the map lands.
void EraseStation(Station& /*s*/, int /*index*/) {}
// FIXME: filled in when the station plotting and map re-centring land.
void RedrawStation(Station& /*s*/, int /*index*/) {}
// FIXME: filled in when the positions list lands (ShowStationLine with " Pos").
void RewriteListLine(Station& /*s*/, int /*index*/) {}
// FIXME: filled in when the history files land (SaveHistory).
void SaveFullHistory(Station& /*s*/) {}

}  // namespace velk
