// The Maidenhead locator of a point: what the station sends as its own grid
// square and shows for the map cursor.
#pragma once

#include <string>

namespace velk {

// The 6-character locator ("FM18mv") of a point, longitude west positive.
// Points beyond the date line are brought back into -180..180 and the poles
// into the last row, so the letters never run past "R" and "x".
std::string GridLocator(double lat, double lonWest);

}  // namespace velk
