// The SETUP menu's sub-menus that the position sources own: the GPS options
// (ARNAV input, GGA only, the NMEA log, the time lock), the operating modes
// that change the TNC's destination, and the other settings (ground level,
// beeps, display mode, screen saver, time zone); the F6 QRT flag and the
// mode indicator beside the transmit status line.
#pragma once

#include <string>

#include "position/PositionContext.h"

namespace velk {

// SETUP "G": "GPS OPTNS:  ARNAV, GGA, NMEAlog, Timesync".
void GpsOptionsMenu(PositionContext s);
// SETUP "M": "MODES:  Altnet, GdSq-in-BCN, Ignore, Space". Returns "DoPos"
// when the own position must be shown and sent again (grid mode changed):
// the caller shows the position list again from its first page.
std::string ModesMenu(PositionContext s);
// SETUP "O": "OTHER SETUP:  Avg-gnd-lvl, Beeps, EGA, ScrnSavr, Zone".
void OtherSetupMenu(PositionContext s);
// F6: the own course/speed reads ccc/QRT while on.
void ToggleQrt(PositionContext s);
// Row 2 from column 54: " Mode is set to  " and the mode that applies, if any.
void ShowModeIndicator(PositionContext s);
// The 8-character word the indicator shows, "" when no mode applies.
std::string ModeWord(PositionContext s);

}  // namespace velk
