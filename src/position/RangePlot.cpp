// Range rings, the bearing/range readout and the DF disc pass, drawn over
// the map from the view state, and the PLOTS menu that calls them.
#include "position/RangePlot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "map/SymbolChart.h"
#include "position/CapGrid.h"
#include "position/DfPhg.h"
#include "position/GridPlot.h"
#include "platform/Colour.h"

namespace velk {
namespace {

constexpr double kRad = 57.29582595825195;
constexpr double kStatuteMiles = 1.1508;
constexpr double kKilometres = 1.609;
constexpr Colour kReadoutBoxColour = Colour::LightBlue;
constexpr Colour kCursorLineColour = Colour::LightGrey;
constexpr std::uint16_t kCursorLineStyle = 255;
constexpr Colour kBearingLineColour = Colour::Yellow;
constexpr double kBearingLineRange = 1024;

struct Ring {
  double divisor;
  Colour colour;
};
constexpr Ring kRings[] = {
    {51, Colour::White}, {68, Colour::DarkGrey}, {102, Colour::LightGrey}, {204, Colour::DarkGrey}};

}  // namespace

BearingDistance GreatCircle(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
  BearingDistance r;
  if (lon1Deg == lon2Deg) {
    r.nauticalMiles = std::fabs(lat1Deg - lat2Deg) * 60;
    r.bearing = lat2Deg >= lat1Deg ? 0 : 180;
    return r;
  }
  const double lat1 = lat1Deg / kRad, lon1 = lon1Deg / kRad;
  const double lat2 = lat2Deg / kRad, lon2 = lon2Deg / kRad;
  const double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
  // Rounding can carry c just past 1; the root of a negative is no distance.
  const double sn = std::sqrt(std::max(0.0, 1 - c * c));
  if (std::fabs(lat1Deg) >= 90) {
    // From a pole every way leads south (or north).
    r.nauticalMiles = std::acos(std::clamp(c, -1.0, 1.0)) * kRad * 60;
    r.bearing = lat1Deg > 0 ? 180 : 0;
    return r;
  }
  if (!(sn > 0)) {
    // Either the same point, or the far side of the earth: half its
    // circumference away, any way one sets off.
    if (c < 0) r.nauticalMiles = 180 * 60;
    return r;
  }
  r.nauticalMiles = (90 / kRad - std::atan(c / sn)) * 60 * kRad;
  double q = (std::sin(lat2) - std::sin(lat1) * c) / (std::cos(lat1) * sn);
  // Rounding can carry q just past 1 as well.
  q = std::clamp(q, -1.0, 1.0);
  const double b = (90 / kRad - std::asin(q)) * kRad;
  r.bearing = std::sin(lon2 - lon1) > 0 ? 360 - b : b;
  return r;
}

void RangeRings(PositionContext s) {
  MapView& v = s.map;
  MapPageScope page(s.screen, s.core);
  Framebuffer& fb = s.screen;
  const double cx = 320;
  const double cy = s.core.centreY;
  for (const Ring& ring : kRings) fb.Circle(cx, cy, v.pxPerDegLat * v.viewRange / ring.divisor, ring.colour);

  const BearingDistance bd = GreatCircle(v.mapCentreLat, v.mapCentreLon, v.cursorLat, v.cursorLon);
  double distance = bd.nauticalMiles * kStatuteMiles;
  std::string unit = "mi";
  if (v.metricUnits != 0) {
    distance *= kKilometres;
    unit = "km";
  }
  const std::string text =
      " B/R " + Right("00" + WriteNum(Int(bd.bearing)), 3) + Str(Int(distance)) + unit;
  const double rh = s.core.RowHeight();
  fb.Print(4, 1, text, v.foreground, v.background);
  fb.Box(0, ToPixel(3 * rh), 123, ToPixel(4 * rh), kReadoutBoxColour);

  // The lines start where the centre is drawn, which the tilted view moves.
  const ScreenPoint centre = ProjectPoint(s.map, s.core, v.mapCentreLat, v.mapCentreLon);
  const ScreenPoint cursor = ProjectPoint(s.map, s.core, v.cursorLat, v.cursorLon);
  fb.Line(ToPixel(centre.x), ToPixel(centre.y), ToPixel(cursor.x), ToPixel(cursor.y), kCursorLineColour,
          kCursorLineStyle);

  if (v.viewRange >= kBearingLineRange) {
    const double length = v.viewRange / 4;
    const double a = (90 - bd.bearing) / 57.3;
    const double cosLat = v.cosLat == 0 ? 1e-6 : v.cosLat;
    const double lat = v.mapCentreLat + std::sin(a) * length / 60;
    const double lon = v.mapCentreLon - std::cos(a) * length / (60 * cosLat);
    const ScreenPoint end = ProjectPoint(s.map, s.core, lat, lon);
    fb.Line(ToPixel(centre.x), ToPixel(centre.y), ToPixel(end.x), ToPixel(end.y), kBearingLineColour);
  }
}

void PlotsMenu(PositionContext s) {
  const std::string key = MenuPrompt(s, "PLOTS:  CAP, GridSq, PwrHtGn, RngRngs");
  if (key == "C") {
    CapGridPlot(s);
  } else if (key == "G") {
    GridSqPlot(s);
  } else if (key == "P") {
    s.map.plot.rangePlots = -1;
    SelectAndDraw(s);
  } else if (key == "R") {
    RangeRings(s);
  }
}

}  // namespace velk
