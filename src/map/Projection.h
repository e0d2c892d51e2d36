// The map's flat projection: a latitude and longitude become a screen pixel
// around the view centre, with the scale factors derived from the range, the
// tilted 3-D transform, and the limits a view range is kept within.
#pragma once

namespace velk {

struct CoreState;
struct MapView;

inline constexpr double kLonAspect = 1.3714286;  // 640/350 x 3/4, the pixel aspect
inline constexpr double kMaxRange = 8192;
inline constexpr double kMinRange = 0.125;
inline constexpr double kMinRangeDetailed = 0.03125;
inline constexpr double kDetailedScale = 2400;  // map units per degree that allow the lower floor

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

// x of a longitude (west positive), limited to -24000..24000.
double Xval(const MapView& map, double lon);
// y of a latitude, limited to -31000..31000.
double Yval(const MapView& map, const CoreState& core, double lat);
// The tilted view: every screen point is pulled towards the horizon.
ScreenPoint Persp3D(const CoreState& core, double x, double y);
// Xval/Yval of a position, through Persp3D while the 3-D view is on.
ScreenPoint ProjectPoint(const MapView& map, const CoreState& core, double lat, double lon);

// cosLat from the centre; pxPerDegLat, lonFactor and cursorStep from the range.
void UpdateCosLat(MapView& v);
void RecomputeScale(MapView& map, const CoreState& core);

// Keeps viewRange within 8192 and its floor: 0.125, or 0.03125 when the map
// last drawn has at least 2400 units per degree.
void LimitRange(MapView& map);

// A real turned into a pixel coordinate the drawing primitives can take:
// values outside the int range (or not numbers) are pinned.
int ToPixel(double v);

}  // namespace velk
