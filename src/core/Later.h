// Entry points the core calls that belong to parts of the station still being
// built. Each does nothing yet; the subsystem that provides the real routine
// removes its line here and declares it in its own header.
#pragma once

#include <string>
#include <string_view>

#include "files/Backup.h"
#include "files/Logs.h"
#include "map/DxOverlay.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "traffic/MessageScreens.h"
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

// Objects and own position.
void AddObject(Station& s);
void KillObject(Station& s);   // acts on curPosit
void MoveStation(Station& s);  // moves curPosit to the map cursor
void MyPosition(Station& s);

// Files.
void DosShell(Station& s);
enum class ReplaySource { File, TrackHistory };
void Replay(Station& s, ReplaySource from);

// Satellites and telemetry.
void SatTracker(Station& s, bool withMenu);
void AzElDisplay(Station& s, bool labels);
void ResetAzElWindow(Station& s);  // End on the antenna page

// Map overlays and symbols: DxOverlay, ToggleDeadReckoning and SymbolChart
// are declared in map/DxOverlay.h, map/Plot.h and map/SymbolChart.h.

// Position sources: posts the radio-GPS fix that waited its 2.3 s.
void PostPendingFix(Station& s);
void ToggleQrt(Station& s);  // F6: the QRT flag of the own course and speed
void BeamHeading(Station& s);
void PhgEntry(Station& s, int mode, std::string& record);
void GpsOptionsMenu(Station& s);
std::string ModesMenu(Station& s);  // "DoPos" when the own position must be shown again
void OtherSetupMenu(Station& s);
// The NMEA log: a backup save closes it without a message.
void CloseNmeaLog(Station& s);
// Turns one line of a replayed NMEA text file into a track record, in place.
void NmeaToTrack(Station& s, std::string& line);

}  // namespace velk
