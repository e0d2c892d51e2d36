// The satellite tracker of the station: the KEPS menu and its file work, one
// computation and drawing pass over the loaded element sets, the
// azimuth/elevation ("ANT") page with the antenna beam, and the satellites
// drawn over the map.
#pragma once

#include <string>

#include "satellite/SatelliteState.h"
#include "satellite/SatelliteContext.h"

namespace velk {

// The main loop's pace while the fast orbit preview runs: each turn moves the
// satellites on by about 5.7 s, so a 90-minute orbit goes by in under a minute.
inline constexpr double kFastOrbitTurnSeconds = 0.05;

// The whole tracker: with the menu, the KEPS screen and its options first;
// then one pass that computes every loaded entry and draws it on the page
// shown ("ANT" or "MAP").
void SatTracker(SatelliteContext s, bool withMenu);
// Draws the azimuth/elevation page and runs a pass for it; labels names the
// satellites on this first pass.
void AzElDisplay(SatelliteContext s, bool labels);
// End on the antenna page: the window back to its start and the page again.
void ResetAzElWindow(SatelliteContext s);
// The zoom and cursor keys of the antenna page; false for any other key.
bool AzElKey(SatelliteContext s, const std::string& key);

// The window with a new scale (clamped to 0.5..64) and its corner recomputed.
void SetAzElScale(AzElWindow& w, double scale);

// The universal time of day the tracker works in, in seconds from the start
// of the clock's date: the PC clock less the configured time zone, or the
// clock itself when it runs on UTC (below 0 or past a day across midnight).
double TrackerUtcSeconds(SatelliteContext s);

// One computation and drawing pass over entries 1..satsLoaded.
void SatellitePass(SatelliteContext s);

// INPUTS "Beamheadings": the own antenna's azimuth and elevation.
void BeamHeading(SatelliteContext s);

}  // namespace velk
