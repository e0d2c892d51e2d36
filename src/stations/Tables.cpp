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
  t.curPosit = -1;
  const int last = std::min(t.positCount, kPositSlots - 1);
  for (int i = 0; i <= last; ++i) {
    if (CallMatches(t.Posits[static_cast<std::size_t>(i)], call10)) {
      t.curPosit = i;
      return;
    }
  }
}

void FindBeacon(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  t.curBeacon = -1;
  const int last = std::min(t.beaconCount, kBeaconSlots - 1);
  for (int i = 0; i <= last; ++i) {
    if (CallMatches(t.Beacons[static_cast<std::size_t>(i)], call10)) {
      t.curBeacon = i;
      return;
    }
  }
}

void AddPosit(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  ClampCounts(t);
  s.tnc.statusLabel = "Add:";
  ++t.positCount;
  if (t.positCount >= maxPosits) {
    t.positCount = maxPosits;
    DeletePosit(s, 1);  // index 1 is never refused
  }
  t.curPosit = t.positCount;
  const auto i = static_cast<std::size_t>(t.curPosit);
  t.Posits[i] = NewPositRecord(call10, t.rxStamp);
  t.objNext[i] = 0;
  t.objPeriod[i] = 8;
  t.positMark[i] = 0;
}

bool DeletePosit(Station& s, int index) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (index < 1 || index > t.positCount) return false;
  const auto i = static_cast<std::size_t>(index);
  // A deleted own object would stay on every other station's screen; only
  // a kill takes it off the air. Eviction (index 1) still removes it.
  if (Col(t.Posits[i], 18) == '+' && index != 1) {
    PromptLine(s, kOwnObjectDeleteText, kRedBox);
    if (s.speaker != nullptr) s.speaker->Bell();
    s.Sleep(3);
    return false;
  }
  --t.positCount;
  for (int j = index; j <= t.positCount; ++j) {
    const auto a = static_cast<std::size_t>(j);
    t.Posits[a] = t.Posits[a + 1];
    t.objPeriod[a] = t.objPeriod[a + 1];
    t.objNext[a] = t.objNext[a + 1];
    t.positMark[a] = t.positMark[a + 1];
  }
  // The vacated last row reads as empty, not as a copy of the one before.
  const auto vacated = static_cast<std::size_t>(t.positCount + 1);
  t.Posits[vacated] = std::string(kPositWidth, ' ');
  t.objPeriod[vacated] = 0;
  t.objNext[vacated] = 0;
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

namespace {

// Moves Beacons, Headers and the heard counts of entries from+1..to+1 down by one.
void ShiftBeaconsDown(StationTables& t, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const auto a = static_cast<std::size_t>(i);
    t.Beacons[a] = t.Beacons[a + 1];
    t.Headers[a] = t.Headers[a + 1];
    if (i + 1 >= kHeardColumns) continue;
    for (int slot = 1; slot <= std::min(t.hourSlot, kHourSlots - 1); ++slot) {
      auto& row = t.HeardLog[static_cast<std::size_t>(slot)];
      row[a] = row[a + 1];
    }
  }
}

}  // namespace

void AddBeacon(Station& s, std::string_view call10) {
  StationTables& t = s.tables;
  ClampCounts(t);
  s.tnc.statusLabel = "Add:";
  ++t.beaconCount;
  if (t.beaconCount >= maxBeacons) {
    t.beaconCount = maxBeacons - 1;
    ShiftBeaconsDown(t, 1, maxBeacons - 1);
  }
  t.curBeacon = t.beaconCount;
  const auto i = static_cast<std::size_t>(t.curBeacon);
  t.Beacons[i] = NewBeaconRecord(call10, t.rxStamp, "NEW");
  t.Headers[i] = std::string(kHeaderWidth, ' ');
  // The new station starts with no packets counted in any hour; the row may
  // still hold the counts of a station that was deleted or shifted away.
  if (i < kHeardColumns) {
    for (std::size_t slot = 1; slot < kHourSlots; ++slot) t.HeardLog[slot][i] = 0;
  }
}

void DeleteBeacon(Station& s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const int c = t.curBeacon;
  if (c < 1 || c > t.beaconCount) return;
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
  ++t.allCount;
  if (t.allCount >= kAllLogTop) {
    if (t.AllLog[1] == t.logMark || t.AllLog[2] == t.logMark || t.logMark.empty()) t.logSaveDue = -1;
    t.allCount = kAllLogTop - 1;
    for (int i = 1; i <= kAllLogTop - 2; ++i) {
      t.AllLog[static_cast<std::size_t>(i)] = t.AllLog[static_cast<std::size_t>(i + 1)];
    }
  }
  t.AllLog[static_cast<std::size_t>(t.allCount)] = Pad(line, kBeaconWidth);
}

void ClearAll(Station& s) {
  StationTables& t = s.tables;
  for (int i = 1; i < kBeaconSlots; ++i) {
    t.Beacons[static_cast<std::size_t>(i)] = std::string(kBeaconWidth, ' ');
    t.Headers[static_cast<std::size_t>(i)] = std::string(kHeaderWidth, ' ');
  }
  for (std::size_t slot = 1; slot < kHourSlots; ++slot) {
    for (std::size_t e = 1; e < kHeardColumns; ++e) t.HeardLog[slot][e] = 0;
  }
  t.beaconCount = 0;
  for (int i = 1; i < kPositSlots; ++i) {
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
  t.hourSlot = 0;
}

}  // namespace velk
