// Own objects: positions the operator issues for things that are not
// stations. An object is an ordinary Posits record whose type character
// (column 18) tells its state: "+" being uplinked, "_" being killed (its
// kill still goes out), "*" a heard object or one whose uplink stopped. The
// transmit service sends the first "+" or "_" record on its decaying schedule.
#pragma once

#include <optional>

#include "stations/Tables.h"
#include "traffic/TrafficContext.h"

namespace velk {


// The object type marks of column 18.
inline constexpr char kUplinking = '+';
inline constexpr char kKilling = '_';
inline constexpr char kHeardObject = '*';
inline constexpr char kKilledObject = '-';

// Intervals (s) an object's transmissions restart from.
inline constexpr double kNewObjectPeriod = 5;
inline constexpr double kUplinkPeriod = 8;

// INPUTS "AddOBJ": a new object at the map cursor, edited and then uplinked.
// Refused while another own object is uplinking. Returns the post of the
// object (nothing when the operator gave up or it was refused); the caller
// shows it and then hooks the object (ShowHooked).
std::optional<PositChange> AddObject(TrafficContext s);
// Insert with a station hooked: Posits[curPosit].record moves to the map cursor;
// any station but the own one becomes an own object being uplinked. Returns
// the post as AddObject does; when it moved the own station (index 0) the
// caller then calls OwnPositionPosted.
std::optional<PositChange> MoveStation(TrafficContext s);
// U on a hooked station: starts its uplink ("+"), or stops it ("*").
void UplinkToggle(TrafficContext s);  // acts on curPosit
// K on a hooked own uplinked object: it becomes "_" and its kill goes out.
void KillObject(TrafficContext s);    // acts on curPosit
// Before entry `i` is deleted: an own object being killed (K, then D before
// the next transmit pass) has its kill sent now, so the others see it go.
void SendKillBeforeDelete(TrafficContext s, int i);

}  // namespace velk
