// The map cursor, its readout, and the commands that move the view.
#include "map/Cursor.h"

#include <cmath>
#include <cstdio>

#include "core/Basic.h"
#include "decode/Report.h"
#include "prompts/Prompts.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Projection.h"
#include "platform/Keyboard.h"
#include "platform/Colour.h"

namespace velk {

namespace {

// The cursor sprite is only put inside the drawable map area, clear of the
// frame lines, so it never leaves a trace on them.
bool InMapArea(MapContext s, double x, double y) {
  return x > 4 && x < 635 && y > 3 && y < 343 * s.core.vertFactor;
}

// Exclusive-or makes one call serve both ways: the first put shows the sprite, a second at the
// same point takes it off. The offsets 4 and 3 are the middle of the 9 x 7 sprite, so its centre
// lands on the point.
void PutCursor(MapContext s, double x, double y) {
  s.screen.PutXor(ToPixel(x) - 4, ToPixel(y) - 3, s.map.cursorSprite);
}

}  // namespace

void BuildCursorSprite(MapContext s) {
  Framebuffer& fb = s.screen;
  MapPageScope page(s.screen, s.core);
  // The corner block is saved and put back so the capture leaves no mark.
  const Sprite under = fb.Get(0, 0, 8, 6);
  fb.FillBox(0, 0, 8, 6, Colour::Black);
  fb.Circle(4, 3, 4, Colour::Yellow);
  s.map.cursorSprite = fb.Get(0, 0, 8, 6);
  // The block must be black again before the put: exclusive-or onto zeros gives back exactly the
  // saved pixels.
  fb.FillBox(0, 0, 8, 6, Colour::Black);
  fb.PutXor(0, 0, under);
}

std::string PositionText(double lat, double lon) {
  // The one position-text writer of the station, so the cursor reads as the records do.
  const LatLonTexts t = LatLonText(lat, lon);
  return t.latText + "/" + t.lonText;
}

void DrawCursor(MapContext s) {
  MapView& v = s.map;
  // A width of 0 means the sprite has not been captured yet.
  if (v.cursorSprite.width == 0) BuildCursorSprite(s);
  const bool drawn = MapPageShowable(s.core);
  {
    MapPageScope page(s.screen, s.core);
    // This put erases the old cursor, so it must come before cursorX and cursorY change. It passes
    // the same area test as the put that drew it; a cursor that was outside the area was not put
    // and is not erased.
    if (drawn && InMapArea(s, v.cursorX, v.cursorY)) PutCursor(s, v.cursorX, v.cursorY);
    // Longitude counts positive to the west, so a smaller cursorLon lands further right. With the
    // centre at 77 and the cursor at 76, x is one degree's pixels right of the middle column, 320.
    double x = (v.mapCentreLon - v.cursorLon) * v.pxPerDegLat * v.lonFactor + 320;
    double y = v.pxPerDegLat * (v.mapCentreLat - v.cursorLat) * s.core.vertFactor + s.core.centreY;
    if (v.view3D) {
      const ScreenPoint p = Persp3D(s.core, x, y);
      x = p.x;
      y = p.y;
    }
    // A projection without a finite result becomes 0, which InMapArea rejects, so no sprite is put
    // there.
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    if (drawn) {
      v.cursorX = x;
      v.cursorY = y;
      if (InMapArea(s, x, y)) PutCursor(s, x, y);
    } else {
      // Nothing was put, so nothing may be erased next time.
      v.cursorX = 0;
      v.cursorY = 0;
    }
  }
  v.cursorText = PositionText(v.cursorLat, v.cursorLon);
  // Within 0.15 seconds of the last key the text is left pending, and RedrawPendingReadout comes
  // back here for it. The flag is also cleared when the map page cannot be shown, since there is
  // no readout to draw then.
  if ((s.Mono() - s.core.lastKeyTime) > 0.15) {
    if (drawn) DrawReadout(s);
    s.core.readoutPending = false;
  } else {
    s.core.readoutPending = true;
  }
}

void RedrawPendingReadout(MapContext s) {
  if (s.core.readoutPending && (s.Mono() - s.core.lastKeyTime) > 0.1) DrawCursor(s);
}

void DrawReadout(MapContext s) {
  MapView& v = s.map;
  Framebuffer& fb = s.screen;
  MapPageScope page(s.screen, s.core);
  double d = v.viewRange;
  // Kilometre ranges above 4 are cut to whole numbers, smaller ones simply doubled: 8 shows as 15,
  // 64 as 120 and 2 as 4.
  if (v.metricUnits) d = v.viewRange > 4 ? Int(v.viewRange * 1.875048) : v.viewRange * 2;
  // cursorText splits at its slash, so it must keep the form PositionText gives it. From
  // "3859.11N/07629.11W" the rows show "38 59.11N" and "076 29.11W".
  const std::string latText = Mid(v.cursorText, 1, Instr(v.cursorText, "/") - 1);
  const std::string lonText = Mid(v.cursorText, Instr(v.cursorText, "/") + 1);
  const int fg = v.foreground, bg = v.background;
  fb.Print(1, 1, " Rng" + Right("  " + Str(d), 4) + (v.metricUnits ? " Kmetrs " : " Nmiles "), fg, bg);
  fb.Print(2, 1, " Lat  " + Left(latText, 2) + " " + Right(latText, 6), fg, bg);
  fb.Print(3, 1, " Lon " + Left(lonText, 3) + " " + Right(lonText, 6), fg, bg);
  fb.Box(0, 0, 123, ToPixel(3 * s.core.RowHeight()), Colour::LightRed);
}

void StepCursor(MapContext s, double dx, double dy) {
  MapView& v = s.map;
  // Both are subtracted: a positive dy moves the cursor south, and a positive dx moves it east
  // because west is positive. cursorStep divides, so a larger value means finer steps; at 10, a dx
  // of 5 moves half a degree.
  v.cursorLat -= dy / v.cursorStep;
  v.cursorLon -= dx / v.cursorStep;
  DrawCursor(s);
}

// A factor below 1 zooms in. The point under the cursor becomes the centre, so the cursor ends up
// in the middle of the new view.
void ZoomRecentre(MapContext s, double factor) {
  MapView& v = s.map;
  v.viewRange *= factor;
  v.mapCentreLat = v.cursorLat;
  v.mapCentreLon = v.cursorLon;
  SelectAndDraw(s);
}

void CursorToCentre(MapContext s) {
  s.map.cursorLat = s.map.mapCentreLat;
  s.map.cursorLon = s.map.mapCentreLon;
  DrawCursor(s);
}

bool FitAllOver(MapView& v, const std::vector<GeoPoint>& positions) {
  double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
  bool any = false;
  for (const GeoPoint& p : positions) {
    if (p.lat == 0 || p.lon == 0 || !std::isfinite(p.lat) || !std::isfinite(p.lon)) continue;
    any = true;
    minLat = std::fmin(minLat, p.lat);
    maxLat = std::fmax(maxLat, p.lat);
    minLon = std::fmin(minLon, p.lon);
    maxLon = std::fmax(maxLon, p.lon);
  }
  // With nothing to fit the starting bounds would put the centre at 180
  // degrees latitude; the view stays as it is instead.
  if (!any) return false;
  const double hLat = std::fabs(maxLat - minLat) / 2;
  const double hLon = std::fabs(maxLon - minLon) / 2;
  // The half extent that needs more room decides, with 1 added so the logarithm below never sees
  // zero. Half extents of 2 and 2 degrees take the latitude branch and give 121; 1 of latitude and
  // 3 of longitude give 109.
  const double b = hLat * 1.3 >= hLon ? 1 + hLat * 60 : hLon * 36 + 1;
  // The exponent is rounded down and then raised by one, so 121 becomes 128. A single position has
  // no extent, gives b = 1 and ends at a range of 2.
  v.viewRange = std::pow(2.0, Int(std::log(b) / std::log(2.0)) + 1);
  v.mapCentreLat = minLat + hLat;
  v.mapCentreLon = minLon + hLon;
  return true;
}

void FitAll(MapContext s) {
  std::vector<GeoPoint> positions;
  const StationTables& t = s.tables;
  // Entry 0 takes no part in the fit.
  for (int i = 1; i <= t.positCount && i < static_cast<int>(t.Posits.size()); ++i) {
    const DecodedPosit d = DecodePosit(t.Posits[static_cast<std::size_t>(i)].record);
    positions.push_back({d.lat, d.lon});
  }
  // The result can be ignored: with no usable position the view is unchanged and the redraw shows
  // it as it was.
  FitAllOver(s.map, positions);
  SelectAndDraw(s);
}

bool RecallHotView(MapContext s, int digit) {
  if (digit < 0 || digit > 10) return false;
  const HotView& h = s.map.hotViews[static_cast<std::size_t>(digit)];
  // Latitude 0 marks an empty entry, so a view stored exactly on the equator counts as empty too.
  if (h.lat == 0) return false;
  s.map.mapCentreLat = h.lat;
  s.map.mapCentreLon = h.lon;
  s.map.viewRange = h.range;
  SelectAndDraw(s);
  return true;
}

void StoreHotView(MapContext s) {
  const std::string answer = MenuPrompt(s, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
  const double n = Val(answer);
  // Any other answer, an empty one included, leaves the stored views alone. Past this test n is a
  // whole number, so the cast to an index loses nothing.
  if (n != 3 && n != 5 && n != 7 && n != 9) return;
  HotView& h = s.map.hotViews[static_cast<std::size_t>(n)];
  h.lat = s.map.mapCentreLat;
  h.lon = s.map.mapCentreLon;
  h.range = s.map.viewRange;
}

void RecallHomeView(MapContext s) {
  MapView& v = s.map;
  v.mapCentreLat = v.homeView.lat;
  v.mapCentreLon = v.homeView.lon;
  v.viewRange = v.homeView.range;
  SelectAndDraw(s);
}

void TakeConfiguredView(MapContext s, double lat, double lon, double range) {
  MapView& v = s.map;
  v.mapCentreLat = lat;
  v.mapCentreLon = lon;
  // A missing or negative range falls back to the widest one, and the home view below takes this
  // corrected value.
  v.viewRange = range > 0 ? range : kMaxRange;
  v.centreConfigured = !(lat == 0 && lon == 0);
  v.homeView = {lat, lon, v.viewRange};
}

void TakeConfiguredView(MapContext s) {
  // The values are passed by copy, so the other overload can write the same fields while it reads
  // them.
  TakeConfiguredView(s, s.map.mapCentreLat, s.map.mapCentreLon, s.map.viewRange);
}

namespace {

// Turns the cursor's x into a range factor. The steps are 24 pixels, three text columns, and line
// up with kZoomBarText printed from column 27 (pixel 208): ".5" starts at pixel 296, and 296 < x
// <= 320 gives one half. Left of the figures the factor goes down to 1/32, right of them up to 32.
double ZoomBarFactor(double x) {
  if (x < 224) return 1.0 / 32;
  if (x <= 248) return 1.0 / 16;
  if (x <= 272) return 1.0 / 8;
  if (x <= 296) return 1.0 / 4;
  if (x <= 320) return 1.0 / 2;
  if (x <= 344) return 1;
  if (x <= 368) return 2;
  if (x <= 392) return 4;
  if (x <= 416) return 8;
  if (x <= 440) return 16;
  return 32;
}

// ReadPointer blanks this text with 29 spaces; a change of its length or spacing must be matched
// there and in ZoomBarFactor.
constexpr const char* kZoomBarText = "ZOOM .1 .2 .5  1  2  4  8  16";

void ZoomBarBox(MapContext s, int colour) {
  const double vf = s.core.vertFactor;
  s.screen.Box(194, ToPixel(154 * vf), 448, ToPixel(168 * vf), colour);
}

}  // namespace

void ReadPointer(MapContext s) {
  MapView& v = s.map;
  if (!s.pointerPort) return;
  // Motion read while a prompt waited moves the cursor now.
  if (s.core.pointer.HasHeldMotion()) {
    StepCursor(s, s.core.pointer.heldDx, s.core.pointer.heldDy);
    s.core.pointer.heldDx = 0;
    s.core.pointer.heldDy = 0;
  }
  for (const PointerPacket& p : TakePointerPackets(s.core.pointer, s.pointerPort->ReadAll())) {
    std::string command;
    if (p.first) {
      // Enter is the first button's default; the cases below replace it.
      command = "\r";
      const bool onMap = s.core.screenMode == ScreenMode::Map;
      if (v.zoomBarShown) {
        v.zoomBarShown = false;
        MapPageScope page(s.screen, s.core);
        s.screen.Print(s.core.textRows / 2, 27, std::string(29, ' '), v.foreground, v.background);
        ZoomBarBox(s, 0);
        // While the bar is shown, cursor motion serves to pick a figure, so cursorX gives the
        // factor. The saved position then comes back, and the choice does not move the cursor on
        // the map.
        v.viewRange *= ZoomBarFactor(v.cursorX);
        v.cursorLat = v.zoomSavedLat;
        v.cursorLon = v.zoomSavedLon;
        command = ExtendedKey(scan::Home);
      } else if (onMap && v.cursorX < 104 && v.cursorY < 42 * s.core.vertFactor) {
        // The press fell on the readout in the top-left corner.
        command = "P";
      }
    }
    if (p.second) {
      if (s.core.screenMode != ScreenMode::Map) {
        command = ExtendedKey(scan::Home);
      } else if (!v.zoomBarShown) {
        // The second button opens the bar without leaving a command, so the remaining packets are
        // still read. Pressed again while the bar is shown, it changes nothing.
        v.zoomBarShown = true;
        MapPageScope page(s.screen, s.core);
        s.screen.Print(s.core.textRows / 2, 27, kZoomBarText, Colour::Yellow, ColourFromNumber(v.background));
        ZoomBarBox(s, 14);
        v.zoomSavedLat = v.cursorLat;
        v.zoomSavedLon = v.cursorLon;
        // The same bounds as InMapArea: the put below erases a cursor that is on the screen and
        // must not draw one that is not.
        if (MapPageShowable(s.core) && v.cursorX > 4 && v.cursorX < 635 && v.cursorY > 3 &&
            v.cursorY < 343 * s.core.vertFactor) {
          PutCursor(s, v.cursorX, v.cursorY);
          // Erased once; the next DrawCursor must not put it back there.
          v.cursorX = 0;
          v.cursorY = 0;
        }
      }
    }
    // A command ends the read; the packets after it are the device's repeats.
    if (!command.empty()) {
      s.core.key = command;
      break;
    }
    if (p.dx != 0 || p.dy != 0) StepCursor(s, p.dx, p.dy);
  }
}

}  // namespace velk
