// Own objects: adding one at the map cursor, moving any station there,
// starting and stopping the uplink, and killing an uplinked object so that
// every station that shows it removes it.
#include "traffic/Objects.h"

#include <string>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "core/Station.h"
#include "stations/Tables.h"
#include "traffic/OwnPosition.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"

namespace velk {

namespace {

const std::string_view kAlreadyUplinking = "One OBJ already UPLINKING. Hit any key";
const std::string_view kStillKilled = "One OBJ still sent as KILLED: DELETE it first. Hit any key";
const std::string_view kNamePrompt = "Enter callsign or object name to add";

bool IsEntry(const StationTables& t, int i) {
  return i >= 0 && i <= t.positCount && i < static_cast<int>(t.Posits.size());
}

bool IsOwnObjectMark(char type) { return type == kUplinking || type == kKilling; }

// Posts the operator's own edit of record i. In MASTER and SLAVE mode the
// table keeps received reports off own objects; that guard is for reports
// from the air, so it is lifted for the operator's own change.
PositChange PostEdit(TrafficContext s, int i, PositRecord record) {
  StationTables& t = s.tables;
  PositRecord& stored = t.Posits[static_cast<std::size_t>(i)].record;
  const char storedType = stored.type;
  const bool lifted = t.stationMode != 0 && IsOwnObjectMark(storedType);
  if (lifted) stored.type = ' ';
  t.curPosit = i;
  // An edit by hand keeps what the station's last report carried.
  PositChange change = UpdatePosit(t, i, std::move(record), t.Posits[static_cast<std::size_t>(i)].carried);
  // An update the table discarded leaves the object as it was.
  if (lifted && stored.type == ' ') stored.type = storedType;
  return change;
}

// Only one own object is ever served (the transmitter sends the first one it
// finds, uplinked or killed), so a second one is refused with a word
// instead of being kept and never sent. Record `self` is the one asked for.
bool RefuseSecondObject(TrafficContext s, int self) {
  const StationTables& t = s.tables;
  for (int i = 1; i <= t.positCount && i < static_cast<int>(t.Posits.size()); ++i) {
    if (i == self) continue;
    const char type = t.Posits[static_cast<std::size_t>(i)].record.type;
    if (!IsOwnObjectMark(type)) continue;
    MenuPrompt(s, type == kUplinking ? kAlreadyUplinking : kStillKilled);
    return true;
  }
  return false;
}

// The transmissions of record i restart short, from now.
void StartTransmitting(TrafficContext s, int i, double period) {
  s.tables.Posits[static_cast<std::size_t>(i)].objPeriod = period;
  s.tables.Posits[static_cast<std::size_t>(i)].objNext = s.Mono();
}

}  // namespace

std::optional<PositChange> AddObject(TrafficContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (RefuseSecondObject(s, -1)) return std::nullopt;

  const std::optional<std::string> position = EnterLatLon(s, s.map.cursorText);
  if (!position) return std::nullopt;
  const std::string name = InputPrompt(s, kNamePrompt);
  if (RTrim(name).empty() || Quitting(s)) return std::nullopt;

  std::string record = Pad(name, 10) + t.rxStamp + t.ownStamp + Left(*position, 8) + "/" + Mid(*position, 10, 9) +
                       "/object";
  record = Pad(record, kPositWidth);
  SetMid(record, 18, std::string(1, kUplinking));
  if (EditPosition(s, record) != Confirmed::Yes) return std::nullopt;
  PositRecord object = ReadPositRecord(record);

  // An entry of the same name (a stale report of it, or an earlier own
  // object) is taken over, so the name is never in the table twice.
  const std::string call10 = object.call10;
  int i = FindPosit(t, call10).value_or(-1);
  if (i < 1) i = AddPosit(s, call10);
  t.curPosit = i;
  if (!IsEntry(t, i)) return std::nullopt;
  const PositChange change = PostEdit(s, i, std::move(object));
  StartTransmitting(s, i, kNewObjectPeriod);
  return change;
}

std::optional<PositChange> MoveStation(TrafficContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const int i = t.curPosit;
  if (!IsEntry(t, i)) return std::nullopt;
  if (i > 0 && RefuseSecondObject(s, i)) return std::nullopt;
  PositRecord moved = t.Posits[static_cast<std::size_t>(i)].record;
  // The cursor gives latitude and longitude; the station keeps its symbol table.
  const std::string& cursor = s.map.cursorText;
  moved.latText = Left(cursor, 8);
  moved.lonText = Mid(cursor, 10, 9);
  // The edit is typed over the record's text.
  std::string record = WritePositRecord(moved);
  if (EditPosition(s, record) != Confirmed::Yes) return std::nullopt;
  moved = ReadPositRecord(record);

  if (i > 0) moved.type = kUplinking;
  const PositChange change = PostEdit(s, i, std::move(moved));
  StartTransmitting(s, i, kNewObjectPeriod);
  return change;
}

void UplinkToggle(TrafficContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const int i = t.curPosit;
  // The own station is sent by the position transmitter, never as an object.
  if (i < 1 || !IsEntry(t, i)) return;
  PositRecord& record = t.Posits[static_cast<std::size_t>(i)].record;
  if (record.type != kUplinking) {
    if (RefuseSecondObject(s, i)) return;
    record.type = kUplinking;
    if (s.cfg.uplinksEnabled != 0) StartTransmitting(s, i, kUplinkPeriod);
  } else {
    record.type = kHeardObject;
  }
}

void SendKillBeforeDelete(TrafficContext s, int i) {
  StationTables& t = s.tables;
  if (i < 1 || !IsEntry(t, i)) return;
  const PositRecord& record = t.Posits[static_cast<std::size_t>(i)].record;
  if (record.type != kKilling || s.cfg.xmtEnabled == 0) return;
  SetPath(s, s.cfg.unprotoPath);
  SendLine(s, OnAirObject(s.cfg, s.clock, record));
}

void KillObject(TrafficContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const int i = t.curPosit;
  if (i < 1 || !IsEntry(t, i)) return;
  PositRecord& record = t.Posits[static_cast<std::size_t>(i)].record;
  if (record.type != kUplinking) return;
  record.type = kKilling;
  StartTransmitting(s, i, kUplinkPeriod);
}

}  // namespace velk
