// The DX call-area overlay, for operators who follow long-distance stations:
// a text layer over the map, nothing stored and nothing sent.
#include "map/DxOverlay.h"

#include <string>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "map/LabelPlacer.h"
#include "map/Projection.h"

namespace velk {

void DxOverlay(MapContext s) {
  s.core.traceText = "In DXall";
  const std::optional<std::string> contents = s.dir.ReadFile(kDxCallsFile);
  if (!contents) {
    TrapError(s, err::FileNotFound);
    return;
  }
  ItemReader in(*contents);
  const double rh = s.core.RowHeight();
  const double vf = s.core.vertFactor;
  std::string name;
  while (name != "END") {
    name = in.Text();
    const double lat = in.Num();
    const double lon = in.Num();
    // A damaged or short file ends the overlay where it stops making sense.
    if (!in.ok()) break;
    const double x = Xval(s.map, lon);
    const double y = Yval(s.map, s.core, lat);
    if (!(y > rh && y < 349 * vf && x > 8 && x < 616)) continue;
    // Beside its point, where no other label or readout is; an area with
    // no free spot is left out and counted.
    PlaceDxLabel(s, x, y, name);
  }
  ShowLeftOutCount(s);
}

}  // namespace velk
