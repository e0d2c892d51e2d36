#include "map/Plot.h"

namespace velk {

// FIXME: calls DrwUnit for every record once station plotting lands.
void PlotAllStations(Station&) {}

}  // namespace velk
