// The whole station's answers to the calls the lower layers make upwards
// (core/Handlers.h). The program, the tools and the test runner install them
// once at start-up, before the first Station is built.
#pragma once

#include "core/Handlers.h"

namespace velk {

Handlers StationHandlers();
// SetDefaultHandlers(StationHandlers()).
void InstallStationHandlers();

}  // namespace velk
