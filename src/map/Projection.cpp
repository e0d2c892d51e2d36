// The map's projection and the view range limits.
#include "map/Projection.h"

#include <algorithm>
#include <cmath>

#include "core/CoreState.h"
#include "map/MapState.h"

namespace velk {

// Longitude is west positive, so centre minus lon puts places east of the centre right of column
// 320.
double Xval(const MapView& v, double lon) {
  const double x = (v.mapCentreLon - lon) * v.pxPerDegLat * v.lonFactor + 320;
  // std::clamp would let a NaN through, so it is pinned off screen first.
  if (std::isnan(x)) return 24000;
  return std::clamp(x, -24000.0, 24000.0);
}

double Yval(const MapView& v, const CoreState& core, double lat) {
  const double y = (v.mapCentreLat - lat) * v.pxPerDegLat * core.vertFactor + core.centreY;
  if (std::isnan(y)) return 31000;
  return std::clamp(y, -31000.0, 31000.0);
}

ScreenPoint Persp3D(const CoreState& core, double x, double y) {
  const double vf = core.vertFactor;
  const double centreY = core.centreY;
  if (y > 360) y = 360;
  const double b = 700 * vf;
  const double a = vf * b * 350 / 4;
  // The horizon offset is the centre row, so the bottom edge of a 200-row
  // screen stays in place just as the 350-row one does.
  const double e = a / (b - y) + centreY;
  // At e = centreY every x collapses to 320; at e = 2 * centreY x is unchanged. With vertFactor 1
  // and centreY 175, y = 350 gives e = 61250 / 350 + 175 = 350.
  return {640 - e * (320 / centreY) + (e - centreY) * x / centreY, e};
}

ScreenPoint ProjectPoint(const MapView& map, const CoreState& core, double lat, double lon) {
  const double x = Xval(map, lon);
  const double y = Yval(map, core, lat);
  if (map.view3D) return Persp3D(core, x, y);
  return {x, y};
}

void UpdateCosLat(MapView& v) { v.cosLat = std::cos(v.mapCentreLat / 57.296); }

// Reads cosLat, so after a change of centre UpdateCosLat must run first.
void RecomputeScale(MapView& v, const CoreState& core) {
  // The negated test catches NaN as well as zero and negative ranges before the division.
  if (!(v.viewRange > 0)) v.viewRange = kMaxRange;
  v.pxPerDegLat = 10000 / v.viewRange;
  v.lonFactor = kLonAspect * v.cosLat;
  v.cursorStep = v.pxPerDegLat * core.vertFactor;
}

void LimitRange(MapView& v) {
  if (std::isnan(v.viewRange) || v.viewRange > kMaxRange) v.viewRange = kMaxRange;
  const MapSlot& shown = v.slots[static_cast<std::size_t>(std::clamp(v.slotShown, 0, kMapSlots - 1))];
  const double floor = shown.scale >= kDetailedScale ? kMinRangeDetailed : kMinRange;
  if (v.viewRange < floor) v.viewRange = floor;
}

int ToPixel(double v) {
  if (std::isnan(v)) return 0;
  // Casting a double outside int's range is undefined, so the clamp comes first.
  return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

}  // namespace velk
