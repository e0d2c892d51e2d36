// Hands what the table operations changed to the map, the lists and the files.
#include "app/TableChanges.h"

#include "app/ApplyPacket.h"
#include "app/TncInput.h"
#include "core/Station.h"
#include "lists/StationLine.h"
#include "stations/Tables.h"
#include "telemetry/Telemetry.h"
#include "decode/ViewScreen.h"
#include "files/Logs.h"
#include "lists/Lists.h"
#include "map/Hooked.h"
#include "map/Plot.h"
#include "position/Nmea.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"

namespace velk {

namespace {

// A nonzero twoPages counts the map as shown in any screen mode; PositsListShown applies the same
// rule, so one change can update both.
bool MapShown(const Station& s) { return s.core.screenMode == ScreenMode::Map || s.core.twoPages != 0; }

bool PositsListShown(const Station& s) { return IsPositionsList(s.core.screenMode) || s.core.twoPages != 0; }

// The object or station just placed is hooked and its lines shown.
void HookPlaced(Station& s, int index) {
  // ShowPacketLine keeps off the bottom row while hookedLine is 0 or more, so -1 drops the old
  // hook's claim before the new one is shown.
  s.core.hookedLine = -1;
  ShowHooked(s, index);
}

}  // namespace

void ShowPositChange(Station& s, const PositChange& change) {
  if (!change.posted) return;
  StationTables& t = s.tables;
  const bool mapShown = MapShown(s);
  // The table already holds the new record, so the old mark is erased from the values saved in the
  // change, and before the redraw.
  if (mapShown) EraseStationOnMap(s, change.index, change.before.View(), change.beforeMark, change.beforeCarried);
  if (change.moved) {
    // A full history is saved before the move goes in, so the saved file
    // ends with the move before this one.
    if (TrackHistoryFull(t)) SaveHistory(s);
    AppendTrack(t, t.Posits[static_cast<std::size_t>(change.index)].record);
  }
  if (mapShown) RedrawStationOnMap(s, change.index);
  if (PositsListShown(s)) RewriteStationRow(s, change.index);
}

void ShowChangesBehindPrompt(Station& s) {
  IntakeState& in = s.intake;
  if (!in.pending) return;
  StationTables& t = s.tables;
  // Every move is appended whether or not the map or the list is shown; only the drawing below
  // depends on the screen.
  for (const std::string& move : in.moves) {
    // A full history is saved before the move goes in, as in ShowPositChange.
    if (TrackHistoryFull(t)) SaveHistory(s);
    AppendTrack(t, ReadPositRecord(move));
  }
  const bool mapShown = MapShown(s);
  const bool listShown = PositsListShown(s);
  for (const std::string& call10 : in.changed) {
    // Found again by its call: the entries may have moved since.
    const std::optional<int> index = FindPosit(t, call10);
    // A call no longer in the table is skipped.
    if (!index) continue;
    if (mapShown) {
      const PositEntry& before = in.before[call10];
      EraseStationOnMap(s, *index, PositText(before.record).View(), before.mark, before.carried);
      RedrawStationOnMap(s, *index);
    }
    if (listShown) RewriteStationRow(s, *index);
  }
  // ShowPacketLine writes nothing in VIEW mode, so that screen is shown afresh instead.
  if (s.core.screenMode == ScreenMode::View) {
    ShowView(s, s.tnc, ViewEntry::Enter);
  } else {
    // The packet goes first: printing past column 2 blanks the row, which would wipe a label
    // already at column 2. Lines of 12 characters or fewer are not shown.
    if (in.lastLine.size() > 12) ShowPacketLine(s, 6, in.lastLine);
    if (in.lastLabelShown) ShowPacketLine(s, 2, in.lastLabel);
  }
  if (in.newText) {
    SoundNewText(s);
    if (!in.lastText.empty()) ShowStationLine(s, in.lastText, StationLineKind::Beacon);
  }
  if (in.telemetryText && s.core.screenMode == ScreenMode::Telemetry) TelemetryPage(s, s.traffic.OutLines(), 0);
  // Emptied only after everything above has read it; the next call returns at once until pending
  // is set again.
  in.pending = false;
  in.changed.clear();
  in.before.clear();
  in.moves.clear();
  in.lastLine.clear();
  in.lastLabel.clear();
  in.lastLabelShown = false;
  in.lastText.clear();
  in.newText = false;
  in.telemetryText = false;
}

PositChange PostPosit(Station& s, int index, const std::string& record, const CarriedValues& carried) {
  // ProcessTncLine hands this cursor to PostDecodedPositions by value, so fixes posted there first
  // cannot redirect the packet's own report.
  s.tables.curPosit = index;
  const PositChange change = UpdatePosit(s.tables, index, ReadPositRecord(record), carried);
  ShowPositChange(s, change);
  return change;
}

void PostPendingFixNow(Station& s) {
  const std::optional<int> station = TakePendingFix(s);
  if (!station) return;
  PostPosit(s, *station, s.tnc.pendingFixRec);
  ShowStationLine(s, WritePositRecord(s.tables.Posits[static_cast<std::size_t>(*station)].record), StationLineKind::Position);
}

void PlaceObject(Station& s) {
  const std::optional<PositChange> change = AddObject(s);
  if (!change) return;
  ShowPositChange(s, *change);
  HookPlaced(s, change->index);
}

void MoveHookedStation(Station& s) {
  const std::optional<PositChange> change = MoveStation(s);
  if (!change) return;
  ShowPositChange(s, *change);
  // Entry 0 is the operator's own station, so moving it also needs the step EnterOwnPosition
  // takes.
  if (change->index == 0) OwnPositionPosted(s);
  HookPlaced(s, change->index);
}

void EnterOwnPosition(Station& s) {
  const std::optional<PositChange> change = MyPosition(s);
  if (!change) return;
  ShowPositChange(s, *change);
  OwnPositionPosted(s);
}

}  // namespace velk
