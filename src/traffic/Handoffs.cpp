/*
 * Forwards own bulletins to the bulletin store and redraws one station's symbol, once its index
 * and the map page pass their checks.
 */
#include "traffic/Handoffs.h"

#include "core/Basic.h"
#include "map/MapDraw.h"
#include "map/Plot.h"
#include "stations/Tables.h"
#include "traffic/Bulletins.h"

namespace velk {

void StoreBulletin(TrafficContext s, std::string_view fromCall10, std::string_view packet) {
  StoreOwnBulletin(s, fromCall10, packet);
}

void RedrawStationSymbol(TrafficContext s, int index) {
  StationTables& t = s.tables;
  // Stations count from 1 beside entry 0, so positCount itself passes: with a count of 3, indexes
  // 0 to 3 do, if below positSlots.
  if (index < 0 || index > t.positCount || index >= t.positSlots) return;
  if (!MapPageShowable(s.core)) return;
  // The symbol goes on the map page even while another page is visible.
  MapPageScope page(s.screen, s.core);
  double highlight = 0;
  const auto i = static_cast<std::size_t>(index);
  PlotStation(s, highlight, t.Posits[i].record, t.Posits[i].mark, s.map.plot.justFilter, 0, PlotMode::Normal,
              t.Posits[i].carried);
}

}  // namespace velk
