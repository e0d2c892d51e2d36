// The line of a station record just stored: on its row of the list that is
// shown, on the prompt line otherwise, and as a coloured mark in the view
// mode. A screen routine of the lists, shared with the packet application; it
// reads the tables' cursors and the list's page to find the row.
#pragma once

#include <string_view>

#include "lists/ListsContext.h"

namespace velk {

enum class StationLineKind { Beacon, Position };
// `record` is Beacons[curBeacon].record (Beacon) or the position record of curPosit (Position).
void ShowStationLine(ListsContext s, std::string_view record, StationLineKind kind);

}  // namespace velk
