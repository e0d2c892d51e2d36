// The DX call-area overlay, for operators who follow long-distance stations:
// a text layer over the map, nothing stored and nothing sent.
#include "map/DxOverlay.h"

#include <string>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/Station.h"
#include "map/Projection.h"

namespace velk {

void DxOverlay(Station& s) {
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
    const double x = Xval(s, lon);
    const double y = Yval(s, lat);
    if (!(y > rh && y < 349 * vf && x > 8 && x < 616)) continue;
    const long row = Cint(y / rh);
    const long column = Cint(x / 8 + 3);
    std::string shown = RTrim(name);
    const long room = Cint((616 - x) / 8);
    if (room <= 0) continue;
    if (static_cast<long>(shown.size()) > room) shown.resize(static_cast<std::size_t>(room));
    if (row < 1 || row > s.core.textRows || column < 1 || column > 80) continue;
    s.screen.Print(static_cast<int>(row), static_cast<int>(column), shown, s.map.foreground,
                   s.map.background);
  }
}

}  // namespace velk
