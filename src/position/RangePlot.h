// The range plots of the map: range rings with the bearing and distance from
// the map centre to the cursor, the PLOTS menu that offers them, and the DF
// disc pass that shades the omni signal reports before the stations are drawn.
#pragma once

#include "position/PositionContext.h"

namespace velk {

// Great-circle bearing (degrees from north) and distance (nautical miles)
// between two points, longitudes west positive.
struct BearingDistance {
  double bearing = 0;
  double nauticalMiles = 0;
};
BearingDistance GreatCircle(double lat1, double lon1, double lat2, double lon2);

// PLOTS "RngRngs": four rings about the map centre, the bearing and
// distance to the cursor at row 4, and a dotted line to the cursor.
void RangeRings(PositionContext s);

// The PLOTS menu of MapCommandsMenu: CAP grid, grid squares, PHG circles, range rings.
void PlotsMenu(PositionContext s);

}  // namespace velk
