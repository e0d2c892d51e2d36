#include "core/Later.h"

namespace velk {

// FIXME: each of these is filled in when its subsystem lands.
void SatTracker(Station&, bool) {}

// Objects and own position.
void AddObject(Station&) {}
void KillObject(Station&) {}
void MoveStation(Station&) {}
void MyPosition(Station&) {}

// Files.
void DosShell(Station&) {}

// Satellites and telemetry.
void AzElDisplay(Station&, bool) {}
void ResetAzElWindow(Station&) {}

// Position sources.
void BeamHeading(Station&) {}
void PhgEntry(Station&, int, std::string&) {}

}  // namespace velk
