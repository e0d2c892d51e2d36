#include "core/Later.h"

namespace velk {

// FIXME: each of these is filled in when its subsystem lands.

// Files.
void DosShell(Station&) {}

// Satellites and telemetry.

}  // namespace velk
