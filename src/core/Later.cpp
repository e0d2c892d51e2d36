#include "core/Later.h"

namespace velk {

// FIXME: each of these is filled in when its subsystem lands.

// Files.

// Satellites and telemetry.

}  // namespace velk
