// The grid squares on the map: the Maidenhead field or square lines over the
// view, the locator of the map cursor, and the own grid square carried in
// the own beacon (mode GdSq-in-BCN).
#pragma once

#include <string>

#include "position/PositionContext.h"

namespace velk {

// Grid lines fall every 20 x 10 degrees (fields) at this range and above,
// every 2 x 1 degrees (squares) below it.
inline constexpr double kGridFieldRange = 600;

// PLOTS "GridSq": draws the grid for the current view on the map page, shows
// the cursor's locator at row 4 and returns it (6 characters, "FM18mv").
std::string GridSqPlot(PositionContext s);

// Applies the GdSq-in-BCN mode (gridMode) to the own records: on, columns
// 18-25 carry "@" + the cursor's locator + "]" and the beacon text follows
// from column 45; off, they carry the own time stamp again.
void OwnGridBeacon(PositionContext s);

}  // namespace velk
