// The calls the station tables make into the map, the lists and the history
// file when a position is posted. They do nothing until the map screens, the
// list screens and the history files land; those then fill them in here.
#pragma once

namespace velk {

struct Station;

// Erases the symbol of Posits[index] at its stored position (map on screen).
void EraseStation(Station& s, int index);
// Draws Posits[index] at its position, re-centring the view first when it is
// the tracked station and it left the view.
void RedrawStation(Station& s, int index);
// Rewrites the positions-list line of Posits[index] (or the prompt line).
void RewriteListLine(Station& s, int index);
// Saves the full track history to its file and empties it.
void SaveFullHistory(Station& s);

}  // namespace velk
