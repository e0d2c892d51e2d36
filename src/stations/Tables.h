// The operations on the station tables: find, add and remove stations, post
// a new position, the hourly tick. The tables themselves and their record
// layouts are in core/TableState.h.
#pragma once

#include <string_view>

#include "core/TableState.h"

namespace velk {

struct Station;

// --- Operations -------------------------------------------------------------

// curPosit = first index 0..positCount whose columns 1-10 equal call10, else -1.
void FindPosit(Station& s, std::string_view call10);
// curBeacon = first index 0..beaconCount whose columns 1-10 equal call10, else -1.
void FindBeacon(Station& s, std::string_view call10);
// Appends a new PositRecord (dropping entry 1 when full); curPosit = its index.
void AddPosit(Station& s, std::string_view call10);
// Removes record i; false when refused (a live own object: it must be killed first).
bool DeletePosit(Station& s, int index);
// Appends a "NEW" BeaconRecord and a blank HeaderRecord; curBeacon = its index.
void AddBeacon(Station& s, std::string_view call10);
// Removes Beacons[curBeacon] with its Headers and HeardLog counts.
void DeleteBeacon(Station& s);
// Appends a 150-character line to AllLog, scrolling when full.
void AppendAll(Station& s, std::string_view line);

// Movement result of PositionFilter.
inline constexpr double kMoved = 2;
// Compares the new record with Posits[curPosit]: kMoved, or the threshold
// (below 1) when nothing changed significantly. Sets alarmDue when the
// alarm station moved.
double PositionFilter(Station& s, std::string_view newRecord);
// Posts newPosit for curPosit: filter, store, track history, redraws.
void UpdatePosit(Station& s);


// The hourly tick of the heard log; also cancels an old beam heading and
// writes the time line of the traffic monitor.
void HourTick(Station& s);
// Empties Posits (not the own record), Beacons, AllLog, the traffic monitor
// and the heard counts.
void ClearAll(Station& s);


}  // namespace velk
