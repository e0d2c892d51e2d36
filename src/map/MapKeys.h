// The map screen's cursor and view keys.
#pragma once

#include <string>

#include "map/MapContext.h"

namespace velk {

// Handles one key of the map screen: cursor steps, Esc, the zoom and view
// keys, the stored views, F3/F4, F7 and Y. Returns false for any other key
// (and for the cursor keys while a list, not the map, is on screen).
bool MapKey(MapContext s, const std::string& key);

}  // namespace velk
