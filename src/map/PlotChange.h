// Whether a station's new report changes how the map shows it. Under a busy
// feed most reports repeat the last one (a fixed station's beacon, a parked
// car): taking such a station off the map and putting it back draws the same
// pixels twice, moves its call label and costs a quarter of the input path.
#pragma once

#include <string_view>

#include "map/MapContext.h"

namespace velk {

// True when the station at `index`, shown from record `before`, would be
// drawn differently from record `after` (another place, symbol, course,
// speed, type or text; a colour or a visibility that its age changes; a
// dead-reckoned place that moves with time), or is the hooked station, or
// the map is replaying tracks.
bool RedrawNeeded(MapContext s, int index, std::string_view before, std::string_view after);

}  // namespace velk
