#include "app/Wiring.h"

#include "core/Station.h"
#include "files/Logs.h"
#include "lists/Lists.h"
#include "map/Plot.h"
#include "position/Arnav.h"
#include "position/Nmea.h"
#include "telemetry/Telemetry.h"
#include "traffic/Messages.h"
#include "traffic/Transmit.h"

namespace velk {

Handlers StationHandlers() {
  Handlers h;
  h.eraseStation = EraseStationOnMap;
  h.redrawStation = RedrawStationOnMap;
  h.rewriteListLine = RewriteStationRow;
  h.doNmea = DoNmea;
  h.arnavBurst = ArnavBurst;
  h.answerQuery = static_cast<void (*)(Station&)>(AnswerQuery);
  h.storeIncoming = static_cast<void (*)(Station&, std::string_view)>(StoreIncoming);
  h.receiveMessage = static_cast<void (*)(Station&)>(ReceiveMessage);
  h.telemetryFix = SpreFix;
  h.telemetryPage = TelemetryPage;
  h.saveFullHistory = [](Station& st) { SaveHistory(st); };
  h.saveLog = [](Station& st) { SaveLog(st); };
  return h;
}

void InstallStationHandlers() { SetDefaultHandlers(StationHandlers()); }

}  // namespace velk
