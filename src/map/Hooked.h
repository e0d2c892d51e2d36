// The hooked station's lines: the map cursor moved onto a station, the circle
// around it, its position and beacon lines at the bottom of the screen and,
// while it is hooked, the commands that act on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PositRecord.h"

#include "platform/Colour.h"
#include "map/MapContext.h"

namespace velk {

// The information lines of Posits[posit].record at the bottom of the screen, with
// the map cursor moved to it and the hook circle around it.
void ShowHooked(MapContext s, int posit);
// The beacon information of Beacons[b].record: its text on the prompt row, its path
// and hourly counts on the row of the hook label.
void ShowBeaconLines(MapContext s, int b);
// The lines of what the hooked station's last report carried, in units: its
// altitude in feet and metres and its weather; none when it carried
// neither. Each fits the 80 columns (a long one is wrapped at a blank).
std::vector<std::string> HookedValueLines(const std::optional<int>& altitudeFeet, const WeatherValues& weather);
// A row of text framed in a colour.
void FramedRow(MapContext s, int row, int column, std::string_view text, Colour frame);

}  // namespace velk
