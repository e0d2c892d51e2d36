// The line of a station record just stored: on its row of the list that is
// shown, on the prompt line otherwise, and as a coloured mark in the view
// mode. A screen routine shared by the lists, the GPS code and the packet
// application; it reads the tables' cursors to find the row.
#pragma once

#include <string_view>

namespace velk {

struct Station;

enum class StationLineKind { Beacon, Position };
// `record` is Beacons[curBeacon].record (Beacon) or the position record of curPosit (Position).
void ShowStationLine(Station& s, std::string_view record, StationLineKind kind);

}  // namespace velk
