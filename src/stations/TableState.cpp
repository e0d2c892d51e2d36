// The record helpers of the station tables: fields by layout, new records,
// the own call, the heard counts, and the stored position of a record.
#include "stations/TableState.h"

#include <algorithm>

#include "core/Basic.h"
#include "core/PositRecord.h"

namespace velk {

namespace {

// Drops entries 1..drop of a table used from index 1, moving the rest down.
template <typename Table>
void DropOldest(Table& table, int used, int drop) {
  // Entry 0 is never touched. With 80 used and 30 to drop, entries 31..80 land on 1..50, and
  // 51..80 are left moved-from for the caller to blank. The caller keeps drop at or below used.
  if (drop <= 0 || used <= 0) return;
  const auto first = table.begin() + 1;
  std::move(first + drop, first + used, first);
}

// Resizes a table used from index 1 to `slots` entries holding at most
// `keep` of its `used` entries (the newest); returns the entries kept.
template <typename Table, typename T>
int Refit(Table& table, int used, int keep, int slots, const T& blank) {
  // The count may come from outside, so it is held to the entries that exist; the table needs at
  // least its entry 0.
  used = std::clamp(used, 0, std::max(0, static_cast<int>(table.size()) - 1));
  const int drop = std::max(0, used - keep);
  DropOldest(table, used, drop);
  // Blanking covers the moved-from entries and whatever stood beyond the count. It follows the
  // drop and precedes the resize, because a shrinking resize cuts the high end, where the newest
  // entries were.
  for (int i = used - drop + 1; i < static_cast<int>(table.size()); ++i) table[static_cast<std::size_t>(i)] = blank;
  table.resize(static_cast<std::size_t>(slots), blank);
  return used - drop;
}

}  // namespace

// The deques start empty; sizing them here is what makes entry 0 exist, which OwnCall reads
// without a check.
StationTables::StationTables() { SizeTables(*this, kDefaultStations); }

void SizeTables(StationTables& t, int stations) {
  stations = std::clamp(stations, kMinStations, kMaxStations);
  t.stations = stations;
  t.maxPosits = stations + 1;
  t.maxBeacons = stations + 1;
  t.positSlots = stations + 3;
  t.beaconSlots = stations + 3;
  t.allLogSlots = stations + 3;
  t.allLogTop = stations + 2;
  // 200 lines of moves for 78 stations, and as many per station beyond.
  t.trackSlots = (200 * stations + kDefaultStations - 1) / kDefaultStations;
  // At 78 stations there are 200 slots and the save falls due at 198, which leaves index 199 as a
  // spare above the last counted move.
  t.trackSaveAt = t.trackSlots - 2;
  t.heardColumns = stations + 2;

  const std::string positBlank(kPositWidth, ' ');
  const std::string beaconBlank(kBeaconWidth, ' ');
  // Entry 0 has to exist before the clamps below, or size minus 1 would put their upper bound
  // under the lower one.
  if (t.Posits.empty()) t.Posits.resize(1);
  if (t.Beacons.empty()) t.Beacons.resize(1);

  const int posits = std::clamp(t.positCount, 0, static_cast<int>(t.Posits.size()) - 1);
  // Refit works out the same drop but returns only the kept count, so it is computed here for the
  // indices. Going from 100 entries to 78 stations drops 22: index 22 becomes -1 and index 23
  // becomes 1.
  const int droppedPosits = std::max(0, posits - (t.maxPosits - 1));
  t.positCount = Refit(t.Posits, posits, t.maxPosits - 1, t.positSlots, PositEntry{});
  // Indices that name a dropped station name nothing; the others follow it.
  for (int* shared : {&t.curPosit, &t.alarmPosit, &t.trackPosit, &t.pendingFixStation}) {
    // The own station at 0 and the -1 for none are not shifted, since entry 0 never moves.
    if (*shared < 1) continue;
    *shared = *shared <= droppedPosits ? -1 : *shared - droppedPosits;
  }

  const int beacons = std::clamp(t.beaconCount, 0, static_cast<int>(t.Beacons.size()) - 1);
  const int droppedBeacons = std::max(0, beacons - (t.maxBeacons - 1));
  t.beaconCount = Refit(t.Beacons, beacons, t.maxBeacons - 1, t.beaconSlots, BeaconEntry{});
  if (t.curBeacon >= 1) t.curBeacon = t.curBeacon <= droppedBeacons ? -1 : t.curBeacon - droppedBeacons;
  // The page start has no value for none, so a page that began among the dropped beacons falls
  // back to 0.
  t.beaconPageStart = std::clamp(t.beaconPageStart - droppedBeacons, 0, t.beaconCount);

  t.AllLog.resize(std::max<std::size_t>(t.AllLog.size(), 1), beaconBlank);
  t.allCount = Refit(t.AllLog, t.allCount, t.allLogTop - 1, t.allLogSlots, beaconBlank);
  t.TrackHistory.resize(std::max<std::size_t>(t.TrackHistory.size(), 1), positBlank);
  t.trackCount = Refit(t.TrackHistory, t.trackCount, t.trackSaveAt, t.trackSlots, positBlank);

  // Entries may have shifted down, so the stored call-to-index pairs can no longer be used and
  // have to be rebuilt at the next look-up.
  t.positIndex.MarkStale();
  t.beaconIndex.MarkStale();
}

void ClampCounts(StationTables& t) {
  // Positions may reach maxPosits, one more than the beacon limit, and still index inside the
  // table, which has two slots beyond that.
  t.positCount = std::clamp(t.positCount, 0, t.maxPosits);
  t.beaconCount = std::clamp(t.beaconCount, 0, t.maxBeacons - 1);
  t.allCount = std::clamp(t.allCount, 0, t.allLogTop - 1);
  t.trackCount = std::clamp(t.trackCount, 0, t.trackSaveAt);
  // HourTick steps the slot on before it scrolls, so a limit of 23 lets it reach 24, still inside
  // the 26 slots.
  t.hourSlot = std::clamp(t.hourSlot, 0, kHourSlotTop);
}

std::string Call10(std::string_view call) { return Pad(call, 10); }

std::string NewPositRecord(std::string_view call10, std::string_view rxStamp) {
  // Call and stamp fill 17 columns, so the tail's type character lands in column 18 and its
  // latitude in column 26.
  std::string r = Pad(call10, 10) + Pad(rxStamp, 7);
  r += kNewPositTail;
  return Pad(r, kPositWidth);
}

std::string NewBeaconRecord(std::string_view call10, std::string_view rxStamp, std::string_view text) {
  std::string r = Pad(call10, 10) + Pad(rxStamp, 7);
  r += text;
  return Pad(r, kBeaconWidth);
}

std::string WriteBeaconRecord(const BeaconRecord& r) {
  // Written straight into one buffer: a new text of every station heard passes here.
  std::string out;
  out.reserve(static_cast<std::size_t>(kBeaconWidth));
  // Each field is cut or padded on its own, so one of the wrong length cannot shift the columns
  // after it.
  const auto put = [&out](std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t n = std::min(text.size(), w);
    out.append(text.substr(0, n));
    out.append(w - n, ' ');
  };
  put(r.call10, BeaconLayout::call.width);
  put(r.rxStamp, BeaconLayout::rxStamp.width);
  put(r.text, BeaconLayout::text.width);
  return out;
}

BeaconRecord ReadBeaconRecord(std::string_view text) {
  BeaconRecord r;
  r.call10 = Pad(Mid(text, BeaconLayout::call.column, BeaconLayout::call.width), BeaconLayout::call.width);
  r.rxStamp = Pad(Mid(text, BeaconLayout::rxStamp.column, BeaconLayout::rxStamp.width), BeaconLayout::rxStamp.width);
  r.text = Pad(Mid(text, BeaconLayout::text.column, BeaconLayout::text.width), BeaconLayout::text.width);
  return r;
}

BeaconRecord NewBeacon(std::string_view call10, std::string_view rxStamp, std::string_view text) {
  BeaconRecord r;
  r.call10 = Pad(call10, BeaconLayout::call.width);
  r.rxStamp = Pad(rxStamp, BeaconLayout::rxStamp.width);
  r.text = Pad(text, BeaconLayout::text.width);
  return r;
}

std::string WriteHeaderRecord(const HeaderRecord& r) {
  return std::string(1, r.pathMark) + Pad(r.header, HeaderLayout::header.width);
}

HeaderRecord ReadHeaderRecord(std::string_view text) {
  HeaderRecord r;
  // An empty text has no first character to read, so the mark becomes blank, the same as for a
  // path with no mark.
  r.pathMark = text.empty() ? ' ' : text[0];
  r.header = Pad(Mid(text, HeaderLayout::header.column, HeaderLayout::header.width), HeaderLayout::header.width);
  return r;
}

HeaderRecord NewHeader(char pathMark, std::string_view rawHeader) {
  HeaderRecord r;
  r.pathMark = pathMark;
  r.header = Pad(rawHeader, HeaderLayout::header.width);
  return r;
}

bool BeaconEndsWith(const BeaconRecord& r, std::string_view tail) {
  const std::string_view text = RTrimView(r.text);
  const auto endsWith = [](std::string_view s, std::string_view t) {
    return s.size() >= t.size() && s.substr(s.size() - t.size()) == t;
  };
  // Within the text (the usual case), no need to look at the whole line.
  if (!text.empty() && tail.size() <= text.size()) return endsWith(text, tail);
  // A blank text, or a tail longer than the text, can match back into the stamp and call: with no
  // text and the stamp "051230 ", the tail "1230" matches. The joined line is a temporary that
  // lives to the end of this statement, so the trimmed view must not be kept beyond it.
  return endsWith(RTrimView(WriteBeaconRecord(r)), tail);
}

void SetBeaconText(BeaconRecord& r, std::size_t at, std::string_view part) {
  // Besides ignoring a start past the end, this keeps the unsigned subtraction below from
  // wrapping. In a text of 20 characters, a part of 5 written at 18 places 2, and the length stays
  // 20.
  if (at >= r.text.size()) return;
  const std::size_t n = std::min(part.size(), r.text.size() - at);
  r.text.replace(at, n, part.substr(0, n));
}

std::string NewHeaderRecord(char pathMark, std::string_view rawHeader) {
  std::string r(1, pathMark);
  r += rawHeader;
  r += std::string(30, ' ');
  return Pad(r, kHeaderWidth);
}

std::string OwnCall(const StationTables& t) { return RTrim(Left(t.Posits[0].record.call10, 9)); }

PositRecord BlankPositRecord() {
  // Read once: every entry of a table starts as a copy.
  static const PositRecord blank = ReadPositRecord(std::string(kPositWidth, ' '));
  return blank;
}

bool IsOwnCallsign(std::string_view call) {
  const std::size_t dash = call.find('-');
  const std::string_view base = call.substr(0, dash);
  // The length is checked without the SSID. Lower-case letters are refused by the loop below, so
  // the caller has to pass upper case.
  if (base.size() < 3 || base.size() > 6) return false;
  bool letter = false, digit = false;
  for (char c : base) {
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  if (!letter || !digit || base == "NOCALL") return false;
  if (dash == std::string_view::npos) return true;
  const std::string_view ssid = call.substr(dash + 1);
  // A leading zero is refused, so -0 and -05 fail and each SSID has one spelling. Two digits at
  // most also keep the value below 100; a second dash fails in the loop as a non-digit.
  if (ssid.empty() || ssid.size() > 2 || ssid[0] == '0') return false;
  int value = 0;
  for (char c : ssid) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 15;
}

void CountHeard(StationTables& t, int index) {
  // Index 0, the own station, is not counted. The slot is checked as well because it can be out of
  // range until ClampCounts has run.
  if (index < 1 || index >= t.heardColumns || t.hourSlot < 0 || t.hourSlot >= kHourSlots) return;
  if (static_cast<std::size_t>(index) >= t.Beacons.size()) return;
  auto& count = t.Beacons[static_cast<std::size_t>(index)].heard[static_cast<std::size_t>(t.hourSlot)];
  if (count < kHeardCap) ++count;
}

DecodedPosit DecodePosit(const PositRecord& r) {
  // The numbers are taken as stored, not parsed from the text fields, so an edit to those must
  // have been followed by RereadPositRecord.
  DecodedPosit d;
  d.lat = r.lat;
  d.lon = r.lon;
  d.type = r.type;
  d.symbol = r.symbolCode;
  return d;
}

namespace {

// Writes `text` over the start of a fixed-width field, keeping the rest of it.
void OverwriteStart(std::string& field, std::string_view text) {
  // The new string is complete before it is assigned, so the text may be a view into the field
  // itself. A text longer than the field would lengthen it, which is why callers cut theirs first.
  field = std::string(text) + field.substr(std::min(text.size(), field.size()));
}

}  // namespace

void SetNoPosition(PositRecord& r) {
  r.latText = std::string(kNoPositionText.substr(0, 8));
  r.symbolTable = kNoPositionText[8];
  // The first eight characters are the digits, "00000.00"; what follows them in the old field, the
  // hemisphere letter, is carried over.
  r.lonText = std::string(kNoPositionText.substr(9)) + r.lonText.substr(std::min<std::size_t>(8, r.lonText.size()));
  RereadPositRecord(r);
}

void SetReceivedTime(PositRecord& r, std::string_view ddhhmm) {
  const std::string_view time = ddhhmm.substr(0, std::min<std::size_t>(6, ddhhmm.size()));
  OverwriteStart(r.rxStamp, time);
}

void SetOwnStamp(PositRecord& r, std::string_view stamp) {
  // Each part is written only if the stamp reaches it: "@0512" sets the type and the first four
  // time characters, leaving the rest of the time and the zone as they were.
  if (stamp.size() >= 1) r.type = stamp[0];
  if (stamp.size() >= 2) {
    const std::string_view time = stamp.substr(1, 6);
    OverwriteStart(r.packetTime, time);
  }
  if (stamp.size() >= 8) r.packetZone = stamp[7];
}

void SetCourseAndComment(PositRecord& r, std::string_view text) {
  const std::string_view course = text.substr(0, std::min<std::size_t>(7, text.size()));
  OverwriteStart(r.courseText, course);
  if (text.size() > 7) {
    // HourTick's beam notice has 35 characters: "Beam he" goes to the course place and the other
    // 28 to the comment, so the last of its 29 columns keeps its old character.
    const std::string_view comment = text.substr(7, 29);
    OverwriteStart(r.comment, comment);
  }
  RereadPositRecord(r);
}

// Seven characters leave out the hemisphere letter, so 0000.00N and 0000.00S both read as no
// position; the longitude is not looked at.
bool HasPosition(const PositRecord& r) { return std::string_view(r.latText).substr(0, 7) != kNoLatitude; }

DecodedPosit DecodePosit(std::string_view record) {
  // This reads only the place fields from the text, which spares building a full record.
  const PositPlace r = ReadPositPlace(record);
  DecodedPosit d;
  d.lat = r.lat;
  d.lon = r.lon;
  d.type = r.type;
  d.symbol = r.symbolCode;
  return d;
}

int TrackMemoryPercent(const StationTables& t) {
  if (t.trackSlots <= 0) return 0;
  // The division rounds down: 99 moves in 200 slots give 49. The bounds cover a count from outside
  // that ClampCounts has not yet corrected.
  const long percent = static_cast<long>(std::max(t.trackCount, 0)) * 100 / t.trackSlots;
  return static_cast<int>(std::min(percent, 100L));
}

}  // namespace velk
