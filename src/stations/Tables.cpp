// The operations that find, add
// and delete stations and keep the shared indices pointing at the right rows.
#include "stations/Tables.h"

#include <algorithm>

#include "core/Basic.h"
#include "core/Prompts.h"

namespace velk {

namespace {

constexpr int kRedBox = 12;
constexpr std::string_view kOwnObjectDeleteText =
    "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!";

bool CallMatches(std::string_view record, std::string_view call10) {
  return Left(record, 10) == Pad(call10, 10);
}

void StopAlarm(TablesContext s) {
  s.tables.alarmDue = 0;
  s.core.alarmShown = false;
}

}  // namespace

namespace {

// The entry's key text for the call index.
std::string_view KeyText(const PositEntry& e) { return e.record.call10; }
std::string_view KeyText(const BeaconEntry& e) { return e.record.call10; }

template <typename Table>
std::optional<int> FindIn(const Table& table, int count, CallIndex& index, std::string_view call10) {
  if (CallMatches(KeyText(table[0]), call10)) return 0;
  const int last = std::min(count, static_cast<int>(table.size()) - 1);
  const int found =
      index.Find(last, call10, [&table](int i) { return KeyText(table[static_cast<std::size_t>(i)]); });
  if (found < 0) return std::nullopt;
  return found;
}

}  // namespace

std::optional<int> FindPosit(const StationTables& t, std::string_view call10) {
  return FindIn(t.Posits, std::min(t.positCount, t.positSlots - 1), t.positIndex, call10);
}

std::optional<int> FindBeacon(const StationTables& t, std::string_view call10) {
  return FindIn(t.Beacons, std::min(t.beaconCount, t.beaconSlots - 1), t.beaconIndex, call10);
}

namespace {
bool RemovePosit(TablesContext s, int index);
}  // namespace

int AddPosit(TablesContext s, std::string_view call10) {
  StationTables& t = s.tables;
  ClampCounts(t);
  s.core.statusLabel = "Add:";
  ++t.positCount;
  if (t.positCount >= t.maxPosits) {
    t.positCount = t.maxPosits;
    RemovePosit(s, 1);  // the oldest entry makes room, whatever it is
  }
  const int index = t.positCount;
  PositEntry& e = t.Posits[static_cast<std::size_t>(index)];
  // A new station's record, read once: the key and the stamp change nothing
  // else that is read from it.
  static const PositRecord kNewRecord = ReadPositRecord(NewPositRecord(std::string(10, ' '), std::string(7, ' ')));
  e.record = kNewRecord;
  e.record.call10 = Pad(call10, 10);
  e.record.rxStamp = Pad(t.rxStamp, 7);
  e.carried = {};
  e.mark = 0;
  e.objNext = MonoTime{};
  e.objPeriod = 8;
  t.positIndex.Added(call10, index);
  return index;
}

namespace {

// Entry `from` leaves and a blank one comes in at `to`: the deque moves
// whichever side of `from` is shorter, so a full table's oldest entry
// (from = 1) leaves without moving the thousands after it.
template <typename Table>
void RemoveAndRefill(Table& table, std::ptrdiff_t from, std::ptrdiff_t to) {
  table.erase(table.begin() + from);
  table.insert(table.begin() + to, typename Table::value_type{});
}

// Takes entry `index` out of the table, moving everything after it up.
bool RemovePosit(TablesContext s, int index) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (index < 1 || index > t.positCount) return false;
  t.positIndex.Removed(t.Posits[static_cast<std::size_t>(index)].record.call10, index);
  --t.positCount;
  RemoveAndRefill(t.Posits, index, t.positCount + 1);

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

bool DeletePosit(TablesContext s, int index) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (index < 1 || index > t.positCount) return false;
  // A deleted own object would stay on every other station's screen; only
  // a kill takes it off the air, wherever it stands in the table.
  if (t.Posits[static_cast<std::size_t>(index)].record.type == '+') {
    PromptLine(s, kOwnObjectDeleteText, kRedBox);
    s.speaker.Bell();
    Sleep(*s.waiter, s.clock, 3);
    return false;
  }
  return RemovePosit(s, index);
}

int AddBeacon(TablesContext s, std::string_view call10) {
  StationTables& t = s.tables;
  ClampCounts(t);
  s.core.statusLabel = "Add:";
  ++t.beaconCount;
  if (t.beaconCount >= t.maxBeacons) {
    t.beaconCount = t.maxBeacons - 1;
    t.beaconIndex.Removed(t.Beacons[1].record.call10, 1);
    RemoveAndRefill(t.Beacons, 1, t.maxBeacons);
  }
  const int index = t.beaconCount;
  // The new station starts with a blank header and no packets counted in any hour.
  BeaconEntry& e = t.Beacons[static_cast<std::size_t>(index)];
  e = BeaconEntry{};
  e.record = NewBeacon(call10, t.rxStamp, "NEW");
  t.beaconIndex.Added(call10, index);
  return index;
}

void DeleteBeacon(TablesContext s, int index) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (index < 1 || index > t.beaconCount) return;
  t.beaconIndex.Removed(t.Beacons[static_cast<std::size_t>(index)].record.call10, index);
  --t.beaconCount;
  if (t.beaconPageStart > t.beaconCount) t.beaconPageStart = t.beaconCount;
  RemoveAndRefill(t.Beacons, index, t.beaconCount + 1);
}

void AppendAll(TablesContext s, std::string_view line) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (t.allCount + 1 >= t.allLogTop) {
    // The oldest line scrolls out now: while logging, one that no log file
    // holds yet is kept for the next save (the main loop's pass makes it
    // soon), however fast the lines come.
    if (t.logSavedThrough < 1 && s.cfg.logOn != 0) {
      if (t.logScrolledOut.size() >= kMaxScrolledOutLines) {
        t.logScrolledOut.pop_front();
        ++t.logLinesDropped;
      }
      t.logScrolledOut.push_back(t.AllLog[1]);
      t.logSaveDue = -1;
    }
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

void ClearAll(TablesContext s) {
  StationTables& t = s.tables;
  // The own entry keeps its counts of slot 0 and past the first slot as before.
  for (int i = 1; i < t.beaconSlots; ++i) {
    BeaconEntry& e = t.Beacons[static_cast<std::size_t>(i)];
    const std::int16_t slot0 = e.heard[0];
    e = BeaconEntry{};
    e.heard[0] = slot0;
  }
  t.beaconCount = 0;
  for (int i = 1; i < t.positSlots; ++i) {
    PositEntry& e = t.Posits[static_cast<std::size_t>(i)];
    e.record = BlankPositRecord();
    e.carried = {};
    e.mark = 0;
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
