// Entry points the core calls that belong to parts of the station still being
// built. Each does nothing yet; the subsystem that provides the real routine
// removes its line here and declares it in its own header.
#pragma once

#include <string>
#include <string_view>

#include "files/Backup.h"
#include "files/DosShell.h"
#include "files/History.h"
#include "files/Logs.h"
#include "map/DxOverlay.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "position/Nmea.h"
#include "position/DfPhg.h"
#include "position/NmeaSetup.h"
#include "satellite/SatTracker.h"
#include "traffic/MessageScreens.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"
#include "traffic/Messages.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"
#include "stations/Lists.h"

namespace velk {

struct Station;

// Lists: declared in stations/Lists.h.

// Transmission: TransmitService, ShowTransmitStatus, ChannelLoad, XmtMenu,
// SetPositPeriod, EditBeaconText, SendLine, SetPath and EnterUnprotoPath are
// declared in traffic/Transmit.h, traffic/Packets.h and traffic/Paths.h.

// Messages and bulletins: EnterMessage, ShowMessages, EraseOwnLine,
// KillOldest, ShowMail, ShowBulletins and EraseBulletins are declared in
// traffic/Messages.h and traffic/MessageScreens.h.

// Objects and own position: AddObject, KillObject, MoveStation, UplinkToggle
// and MyPosition are declared in traffic/Objects.h and traffic/OwnPosition.h.

// Files.

// Satellites: SatTracker, AzElDisplay and ResetAzElWindow are declared in
// satellite/SatTracker.h.

// Map overlays and symbols: DxOverlay, ToggleDeadReckoning and SymbolChart
// are declared in map/DxOverlay.h, map/Plot.h and map/SymbolChart.h.

// Position sources: PostPendingFix, ToggleQrt, GpsOptionsMenu, ModesMenu,
// OtherSetupMenu, CloseNmeaLog and NmeaToTrack are declared in
// position/Nmea.h and position/NmeaSetup.h; BeamHeading and PhgEntry in
// position/DfPhg.h.

}  // namespace velk
