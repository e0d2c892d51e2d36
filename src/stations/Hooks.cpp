// The calls the station tables make into other screens; empty until those land.
#include "stations/Hooks.h"

namespace velk {

// EraseStation and RedrawStation belong to the station plotting (map/Plot.cpp).
// FIXME: filled in when the positions list lands (ShowStationLine with " Pos").
void RewriteListLine(Station& /*s*/, int /*index*/) {}
// FIXME: filled in when the history files land (SaveHistory).
void SaveFullHistory(Station& /*s*/) {}

}  // namespace velk
