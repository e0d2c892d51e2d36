// The hook and the commands on a hooked station: Enter on a list line or
// near the map cursor, the one-key menus of the POSITIONS and beacon lists,
// the information lines of a hooked station, SHOW JUST, Find, Query, the
// station stepping keys and the ordering of the tables by time.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Basic.h"
#include "map/DxOverlay.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "position/Nmea.h"
#include "position/DfPhg.h"
#include "position/NmeaSetup.h"
#include "satellite/SatTracker.h"
#include "traffic/MessageScreens.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"
#include "traffic/Messages.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"
#include "lists/Lists.h"
#include "prompts/Prompts.h"
#include "map/Cursor.h"
#include "map/Hooked.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "platform/Keyboard.h"
#include "position/GridPlot.h"
#include "decode/GridSquare.h"
#include "lists/Lists.h"

#include "traffic/Objects.h"
#include "traffic/SymbolSelect.h"
#include "stations/Tables.h"
#include "traffic/Packets.h"
#include "traffic/Transmit.h"
#include "platform/Colour.h"

namespace velk {

namespace {

// Scales the catch distance with the zoom: a viewRange of 64 gives 64 * 0.0008 = 0.0512 degrees.
constexpr double kNearDegreesPerRange = 0.0008;

constexpr std::string_view kPositsMenu = "CMDS: Alarm, Change, Delete, HOME, Kill, Move, Track, UPlink, #Mark";
constexpr std::string_view kBeaconMenu = "L-LIST HOOKED COMMANDS:   All beacons,  Create posit,  Delete,  HOMEmap";

bool MapShown(ListsContext s) { return s.core.screenMode == ScreenMode::Map; }

// Both upper tests are needed: the count bounds the entries in use, the slots bound the table.
// Entry 0 is a valid entry, and the count itself is the last index.
bool ValidPosit(const StationTables& t, int i) { return i >= 0 && i <= t.positCount && i < t.positSlots; }
bool ValidBeacon(const StationTables& t, int i) { return i >= 0 && i <= t.beaconCount && i < t.beaconSlots; }

void CentreOn(ListsContext s, int posit) {
  s.core.cmdKey = "H";
  GoToStation(s, posit);
}

void ReleaseAlarm(ListsContext s) {
  s.tables.alarmDue = 0;
  s.core.alarmShown = false;
}

// After a deletion the list is drawn again with the cursor where it was, then
// the cursor goes up one row onto the line that took the deleted one's place.
void RedrawKeepingCursor(ListsContext s) {
  const double y = s.lists.listCursorY;
  RedrawList(s);
  s.screen.Circle(s.lists.listCursorX, s.lists.listCursorY, 4, Colour::Black);
  s.lists.listCursorY = y;
  ListCursorMove(s, -1);
}

// The last entry 0..count whose first characters equal the prefix, -1 none.
// The key and the day and time heard of an entry of either table.
std::string_view CallOf(const PositEntry& e) { return e.record.call10; }
std::string_view CallOf(const BeaconEntry& e) { return e.record.call10; }
std::string TimeOf(const PositEntry& e) { return Left(e.record.rxStamp, 6); }
std::string TimeOf(const BeaconEntry& e) { return Left(e.record.rxStamp, 6); }

template <typename Table>
int LastWithPrefix(const Table& table, int count, const std::string& prefix) {
  int found = -1;
  for (int i = 0; i <= count && i < static_cast<int>(table.size()); ++i) {
    if (Upper(Left(CallOf(table[static_cast<std::size_t>(i)]), static_cast<int>(prefix.size()))) == prefix) found = i;
  }
  return found;
}

void FindGridSquare(ListsContext s, const std::string& answer) {
  int q = 0;
  const GridResult grid = ReadGridSquare(answer, q, Call10("ABCD"), GridPlace::InfoField);
  if (grid.posText.empty()) {
    PromptLine(s, "STATION " + answer + " NOT FOUND!", Colour::LightRed);
    s.speaker.Bell();
    return;
  }
  // posText is "/" + DDMM.mmN + "/" + DDDMM.mmW.
  const std::string record = Pad(std::string(25, ' ') + Mid(grid.posText, 2, 8) + "/" + Mid(grid.posText, 11, 9), 80);
  const DecodedPosit p = DecodePosit(record);
  s.map.mapCentreLat = p.lat;
  s.map.mapCentreLon = p.lon;
  s.map.cursorLat = p.lat;
  s.map.cursorLon = p.lon;
  double& range = s.map.viewRange;
  range = std::clamp(range, 64.0, 512.0);
  if (range < 128) range = 64;
  SelectAndDraw(s);
  GridSqPlot(s);
}

}  // namespace

void PositsHookedMenu(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (s.core.screenMode != ScreenMode::Positions) return;
  const int i = CursorEntry(s);
  if (i < 0 || i > t.positCount) return;
  ShowHooked(s, i);
  const std::string key = MenuPrompt(s, kPositsMenu);
  const std::size_t u = static_cast<std::size_t>(i);
  if (key == "C" || key == "M") {
    // The move takes the map cursor, so the map is centred on the station
    // first, as H does; the hook stays on it through the redraw.
    s.core.hookedLine = i;
    CentreOn(s, i);
  } else if (key == "H" || key == ExtendedKey(scan::Home)) {
    CentreOn(s, i);
  } else if (key == "K") {
    t.curPosit = i;
    KillObject(s);
  } else if (key == "#") {
    t.Posits[u].mark = t.Posits[u].mark != 0 ? 0 : -1;
  } else if (key == "U") {
    t.curPosit = i;
    UplinkToggle(s);
  } else if (key == "T") {
    t.trackPosit = t.trackPosit == i ? -1 : i;
  } else if (key == "A") {
    if (t.alarmPosit == i) {
      t.alarmPosit = -1;
      ReleaseAlarm(s);
    } else {
      t.alarmPosit = i;
    }
  } else if (key == "D") {
    if (i > 0 && DeletePosit(s, i)) RedrawKeepingCursor(s);
  }
  if (s.core.screenMode != ScreenMode::Positions) return;
  s.screen.Print(s.core.textRows, 1, std::string(80, ' '), Colour::White);
  // The line under the cursor shows its new mark at once.
  const int row = i - s.lists.positPageStart + 6;
  if (key != "D" && ValidPosit(t, i) && row >= kFirstListRow && row <= kLastListRow)
    s.screen.Print(row, 10, Mid(PositsListLine(s, i), 10), Colour::White);
}

void BeaconHookedMenu(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (!IsBeaconList(s.core.screenMode)) return;
  const int b = CursorEntry(s);
  if (!ValidBeacon(t, b)) return;
  t.curBeacon = b;
  const std::string call10 = t.Beacons[static_cast<std::size_t>(b)].record.call10;
  const int posit = FindPosit(t, call10).value_or(-1);
  t.curPosit = posit;
  if (posit >= 0) ShowHooked(s, posit);
  const std::string key = MenuPrompt(s, kBeaconMenu);
  if (key == "D") {
    if (b > 0) {
      t.curBeacon = b;
      DeleteBeacon(s, b);
      RedrawKeepingCursor(s);
    }
  } else if (key == "H" || key == ExtendedKey(scan::Home)) {
    if (posit >= 0) CentreOn(s, posit);
  } else if (key == "A") {
    t.curBeacon = b;
    ShowAllOnlyFrom(s, call10);
  } else if (key == "C") {
    if (posit >= 0) {
      CentreOn(s, posit);
    } else {
      const int added = AddPosit(s, call10);
      t.curPosit = added;
      SelectAndDraw(s);
      s.core.hookedLine = added;
      ShowHooked(s, added);
    }
  }
}

void ListEnter(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const ScreenMode mode = s.core.screenMode;
  if (mode == ScreenMode::Positions) {
    PositsHookedMenu(s);
    return;
  }
  if (IsBeaconList(mode)) {
    BeaconHookedMenu(s);
    return;
  }
  if (mode == ScreenMode::Weather) {
    // The weather station under the cursor, hooked on the map around it.
    const int i = WeatherEntryUnderCursor(s);
    if (i < 0) return;
    s.core.hookedLine = i;
    GoToStation(s, i);
    return;
  }
  if (!MapShown(s)) return;
  const double near = s.map.viewRange * kNearDegreesPerRange;
  for (int i = t.positCount; i >= 0; --i) {
    const DecodedPosit p = DecodePosit(t.Posits[static_cast<std::size_t>(i)].record);
    if (std::fabs(p.lat - s.map.cursorLat) >= near || std::fabs(p.lon - s.map.cursorLon) >= near) continue;
    if (i != s.core.hookedLine) {
      s.core.hookedLine = i;
    } else {
      s.core.hookedLine = -1;
      ReleaseAlarm(s);
    }
    ShowHooked(s, i);
    return;
  }
  FramedRow(s, s.core.textRows - 3, 1, "Nothing found...", Colour::LightGreen);
  s.core.hookedLine = -1;
}

void StepStation(ListsContext s, int step) {
  StationTables& t = s.tables;
  ClampCounts(t);
  int i = s.core.hookedLine + step;
  if (i > t.positCount) i = 0;
  if (i < 0) i = t.positCount;
  s.core.hookedLine = i;
  ShowHooked(s, i);
  OffScreenCheck(s);
}

void ShowJust(ListsContext s) {
  s.core.justOn = 0;
  const std::string key = MenuPrompt(s, "SHOW JUST:  Latest, Mobiles, WX or Symbol");
  std::string& filter = s.map.plot.justFilter;
  if (key == "L" || key == "M" || key == "W") {
    filter = "Do" + key;
    s.core.justOn = -1;
    if (key == "L") s.cfg.fadeOn = -1;
  } else if (key == "S") {
    // The symbol menus choose it; an empty first answer keeps the blank we
    // hand them, which means no symbol was chosen.
    const char symbol = SelectSymbol(s, ' ');
    if (symbol == ' ') return;
    filter = std::string(1, symbol);
    s.core.justOn = -1;
  } else {
    return;
  }
  if (IsPositionsList(s.core.screenMode)) ShowJustList(s);
  else SelectAndDraw(s);
}

namespace {

// The order of entries 0..last by their receive time (columns 11-16),
// oldest first, entry 0 staying first; entries of the same time keep their
// order. order[k] is the entry that goes to place k.
template <typename Table>
std::vector<int> OrderByReceiveTime(const Table& records, int last) {
  last = std::clamp(last, 0, static_cast<int>(records.size()) - 1);
  std::vector<int> order(static_cast<std::size_t>(last) + 1);
  for (int k = 0; k <= last; ++k) order[static_cast<std::size_t>(k)] = k;
  std::vector<std::string> times(order.size());
  for (int k = 1; k <= last; ++k) times[static_cast<std::size_t>(k)] = TimeOf(records[static_cast<std::size_t>(k)]);
  std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
    return times[static_cast<std::size_t>(a)] < times[static_cast<std::size_t>(b)];
  });
  return order;
}

// Rearranges a table so that place k receives old entry order[k]. Everything is moved out first,
// because writing in place would overwrite entries not yet taken. Each index may occur only once
// in order, or an emptied entry would be taken again.
template <typename T>
void Permute(T& table, const std::vector<int>& order) {
  // A table shorter than the order is left as it is, since the order would index past its end.
  if (order.size() > table.size()) return;
  std::vector<typename T::value_type> moved;
  moved.reserve(order.size());
  for (int from : order) moved.push_back(std::move(table[static_cast<std::size_t>(from)]));
  std::move(moved.begin(), moved.end(), table.begin());
}

}  // namespace

void OrderLists(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  TextScreenPage(s);
  s.screen.Cls();
  s.screen.Print(1, 1, "Ordering LATEST list with latest last.", Colour::White);
  const int beacons = std::min(t.beaconCount, t.heardColumns - 1);
  // Each entry's header and heard counts move with it.
  const std::vector<int> beaconOrder = OrderByReceiveTime(t.Beacons, beacons);
  Permute(t.Beacons, beaconOrder);
  t.beaconIndex.MarkStale();
  s.screen.Print(2, 1, "Now ordering POSITS list with latest last...", Colour::White);
  const std::vector<int> positOrder = OrderByReceiveTime(t.Posits, t.positCount);
  Permute(t.Posits, positOrder);
  t.positIndex.MarkStale();
  // Every index that names a station follows it, so a pending radio-GPS fix
  // or the hook still lands on the station it was meant for.
  std::vector<int> newPlace(positOrder.size(), 0);
  for (std::size_t k = 0; k < positOrder.size(); ++k) newPlace[static_cast<std::size_t>(positOrder[k])] = static_cast<int>(k);
  for (int* index : {&t.trackPosit, &t.alarmPosit, &t.pendingFixStation, &s.core.hookedLine}) {
    if (*index >= 1 && *index < static_cast<int>(newPlace.size())) *index = newPlace[static_cast<std::size_t>(*index)];
  }
  // The FILE menu shows the LATEST list after this command.
}

void FindStation(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const std::string answer = Upper(InputPrompt(s, "Enter CALLSIGN or [GridSquare"));
  if (answer.empty()) return;
  if (answer[0] == '[') {
    FindGridSquare(s, answer);
    return;
  }
  t.curBeacon = LastWithPrefix(t.Beacons, t.beaconCount, answer);
  t.curPosit = LastWithPrefix(t.Posits, t.positCount, answer);
  const int b = t.curBeacon;
  const int p = t.curPosit;
  if (b < 0 && p < 0) {
    FramedRow(s, s.core.textRows - 1, 1, Pad("STATION " + answer + " NOT FOUND!", 80), Colour::LightRed);
    s.speaker.Bell();
    return;
  }
  if (MapShown(s)) {
    if (p >= 0) {
      s.core.hookedLine = p;
      CentreOn(s, p);
    } else {
      s.screen.Print(s.core.textRows - 3, 1, Pad(" CALL:  " + Left(t.Beacons[static_cast<std::size_t>(b)].record.call10, 9), 41), Colour::White);
      ShowBeaconLines(s, b);
    }
    return;
  }
  const ScreenMode mode = s.core.screenMode;
  if (p >= 0 && (mode == ScreenMode::Positions || b < 0)) {
    s.lists.positPageStart = kPageStep * (p / kPageStep);
    ShowPositions(s);
    PlaceCursorOnEntry(s, p);
    PositsHookedMenu(s);
    return;
  }
  s.tables.beaconPageStart = kPageStep * (b / kPageStep);
  if (mode == ScreenMode::HeardLog) ShowHeard(s);
  else if (mode == ScreenMode::Digipeaters) ShowDigis(s);
  else ShowLatest(s);
  PlaceCursorOnEntry(s, b);
  BeaconHookedMenu(s);
}

void QueryCommand(ListsContext s) {
  PromptLine(s, "", Colour::Black);
  const double radius = s.cfg.hfMode != 0 ? 4096 : 64;
  const std::string answer =
      InputPrompt(s, "Enter Query radius in miles (" + PrintNum(radius) + ") or Callsign");
  const double value = Val(answer);
  if (answer.empty() || 10.0 * static_cast<double>(answer.size()) - 10 <= value) {
    QueueQuery(s, AreaQueryPacket(s.map.cursorLat, s.map.cursorLon, answer.empty() ? radius : value));
  } else {
    QueueQuery(s, DirectedQueryPacket(Upper(answer)));
  }
}

void GoToStation(ListsContext s, int posit) {
  if (posit < 0 || posit >= static_cast<int>(s.tables.Posits.size())) return;
  s.tables.curPosit = posit;
  const DecodedPosit p = DecodePosit(s.tables.Posits[posit].record);
  if (p.lat != 0 && p.lon != 0) {
    s.map.cursorLat = p.lat;
    s.map.cursorLon = p.lon;
    if (MapShown(s)) DrawCursor(s);
  }
  if (s.core.cmdKey != "G") {
    s.map.mapCentreLat = s.map.cursorLat;
    s.map.mapCentreLon = s.map.cursorLon;
    SelectAndDraw(s);
  }
  ShowHooked(s, posit);
}

}  // namespace velk
