// Station plotting: every station heard, drawn on the map page.
#pragma once

namespace velk {

struct Station;

// Draws every station record (the own station first) over the map.
void PlotAllStations(Station& s);

}  // namespace velk
