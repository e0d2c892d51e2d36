// The SHOW JUST filter's view of the symbol set, its banner over the map, and
// the help page that draws every symbol.
#pragma once

#include <string_view>

#include "map/MapContext.h"

namespace velk {

// Whether a station with this symbol passes the filter: "DoW" weather
// symbols, "DoM" mobiles, a single character that symbol only. "" and "DoL"
// are decided by the station plotting, so they pass nothing here.
bool SymbolShown(char symbol, std::string_view filter);

// The SHOW JUST filter the map draws with: justFilter while the filter is
// switched on (justOn), else "" (every station). The filter text outlives
// Space and leaving the map, which only switch it off.
std::string_view ActiveJustFilter(MapContext s);

// The banner of the active filter at row 1, column 18, in a yellow box;
// nothing while no filter is active (empty, or switched off).
void JustBanner(MapContext s);

// The help page of all symbols, codes 33 to 125, in ASCII order.
void SymbolChart(MapContext s);

}  // namespace velk
