// The symbol menus the position editor offers for every edited record, and
// the area entry that codes an area object's shape, size and colour from the
// map centre and the cursor.
#pragma once

#include <string>
#include <string_view>
#include "traffic/TrafficContext.h"

namespace velk {


// The symbol code of an area object.
inline constexpr char kAreaSymbol = 'l';
// The symbol code of a direction finder.
inline constexpr char kDfSymbol = '\\';
// The largest area extent code (about 6.5 degrees, "400 miles").
inline constexpr int kMaxAreaExtent = 99;

// The menus, from "SYMBOLS:" down: returns the chosen symbol code. An empty
// or unknown answer keeps the code the previous level chose; an empty first
// answer keeps `current`.
char SelectSymbol(TrafficContext s, char current);

// The extent code n of an area Delta degrees across: the integer part of the
// square root of (Delta x 1500 + 1), at most 99.
int AreaExtent(double degrees);

// The area entry: writes the 7-character area code (shape, latitude extent,
// colour, longitude extent) into columns 45-51 of the record. The extents
// run from the map centre to the cursor. False when the operator gave no
// shape; the record is then unchanged.
bool AreaEntry(TrafficContext s, std::string& record);

}  // namespace velk
