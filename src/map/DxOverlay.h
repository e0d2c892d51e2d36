// The DX call-area overlay: the names of callsign prefixes and places written
// on the map at their positions, read from "SYSTEM\DXcalls.dat".
#pragma once

#include <string_view>

namespace velk {

struct Station;

inline constexpr std::string_view kDxCallsFile = "SYSTEM\\DXcalls.dat";

// Alt-A: writes every call area that falls on the map over the current map.
void DxOverlay(Station& s);

}  // namespace velk
