#include "core/Later.h"

namespace velk {

// FIXME: each of these is filled in when its subsystem lands.
void SatTracker(Station&, bool) {}

// Files.
void DosShell(Station&) {}

// Satellites and telemetry.
void AzElDisplay(Station&, bool) {}
void ResetAzElWindow(Station&) {}

// Position sources.
void BeamHeading(Station&) {}
void PhgEntry(Station&, int, std::string&) {}

}  // namespace velk
