// Drawing the grid-square lines over the map and keeping the own grid square
// in the own records, so the position packet can go out as a locator.
#include "position/GridPlot.h"

#include <cmath>

#include "core/Basic.h"
#include "map/MapDraw.h"
#include "map/Projection.h"
#include "decode/GridSquare.h"
#include "platform/Colour.h"

namespace velk {
namespace {

constexpr Colour kGridColour = Colour::Blue;
constexpr Colour kLocatorBoxColour = Colour::LightGreen;
constexpr double kFar = 9999;  // lines are drawn out to this many pixels

}  // namespace

std::string GridSqPlot(PositionContext s) {
  MapView& v = s.map;
  const double vf = s.core.vertFactor;
  const double k = v.pxPerDegLat * v.lonFactor;
  const double y0 = s.core.centreY;
  const double a = v.viewRange >= kGridFieldRange ? 10 : 1;
  MapPageScope page(s.screen, s.core);
  Framebuffer& fb = s.screen;
  const int bottom = ToPixel(350 * vf);

  // Longitude lines every 2a degrees, on the even multiples of a, both
  // ways from the centre. The world is only so wide: the loop also ends
  // once it has gone round it, so a squashed longitude scale (near a pole)
  // cannot keep it going.
  const double d = v.mapCentreLon - a * Int(v.mapCentreLon / a);
  double e = std::fmod(Int(v.mapCentreLon / a), 2.0) != 0 ? a : 0;
  for (;;) {
    const double x = 320 + (d + e) * k;
    const double x2 = 320 + (d - e) * k;
    fb.Line(ToPixel(x), 0, ToPixel(x), bottom, kGridColour);
    fb.Line(ToPixel(x2), 0, ToPixel(x2), bottom, kGridColour);
    e += 2 * a;
    if (x >= kFar || !std::isfinite(x) || e > 360 + 2 * a) break;
  }

  // Latitude lines every a degrees, north and south of the centre.
  const double cy = v.mapCentreLat - a * Int(v.mapCentreLat / a);
  double y = 0;
  for (double b = 0; y < kFar * vf && b <= 180 + a; b += a) {
    y = y0 + (cy + b) * v.pxPerDegLat * vf;
    const double y2 = y0 + (cy - b) * v.pxPerDegLat * vf;
    fb.Line(0, ToPixel(y), 640, ToPixel(y), kGridColour);
    fb.Line(0, ToPixel(y2), 640, ToPixel(y2), kGridColour);
    if (!std::isfinite(y)) break;
  }

  const std::string locator = GridLocator(v.cursorLat, v.cursorLon);
  const double rh = s.core.RowHeight();
  fb.Print(4, 1, " Grid-SQ " + locator, v.foreground, v.background);
  fb.Box(0, ToPixel(3 * rh), 123, ToPixel(4 * rh), kLocatorBoxColour);
  return locator;
}

void OwnGridBeacon(PositionContext s) {
  StationTables& t = s.tables;
  BeaconRecord& beacon = t.Beacons[0].record;
  PositRecord& posit = t.Posits[0].record;
  if (s.cfg.gridMode != 0) {
    const std::string field = "@" + GridSqPlot(s) + "]";
    // The locator stands where the stamp does, the beacon text after it.
    SetBeaconText(beacon, 0, field);
    SetOwnStamp(posit, field);
    SetCourseAndComment(posit, beacon.text.substr(std::min<std::size_t>(8, beacon.text.size())));
  } else {
    SetBeaconText(beacon, 0, t.ownStamp);
    SetOwnStamp(posit, t.ownStamp);
  }
}

}  // namespace velk
