// Station plotting: turns each position record into its picture on the map
// page. The record alone decides the colour and the additions; the plot
// switches (dead reckoning, headings, calls, range plots, the SHOW JUST
// filter) decide what of it is shown.
#include "map/Plot.h"
#include "map/PlotChange.h"

#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "map/LabelPlacer.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Projection.h"
#include "map/SymbolChart.h"
#include "map/Symbols.h"
#include "core/PhgFields.h"
#include "platform/Colour.h"

namespace velk {
namespace {

constexpr double kDeg = 57.3;
constexpr double kLimit = 8000;  // symbols with a coordinate beyond this are skipped

double HoursOf(std::string_view ddhhmm) {
  // A stamp of six digits, as the tables write it, is read at once; anything
  // else field by field as the station always has.
  if (ddhhmm.size() >= 6 && std::all_of(ddhhmm.begin(), ddhhmm.begin() + 6, [](char c) { return c >= '0' && c <= '9'; })) {
    const auto two = [&](int at) { return (ddhhmm[at] - '0') * 10 + (ddhhmm[at + 1] - '0'); };
    return two(0) * 24.0 + two(2) + two(4) / 60.0;
  }
  return Val(Mid(ddhhmm, 1, 2)) * 24 + Val(Mid(ddhhmm, 3, 2)) + Val(Mid(ddhhmm, 5, 2)) / 60;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The screen point of a geographic point, tilted in the 3-D view.
ScreenPoint Project(MapContext s, double lat, double lon) { return ProjectPoint(s.map, s.core, lat, lon); }

// Geographic offset of a distance (nautical miles) along a bearing (degrees).
struct Offset {
  double dlat;
  double dlon;
};
Offset Along(MapContext s, double bearing, double miles) {
  const double a = (90 - bearing) / kDeg;
  const double cosLat = s.map.cosLat == 0 ? 1e-6 : s.map.cosLat;
  return {std::sin(a) * miles / 60, std::cos(a) * miles / (60 * cosLat)};
}

bool Within(double v) { return std::fabs(v) <= kLimit; }

void Trace(MapContext s, std::string_view text) { s.core.traceText.assign(text); }

// The call goes beside the symbol, where no other label, symbol or readout
// is (map/LabelPlacer).
void WriteCallLabel(MapContext s, double x, double y, std::string_view text, int colour) {
  PlaceCallLabel(s, x, y, text, colour);
}

bool LabelAllowed(MapContext s, char symbol, std::string_view record, bool alwaysShow) {
  const double range = s.map.viewRange;
  if (symbol == 'q' && range < 128) return false;
  if (symbol == '?' && range < 8) return false;
  if ((symbol == 'i' || symbol == 'c') && range < 512) return false;
  if (symbol == 'm' && range > 32) return false;
  if (symbol == ' ') return false;
  // While a SHOW JUST filter is in force the old stations go unlabelled.
  if (s.core.justOn != 0 && StampAge(s, MidView(record, 10, 8)) > 2) return false;
  if (s.core.key == "*" && !alwaysShow) return false;
  return true;
}

// Range circles from the record's PHG code; returns the range in miles.
double RangeCircle(MapContext s, std::string_view record, double lat, double lon, int colour,
                   double discColour) {
  const std::string code = PlotPhgCode(record);
  const bool dfs = code.rfind("DFS", 0) == 0;
  const double p = Val(Mid(code, 4, 1));
  const double h = Val(Mid(code, 5, 1));
  const double g = Val(Mid(code, 6, 1));
  const double d = Val(Mid(code, 7, 1));
  double power = p * p;
  if (power < 1) power = 0.8;
  if (dfs) power = s.map.plot.dfPass ? 10 / power : 10;
  const double height = 10 * std::pow(2.0, h);
  const double gain = std::pow(10.0, g / 10);
  const double direction = std::min(45 * d, 360.0);
  const double r = std::sqrt(std::sqrt(power * gain / 20) * 2 * height);
  Trace(s, "HGDR=" + Str(height) + Str(gain) + Str(direction) + Str(r));
  double cLat = lat, cLon = lon;
  if (direction > 0) {
    const Offset o = Along(s, direction, r / 3);
    cLat += o.dlat;
    cLon -= o.dlon;
  }
  const ScreenPoint c = Project(s, cLat, cLon);
  const double radius = r * s.map.pxPerDegLat / 51;
  Framebuffer& fb = s.screen;
  if (s.map.plot.dfPass) {
    // Three characters per index; the colour number is the first two.
    static constexpr std::string_view kDiscColours = " 8  1  9  7  3 11  5 13  4 12";
    // Clamped before the conversion: an index out of the int range has no int.
    const int index = static_cast<int>(std::isnan(discColour) ? 0 : std::clamp(discColour, 0.0, 9.0));
    const int fill = static_cast<int>(Val(Mid(kDiscColours, 3 * index + 1, 2)));
    fb.Circle(c.x, c.y, radius, fill);
    if (radius >= 2) fb.Paint(ToPixel(c.x), ToPixel(c.y), fill, fill);
  } else if (!dfs) {
    fb.Circle(c.x, c.y, radius, colour);
  }
  return r;
}

}  // namespace

double StampAge(MapContext s, std::string_view stamp) {
  const double now = HoursOf(s.tables.stampNow);
  double then = HoursOf(MidView(stamp, 2, 6));
  const char first = Col(stamp, 1);
  const char zone = Col(stamp, 8);
  const bool utcStamp = first == 'Z' || zone == 'z';
  const bool localStamp = first == '@' || first == '*' || zone == '/';
  if (s.cfg.pcClockZulu != 0) {
    if (!utcStamp && localStamp) then -= s.cfg.timeZone;
  } else if (utcStamp) {
    then += s.cfg.timeZone;
  }
  double age = now - then;
  if (age < -59) age += 744;
  return std::clamp(age, 0.0, 48.0);
}

int StationColour(MapContext s, std::string_view record, PlotMode mode) {
  int colour;
  if (mode == PlotMode::Previous) {
    colour = 1;
  } else {
    switch (Col(record, 18)) {
      case '@': case '!': case 'z': colour = 15; break;
      case '*': colour = 13; break;
      case '[': case '/': colour = 7; break;
      case '_': case '-': colour = 8; break;
      case '+': colour = 14; break;
      default: colour = 12; break;
    }
    if (MidView(record, 53, 3) == "raw") colour = 7;
  }
  if (MidView(record, 45, 6) == "WIDE-R" || MidView(record, 53, 6) == "WIDE-R") colour = 10;
  if (MidView(record, 45, 4) == "CZAR" || MidView(record, 53, 4) == "CZAR") colour = 12;
  if (s.cfg.fadeOn != 0 && StampAge(s, record.substr(std::min<std::size_t>(9, record.size()), 8)) > 2) colour = 8;
  return colour;
}

CourseSpeed RecordCourseSpeed(std::string_view record) {
  const char mark = Col(record, 48);
  if (mark != '/' && mark != '@' && mark != '1') return {};
  const std::string_view courseText = MidView(record, 45, 3);
  const std::string_view speedText = MidView(record, 49, 3);
  CourseSpeed cs;
  cs.course = courseText.find('%') == std::string::npos ? Val(courseText) : 0;
  cs.speed = speedText.find('%') == std::string::npos ? Val(speedText) : 0;
  if (mark == '1') cs.speed += 1000;
  return cs;
}

std::string PlotPhgCode(std::string_view record) { return PhgCode(record, Col(record, 44)).code; }

namespace {

// Where and how one station is drawn, worked out step by step from its record.
struct PlotPoint {
  double x = 0, y = 0;        // screen position
  double lat = 0, lon = 0;    // position, moved by dead reckoning
  double course = 0, speed = 0;
  double width = 0;           // an area object's line width
  int colour = 0;
};

// An area object's shape and colour ride in the hundreds of course and speed;
// its far corner is handed on in course (y) and speed (x).
void AreaObjectGeometry(MapContext s, std::string_view record, PlotPoint& pt) {
  const MapView& v = s.map;
  const double t = Int(pt.course / 100);
  const double c = Int(pt.speed / 100);
  pt.colour = static_cast<int>(10 * c + t);
  const double e = pt.course - 100 * t;
  const double f = pt.speed - 100 * c;
  double y2 = Yval(s.map, s.core, pt.lat + e * e / 1500);
  double x2 = Xval(s.map, t == 6 ? pt.lon - f * f / 1500 : pt.lon + f * f / 1500);
  if (v.view3D) {
    const ScreenPoint p2 = Persp3D(s.core, x2, y2);
    x2 = p2.x;
    y2 = p2.y;
  }
  const int brace = Instr(53, record, "{");
  if (brace > 0 && v.viewRange > 0) pt.width = Val(Mid(record, brace + 1, 3)) / v.viewRange * 182;
  pt.course = y2;
  pt.speed = x2;
}

// Moves a station along its course for the time since its report. A packet
// without its own time stamp is aged from its receipt.
void DeadReckon(MapContext s, std::string_view record, char symbol, PlotPoint& pt) {
  Trace(s, "in DR");
  std::string stamp = Mid(record, 18, 8);
  if (!AllDigits(Mid(record, 19, 6))) stamp = Mid(record, 10, 8);
  const double d = std::min(pt.speed * StampAge(s, stamp), 512.0);
  const Offset o = Along(s, pt.course, d);
  const double drX = Xval(s.map, pt.lon - o.dlon);
  const double drY = Yval(s.map, s.core, pt.lat + o.dlat);
  if (!s.map.view3D) {
    s.screen.Circle(pt.x, pt.y, 3, Colour::White);
    s.screen.Line(ToPixel(pt.x), ToPixel(pt.y), ToPixel(drX), ToPixel(drY), Colour::LightGrey);
  }
  pt.x = drX;
  pt.y = drY;
  pt.lat += o.dlat;
  pt.lon -= o.dlon;
  if (pt.colour != 1 && pt.colour != 6 && pt.colour != 8 && symbol != '@') pt.colour = 11;
  Trace(s, "end DR");
}

// The tilted view, with an altitude stalk when the comment carries one.
// False when the station falls behind the horizon and is not drawn.
bool TiltToView(MapContext s, std::string_view record, PlotPoint& pt) {
  const ScreenPoint p = Persp3D(s.core, pt.x, pt.y);
  pt.x = p.x;
  pt.y = p.y;
  const int at = Instr(45, record, "/A=");
  const double vf = s.core.vertFactor;
  if (at > 0 && at < static_cast<int>(record.size()) - 7) {
    const double a = std::max(0.0, Val(Mid(record, at + 3, 6)) - s.cfg.groundLevel);
    const double h = a / (10000 * s.map.altScale) * 292 * vf * 2;
    const double top = 292 * vf - h;
    s.screen.Line(ToPixel(pt.x), ToPixel(pt.y), ToPixel(pt.x), ToPixel(top), Colour::LightGrey);
    s.screen.Circle(pt.x, pt.y, 3, Colour::White);
    pt.y = top;
    return true;
  }
  return pt.y >= 238 * vf;
}

// A storm's wind radii, and its colour by kind.
void DrawStormRadii(MapContext s, std::string_view record, PlotPoint& pt) {
  Trace(s, "IN hcane");
  const std::string kind = Mid(record, 53, 2);
  if (kind == "TD") pt.colour = 9;
  if (kind == "TS") pt.colour = 14;
  if (kind == "HC") pt.colour = 12;
  double outer = 0, inner = 0;
  if (const int gt = Instr(55, record, ">"); gt > 0) outer = Val(Mid(record, gt + 1, 3));
  if (const int amp = Instr(55, record, "&"); amp > 0) inner = Val(Mid(record, amp + 1, 3));
  if (const int out = Instr(56, record, "out"); out > 0) outer = Val(Mid(record, out + 3, 2));
  const double scale = s.map.pxPerDegLat / 51;
  const double outerPx = outer * scale, innerPx = inner * scale;
  if (outerPx > 0 && outerPx < 6000) s.screen.Circle(pt.x, pt.y, outerPx, Colour::LightRed);
  if (innerPx > 0 && innerPx < 6000) s.screen.Circle(pt.x, pt.y, innerPx, Colour::Yellow);
}

// The course leader, kept in the plot state so a highlight can take it back.
void DrawCourseLeader(MapContext s, char symbol, const PlotPoint& pt) {
  PlotState& plot = s.map.plot;
  Trace(s, "in leaders");
  plot.leaderX1 = plot.leaderX2 = pt.x;
  plot.leaderY1 = plot.leaderY2 = pt.y;
  if (s.map.feat.headings == 0 || pt.course == 0 || pt.speed < 0 || pt.colour == 8 || symbol == ' ' ||
      symbol == 'l')
    return;
  const double length = std::log(pt.speed + 2) * 9;
  const double a = (90 - pt.course) / kDeg;
  const double cosLat = s.map.cosLat == 0 ? 1e-6 : s.map.cosLat;
  const double ex = pt.x + std::cos(a) * length / cosLat;
  const double ey = pt.y - std::sin(a) * length * s.core.vertFactor;
  s.screen.Line(ToPixel(pt.x), ToPixel(pt.y), ToPixel(ex), ToPixel(ey), pt.colour == 1 ? 8 : 15);
  plot.leaderX2 = ex;
  plot.leaderY2 = ey;
}

// A DF report's bearing line, dashed by its quality.
void DrawDfBearing(MapContext s, std::string_view record, char symbol, const PlotPoint& pt) {
  const PhgFields df = PhgCode(record, symbol);
  const double bearing = Val(df.bearingText);
  const double report = Val(df.qualityText);
  if (bearing <= 0 || report < 1) return;
  const int q = static_cast<int>(std::fmod(report, 100));
  const std::uint16_t style = q >= 8 ? 0xFFFF : static_cast<std::uint16_t>((1u << (2 * std::max(q, 0))) - 1);
  const Offset o = Along(s, bearing, std::min(8 * s.map.viewRange, 512.0));
  const ScreenPoint end = Project(s, pt.lat + o.dlat, pt.lon - o.dlon);
  s.screen.Line(ToPixel(pt.x), ToPixel(pt.y), ToPixel(end.x), ToPixel(end.y), 14, style);
}

// The call label; a milepost shows the text between its braces instead.
void DrawStationLabel(MapContext s, std::string_view record, char symbol, const PlotPoint& pt) {
  std::string text = Mid(record, 1, 9);
  double labelX = pt.x;
  if (symbol == 'm') {
    const int open = Instr(record, "{");
    const int close = open > 0 ? Instr(open + 1, record, "}") : 0;
    if (open > 0 && close > open) text = Mid(record, open + 1, close - open - 1);
    labelX -= 16;
  }
  WriteCallLabel(s, labelX, pt.y, text, pt.colour);
}

}  // namespace

void PlotStation(MapContext s, double& highlight, std::string_view recordIn, bool alwaysShow,
             std::string_view filter, double discColour, PlotMode mode, const CarriedValues& carried) {
  // Records are kept 80 columns wide; only one from elsewhere needs padding.
  std::string padded;
  if (recordIn.size() < 80) padded = Pad(recordIn, 80);
  const std::string_view record = recordIn.size() < 80 ? std::string_view(padded) : recordIn;
  MapView& v = s.map;
  PlotState& plot = v.plot;
  Framebuffer& fb = s.screen;
  const DecodedPosit pos = DecodePosit(record);
  const char symbol = pos.symbol;
  Trace(s, std::string("In PlotStation. Sym=") + symbol);

  PlotPoint pt;
  pt.colour = StationColour(s, record, mode);

  if (pos.lat == 0 && pos.lon == 0) return;
  const bool visible = filter.empty() || alwaysShow || SymbolShown(symbol, filter) ||
                       s.core.key == "*" || (filter == "DoL" && pt.colour != 8);
  if (!visible) return;

  // A highlight draws in colour 11 and takes back the leader drawn last.
  if (highlight != 0) {
    pt.colour = 11;
    fb.Line(ToPixel(plot.leaderX1), ToPixel(plot.leaderY1), ToPixel(plot.leaderX2),
            ToPixel(plot.leaderY2), Colour::Black);
  }

  const PrecisePoint at = WithPrecision(pos.lat, pos.lon, carried.dao);
  pt.x = Xval(s.map, at.lon);
  pt.y = Yval(s.map, s.core, at.lat);
  const CourseSpeed cs = RecordCourseSpeed(record);
  pt.course = cs.course;
  pt.speed = cs.speed;
  pt.lat = at.lat;
  pt.lon = at.lon;

  if (symbol == 'l') {
    AreaObjectGeometry(s, record, pt);
  } else if (plot.deadReckoning != 0 && pt.course != 0 && pt.speed != 0 && symbol != '_' && symbol != 'W' &&
             symbol != '?' && pt.colour != 8) {
    DeadReckon(s, record, symbol, pt);
  }
  if (v.view3D && !TiltToView(s, record, pt)) return;
  if (symbol == '@' && pt.colour != 8) DrawStormRadii(s, record, pt);

  if (!plot.dfPass && Within(pt.course) && Within(pt.speed) && Within(pt.x) && Within(pt.y)) {
    TakeSymbolCells(s, pt.x, pt.y);
    DrawSymbol(s, plot.replayDots ? '/' : symbol, pt.course, pt.speed, pt.x, pt.y, pt.colour, pt.width);
    if (!plot.replayDots && carried.overlay != 0) DrawOverlay(fb, carried.overlay, pt.x, pt.y);
  }
  plot.lastX = pt.x;
  plot.lastY = pt.y;

  // The own DF station points its leader along the beam.
  if (symbol == '\\' && s.tables.curPosit == 0) pt.course = s.cfg.beamAz;
  DrawCourseLeader(s, symbol, pt);
  if (symbol == '\\' && v.feat.headings != 0) DrawDfBearing(s, record, symbol, pt);

  Trace(s, "going to do calls");
  if (v.feat.calls != 0 && pt.colour != 6 && pt.colour != 8 && LabelAllowed(s, symbol, record, alwaysShow)) {
    DrawStationLabel(s, record, symbol, pt);
  }

  if (plot.rangePlots != 0) highlight = RangeCircle(s, record, pt.lat, pt.lon, pt.colour, discColour);
  Trace(s, "Finished PlotStation");
}

void PlotStation(MapContext s, double& highlight, const PositRecord& record, bool alwaysShow, std::string_view filter,
                 double discColour, PlotMode mode, const CarriedValues& carried) {
  // The drawing reads the record's text, written on the stack.
  PlotStation(s, highlight, PositText(record).View(), alwaysShow, filter, discColour, mode, carried);
}

void PlotAllStations(MapContext s) {
  // Every station is drawn from its record now: an erase held back is moot.
  s.map.plot.erasePending = -1;
  StationTables& t = s.tables;
  ClampCounts(t);
  const int saved = t.curPosit;
  BeginCallLabels(s);
  for (int i = 0; i <= t.positCount; ++i) {
    t.curPosit = i;
    double highlight = 0;
    const PositEntry& e = t.Posits[static_cast<std::size_t>(i)];
    PlotStation(s, highlight, e.record, e.mark, ActiveJustFilter(s), 0, PlotMode::Normal, e.carried);
  }
  FinishCallLabels(s);
  t.curPosit = saved;
}

void ToggleDeadReckoning(MapContext s) { s.map.plot.deadReckoning = ~s.map.plot.deadReckoning; }

bool OffMap(MapContext s, double lat, double lon) {
  const MapView& v = s.map;
  return std::fabs(v.mapCentreLon - lon) > v.viewRange / 38 || std::fabs(v.mapCentreLat - lat) > v.viewRange / 55;
}

void OffScreenCheck(MapContext s) {
  const int i = s.core.hookedLine;
  if (i < 0 || i >= s.tables.positSlots) return;
  const DecodedPosit pos = DecodePosit(s.tables.Posits[static_cast<std::size_t>(i)].record);
  if (!OffMap(s, pos.lat, pos.lon)) return;
  const int rows = s.core.textRows;
  const double rh = s.core.RowHeight();
  s.screen.Print(rows, 1, " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ", Colour::Yellow);
  s.screen.Box(0, ToPixel(rh * (rows - 1)), 639, ToPixel(rh * rows - 1), Colour::Yellow);
}

void StepHookedStation(MapContext s, int step) {
  StationTables& t = s.tables;
  ClampCounts(t);
  int i = s.core.hookedLine + step;
  if (i > t.positCount) i = 0;
  if (i < 0) i = t.positCount;
  s.core.hookedLine = i;
  OffScreenCheck(s);
}

// A position posted while the map is on screen: the old place keeps a dark
// blue mark, the new one the station in its colours.
namespace {

// Draws the pending erase, if any: the old place keeps its dark blue mark.
void DrawPendingErase(MapContext s) {
  PlotState& plot = s.map.plot;
  if (plot.erasePending < 0) return;
  plot.erasePending = -1;
  MapPageScope page(s.screen, s.core);
  double highlight = 0;
  PlotStation(s, highlight, plot.eraseRecord, plot.eraseMark, ActiveJustFilter(s), 0, PlotMode::Previous,
              plot.eraseCarried);
}

}  // namespace

void EraseStationOnMap(MapContext s, int index, std::string_view beforeRecord, int beforeMark,
                       const CarriedValues& beforeCarried) {
  if (index < 0 || index >= s.tables.positSlots) return;
  PlotState& plot = s.map.plot;
  DrawPendingErase(s);
  // Held until the new report is drawn: a report that looks as the last one
  // did leaves the map as it is.
  plot.erasePending = index;
  plot.eraseRecord.assign(beforeRecord);
  plot.eraseMark = beforeMark;
  plot.eraseCarried = beforeCarried;
}

void RedrawStationOnMap(MapContext s, int index) {
  if (index < 0 || index >= s.tables.positSlots) return;
  const auto i = static_cast<std::size_t>(index);
  PlotState& plot = s.map.plot;
  if (plot.erasePending == index &&
      !RedrawNeeded(s, index, plot.eraseRecord, PositText(s.tables.Posits[i].record).View())) {
    plot.erasePending = -1;
    return;
  }
  DrawPendingErase(s);
  if (s.tables.trackPosit == index) {
    const DecodedPosit pos = DecodePosit(s.tables.Posits[i].record);
    if ((pos.lat != 0 || pos.lon != 0) && OffMap(s, pos.lat, pos.lon)) {
      // The tracked station left the view: centre on it and draw it all anew.
      s.map.mapCentreLat = pos.lat;
      s.map.mapCentreLon = pos.lon;
      SelectAndDraw(s);
      return;
    }
  }
  MapPageScope page(s.screen, s.core);
  double highlight = 0;
  PlotStation(s, highlight, s.tables.Posits[i].record, s.tables.Posits[i].mark, ActiveJustFilter(s), 0,
          PlotMode::Normal, s.tables.Posits[i].carried);
}

void DfDiscPlot(MapContext s) {
  PlotState& plot = s.map.plot;
  if (plot.rangePlots == 0) return;
  StationTables& t = s.tables;
  const int last = std::clamp(t.positCount, 0, static_cast<int>(t.Posits.size()) - 1);
  const int saved = t.curPosit;
  MapPageScope page(s.screen, s.core);
  plot.dfPass = true;
  // The weakest reports have the largest discs: they go first, so the
  // stronger ones stay visible on top of them.
  for (int strength = 0; strength <= 9; ++strength) {
    for (int i = 0; i <= last; ++i) {
      const PositRecord& record = t.Posits[static_cast<std::size_t>(i)].record;
      const std::string code = PhgCode(PositText(record).View(), record.symbolCode).code;
      if (code.rfind("DFS", 0) != 0 || Val(Mid(code, 4, 1)) != strength) continue;
      t.curPosit = i;
      double highlight = 0;
      PlotStation(s, highlight, record, t.Posits[static_cast<std::size_t>(i)].mark, ActiveJustFilter(s), strength,
              PlotMode::Normal, t.Posits[static_cast<std::size_t>(i)].carried);
    }
  }
  plot.dfPass = false;
  t.curPosit = saved;
}

}  // namespace velk
