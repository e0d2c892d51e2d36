/*
 * Shows one station at the bottom of the map page and marks it on the map. ShowHooked decodes the
 * position entry, moves the map cursor there, rings it, and fills the rows from the bottom up:
 * commands, beacon text, position, the label row with path and hourly counts, and above them
 * altitude and weather. The order of the prints matters, because ShowBeaconLines writes into
 * columns of the label row that ShowHooked has just cleared. The place of the last circle and the
 * number of value rows are kept in the map view, so the next station shown can remove what this
 * one left.
 */
#include "map/Hooked.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Basic.h"
#include "core/ValueText.h"
#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "stations/Tables.h"

namespace velk {

namespace {

constexpr Colour kHookedColour = Colour::Yellow;
constexpr Colour kCursorColour = Colour::LightGreen;
constexpr Colour kWeatherColour = Colour::LightBlue;
constexpr Colour kTextColour = Colour::White;
constexpr double kHookCircleRadius = 20;
constexpr int kHeardSlotsHooked = 10;

constexpr std::string_view kHookedCmds =
    " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ";

int Px(double v) { return static_cast<int>(std::floor(v)); }

// The count is itself a valid index, and the slot limit guards the end of the table.
bool ValidPosit(const StationTables& t, int i) { return i >= 0 && i <= t.positCount && i < t.positSlots; }
bool ValidBeacon(const StationTables& t, int i) { return i >= 0 && i <= t.beaconCount && i < t.beaconSlots; }

// Gives three characters whatever the count, so the hours stay in line: 0 is " . ", 7 is " 7 ", 12
// is "12 ", and 123 keeps its last two digits.
std::string HeardCount(int count) {
  if (count == 0) return " . ";
  return Right(" " + std::to_string(count), 2) + " ";
}

void HookCircle(MapContext s, Colour colour) {
  if (!MapPageShowable(s.core)) {
    // With the page not showable no circle stands, so the next call must not erase one.
    s.map.hookCircleDrawn = false;
    return;
  }
  MapPageScope page(s.screen, s.core);
  MapView& l = s.map;
  // The old circle is painted over in black at its remembered place before that place is
  // overwritten. The new one takes cursorX and cursorY, so DrawCursor has to run first.
  if (l.hookCircleDrawn) s.screen.Circle(l.hookCircleX, l.hookCircleY, kHookCircleRadius, Colour::Black);
  l.hookCircleX = s.map.cursorX;
  l.hookCircleY = s.map.cursorY;
  s.screen.Circle(l.hookCircleX, l.hookCircleY, kHookCircleRadius, colour);
  l.hookCircleDrawn = true;
}

// The value lines above the hooked station's rows: as many as it carries,
// and blanks where the last station shown had more.
void ShowValueLines(MapContext s, const std::vector<std::string>& lines) {
  const int rows = s.core.textRows;
  // Covers the larger of the new and the previous number of lines. With two lines now and three
  // before, rows - 4 gets the second, rows - 5 the first, and rows - 6 is blanked.
  const int shown = std::max(static_cast<int>(lines.size()), s.map.hookValueRows);
  for (int k = 0; k < shown; ++k) {
    const int row = rows - 4 - k;
    // For k past the last line this unsigned value wraps round; the test in the print keeps it
    // from being used as an index.
    const std::size_t line = lines.size() - 1 - static_cast<std::size_t>(k);
    s.screen.Print(row, 1, k < static_cast<int>(lines.size()) ? Pad(lines[line], 80) : std::string(80, ' '), kTextColour);
  }
  s.map.hookValueRows = static_cast<int>(lines.size());
}

}  // namespace

std::vector<std::string> HookedValueLines(const std::optional<int>& altitudeFeet, const WeatherValues& weather) {
  std::string text;
  if (altitudeFeet) text = " Alt: " + AltitudeText(*altitudeFeet);
  if (weather.Any()) text += (text.empty() ? " Wx: " : "   Wx: ") + WeatherText(weather);
  std::vector<std::string> lines;
  while (text.size() > 80) {
    std::size_t cut = text.rfind(' ', 80);
    // A blank inside the six-blank indent is no place to cut: the rest would get its indent back
    // and never grow shorter. A cut at 80 drops 80 characters and adds 6, so the loop ends.
    if (cut == std::string::npos || cut < 6) cut = 80;
    lines.push_back(text.substr(0, cut));
    text = "      " + LTrim(text.substr(cut));
  }
  if (!text.empty()) lines.push_back(text);
  return lines;
}

void FramedRow(MapContext s, int row, int column, std::string_view text, Colour frame) {
  const double rh = s.core.RowHeight();
  s.screen.Print(row, column, text, kTextColour);
  // Text columns are 8 pixels wide and count from 1, so 80 characters from column 1 are framed
  // from pixel 0 to 639.
  const int x1 = (column - 1) * 8;
  s.screen.Box(x1, Px(rh * (row - 1)), x1 + static_cast<int>(text.size()) * 8 - 1, Px(rh * row) - 1, frame);
}

void ShowBeaconLines(MapContext s, int b) {
  StationTables& t = s.tables;
  const int rows = s.core.textRows;
  if (!ValidBeacon(t, b)) {
    s.screen.Print(rows - 1, 1, std::string(80, ' '), kTextColour);
    return;
  }
  s.screen.Print(rows - 1, 1, Pad(" Bcn:" + Left(t.Beacons[static_cast<std::size_t>(b)].record.text, 74), 80), kTextColour);
  // The path is shown as the header record's text.
  const std::string header = WriteHeaderRecord(t.Beacons[static_cast<std::size_t>(b)].header);
  const int gt = Instr(header, ">");
  // 24 characters from column 18 end at column 41, just before the heard counts at 42.
  if (gt > 0) s.screen.Print(rows - 3, 18, Mid(header, gt, 24), kTextColour);
  s.screen.Print(rows - 3, 8, std::string(1, Col(header, 1)), kTextColour);
  std::string heard = " Heard: ";
  // Column 0 of the heard log holds the hour each slot stands for, not counts.
  if (b >= 1 && b < t.heardColumns) {
    // Runs from the current hour back over at most ten slots and stops at slot 1: hour slot 15
    // shows 15 down to 6, slot 4 shows four counts.
    const int oldest = std::max(t.hourSlot - (kHeardSlotsHooked - 1), 1);
    for (int slot = std::min(t.hourSlot, kHourSlots - 1); slot >= oldest; --slot)
      heard += HeardCount(t.Beacons[static_cast<std::size_t>(b)].heard[static_cast<std::size_t>(slot)]);
  }
  s.screen.Print(rows - 3, 42, heard, kTextColour);
}

void ShowHooked(MapContext s, int i) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (!ValidPosit(t, i)) return;
  const PositRecord& record = t.Posits[static_cast<std::size_t>(i)].record;
  const DecodedPosit p = DecodePosit(record);
  // Both coordinates at zero mean no position, and the cursor goes to the map's centre instead.
  if (p.lat != 0 || p.lon != 0) {
    // The cursor goes where the symbol is drawn, precision and all.
    const PrecisePoint at = WithPrecision(p.lat, p.lon, t.Posits[static_cast<std::size_t>(i)].carried.dao);
    s.map.cursorLat = at.lat;
    s.map.cursorLon = at.lon;
  } else {
    s.map.cursorLat = s.map.mapCentreLat;
    s.map.cursorLon = s.map.mapCentreLon;
  }
  DrawCursor(s);
  const bool hooked = i == s.core.hookedLine;
  Colour colour = hooked ? kHookedColour : kCursorColour;
  // The weather symbols keep their own colour even while the station is hooked.
  if (p.symbol == '_' || p.symbol == 'W') colour = kWeatherColour;
  const int rows = s.core.textRows;
  s.screen.Print(rows - 3, 1, hooked ? " Hooked " : " Cursr@ ", colour);
  HookCircle(s, colour);
  // The call, then the record's text from its type on.
  s.screen.Print(rows - 3, 9, Pad(Left(record.call10, 9), 9) + std::string(24, ' '), kTextColour);
  s.screen.Print(rows - 2, 1, " Pos:" + Pad(Mid(PositText(record).View(), 18), 75), kTextColour);
  const CarriedValues& carried = t.Posits[static_cast<std::size_t>(i)].carried;
  ShowValueLines(s, HookedValueLines(carried.altitudeFeet, carried.weather));
  // Without a beacon entry curBeacon becomes -1, and ShowBeaconLines then blanks the beacon row.
  t.curBeacon = FindBeacon(t, record.call10).value_or(-1);
  ShowBeaconLines(s, t.curBeacon);
  if (hooked) {
    FramedRow(s, rows, 1, kHookedCmds, Colour::Yellow);
  } else {
    // Blanked so the commands of a station hooked before do not stay on the screen.
    s.screen.Print(rows, 1, std::string(80, ' '), kTextColour);
  }
}

}  // namespace velk
