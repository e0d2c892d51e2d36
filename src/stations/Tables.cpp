// The operations that find, add
// and delete stations and keep the shared indices pointing at the right rows.
#include "stations/Tables.h"

#include <algorithm>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "core/Station.h"

namespace velk {

namespace {

constexpr int kRedBox = 12;
constexpr std::string_view kOwnObjectDeleteText =
    "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!";

bool CallMatches(std::string_view record, std::string_view call10) {
  return Left(record, 10) == Pad(call10, 10);
}

void StopAlarm(Station& s) {
  s.tables.alarmDue = 0;
  s.core.alarmShown = false;
}

}  // namespace

void FindPosit(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  const int last = std::min(t.positCount, t.positSlots - 1);
  t.curPosit = CallMatches(t.Posits[0], call10) ? 0 : t.positIndex.Find(t.Posits, last, call10);
}

void FindBeacon(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  const int last = std::min(t.beaconCount, t.beaconSlots - 1);
  t.curBeacon = CallMatches(t.Beacons[0], call10) ? 0 : t.beaconIndex.Find(t.Beacons, last, call10);
}

namespace {
bool RemovePosit(Station& s, int index);
}  // namespace

void AddPosit(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  ClampCounts(t);
  s.tnc.statusLabel = "Add:";
  ++t.positCount;
  if (t.positCount >= t.maxPosits) {
    t.positCount = t.maxPosits;
    RemovePosit(s, 1);  // the oldest entry makes room, whatever it is
  }
  t.curPosit = t.positCount;
  const auto i = static_cast<std::size_t>(t.curPosit);
  t.Posits[i] = NewPositRecord(call10, t.rxStamp);
  t.positIndex.Added(call10, t.curPosit);
  t.objNext[i] = MonoTime{};
  t.objPeriod[i] = 8;
  t.positMark[i] = 0;
}

namespace {

// Records from+1..to move down by one, `to` gets `blank`; the rest stay put.
void RemoveAndRefill(RecordList& table, std::ptrdiff_t from, std::ptrdiff_t to, std::string blank) {
  table.erase(table.begin() + from);
  table.insert(table.begin() + to, std::move(blank));
}

// Takes record `index` out of the table, moving everything after it up.
bool RemovePosit(Station& s, int index) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (index < 1 || index > t.positCount) return false;
  t.positIndex.Removed(Left(t.Posits[static_cast<std::size_t>(index)], 10), index);
  --t.positCount;
  // Moved, not copied: at thousands of stations this runs on every eviction.
  const auto from = static_cast<std::ptrdiff_t>(index);
  const auto to = static_cast<std::ptrdiff_t>(t.positCount) + 1;
  RemoveAndRefill(t.Posits, from, to, std::string(kPositWidth, ' '));
  std::move(t.objPeriod.begin() + from + 1, t.objPeriod.begin() + to + 1, t.objPeriod.begin() + from);
  std::move(t.objNext.begin() + from + 1, t.objNext.begin() + to + 1, t.objNext.begin() + from);
  std::move(t.positMark.begin() + from + 1, t.positMark.begin() + to + 1, t.positMark.begin() + from);
  // The vacated last row reads as empty, not as a copy of the one before.
  const auto vacated = static_cast<std::size_t>(t.positCount + 1);
  t.objPeriod[vacated] = 0;
  t.objNext[vacated] = MonoTime{};
  t.positMark[vacated] = 0;

  auto fix = [index](int& shared) {
    if (shared == index) shared = -1;
    else if (shared > index) --shared;
  };
  fix(t.trackPosit);
  // The alarm belongs to its station: once that is gone nothing could turn
  // the beeping off with the station command, so the alarm ends with it.
  if (t.alarmPosit == index) StopAlarm(s);
  fix(t.alarmPosit);
  // A radio-GPS fix waiting for the deleted station is dropped: posting it
  // at the same index would overwrite the station that moved up into it.
  if (t.pendingFixStation == index) {
    t.pendingFixStation = -1;
  } else if (t.pendingFixStation > index) {
    --t.pendingFixStation;
    if (t.pendingFixStation == 0) t.pendingFixStation = -1;
  }
  s.core.hookedLine = -1;
  return true;
}

}  // namespace

bool DeletePosit(Station& s, int index) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (index < 1 || index > t.positCount) return false;
  // A deleted own object would stay on every other station's screen; only
  // a kill takes it off the air, wherever it stands in the table.
  if (Col(t.Posits[static_cast<std::size_t>(index)], 18) == '+') {
    PromptLine(s, kOwnObjectDeleteText, kRedBox);
    s.speaker.Bell();
    s.Sleep(3);
    return false;
  }
  return RemovePosit(s, index);
}

namespace {

// Moves Beacons, Headers and the heard counts of entries from+1..to+1 down by one.
void ShiftBeaconsDown(StationTables& t, int from, int to) {
  if (to < from) return;
  const auto a = static_cast<std::ptrdiff_t>(from);
  const auto b = static_cast<std::ptrdiff_t>(to) + 1;
  // The record at `from` leaves and a blank one comes in at `to` + 1: the
  // deque moves whichever side is shorter, so a full table's oldest record
  // (from = 1) leaves without moving the thousands after it.
  RemoveAndRefill(t.Beacons, a, b, std::string(kBeaconWidth, ' '));
  RemoveAndRefill(t.Headers, a, b, std::string(kHeaderWidth, ' '));
  const auto counted = std::min<std::ptrdiff_t>(b, t.heardColumns - 1);
  if (counted <= a) return;
  for (int slot = 1; slot <= std::min(t.hourSlot, kHourSlots - 1); ++slot) {
    auto& row = t.HeardLog[static_cast<std::size_t>(slot)];
    std::move(row.begin() + a + 1, row.begin() + counted + 1, row.begin() + a);
  }
}

}  // namespace

void AddBeacon(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  ClampCounts(t);
  s.tnc.statusLabel = "Add:";
  ++t.beaconCount;
  if (t.beaconCount >= t.maxBeacons) {
    t.beaconCount = t.maxBeacons - 1;
    t.beaconIndex.Removed(Left(t.Beacons[1], 10), 1);
    ShiftBeaconsDown(t, 1, t.maxBeacons - 1);
  }
  t.curBeacon = t.beaconCount;
  const auto i = static_cast<std::size_t>(t.curBeacon);
  t.Beacons[i] = NewBeaconRecord(call10, t.rxStamp, "NEW");
  t.beaconIndex.Added(call10, t.curBeacon);
  t.Headers[i] = std::string(kHeaderWidth, ' ');
  // The new station starts with no packets counted in any hour; the row may
  // still hold the counts of a station that was deleted or shifted away.
  if (i < static_cast<std::size_t>(t.heardColumns)) {
    for (std::size_t slot = 1; slot < kHourSlots; ++slot) t.HeardLog[slot][i] = 0;
  }
}

void DeleteBeacon(Station& s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const int c = t.curBeacon;
  if (c < 1 || c > t.beaconCount) return;
  t.beaconIndex.Removed(Left(t.Beacons[static_cast<std::size_t>(c)], 10), c);
  --t.beaconCount;
  if (t.beaconPageStart > t.beaconCount) t.beaconPageStart = t.beaconCount;
  ShiftBeaconsDown(t, c, t.beaconCount);
  const auto vacated = static_cast<std::size_t>(t.beaconCount + 1);
  t.Beacons[vacated] = std::string(kBeaconWidth, ' ');
  t.Headers[vacated] = std::string(kHeaderWidth, ' ');
}

void AppendAll(Station& s, std::string_view line) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (t.allCount + 1 >= t.allLogTop) {
    // The oldest line scrolls out now: while logging, one that no log file
    // holds yet is saved first, however fast the lines come.
    if (t.logSavedThrough < 1 && s.cfg.logOn != 0) Call(s.handlers.saveLog, s);
    if (t.logSavedThrough <= 2) t.logSaveDue = -1;
    t.logSavedThrough = std::max(t.logSavedThrough - 1, 0);
  }
  ++t.allCount;
  if (t.allCount >= t.allLogTop) {
    t.allCount = t.allLogTop - 1;
    // Line 1 leaves and the slot after the newest comes in, so lines 1..top-1
    // move up by one without copying any of them.
    t.AllLog.erase(t.AllLog.begin() + 1);
    t.AllLog.insert(t.AllLog.begin() + t.allLogTop - 1, std::string());
  }
  t.AllLog[static_cast<std::size_t>(t.allCount)] = Pad(line, kBeaconWidth);
}

void ClearAll(Station& s) {
  StationTables& t = s.tables;
  for (int i = 1; i < t.beaconSlots; ++i) {
    t.Beacons[static_cast<std::size_t>(i)] = std::string(kBeaconWidth, ' ');
    t.Headers[static_cast<std::size_t>(i)] = std::string(kHeaderWidth, ' ');
  }
  for (std::size_t slot = 1; slot < kHourSlots; ++slot) {
    std::fill(t.HeardLog[slot].begin() + 1, t.HeardLog[slot].end(), std::int16_t{0});
  }
  t.beaconCount = 0;
  for (int i = 1; i < t.positSlots; ++i) {
    const auto a = static_cast<std::size_t>(i);
    t.Posits[a] = std::string(kPositWidth, ' ');
    t.positMark[a] = 0;
  }
  t.positCount = 0;
  for (int i = 1; i <= kMailRingTop; ++i) t.mailRing[static_cast<std::size_t>(i)] = std::string(80, ' ');
  t.mailIdx = 0;
  StopAlarm(s);
  t.alarmPosit = -1;
  t.trackPosit = -1;
  s.core.cmdKey = "L";
  t.allCount = 0;
  t.logSavedThrough = 0;
  t.hourSlot = 0;
  t.positIndex.MarkStale();
  t.beaconIndex.MarkStale();
}

}  // namespace velk
