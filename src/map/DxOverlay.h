// The DX call-area overlay: the names of callsign prefixes and places written
// on the map at their positions, read from "SYSTEM\DXcalls.dat".
#pragma once

#include <string_view>

#include "map/MapContext.h"

namespace velk {

inline constexpr std::string_view kDxCallsFile = "SYSTEM\\DXcalls.dat";

// Alt-A: writes every call area that falls on the map over the current map.
void DxOverlay(MapContext s);

}  // namespace velk
