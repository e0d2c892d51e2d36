// The list screens: the station tables shown as full-screen text lists (ALL,
// LATEST BCNS, POSITIONS, HEARD LOG, DIGIPEATERS USED and the SHOW JUST
// list), their paging, the list cursor, and the commands that act on the
// station under the cursor or near the map cursor (the hook).
#pragma once

#include <string>
#include <string_view>

#include "lists/ListsContext.h"
#include "core/PositRecord.h"

namespace velk {



// --- Screens (ListScreens.cpp) ----------------------------------------------

// A: every new packet in arrival order; with a hooked station only its lines.
void ShowAll(ListsContext s);
// The ALL screen showing only the lines of the station whose record is given.
void ShowAllOnlyFrom(ListsContext s, std::string_view record);
// L or ">": the latest packet of each station ("LSL"); ">" shows whole lines.
void ShowLatest(ListsContext s);
// P: the position table ("POSITS").
void ShowPositions(ListsContext s);
// H: packets per hour and station for the last 23 hours ("LSH").
void ShowHeard(ListsContext s);
// D: the raw header of each station's latest packet ("LSD").
void ShowDigis(ListsContext s);
// Alt-W: the weather list, every station whose last report carried weather,
// with a position or without one (WeatherList.cpp).
void ShowWeatherList(ListsContext s);
// Its column heading, and the line of one station: call, time heard, wind,
// gust, temperature, rain of the last hour, 24 hours and since midnight,
// humidity and pressure, each blank when the report did not carry it.
std::string WeatherListHeading();
// The Posits index of the weather list line under the list cursor, -1 none
// (also for a station that sent weather without a position and has none).
int WeatherEntryUnderCursor(ListsContext s);
std::string WeatherListLine(const std::string& call, const std::string& heard, const WeatherValues& weather);
// The POSITIONS list filtered by the SHOW JUST filter ("POSITS-J"), not paged.
void ShowJustList(ListsContext s);
// The names the key table uses for the P and L screens.
inline void ShowPositsList(ListsContext s) { ShowPositions(s); }
inline void ShowLatestBeacons(ListsContext s) { ShowLatest(s); }

// Whether screenMode is one of the list screens.
bool ListShown(ListsContext s);
// Draws the list on screen again at its current page start.
void RedrawList(ListsContext s);
// Page keys while a list is shown: PgUp and PgDn move the page by 16 entries,
// the other page keys redraw it. False when no list is shown (the map or the
// antenna page then takes the key).
bool PageKey(ListsContext s, const std::string& key);

// The POSITIONS line of Posits[index].record: call, mark character, columns 11-80.
std::string PositsListLine(ListsContext s, int index);
// The mark of Posits[index].record in the list: " ", "#" marked, "A" alarm, "T" tracked.
char PositsMark(ListsContext s, int index);
// Rewrites the own line of the LATEST list when it is shown (after the
// beacon text changed).
void ShowOwnBeaconLine(ListsContext s);
// A posted position: its POSITIONS line when the list shows it, otherwise
// the prompt line (as every posted station line).
void RewritePositsLine(ListsContext s, int index);

// --- The list cursor ----------------------------------------------------------

// Up and down arrows: one text row; past row 22 pages down, above the first
// row pages up.
void ListCursorMove(ListsContext s, int step);
// The cursor back above the first entry (4.5 rows), drawn.
void ResetListCursor(ListsContext s);
// The page start of the list on screen.
int CurrentPageStart(ListsContext s);
// The table index under the list cursor, or -1 when the cursor is on no entry row.
int CursorEntry(ListsContext s);
// Puts the list cursor on the row of entry `index` of the shown page, framed.
void PlaceCursorOnEntry(ListsContext s, int index);

// --- Hook and commands (ListCommands.cpp) ----------------------------------------

// Enter: the hooked menu of the list line under the cursor, or on the map the
// station nearest the cursor becomes hooked (or is released when it was).
void ListEnter(ListsContext s);
void PositsHookedMenu(ListsContext s);
void BeaconHookedMenu(ListsContext s);
// J: the SHOW JUST menu.
void ShowJust(ListsContext s);
// + and -: the next or previous station in table order becomes hooked and shown.
void StepStation(ListsContext s, int step);
// FILE "OrderLsts": both tables sorted by receive time, oldest first.
void OrderLists(ListsContext s);
// OPERATIONS "Find": a callsign prefix or a "[" grid square.
void FindStation(ListsContext s);
// OPERATIONS "Query": an area query around the map cursor or a directed
// one, handed to the transmit service to be sent twice.
void QueryCommand(ListsContext s);

// Rewrites the positions-list row of Posits[index].record, or shows the record on
// the prompt line when another screen is up.
void RewriteStationRow(ListsContext s, int index);
// Centres the cursor (and, but for the G key, the map) on Posits[posit].record.
void GoToStation(ListsContext s, int posit);

}  // namespace velk
