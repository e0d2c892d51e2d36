// The record helpers of the station tables: fields by layout, new records,
// the own call, the heard counts, and the stored position of a record.
#include "core/TableState.h"

#include <algorithm>

#include "core/Basic.h"

namespace velk {

// Brings the counts and the hour slot into range. positCount and trackCount may equal their limit,
// while beaconCount and allCount stop one short of it, so the bounds are not interchangeable.
void ClampCounts(StationTables& t) {
  t.positCount = std::clamp(t.positCount, 0, maxPosits);
  t.beaconCount = std::clamp(t.beaconCount, 0, maxBeacons - 1);
  t.allCount = std::clamp(t.allCount, 0, kAllLogTop - 1);
  t.trackCount = std::clamp(t.trackCount, 0, kTrackSaveAt);
  t.hourSlot = std::clamp(t.hourSlot, 0, kHourSlotTop);
}

std::string FieldText(std::string_view record, Field f) { return Mid(record, f.column, f.width); }

// The padding overwrites the whole field, so a shorter value leaves no tail of the old one.
void SetField(std::string& record, Field f, std::string_view text) {
  SetMid(record, f.column, Pad(text, f.width));
}

std::string Call10(std::string_view call) { return Pad(call, 10); }

std::string NewPositRecord(std::string_view call10, std::string_view rxStamp) {
  std::string r = Pad(call10, 10) + Pad(rxStamp, 7);
  r += kNewPositTail;
  return Pad(r, kPositWidth);
}

// The call takes columns 1 to 10 and the stamp 11 to 17, so the text starts at column 18.
std::string NewBeaconRecord(std::string_view call10, std::string_view rxStamp, std::string_view text) {
  std::string r = Pad(call10, 10) + Pad(rxStamp, 7);
  r += text;
  return Pad(r, kBeaconWidth);
}

std::string NewHeaderRecord(char pathMark, std::string_view rawHeader) {
  std::string r(1, pathMark);
  r += rawHeader;
  r += std::string(30, ' ');
  return Pad(r, kHeaderWidth);
}

std::string OwnCall(const StationTables& t) { return RTrim(Left(t.Posits[0], 9)); }

// An index or hour slot out of range is ignored, index 0 included, and a full count stays at
// kHeardCap.
void CountHeard(StationTables& t, int index) {
  if (index < 1 || index >= kHeardColumns || t.hourSlot < 0 || t.hourSlot >= kHourSlots) return;
  auto& count = t.HeardLog[static_cast<std::size_t>(t.hourSlot)][static_cast<std::size_t>(index)];
  if (count < kHeardCap) ++count;
}

// Minutes become fractions of a degree, and west is positive: 4930.00 with "S" gives -49.5,
// 01230.00 with "E" gives -12.5.
DecodedPosit DecodePosit(std::string_view record) {
  DecodedPosit d;
  d.lat = Val(Mid(record, 26, 2)) + Val(Mid(record, 28, 5)) / 60;
  if (Upper(std::string(1, Col(record, 33))) == "S") d.lat = -d.lat;
  d.lon = Val(Mid(record, 35, 3)) + Val(Mid(record, 38, 5)) / 60;
  if (Upper(std::string(1, Col(record, 43))) == "E") d.lon = -d.lon;
  d.type = Col(record, 18);
  d.symbol = Col(record, 44);
  return d;
}

}  // namespace velk
