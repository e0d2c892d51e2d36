// Where the changes of the station tables go: a posted position is taken off
// its old place on the map and drawn at the new one, its positions-list row
// is rewritten, and a move goes to the track history (saved first when full).
// The table operations only say what changed; this is the one place that
// hands it to the map, the lists and the files.
#pragma once

#include <optional>
#include <string>

#include "stations/Tables.h"

namespace velk {

struct Station;

// Hands a posted position to the map, the lists and the track history.
void ShowPositChange(Station& s, const PositChange& change);
// The screen catches up with what the lines applied while a prompt waited
// changed (intake/Intake.h), once control is back with the main loop: the
// moves go into the track history in order, each station that moved is
// drawn again where it is now, and the bottom row, the prompt line, the
// VIEW screen or the telemetry page show the newest. One tone for any new
// station texts among them.
void ShowChangesBehindPrompt(Station& s);
// Posts `record` for entry `index` (UpdatePosit) and shows what changed.
PositChange PostPosit(Station& s, int index, const std::string& record, const CarriedValues& carried = {});
// A position report waiting for its course line is posted, and shown on the
// prompt line (the radio-GPS fix of PostPendingFix).
void PostPendingFixNow(Station& s);

// The operator's own position and objects (the map's commands): the edit is
// made by the traffic code; its post is shown here, then the station is hooked.
void PlaceObject(Station& s);
void MoveHookedStation(Station& s);
void EnterOwnPosition(Station& s);

}  // namespace velk
