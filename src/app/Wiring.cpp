#include "app/Wiring.h"

#include "app/RunStation.h"
#include "core/Station.h"
#include "files/Logs.h"
#include "lists/Lists.h"
#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "map/Plot.h"
#include "position/GridPlot.h"
#include "position/RangePlot.h"
#include "traffic/Transmit.h"

namespace velk {

Handlers StationHandlers() {
  Handlers h;
  h.readPointer = ReadPointer;
  h.drawStatusLine = StatusLine;
  h.showHooked = ShowHooked;
  h.eraseStation = EraseStationOnMap;
  h.redrawStation = RedrawStationOnMap;
  h.rewriteListLine = RewriteStationRow;
  h.plotsMenu = PlotsMenu;
  h.dfDiscPlot = DfDiscPlot;
  h.housekeeping = Housekeeping;
  h.saveFullHistory = [](Station& st) { SaveHistory(st); };
  h.saveLog = [](Station& st) { SaveLog(st); };
  h.restartOwnPosition = RestartPosit;
  h.gridDestination = GridSqPlot;
  return h;
}

void InstallStationHandlers() { SetDefaultHandlers(StationHandlers()); }

}  // namespace velk
