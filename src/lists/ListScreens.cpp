// The list screens of the station tables: titles, columns and paging of the
// ALL, LATEST, POSITIONS, HEARD and DIGIPEATERS lists, the list cursor, and
// the rewrite of a positions line when a station reports again.
#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "core/ValueText.h"
#include "lists/StationLine.h"
#include "map/SymbolChart.h"
#include "platform/Keyboard.h"
#include "lists/Lists.h"
#include "stations/Tables.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kText = Colour::White;
constexpr Colour kCursorColour = Colour::Yellow;
constexpr double kCursorRadius = 4;
// The home position is the middle of text row 5, the dashed line, because text row r spans r - 1
// to r row heights. One step down gives 5.5, the middle of row 6 and so the first entry.
constexpr double kCursorHomeRows = 4.5;
constexpr double kTitleBoxRows = 2.3;
// With 8-pixel columns, 131 lies in column 17, the gap after RECVED, and kHeardCursorX lies in the
// blank column 10 after the call. The cursor is erased by painting it black, so it has to stay
// clear of the text.
constexpr double kPositsCursorX = 131;
constexpr double kHeardCursorX = 76;
// A heard line is a 10-character call plus 3 characters for each slot, so 23 slots make 79 and
// still fit the 80 columns.
constexpr int kHeardSlotsShown = 23;

constexpr std::string_view kDashes =
    "--------  ------ ---------------------------------------------------------------";
constexpr std::string_view kHookHint = " Hook with cursr & Enter ";

int Px(double v) { return static_cast<int>(std::floor(v)); }

double Rh(const CoreState& core) { return core.RowHeight(); }

// The filled box behind a list's title rows.
void TitleBox(ListsContext s, Colour colour) {
  s.screen.FillBox(0, 0, 639, Px(kTitleBoxRows * Rh(s.core)), colour);
}

void TitleText(ListsContext s, int row, int column, std::string_view text, Colour boxColour) {
  s.screen.Print(row, column, text, kText, boxColour);
}

void Line(ListsContext s, int row, std::string_view text) { s.screen.Print(row, 1, text, kText); }

// Clamps the start, sets pageEnd and prints the page counter when the list
// needs more than one page. Returns the start to draw from.
int BeginPage(ListsContext s, int& start, int count) {
  if (start > count || start < 0) start = 0;
  s.lists.pageEnd = std::min(start + kPageStep, count);
  if (count > kPageStep) {
    // As many pages as the entries fill, the counter kept within the 80
    // columns however many there are.
    const int pageCount = (count + kPageStep - 1) / kPageStep;
    const std::string pages = "Pg" + PrintNum(Int((start + 14) / 16.0) + 1) + "of" + PrintNum(pageCount);
    s.screen.Print(5, std::min(71, 81 - static_cast<int>(pages.size())), pages, kText);
  }
  return start;
}

// The blank line after the last entry of a table, kept inside the list rows.
void EndOfTable(ListsContext s, int row) {
  if (row <= kLastListRow) Line(s, row, std::string(80, ' '));
}

void DrawCursor(ListsContext s, Colour colour) {
  s.screen.Circle(s.lists.listCursorX, s.lists.listCursorY, kCursorRadius, colour);
}

// The result is three characters wide, for example " 7 " or "12 ", so that the counts stay under
// their hour in the heading.
std::string HeardCount(int count) {
  if (count == 0) return " . ";
  return Right(" " + std::to_string(count), 2) + " ";
}

int HeardAt(const StationTables& t, int slot, int index) {
  if (slot < 0 || slot >= kHourSlots || index < 0 || index >= t.heardColumns) return 0;
  if (index == 0) return t.slotHours[static_cast<std::size_t>(slot)];
  return t.Beacons[static_cast<std::size_t>(index)].heard[static_cast<std::size_t>(slot)];
}

void PositionsTitle(ListsContext s, ScreenMode mode) {
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = mode;
  const bool fine = s.tables.finePosFilter != 0;
  const Colour colour = fine ? Colour::Blue : Colour::Cyan;
  TitleBox(s, colour);
  TitleText(s, 2, 3, fine ? " P-Filter=30ft.  Any movement is saved. " : " POSITIONS  (80 yard Pos filter is on)  ",
            colour);
  if (s.cfg.gridMode != 0) {
    constexpr std::string_view kGrid = "  POSIT VIA GRIDSQUARE  (";
    const double rh = Rh(s.core);
    s.screen.FillBox(8, Px(rh), 8 + static_cast<int>(kGrid.size()) * 8 - 1, Px(2 * rh) - 1, Colour::LightRed);
    TitleText(s, 2, 2, kGrid, Colour::LightRed);
  }
  TitleText(s, 2, 54, kHookHint, colour);
  Line(s, 4, s.feed.port ? "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments                 VIA"
                         : "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ");
  Line(s, 5, "--------- ------ ------- ------------------$--- --- ----------------------------");
}

void PositionsFoot(ListsContext s) {
  const int rows = s.core.textRows;
  const double rh = Rh(s.core);
  const std::string memory = "Track Memory is" + PrintNum(TrackMemoryPercent(s.tables)) + "% full.";
  s.screen.Print(rows, 54, memory, kText);
  s.screen.Box(53 * 8, Px(rh * (rows - 1)), Px((53 + memory.size()) * 8.0) - 1, Px(rh * rows) - 1, Colour::Red);
  Line(s, rows - 2, " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ");
  Line(s, rows - 1, " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set");
  s.screen.Box(0, Px(rh * (rows - 3)), 639, Px(rh * (rows - 1)) - 1, Colour::LightCyan);
}

// The ALL header; the lines themselves follow from the caller.
void AllTitle(ListsContext s) {
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::AllPackets;
  TitleBox(s, Colour::LightRed);
  if (s.cfg.otherFilter != 0) {
    TitleText(s, 2, 4, " ALL BEACONS  [Only BEACONS matching the VELK TOCALL filters]", Colour::LightRed);
  } else {
    TitleText(s, 2, 4, " ALL NEW PACKETS, SHOWN AT TIME OF FIRST RECEIPT ", Colour::LightRed);
  }
  Line(s, 4, "STATION   RECVED BEACON TEXT      (these frames are saved in the LOGS directory)");
  Line(s, 5, kDashes);
  if (s.core.textRows == 43) s.screen.Box(0, 0, 639, Px(22.5 * Rh(s.core)), Colour::LightRed);
}

void OnlyFrom(ListsContext s, std::string_view record) {
  StationTables& t = s.tables;
  const double rh = Rh(s.core);
  s.screen.FillBox(0, 0, 639, Px(kTitleBoxRows * rh), Colour::LightGreen);
  const std::string title = t.curBeacon >= 0 && t.curBeacon <= t.beaconCount
                                ? Left(t.Beacons[static_cast<std::size_t>(t.curBeacon)].record.call10, 9)
                                : Left(record, 9);
  // The box replaces the ALL title, so its text goes too.
  TitleText(s, 2, 1, std::string(80, ' '), Colour::LightGreen);
  TitleText(s, 2, 18, "ONLY FROM THE STATION " + title, Colour::LightGreen);
  const std::string call9 = Pad(Left(record, 9), 9);
  int row = kFirstListRow;
  for (int i = 1; i <= t.allCount && row <= kLastListRow; ++i) {
    const std::string line = RTrim(t.AllLog[static_cast<std::size_t>(i)]);
    if (Pad(Left(line, 9), 9) != call9) continue;
    Line(s, row, line);
    row += std::max(1, static_cast<int>((line.size() + 79) / 80));
  }
}

}  // namespace

bool ListShown(ListsContext s) {
  const ScreenMode m = s.core.screenMode;
  return m == ScreenMode::AllPackets || m == ScreenMode::Positions || m == ScreenMode::PositionsJust ||
         m == ScreenMode::Weather || IsBeaconList(m);
}

int CurrentPageStart(ListsContext s) {
  const ScreenMode m = s.core.screenMode;
  if (m == ScreenMode::AllPackets) return s.lists.allPageStart;
  if (m == ScreenMode::Positions) return s.lists.positPageStart;
  if (m == ScreenMode::Weather) return s.lists.weatherPageStart;
  if (IsBeaconList(m)) return s.tables.beaconPageStart;
  return 0;
}

int CursorEntry(ListsContext s) {
  const double rh = Rh(s.core);
  const int start = CurrentPageStart(s);
  const int index = start - 1 + static_cast<int>(Int((s.lists.listCursorY - kCursorHomeRows * rh + 2) / rh));
  const int row = index - start + 6;
  if (row < kFirstListRow || row > kLastListRow) return -1;
  return index;
}

void ResetListCursor(ListsContext s) {
  s.lists.listCursorY = kCursorHomeRows * Rh(s.core);
  DrawCursor(s, kCursorColour);
  s.lists.listCursorDrawn = true;
}

void PlaceCursorOnEntry(ListsContext s, int index) {
  const double rh = Rh(s.core);
  if (s.lists.listCursorDrawn) DrawCursor(s, Colour::Black);
  const int row = std::clamp(index - CurrentPageStart(s) + 5, 4, 24);
  s.lists.listCursorY = (row + 0.5) * rh;
  DrawCursor(s, kCursorColour);
  s.lists.listCursorDrawn = true;
  s.screen.Box(0, Px(row * rh), 639, Px((row + 1) * rh) - 1, kCursorColour);
}

void ListCursorMove(ListsContext s, int step) {
  if (!ListShown(s)) return;
  const double rh = Rh(s.core);
  if (s.lists.listCursorDrawn) DrawCursor(s, Colour::Black);
  s.lists.listCursorY += step * rh;
  if (s.lists.listCursorY > kLastListRow * rh) {
    PageKey(s, ExtendedKey(scan::PgDn));
    return;
  }
  if (s.lists.listCursorY < kCursorHomeRows * rh - 0.5) {
    PageKey(s, ExtendedKey(scan::PgUp));
    return;
  }
  DrawCursor(s, kCursorColour);
  s.lists.listCursorDrawn = true;
}

void ShowAll(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const int hooked = s.core.hookedLine;
  if (hooked >= 0 && hooked <= t.positCount) {
    const std::string& call10 = t.Posits[static_cast<std::size_t>(hooked)].record.call10;
    t.curBeacon = FindBeacon(t, call10).value_or(-1);
    ShowAllOnlyFrom(s, call10);
    return;
  }
  AllTitle(s);
  int& start = s.lists.allPageStart;
  BeginPage(s, start, t.allCount);
  int row = kFirstListRow;
  // AllLog is used from line 1; line 0 keeps its row empty so rows and indices stay in step.
  for (int i = start; i <= s.lists.pageEnd; ++i, ++row) {
    if (i > 0) Line(s, row, Left(t.AllLog[static_cast<std::size_t>(i)], 80));
  }
  EndOfTable(s, row);
  s.lists.listCursorX = kPositsCursorX;
  ResetListCursor(s);
}

void ShowAllOnlyFrom(ListsContext s, std::string_view record) {
  AllTitle(s);
  OnlyFrom(s, record);
  s.lists.listCursorX = kPositsCursorX;
  ResetListCursor(s);
}

void ShowLatest(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const bool full = s.core.cmdKey == ">";
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::LatestBeacons;
  TitleBox(s, Colour::Green);
  TitleText(s, 2, 5, " LATEST BCNS time of latest receipt ", Colour::Green);
  TitleText(s, 2, 54, kHookHint, Colour::Green);
  // While a feed runs beside the radio the last three columns say where
  // each station was last heard (not on the full length lines).
  const bool via = s.feed.port && !full;
  Line(s, 4, via ? "UNIT      RECVED BEACON  TEXT               (Use > key to see full length)   VIA"
                 : "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  Line(s, 5, kDashes);
  int& start = t.beaconPageStart;
  BeginPage(s, start, t.beaconCount);
  int row = kFirstListRow;
  for (int i = start; i <= s.lists.pageEnd && row <= kLastListRow; ++i) {
    // The rows are the records' text.
    const std::string record = WriteBeaconRecord(t.Beacons[static_cast<std::size_t>(i)].record);
    if (full) {
      const std::string line = RTrim(record);
      Line(s, row, line);
      row += std::max(1, static_cast<int>((line.size() + 79) / 80));
    } else {
      Line(s, row, via && i > 0 ? WithHeardOnMark(s.links.heard, Left(record, 80), Left(record, 9)) : Left(record, 80));
      ++row;
    }
  }
  if (s.lists.pageEnd == t.beaconCount) EndOfTable(s, row);
  s.lists.listCursorX = kPositsCursorX;
  ResetListCursor(s);
}

char PositsMark(ListsContext s, int index) {
  const StationTables& t = s.tables;
  char mark = ' ';
  if (index >= 0 && index < t.positSlots && t.Posits[static_cast<std::size_t>(index)].mark != 0) mark = '#';
  if (index == t.alarmPosit) mark = 'A';
  if (index == t.trackPosit) mark = 'T';
  return mark;
}

// Whether the course columns of a record hold a course and speed (or a
// wind) or an extension, rather than the start of the comment.
bool CourseColumns(std::string_view c) {
  if (c.size() != 7) return false;
  if (c.substr(0, 3) == "PHG" || c.substr(0, 3) == "DFS" || c.substr(0, 3) == "RNG") return true;
  for (std::size_t i = 0; i < 7; ++i) {
    const bool digit = (c[i] >= '0' && c[i] <= '9') || c[i] == '.' || c[i] == ' ';
    if (i == 3 ? c[i] != '/' : !digit) return false;
  }
  return true;
}

// Columns 45-80 of a positions line: course and speed (or an extension)
// and the comment, the altitude in feet and metres first in the comment when
// the report carried one, its "/A=" text taken out. A comment that starts
// in the course columns starts with the altitude there.
std::string CourseAndComment(std::string_view record, const std::optional<int>& altitudeFeet) {
  constexpr std::size_t kCourse = PositLayout::course.width;
  std::string tail = Pad(Mid(record, PositLayout::course.column, 36), 36);
  if (!altitudeFeet) return tail;
  const std::size_t at = tail.find("/A=");
  const bool course = CourseColumns(tail.substr(0, kCourse)) && (at == std::string::npos || at >= kCourse);
  const std::size_t from = course ? kCourse : 0;
  if (at != std::string::npos) tail.erase(at, std::min<std::size_t>(9, tail.size() - at));
  const std::string altitude = AltitudeText(*altitudeFeet) + " " + LTrim(tail.substr(from));
  // A blank between the symbol or the course and the altitude.
  return Pad(tail.substr(0, from) + " " + altitude, 36);
}

std::string PositsListLine(ListsContext s, int index) {
  if (index < 0 || index >= s.tables.positSlots) return std::string();
  // The row is the record's text with the mark after the call.
  const PositEntry& entry = s.tables.Posits[static_cast<std::size_t>(index)];
  const PositText text(entry.record);
  const std::string_view record = text.View();
  std::string line = Pad(Left(record, 9), 9) + PositsMark(s, index) + Pad(Mid(record, 11, 34), 34) +
                     CourseAndComment(record, entry.carried.altitudeFeet);
  if (s.feed.port && index > 0) line = WithHeardOnMark(s.links.heard, line, Left(entry.record.call10, 9));
  return line;
}

void ShowPositions(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  PositionsTitle(s, ScreenMode::Positions);
  int& start = s.lists.positPageStart;
  BeginPage(s, start, t.positCount);
  int row = kFirstListRow;
  for (int i = start; i <= s.lists.pageEnd; ++i, ++row) Line(s, row, PositsListLine(s, i));
  if (s.lists.pageEnd == t.positCount) EndOfTable(s, row);
  PositionsFoot(s);
  s.lists.listCursorX = kPositsCursorX;
  ResetListCursor(s);
}

void ShowHeard(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::HeardLog;
  TitleBox(s, Colour::Red);
  TitleText(s, 2, 5, " HEARD LOG (per hour for last 24 hrs) ", Colour::Red);
  TitleText(s, 2, 60, " Use F1 for HELP ", Colour::Red);
  Line(s, 5, "--------- ----------------------------------------------------------------------");
  int& start = t.beaconPageStart;
  BeginPage(s, start, t.beaconCount);
  // While a feed runs beside the radio, one hour fewer and where each
  // station was last heard in the last three columns.
  const bool via = s.feed.port != nullptr;
  const int newest = t.hourSlot;
  const int oldest = std::max(t.hourSlot - (kHeardSlotsShown - (via ? 2 : 1)), 1);
  std::string hours = "Time(Hrs) ";
  for (int slot = newest; slot >= oldest; --slot) hours += Right(" " + std::to_string(HeardAt(t, slot, 0)), 2) + " ";
  Line(s, 4, via ? Pad(hours, 77) + "VIA" : hours);
  // Entry i sits on row i - start + 6; on the first page the own entry's row stays empty.
  for (int i = std::max(start, 1); i <= s.lists.pageEnd; ++i) {
    const BeaconRecord& record = t.Beacons[static_cast<std::size_t>(i)].record;
    std::string line = record.call10;
    for (int slot = newest; slot >= oldest; --slot) line += HeardCount(HeardAt(t, slot, i));
    Line(s, i - start + 6, via ? WithHeardOnMark(s.links.heard, line, Left(record.call10, 9)) : line);
  }
  s.lists.listCursorX = kHeardCursorX;
  ResetListCursor(s);
}

void ShowDigis(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::Digipeaters;
  TitleBox(s, Colour::Brown);
  TitleText(s, 2, 5, " DIGIPEATERS USED (raw packet headers) ", Colour::Brown);
  Line(s, 4, "*FROM     >TO..,DIGI*:  [VELK ignores terrestrial POSITS via multiple digis]");
  Line(s, 5, std::string(80, '-'));
  int& start = t.beaconPageStart;
  BeginPage(s, start, t.beaconCount);
  int row = kFirstListRow;
  for (int i = start; i <= s.lists.pageEnd; ++i, ++row) {
    // The row is the header record's text.
    const std::string header = WriteHeaderRecord(t.Beacons[static_cast<std::size_t>(i)].header);
    const int gt = Instr(header, ">");
    if (gt == 0) continue;
    Line(s, row, Pad(Left(header, gt - 1), 10) + RTrim(Mid(header, gt, 49)));
    if (Col(header, 1) == '.') s.screen.Print(row, 51, "[path too long for satellite]", kText);
  }
  s.lists.listCursorX = kPositsCursorX;
  ResetListCursor(s);
}

void ShowJustList(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const std::string& filter = s.map.plot.justFilter;
  if (filter == "DoL") {
    TextScreenPage(s);
  s.screen.Cls();
    s.core.screenMode = ScreenMode::PositionsJust;
    Line(s, kFirstListRow, "Feature not yet implemented");
    return;
  }
  PositionsTitle(s, ScreenMode::PositionsJust);
  s.lists.pageEnd = t.positCount;
  int row = kFirstListRow;
  for (int i = 0; i <= t.positCount && row <= kLastListRow; ++i) {
    if (!SymbolShown(t.Posits[static_cast<std::size_t>(i)].record.symbolCode, filter)) continue;
    Line(s, row++, PositsListLine(s, i));
  }
  PromptLine(s, " Just the selected station or object types are shown...", Colour::Yellow);
  s.lists.listCursorX = kPositsCursorX;
  ResetListCursor(s);
}

void RedrawList(ListsContext s) {
  const ScreenMode mode = s.core.screenMode;
  if (mode == ScreenMode::AllPackets) ShowAll(s);
  else if (mode == ScreenMode::Positions) ShowPositions(s);
  else if (mode == ScreenMode::PositionsJust) ShowJustList(s);
  else if (mode == ScreenMode::LatestBeacons) ShowLatest(s);
  else if (mode == ScreenMode::HeardLog) ShowHeard(s);
  else if (mode == ScreenMode::Digipeaters) ShowDigis(s);
  else if (mode == ScreenMode::Weather) ShowWeatherList(s);
}

bool PageKey(ListsContext s, const std::string& key) {
  if (!ListShown(s)) return false;
  int step = 0;
  if (key == ExtendedKey(scan::PgUp)) step = -kPageStep;
  else if (key == ExtendedKey(scan::PgDn)) step = kPageStep;
  else if (key != ExtendedKey(scan::Home) && key != ExtendedKey(scan::CtrlPgUp) && key != ExtendedKey(scan::CtrlPgDn))
    return false;
  const ScreenMode mode = s.core.screenMode;
  if (mode == ScreenMode::AllPackets) s.lists.allPageStart += step;
  else if (mode == ScreenMode::Positions) s.lists.positPageStart += step;
  else if (mode == ScreenMode::Weather) s.lists.weatherPageStart += step;
  else if (IsBeaconList(mode)) s.tables.beaconPageStart += step;
  // A start before the first entry shows the first page, not an empty one.
  s.lists.allPageStart = std::max(s.lists.allPageStart, 0);
  s.lists.positPageStart = std::max(s.lists.positPageStart, 0);
  s.lists.weatherPageStart = std::max(s.lists.weatherPageStart, 0);
  s.tables.beaconPageStart = std::max(s.tables.beaconPageStart, 0);
  RedrawList(s);
  return true;
}

void ShowOwnBeaconLine(ListsContext s) {
  // The own entry is the first row of the first page of the LATEST list;
  // on any other page or screen there is nothing to rewrite.
  if (s.core.screenMode != ScreenMode::LatestBeacons || s.tables.beaconPageStart != 0) return;
  s.screen.Print(kFirstListRow, 1, Pad(Left(WriteBeaconRecord(s.tables.Beacons[0].record), 80), 80), Colour::White);
}

void RewritePositsLine(ListsContext s, int index) {
  StationTables& t = s.tables;
  if (index < 0 || index > t.positCount || index >= t.positSlots) return;
  if (s.core.screenMode != ScreenMode::Positions) {
    ShowStationLine(s, WritePositRecord(t.Posits[static_cast<std::size_t>(index)].record), StationLineKind::Position);
    return;
  }
  // Only a line of the page on screen is rewritten; the title and the foot
  // rows are never written over.
  const int start = s.lists.positPageStart;
  if (index < start || index > std::min(start + kPageStep, t.positCount)) return;
  const int row = index - start + 6;
  if (row < kFirstListRow || row > kLastListRow) return;
  Line(s, row, PositsListLine(s, index));
  // A station new to the table joins the page when its row is on it.
  if (index > s.lists.pageEnd) {
    s.lists.pageEnd = index;
    if (index == t.positCount) EndOfTable(s, row + 1);
  }
}

// The positions list shows the posted record on its row; any other screen
// shows it on the prompt line. ShowStationLine finds the row through curPosit.
void RewriteStationRow(ListsContext s, int index) {
  if (index < 0 || index >= static_cast<int>(s.tables.Posits.size())) return;
  // The positions list knows its page and prints the line with its mark.
  if (s.core.screenMode == ScreenMode::Positions) return RewritePositsLine(s, index);
  const int before = s.tables.curPosit;
  s.tables.curPosit = index;
  ShowStationLine(s, WritePositRecord(s.tables.Posits[static_cast<std::size_t>(index)].record), StationLineKind::Position);
  s.tables.curPosit = before;
}

}  // namespace velk
