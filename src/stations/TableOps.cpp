// Posting a decoded position into the tables (filter, store, track history,
// redraws) and the hourly ageing of the heard log.
#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "stations/Tables.h"

namespace velk {

namespace {

constexpr double kCoarseThreshold = 0.04;  // DDMM.mm units: about 80 yards
constexpr double kFineThreshold = 0.005;   // about 30 feet
constexpr double kBeamLifeSeconds = 10800;
constexpr std::string_view kBeamCanceledText = "Beam heading canceled after 3 hours";

// A report with these characters among its type, time and position fields
// was damaged on the way.
bool CorruptedPosition(const PositRecord& r) {
  const auto damaged = [](char ch) { return ch == '%' || ch == '&'; };
  const auto damagedText = [](std::string_view text) {
    return text.find_first_of("%&") != std::string_view::npos;
  };
  return damaged(r.type) || damagedText(r.packetTime) || damaged(r.packetZone) || damagedText(r.latText) ||
         damaged(r.symbolTable) || damagedText(r.lonText);
}

// The first `n` characters of a field.
std::string_view Head(const std::string& field, std::size_t n) { return std::string_view(field).substr(0, n); }

}  // namespace

bool TrackHistoryFull(const StationTables& t) { return t.trackCount >= t.trackSaveAt; }

void AppendTrack(StationTables& t, const PositRecord& record) {
  // When the save could not empty the history (a disk error, or no history
  // file yet), the oldest move is dropped so the table never overflows.
  if (t.trackCount >= t.trackSaveAt) {
    const int drop = t.trackCount - t.trackSaveAt + 1;
    const int kept = std::min(t.trackCount, t.trackSlots - 1);
    // Moves 1..drop leave and as many blank slots come in after the kept ones.
    const auto first = t.TrackHistory.begin() + 1;
    t.TrackHistory.erase(first, first + drop);
    t.TrackHistory.insert(t.TrackHistory.begin() + 1 + (kept - drop), static_cast<std::size_t>(drop), std::string());
    t.trackCount -= drop;
  }
  if (t.trackCount < 0) t.trackCount = 0;
  ++t.trackCount;
  // The history keeps the records' text: it is saved as it stands.
  t.TrackHistory[static_cast<std::size_t>(t.trackCount)] = WritePositRecord(record);
}

double PositionFilter(StationTables& t, int index, const PositRecord& newRecord) {
  if (index < 0 || index >= t.positSlots) return kMoved;
  const PositRecord& stored = t.Posits[static_cast<std::size_t>(index)].record;
  double result = t.finePosFilter != 0 ? kFineThreshold : kCoarseThreshold;
  const char symbol = newRecord.symbolCode;
  if (t.finePosFilter != 0 && (symbol == '_' || symbol == 'W' || symbol == '\\')) result = kMoved;
  if (result != kMoved) {
    // The latitude's DDMM.mm and the longitude's DDDMM.mm, as numbers.
    if (std::fabs(Val(Head(newRecord.latText, 7)) - Val(Head(stored.latText, 7))) > result) {
      result = kMoved;
    } else if (std::fabs(Val(Head(newRecord.lonText, 8)) - Val(Head(stored.lonText, 8))) > result) {
      result = kMoved;
    } else if (RTrimView(newRecord.comment) != RTrimView(stored.comment)) {
      // Both sides trimmed: the stored comment is blank-padded to its columns.
      result = kMoved;
    }
  }
  if (t.alarmPosit == index && result == kMoved) t.alarmDue = -1;
  return result;
}

PositChange UpdatePosit(StationTables& t, int index, PositRecord record, const CarriedValues& carried) {
  ClampCounts(t);
  PositChange change;
  change.index = index;
  const int i = index;
  if (i < 0 || i > t.positCount || i >= t.positSlots) return change;
  if (CorruptedPosition(record)) return change;

  const double result = PositionFilter(t, i, record);
  change.posted = true;
  change.before = PositText(t.Posits[static_cast<std::size_t>(i)].record);
  change.beforeMark = t.Posits[static_cast<std::size_t>(i)].mark;
  change.beforeCarried = t.Posits[static_cast<std::size_t>(i)].carried;
  change.moved = result == kMoved;

  PositRecord& stored = t.Posits[static_cast<std::size_t>(i)].record;
  const char storedType = stored.type;
  // In MASTER and SLAVE mode received reports never overwrite own uplinked objects.
  if (t.stationMode == 0 || (storedType != '+' && storedType != '_')) {
    // A record that arrives under another name (a relabelled object) moves its key.
    if (stored.call10 != record.call10) t.positIndex.MarkStale();
    stored = std::move(record);
    t.Posits[static_cast<std::size_t>(i)].carried = carried;
  }
  return change;
}

void HourTick(TablesContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  ++t.hourSlot;
  t.slotHours[static_cast<std::size_t>(t.hourSlot)] = static_cast<std::int16_t>(Val(Mid(t.stampNow, 3, 2)));
  if (t.hourSlot > kHourSlotTop) {
    // Slot 25 is never written, so slot 24 comes out empty and the current
    // hour lands in slot 23 with its counts at 0.
    for (int c = 1; c <= kHourSlots - 2; ++c) {
      t.slotHours[static_cast<std::size_t>(c)] = t.slotHours[static_cast<std::size_t>(c + 1)];
    }
    const int lastBeacon = std::min({t.beaconCount, t.heardColumns - 1, static_cast<int>(t.Beacons.size()) - 1});
    for (int e = 0; e <= lastBeacon; ++e) {
      auto& heard = t.Beacons[static_cast<std::size_t>(e)].heard;
      std::copy(heard.begin() + 2, heard.end(), heard.begin() + 1);
    }
    --t.hourSlot;
  }

  if (t.beamSetTime && s.Mono() - *t.beamSetTime > kBeamLifeSeconds) {
    // The notice takes the course place and the comment after it (the
    // comment's last column stays).
    SetCourseAndComment(t.Posits[0].record, kBeamCanceledText);
    t.beamSetTime.reset();
  }

  // Time line of the traffic monitor: two time lines in a row at most, the
  // newer one replaced on each later tick.
  if (t.mailIdx < 0) t.mailIdx = 0;
  if (t.mailIdx > 0) {
    const bool twoTimeLines = t.mailIdx <= kMailRingTop &&
                              Col(t.mailRing[static_cast<std::size_t>(t.mailIdx)], 6) == '*' &&
                              Col(t.mailRing[static_cast<std::size_t>(t.mailIdx - 1)], 6) == '*';
    if (!twoTimeLines) ++t.mailIdx;
  } else {
    t.mailIdx = 1;
  }
  if (t.mailIdx > kMailRingTop) t.mailIdx = 1;
  t.mailRing[static_cast<std::size_t>(t.mailIdx)] =
      Pad("TIME * TICK:" + Left(s.clock.DateText(), 10) + " " + Left(s.clock.TimeText(), 8), 80);
}

}  // namespace velk
