// The position editor: the operator types a position, symbol, course and
// speed, comment and time stamp into a copy of a station record, and the copy
// is posted only once the operator says it is right. The own station, new
// objects and moved stations all go through it; what it writes into the own
// record is what the position packet carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stations/Tables.h"
#include "traffic/TrafficContext.h"

namespace velk {


// The answer of the position editor.
enum class Confirmed { Yes, No };

// Edits an 18-character position text (latitude 8, table character,
// longitude 9) field by field; asks again until the longitude has its three
// degree digits. nullopt only when the run is ending.
std::optional<std::string> EnterLatLon(TrafficContext s, std::string position);

// Edits a copy of `record`: receive stamp, symbol, course and speed (or the
// area code), comment and time stamp. On Yes `record` becomes the edited
// copy; on No it is left as it was.
Confirmed EditPosition(TrafficContext s, std::string& record);

// INPUTS "My-pos": the own station's position, then the editor; the accepted
// record is posted, goes on the air at once and is kept as the configured
// own position. Returns the post (nothing when the operator gave up); the
// caller shows it and then calls OwnPositionPosted.
std::optional<PositChange> MyPosition(TrafficContext s);
// The own position was posted: it goes on the air at once and becomes the
// configured own position.
void OwnPositionPosted(TrafficContext s);

// Where the comment of a record starts before editing: 53 when it has course
// and speed, a PHG or power field, or is a direction finder; 45 otherwise.
int CommentColumn(std::string_view record);
// The course and speed the editor offers: columns 45-47 and 49-51, or "000"
// when absent, zero or holding "%".
std::string CurrentCourse(std::string_view record);
std::string CurrentSpeed(std::string_view record);
// The time-stamp answer written into columns 19-25 ("" now, "S" same, else
// the digits with an optional zone letter).
void ApplyDayTime(TrafficContext s, std::string& record, std::string_view answer);

// A typed answer on the bottom row: the prompt from column 1, the answer
// echoed from `column`, ended by Enter. Returns "" at once when the run ends.
std::string ReadAnswerAt(TrafficContext s, std::string_view prompt, int column);
// True once the run is ending, so no prompt waits any more.
bool Quitting(TrafficContext s);

}  // namespace velk
