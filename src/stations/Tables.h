// The operations on the station tables: find, add and remove stations, post
// a new position, the hourly tick. The tables themselves and their record
// layouts are in stations/TableState.h and core/RecordLayout.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "stations/TableState.h"
#include "stations/TablesContext.h"

namespace velk {

// --- Operations -------------------------------------------------------------

// The first index 0..positCount whose call (columns 1-10) is call10.
std::optional<int> FindPosit(const StationTables& t, std::string_view call10);
// The first index 0..beaconCount whose call (columns 1-10) is call10.
std::optional<int> FindBeacon(const StationTables& t, std::string_view call10);
// Appends a new position entry (dropping entry 1 when full); returns its index.
int AddPosit(TablesContext s, std::string_view call10);
// Removes entry i; false when refused (a live own object: it must be killed first).
bool DeletePosit(TablesContext s, int index);
// Appends a "NEW" beacon entry with a blank header and no counts; returns its index.
int AddBeacon(TablesContext s, std::string_view call10);
// Removes beacon entry `index` with its header and heard counts.
void DeleteBeacon(TablesContext s, int index);
// Appends a 150-character line to AllLog, scrolling when full.
// The most log lines kept for the next save after they left the ring (a
// save that keeps failing); past it the oldest go, counted. As many as the
// lines kept behind a prompt: one left up five minutes while a feed brings
// 500 lines a second scrolls 150,000 out before the main loop can save.
inline constexpr std::size_t kMaxScrolledOutLines = 250000;
void AppendAll(TablesContext s, std::string_view line);

// Movement result of PositionFilter.
inline constexpr double kMoved = 2;
// Compares the new record with Posits[index]: kMoved, or the threshold
// (below 1) when nothing changed significantly. Sets alarmDue when the
// alarm station moved.
double PositionFilter(StationTables& t, int index, const PositRecord& newRecord);
// What posting a position changed. The caller hands it on: the map takes
// the symbol off its old place and draws it at the new one, a positions list
// on screen rewrites its row, and a move goes to the track history (saved
// first when the history is full).
struct PositChange {
  int index = -1;        // the entry the position was for
  bool posted = false;   // false: refused (no such entry, a damaged report); nothing changed
  // The entry as it stood before: its record's text (what the map takes off
  // its old place) and its mark.
  PositText before;
  int beforeMark = 0;
  CarriedValues beforeCarried;
  bool moved = false;    // a move worth a line of track history
};
// Posts `record` (and what the report carried besides) for entry `index`:
// filter, store. The track history is left to the caller (TrackHistoryFull,
// AppendTrack), as the screens are.
PositChange UpdatePosit(StationTables& t, int index, PositRecord record, const CarriedValues& carried = {});
// The track history is full: it is to be saved before the next move goes in.
bool TrackHistoryFull(const StationTables& t);
// Appends a move to the track history. When it is still full (its save
// failed, or there is no history file yet) the oldest moves make room.
void AppendTrack(StationTables& t, const PositRecord& record);


// The hourly tick of the heard log; also cancels an old beam heading and
// writes the time line of the traffic monitor.
void HourTick(TablesContext s);
// Empties Posits (not the own record), Beacons, AllLog, the traffic monitor
// and the heard counts.
void ClearAll(TablesContext s);


}  // namespace velk
