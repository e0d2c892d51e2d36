/*
 * Builds the handler set whose saveLog forwards to SaveLog, and installs that set as the default
 * one.
 */
#include "app/Wiring.h"

#include "core/Station.h"
#include "files/Logs.h"
#include "lists/Lists.h"
#include "map/Plot.h"
#include "traffic/Transmit.h"

namespace velk {

Handlers StationHandlers() {
  Handlers h;
  h.saveLog = [](Station& st) { SaveLog(st); };
  return h;
}

void InstallStationHandlers() { SetDefaultHandlers(StationHandlers()); }

}  // namespace velk
