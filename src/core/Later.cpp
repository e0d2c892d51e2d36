#include "core/Later.h"

namespace velk {

// FIXME: each of these is filled in when its subsystem lands.
void SatTracker(Station&, bool) {}
void PostPendingFix(Station&) {}

// Objects and own position.
void AddObject(Station&) {}
void KillObject(Station&) {}
void MoveStation(Station&) {}
void MyPosition(Station&) {}

// Files.
void DosShell(Station&) {}
void Replay(Station&, ReplaySource) {}

// Satellites and telemetry.
void AzElDisplay(Station&, bool) {}
void ResetAzElWindow(Station&) {}

// Position sources.
void ToggleQrt(Station&) {}
void BeamHeading(Station&) {}
void PhgEntry(Station&, int, std::string&) {}
void GpsOptionsMenu(Station&) {}
std::string ModesMenu(Station&) { return ""; }
void OtherSetupMenu(Station&) {}
void CloseNmeaLog(Station&) {}
void NmeaToTrack(Station&, std::string&) {}

}  // namespace velk
