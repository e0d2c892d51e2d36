/*
 * Gathers functions from the map, position, telemetry, traffic, file and run-loop code into one
 * table and makes it the default set of handlers. Filling the table only stores the functions;
 * none of them runs here.
 */
#include "app/Wiring.h"

#include "app/RunStation.h"
#include "core/Station.h"
#include "files/Logs.h"
#include "lists/Lists.h"
#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "map/Plot.h"
#include "position/Arnav.h"
#include "position/GridPlot.h"
#include "position/Nmea.h"
#include "position/RangePlot.h"
#include "telemetry/Telemetry.h"
#include "traffic/Messages.h"
#include "traffic/Transmit.h"

namespace velk {

Handlers StationHandlers() {
  // A member not assigned below keeps whatever default initialization gives it, so a new handler
  // needs its own line here.
  Handlers h;
  h.readPointer = ReadPointer;
  h.drawStatusLine = StatusLine;
  h.showHooked = ShowHooked;
  h.eraseStation = EraseStationOnMap;
  h.redrawStation = RedrawStationOnMap;
  h.rewriteListLine = RewriteStationRow;
  h.plotsMenu = PlotsMenu;
  h.dfDiscPlot = DfDiscPlot;
  h.doNmea = DoNmea;
  h.arnavBurst = ArnavBurst;
  // The casts spell out the exact signature, which settles the choice if the name has several
  // overloads.
  h.answerQuery = static_cast<void (*)(Station&)>(AnswerQuery);
  h.storeIncoming = static_cast<void (*)(Station&, std::string_view)>(StoreIncoming);
  h.receiveMessage = static_cast<void (*)(Station&)>(ReceiveMessage);
  h.telemetryFix = SpreFix;
  h.telemetryPage = TelemetryPage;
  h.housekeeping = Housekeeping;
  h.saveFullHistory = SaveHistory;
  h.saveLog = SaveLog;
  h.restartOwnPosition = RestartPosit;
  h.gridDestination = GridSqPlot;
  return h;
}

void InstallStationHandlers() { SetDefaultHandlers(StationHandlers()); }

}  // namespace velk
