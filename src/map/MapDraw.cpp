// Drawing the map screen from a cached map, and the map's menus.
#include "map/MapDraw.h"

#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "map/Cursor.h"
#include "map/LabelPlacer.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "map/Symbols.h"
#include "platform/Colour.h"

namespace velk {

namespace {

// Sixteen-bit line patterns: all bits set gives an unbroken line, while 0x00FF alternates eight
// set bits with eight clear ones.
constexpr std::uint16_t kSolid = 0xFFFF;
constexpr std::uint16_t kDashed = 0x00FF;

int BottomRow(MapContext s) { return s.core.textRows; }

// Clips a segment to a window a little larger than the screen, so points far
// off screen (a deep zoom puts them millions of pixels away) keep the
// direction of their line and never overflow the primitives' integers.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2) {
  // The window is a 640 by 350 screen with 2000 pixels added on each side; `lo` serves both axes.
  constexpr double lo = -2000, hiX = 2640, hiY = 2350;
  // Nearly every segment of a map in view lies inside the window already.
  const auto inside = [](double x, double y) { return x >= lo && x <= hiX && y >= lo && y <= hiY; };
  if (inside(x1, y1) && inside(x2, y2)) return true;
  // t0 and t1 bound the part still kept, as fractions of the way from the first end (0) to the
  // second (1). Each window edge can only narrow them. A level line from x -4000 to 0 meets the
  // left edge with p = -4000 and q = -2000, so t0 becomes 0.5 and the new start is -2000.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo, hiX - x1, y1 - lo, hiY - y1};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this edge: it is either wholly outside or not limited by it,
    // and the division below must not see the zero.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    // A negative p means the line enters through this edge, which can only raise t0; a positive
    // one means it leaves, which can only lower t1. Once the two would cross, nothing of the line
    // is in the window.
    if (p[k] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both new ends are reckoned from the old start, so it is kept before x1 and y1 are overwritten.
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  // Comparisons with NaN are false, so such a segment passes through the loop and is refused here,
  // before its ends become pixel integers.
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

// The ends are taken by value, so clipping does not move the caller's points; DrawVectors goes on
// from the true end of the segment, not from the window's edge.
void ClippedLine(Framebuffer& fb, double x1, double y1, double x2, double y2, int colour,
                 std::uint16_t style) {
  if (!ClipSegment(x1, y1, x2, y2)) return;
  fb.Line(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), colour, style);
}

// A locked slot (0 or more) wins over the one last shown, and the clamp makes a slot of -1 read
// slot 0. DrawMapLines picks its slot by the same rule; the two must agree or the names would
// belong to another map than the lines.
const MapSlot& SlotToDraw(MapContext s) {
  const MapView& v = s.map;
  const int slot = v.lockedSlot >= 0 ? v.lockedSlot : v.slotShown;
  return v.slots[static_cast<std::size_t>(std::clamp(slot, 0, kMapSlots - 1))];
}

// Takes the raw code from the map, before dimming changes it: 12 dimmed to 4 is still a road.
// Codes outside these three groups are not hidden here.
bool FeatureHidden(const MapFeatures& f, int code) {
  if ((code == 4 || code == 7 || code == 12) && f.roads == 0) return true;
  if (code == 3 && f.water == 0) return true;
  if (code == 6 && f.borders == 0) return true;
  return false;
}

// The vector walk. Returns false when a key stopped it.
bool DrawVectors(MapContext s, const MapSlot& slot, double kx, double ky, double x0, double y0) {
  MapView& v = s.map;
  Framebuffer& fb = s.screen;
  const auto screenPoint = [&](const MapPoint& p) {
    ScreenPoint sp{p.x * kx + x0, p.y * ky + y0};
    if (v.view3D) sp = Persp3D(s.core, sp.x, sp.y);
    return sp;
  };
  bool pen = false;
  int colour = 15;
  std::uint16_t style = kSolid;
  ScreenPoint prev;
  const std::size_t n = slot.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const MapPoint& p = slot.points[i];
    // An x of 0 marks a header, not a place: its y is the colour code, and the next point starts a
    // new line. So (0,12), (5,5), (9,9) is one line from 5,5 to 9,9 in colour 12.
    if (p.x == 0) {
      const int code = p.y;
      pen = !FeatureHidden(v.feat, code);
      colour = code;
      // Dimming moves a bright code to its dark partner, 12 to 4 or 15 to 7; codes up to 8 stay.
      // Showing the borders dims the map too, so that they stand out.
      if (code > 8 && (v.feat.dim != 0 || v.bordersOn != 0)) colour = code - 8;
      colour &= 15;  // a code from a file is a colour number only in its low bits
      style = colour == 8 ? kDashed : kSolid;
      // The start point is taken here, whatever its x, and the loop's own step then passes it. A
      // header at the very end of the data has no start point to read.
      if (i + 1 < n) {
        ++i;
        prev = screenPoint(slot.points[i]);
        // The dot makes a line of a single point visible. PSet gets no clipping from ClipSegment,
        // so points too far off for a pixel integer are held back here.
        if (pen && std::fabs(prev.x) < 1e6 && std::fabs(prev.y) < 1e6)
          fb.PSet(ToPixel(prev.x), ToPixel(prev.y), colour);
      }
      // The operator never waits for a whole map: a key stops it here and
      // becomes the next command.
      std::string key = s.keys.ReadKey();
      // Keys are looked for once per header rather than at each point, so a long line is finished
      // before the walk stops.
      if (!key.empty()) {
        s.core.pushedKey = key;
        return false;
      }
      continue;
    }
    const ScreenPoint cur = screenPoint(p);
    if (pen) ClippedLine(fb, prev.x, prev.y, cur.x, cur.y, colour, style);
    prev = cur;
  }
  return true;
}

void BottomBox(MapContext s, int x1, int colour) {
  const double rh = s.core.RowHeight();
  s.screen.Box(x1, ToPixel(rh * (s.core.textRows - 1)), 639, ToPixel(rh * s.core.textRows - 1),
               colour);
}

}  // namespace

// With two pages the map has page 1 to itself; with one it shares page 0 with the other screens.
int MapPage(const CoreState& core) { return core.twoPages ? 1 : 0; }

// With a single page, drawing map parts while another screen is up would spoil that screen, so the
// mode must be Map.
bool MapPageShowable(const CoreState& core) {
  return core.twoPages != 0 || core.screenMode == ScreenMode::Map;
}

// Turns drawing to the map page without changing which page is seen. Scopes may nest, as when
// DrawMapLines calls DrawMapLabels: each puts back the page it found.
MapPageScope::MapPageScope(Framebuffer& screen, const CoreState& core)
    : screen_(screen), oldActive_(screen.ActivePage()) {
  screen_.SetPages(MapPage(core), screen_.VisiblePage());
}

// The visible page is read afresh, so a page turned to during the scope stays in view.
MapPageScope::~MapPageScope() { screen_.SetPages(oldActive_, screen_.VisiblePage()); }

void ShowMap(MapContext s) {
  s.map.bordersOn = 0;
  s.map.hierarchyOn = 0;
  // The Space key switches the range plots and the SHOW JUST filter off
  // before it comes here; a return from help keeps them.
  Framebuffer& fb = s.screen;
  // A valid map on the hidden page needs just a page turn. If the map is in view already it is
  // drawn anew, which also clears borders from it.
  if (s.core.twoPages != 0 && s.core.mapPageValid && fb.VisiblePage() != MapPage(s.core)) {
    fb.SetPages(MapPage(s.core), MapPage(s.core));
    s.core.screenMode = ScreenMode::Map;
    return;
  }
  SelectAndDraw(s);
}

void DrawMapLines(MapContext s) {
  MapView& v = s.map;
  Framebuffer& fb = s.screen;
  // Mode 0 starts a fresh page; other modes draw over what is there. The label cells are freed
  // together with the wiped page, since cells kept from the old picture would block names on the
  // new one.
  if (v.drawMode == 0) {
    fb.SetPages(MapPage(s.core), MapPage(s.core));
    fb.Cls();
    if (v.background != 0) fb.FillBox(0, 0, 639, fb.Height() - 1, v.background);
    v.cursorX = 0;
    v.cursorY = 0;
    s.core.screenMode = ScreenMode::Map;
    s.core.mapPageValid = true;
    ++v.freshMaps;  // the satellites over a fresh map are named again
    ResetLabelCells(s);
  }
  MapPageScope page(s.screen, s.core);
  const int slotIndex = std::clamp(v.lockedSlot >= 0 ? v.lockedSlot : v.slotShown, 0, kMapSlots - 1);
  MapSlot& slot = v.slots[static_cast<std::size_t>(slotIndex)];
  RecomputeScale(s.map, s.core);
  // The scale is map units per degree: at 120 pixels and 60 units per degree, one unit covers 2
  // pixels. A slot with no positive scale counts as 1, which avoids dividing by zero.
  const double scale = slot.scale > 0 ? slot.scale : 1;
  const double ky = v.pxPerDegLat / scale;
  const double kx = ky * v.lonFactor;
  // Compressed points keep whole map units, so on the 200-row screen their
  // rows must shrink here as the plain points' did when they were read;
  // otherwise the vectors would not meet the labels and stations.
  const double kyPoints = slot.encoding == PointEncoding::Compressed ? ky * s.core.vertFactor : ky;
  // The origin is taken without the limits of Xval/Yval: a map corner far off
  // screen must not drag the whole map with it.
  const double x0 = (v.mapCentreLon - slot.refLon) * v.pxPerDegLat * v.lonFactor + 320;
  // The screen row of the slot's reference latitude. With the view centred on 40, a reference of
  // 42, 50 pixels per degree, no vertical shrinking and centreY 175, it is -2 * 50 + 175 = 75.
  const double y0 = (v.mapCentreLat - slot.refLat) * v.pxPerDegLat * s.core.vertFactor + s.core.centreY;

  fb.Print(1, 54, "  Drawing  " + slot.name, v.foreground, v.background);
  // Lines are left out once the view is too narrow for the map's detail: a slot of scale 10 draws
  // them from a view range of 32 up.
  const bool vectors = v.feat.all != 0 && v.drawMode != 1 && !(320 / scale > v.viewRange);
  // The result is not needed: after a key stops the lines, the names and readouts are still drawn,
  // and the key waits in pushedKey.
  if (vectors && std::isfinite(x0) && std::isfinite(y0)) DrawVectors(s, slot, kx, kyPoints, x0, y0);
  // The names go over the lines, whose crossings would make them unreadable.
  DrawMapLabels(s);
  // The mode holds for one drawing; the next starts a fresh page unless it is set again.
  v.drawMode = 0;
  slot.useCount += 1;

  ScaleBar(s);
  FeaturesOffLine(s);
  ShowBorders(s);
  TrackMemoryLine(s);
  if (v.lockedSlot >= 0)
    fb.Box(1, 1, 639, ToPixel(s.core.RowHeight() * (s.core.textRows - 1)), Colour::White);
}

void DrawMapLabels(MapContext s) {
  MapView& v = s.map;
  if (v.feat.labels == 0) return;
  MapPageScope page(s.screen, s.core);
  const MapSlot& slot = SlotToDraw(s);
  for (const MapLabel& label : slot.labels) {
    double x = Xval(s.map, label.lon);
    double y = Yval(s.map, s.core, label.lat);
    if (v.view3D) {
      const ScreenPoint p = Persp3D(s.core, x, y);
      x = p.x;
      y = p.y;
      if (y < 238 * s.core.vertFactor) continue;
    }
    // A name belongs to views up to its maxRange: one of 50 shows at a range of 50 but not at 64.
    if (label.maxRange < v.viewRange) continue;
    // A name whose cells another label or a readout holds is left out.
    const bool symbol = label.name.starts_with('$');
    // A symbol label opens with '$', a symbol and a colour, which WriteLabel strips before
    // printing. The length must leave out the same three characters, or the cells taken would not
    // match the text: "$a4Depot" needs 5.
    const std::size_t length = symbol ? std::max<std::size_t>(label.name.size(), 3) - 3 : label.name.size();
    const std::optional<LabelCells> at = PlaceLabel(s.core, x, y, length, 0);
    LabelGrid& taken = v.plot.labelCells;
    // The grid counts only when it was laid out for this number of text rows; otherwise names are
    // written without claiming cells.
    if (at && taken.rows == s.core.textRows && !CellsFree(taken, {at->row, at->column, at->length})) continue;
    WriteLabel(s, x, y, label.name, 0);
    // WriteLabel has run by now because a symbol may be drawn even where its text has no place;
    // without a place there are no cells to take and no dot.
    if (!at) continue;
    if (taken.rows == s.core.textRows) TakeCells(taken, {at->row, at->column, at->length}, LabelGrid::Label);
    // A place name ends a little left of its point; a dot marks the point
    // itself (a symbol label draws its symbol there instead).
    if (!symbol) {
      s.screen.FillBox(ToPixel(x) - 1, ToPixel(y) - 1, ToPixel(x) + 1, ToPixel(y) + 1, v.foreground);
      if (taken.rows == s.core.textRows) TakeMarkCells(s, x, y, 1);
    }
  }
}

// A hexadecimal digit as a colour: '7' is 7 and 'C' is 67 - 55 = 12. Other characters, small
// letters included, give 15.
int LabelSymbolColour(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 55;
  return 15;
}

void WriteLabel(MapContext s, double x, double y, std::string_view text, double rowOffset) {
  std::string shown(text);
  if (!shown.empty() && shown[0] == '$') {
    const char symbol = Col(shown, 2);
    int colour = LabelSymbolColour(Col(shown, 3));
    // An area symbol takes its second point from course and speed; a label
    // has none, so it is the point itself rather than the screen corner
    // (which would paint a disc or box over the map).
    if (symbol == 'l') DrawSymbol(s, symbol, y, x, x, y, colour);
    else DrawSymbol(s, symbol, 0, 0, x, y, colour);
    shown = Mid(shown, 4);
  }
  const std::optional<LabelCells> cells = PlaceLabel(s.core, x, y, shown.size(), rowOffset);
  if (!cells) return;
  s.screen.Print(cells->row, cells->column, shown, s.map.foreground, s.map.background);
}

std::optional<LabelCells> PlaceLabel(const CoreState& core, double x, double y, std::size_t length,
                                     double rowOffset) {
  const double rh = core.RowHeight();
  const double len = static_cast<double>(length);
  // Text keeps off the top and bottom rows. The tests are written as negations so that a NaN fails
  // them and does not reach Cint.
  if (!(2 * rh < y && y < rh * (core.textRows - 1))) return std::nullopt;
  if (!(len * 8 + 8 < x && x < 632)) return std::nullopt;
  const long row = Cint(y / rh - rowOffset);
  // The text ends one cell short of its point: five letters at x = 320 start in column 35 and fill
  // up to column 39, pixels 272 to 311.
  const long column = Cint(x / 8 - len);
  if (row < 1 || column < 1) return std::nullopt;
  return LabelCells{static_cast<int>(row), static_cast<int>(column), static_cast<int>(length)};
}

void MapBrdrs(MapContext s, double lon, double lat, double range, std::string_view name,
              bool hierarchyPass) {
  MapView& v = s.map;
  Framebuffer& fb = s.screen;
  const double bigR = v.viewRange;
  const ScreenPoint c = ProjectPoint(s.map, s.core, lat, lon);
  // Marks the centre of maps about as large as the view, even with borders off. At a view range of
  // 32 that is ranges over 16 and under 64, in colour 14 from 32 up and 15 below.
  if (!hierarchyPass && range * 2 > bigR && bigR > range / 2) {
    const int colour = range >= bigR ? 14 : 15;
    const int x = ToPixel(c.x), y = ToPixel(c.y);
    fb.Line(x - 3, y, x + 3, y, colour);
    fb.Line(x, y - 3, x, y + 3, colour);
  }
  if (v.bordersOn == 0) return;
  // The limits are written back to the shared view, so repeated F3 or F4 presses cannot run past
  // them here. The upper limit comes last and wins when the view range is under 2.
  if (v.altScale < 1) v.altScale = 1;
  if (v.altScale > bigR / 2) v.altScale = bigR / 2;
  const double vf = s.core.vertFactor;
  // Half the box's height: range / 60 is taken as degrees. A range of 60 at 100 pixels per degree
  // gives 100, and with no vertical shrinking hw is 160 times cosLat.
  const double hh = range * v.pxPerDegLat * vf / 60;
  const double hw = hh / (vf * 400) * 640 * v.cosLat;
  int colour = 8;
  // One colour for each doubling of the range: 4 gives 10, 16 gives 12, and 256 gives 16, which
  // wraps to 9. The small addend keeps a rounding error in the logarithm from dropping an exact
  // power of two to the colour below.
  if (range > 0) colour = static_cast<int>(Int(std::log(range) / std::log(2.0) + 0.00001)) + 8;
  if (colour < 8) colour = 8;
  if (colour > 15) colour -= 7;
  colour = std::clamp(colour, 0, 15);
  if (!(range > v.altScale)) return;
  double x1 = c.x - hw, y1 = c.y - hh, x2 = c.x + hw, y2 = c.y + hh;
  // A deep zoom can put corners beyond what an integer holds; pinned corners stay far outside the
  // screen, so the edges in view do not move.
  const auto pin = [](double& a) { a = std::clamp(a, -30000.0, 30000.0); };
  pin(x1), pin(y1), pin(x2), pin(y2);
  if (hierarchyPass) {
    if (range < 4096) fb.FillBox(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), colour);
    return;
  }
  fb.Box(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), range > 4 * v.altScale ? 0 : colour);
  // The corner is passed unpinned, so PlaceLabel refuses it when it is off screen. The name ends
  // left of the corner and one row up, which puts it inside its box.
  if (range > bigR / 4) WriteLabel(s, c.x + hw, c.y + hh, RTrim(name), 1);
}

void ShowBorders(MapContext s) {
  MapView& v = s.map;
  if (v.view3D) {
    AltitudeBar(s);
    return;
  }
  MapPageScope page(s.screen, s.core);
  // The filled boxes of the whole list go down first; fills drawn among the outlines would cover
  // the crosses, outlines and names of earlier maps. Entries count from 1.
  if (v.hierarchyOn != 0)
    for (int i = 1; i <= v.mapCount; ++i) {
      const MapListEntry& e = v.maps[static_cast<std::size_t>(i)];
      MapBrdrs(s, e.lon, e.lat, e.range, e.name, true);
    }
  for (int i = 1; i <= v.mapCount; ++i) {
    const MapListEntry& e = v.maps[static_cast<std::size_t>(i)];
    MapBrdrs(s, e.lon, e.lat, e.range, e.name, false);
  }
  if (v.bordersOn == 0) return;
  const int rows = s.core.textRows;
  // This follows the passes because MapBrdrs brings altScale within its limits, and the text
  // should show the limited value. Mid from 9 skips as many characters as "MAPLIST." has.
  s.screen.Print(rows - 1, 1,
                 Pad(" Showing BORDERS of all MAPS in  MAPLIST." + Mid(v.mapListName, 9) +
                         "  file with ranges of about" + Str(Int(v.altScale)) + "mi.",
                     80),
                 v.foreground, v.background);
  s.screen.Print(rows, 1,
                 Pad(" Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.", 80),
                 v.foreground, v.background);
  const double rh = s.core.RowHeight();
  s.screen.Box(0, ToPixel(rh * (rows - 2)), 639, ToPixel(rh * rows - 1), Colour::Yellow);
}

std::string FormatThousands(double value) {
  long n = std::lround(value);
  const bool negative = n < 0;
  if (negative) n = -n;
  std::string digits = std::to_string(n);
  std::string out;
  // A comma goes in where the digits still to come are a multiple of three: 12000 gets one after
  // two digits, giving "12,000". The sign is set aside first so that it does not count as a digit.
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  if (negative) out = "-" + out;
  // Padding to nine places lets a short number wipe a longer one printed there before.
  if (out.size() < 9) out = std::string(9 - out.size(), ' ') + out;
  return out;
}

void AltitudeBar(MapContext s) {
  MapView& v = s.map;
  Framebuffer& fb = s.screen;
  MapPageScope page(s.screen, s.core);
  fb.FillBox(568, 14, 640, 340, Colour::DarkGrey);
  fb.Print(3, 74, "ALT(ft)", Colour::White, Colour::DarkGrey);
  fb.Print(21, 72, "     000", Colour::White, Colour::DarkGrey);
  fb.Print(23, 73, "F3/F4 to", Colour::White, Colour::DarkGrey);
  fb.Print(24, 73, " change ", Colour::White, Colour::DarkGrey);
  const double rh = s.core.RowHeight();
  for (int i = 0; i <= 4; ++i) {
    const double value = i * v.altScale * 1000;
    // Larger values would need more than the nine columns from 72 to the right edge.
    if (!(value < 9999999)) continue;
    // Marks rise from pixel 294 in steps of 56: with rows 14 pixels high they fall on rows 21, 17,
    // 13, 9 and 5.
    const long row = Cint(294 / rh - i * 56 / rh);
    if (row < 1) continue;
    fb.Print(static_cast<int>(row), 72, FormatThousands(value), Colour::White, Colour::DarkGrey);
  }
}

void ChangeAltScale(MapContext s, double factor) {
  s.map.altScale *= factor;
  if (s.map.view3D) AltitudeBar(s);
  else ShowBorders(s);
}

void ScaleBar(MapContext s) {
  MapView& v = s.map;
  const int row = BottomRow(s);
  // The number is cut to five characters, not rounded, and the closing bar is printed separately
  // at column 40, so its place does not depend on the number's length.
  const std::string text =
      v.metricUnits ? "|<--" + Left(WriteNum(v.viewRange * 1.609), 5) + " Kilometers -->"
                    : "|<--" + Left(WriteNum(v.viewRange), 5) + " Statute Mi -->";
  s.screen.Print(row, 16, text, v.foreground, v.background);
  s.screen.Print(row, 40, "|", v.foreground, v.background);
  const double vf = s.core.vertFactor;
  s.screen.Box(120, ToPixel(348 * vf), 320, ToPixel(349 * vf), Colour::Yellow);
}

// Dim and tint have no letter, as they change how things look rather than leave them out.
void FeaturesOffLine(MapContext s) {
  const MapFeatures& f = s.map.feat;
  std::string letters;
  if (f.all == 0) letters += "A ";
  if (f.borders == 0) letters += "B ";
  if (f.calls == 0) letters += "C ";
  if (f.headings == 0) letters += "H ";
  if (f.labels == 0) letters += "L ";
  if (f.roads == 0) letters += "R ";
  if (f.water == 0) letters += "W ";
  if (letters.empty()) return;
  s.screen.Print(1, 18, " Features OFF = " + letters, s.map.foreground, s.map.background);
  s.screen.Box(136, 0, 384, ToPixel(s.core.RowHeight() - 1), Colour::Yellow);
}

void TrackMemoryLine(MapContext s) {
  s.screen.Print(BottomRow(s), 54, "Track Memory is" + PrintNum(TrackMemoryPercent(s.tables)) + "% full.",
                 s.map.foreground, s.map.background);
  BottomBox(s, 416, 4);
}

int FeaturesMenu(MapContext s) {
  MapView& v = s.map;
  MapFeatures& f = v.feat;
  const std::string key =
      MenuPrompt(s, "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint");
  // Wipes the top-row cells from column 18 and the whole bottom row, whether or not a choice was
  // made.
  s.screen.Print(1, 18, std::string(32, ' '), v.foreground, v.background);
  s.screen.Print(s.core.textRows, 1, std::string(80, ' '), v.foreground, v.background);
  if (key.empty()) return 0;
  int result = 1;
  switch (key[0]) {
    // Flags are 0 for off and -1 for on, which ~ swaps. Another non-zero value, such as 1, would
    // become -2 and still count as on.
    case 'D': f.dim = ~f.dim; break;
    case 'W': f.water = ~f.water; break;
    case 'R': f.roads = ~f.roads; break;
    case 'B': f.borders = ~f.borders; break;
    case 'C':
      f.calls = ~f.calls;
      // Calls, headings and names switched on can be added to the map in view (results 2 and 3);
      // switching them off needs the full redraw of result 1 to remove them.
      if (f.calls != 0) result = 2;
      break;
    case 'H':
      f.headings = ~f.headings;
      if (f.headings != 0) result = 2;
      break;
    case 'L':
      f.labels = ~f.labels;
      if (f.labels != 0) result = 3;
      break;
    case 'T':
      if (s.core.videoMode == DisplayAdapter::Cga) break;
      f.tint = ~f.tint;
      v.foreground = f.tint != 0 ? 8 : 15;
      v.background = f.tint != 0 ? 15 : 0;
      break;
    case 'A':
      f.all = ~f.all;
      // All is not symmetric: on sets every listed feature and ends dimming, while off clears
      // water, roads and labels and leaves borders, calls and headings as they were.
      if (f.all != 0) {
        f.water = f.roads = f.borders = f.calls = f.labels = f.headings = -1;
        f.dim = 0;
      } else {
        f.water = f.roads = f.labels = 0;
      }
      break;
    default: break;
  }
  return result;
}

MapMenuChoice MapCommandsMenu(MapContext s) {
  const std::string key =
      MenuPrompt(s, "MAPcmds:  Altmap Brdrs Chng Features Hrchry Lock Overlay Plots Save Which");
  if (key.empty()) return MapMenuChoice::Done;
  MapView& v = s.map;
  switch (key[0]) {
    case 'A': SwapToAlternateMap(s); break;
    case 'B':
      v.bordersOn = -1;
      v.hierarchyOn = 0;
      ShowBorders(s);
      break;
    case 'C': ChangeMapList(s); break;
    case 'F':
      // A result of 0 means no key was given, and the map stays as it is.
      switch (FeaturesMenu(s)) {
        case 1: SelectAndDraw(s); break;
        case 2: {
          // The stations are drawn on the active page, so the map page is chosen first;
          // DrawMapLabels does this for itself.
          MapPageScope page(s.screen, s.core);
          PlotAllStations(s);
          break;
        }
        case 3: DrawMapLabels(s); break;
        default: break;
      }
      break;
    case 'H':
      v.bordersOn = -1;
      v.hierarchyOn = -1;
      ShowBorders(s);
      break;
    case 'L': ToggleMapLock(s); break;
    case 'O': Overlay(s); break;
    case 'P': return MapMenuChoice::PlotsMenu;
    case 'S': StoreHotView(s); break;
    case 'W': ShowMapDrawn(s); break;
    default: break;
  }
  return MapMenuChoice::Done;
}

}  // namespace velk
