// Hands what the table operations changed to the map, the lists and the files.
#include "app/TableChanges.h"

#include "core/Station.h"
#include "lists/StationLine.h"
#include "files/Logs.h"
#include "lists/Lists.h"
#include "map/Hooked.h"
#include "map/Plot.h"
#include "position/Nmea.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"

namespace velk {

namespace {

bool MapShown(const Station& s) { return s.core.screenMode == ScreenMode::Map || s.core.twoPages != 0; }

bool PositsListShown(const Station& s) { return IsPositionsList(s.core.screenMode) || s.core.twoPages != 0; }

// The object or station just placed is hooked and its lines shown.
void HookPlaced(Station& s, int index) {
  s.core.hookedLine = -1;
  ShowHooked(s, index);
}

}  // namespace

void ShowPositChange(Station& s, const PositChange& change) {
  if (!change.posted) return;
  StationTables& t = s.tables;
  const bool mapShown = MapShown(s);
  if (mapShown) EraseStationOnMap(s, change.index, change.before);
  if (change.moved) {
    // A full history is saved before the move goes in, so the saved file
    // ends with the move before this one.
    if (TrackHistoryFull(t)) SaveHistory(s);
    AppendTrack(t, t.Posits[static_cast<std::size_t>(change.index)].record);
  }
  if (mapShown) RedrawStationOnMap(s, change.index);
  if (PositsListShown(s)) RewriteStationRow(s, change.index);
}

PositChange PostPosit(Station& s, int index, const std::string& record, const CarriedValues& carried) {
  s.tables.curPosit = index;
  const PositChange change = UpdatePosit(s.tables, index, record, carried);
  ShowPositChange(s, change);
  return change;
}

void PostPendingFixNow(Station& s) {
  const std::optional<int> station = TakePendingFix(s);
  if (!station) return;
  PostPosit(s, *station, s.tnc.pendingFixRec);
  ShowStationLine(s, s.tables.Posits[static_cast<std::size_t>(*station)].record, StationLineKind::Position);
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
