// The calls the station tables make into other screens when a position is
// posted; the ones whose screens have not landed yet do nothing.
#include "stations/Hooks.h"

#include "core/Station.h"
#include "decode/Report.h"
#include "stations/Lists.h"

namespace velk {

// EraseStation and RedrawStation belong to the station plotting (map/Plot.cpp).

// The positions list shows the posted record on its row; any other screen
// shows it on the prompt line. ShowStationLine finds the row through curPosit.
void RewriteListLine(Station& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.tables.Posits.size())) return;
  // The positions list knows its page and prints the line with its mark.
  if (s.core.screenMode == "POSITS") return RewritePositsLine(s, index);
  const int before = s.tables.curPosit;
  s.tables.curPosit = index;
  ShowStationLine(s, s.tables.Posits[static_cast<std::size_t>(index)], " Pos");
  s.tables.curPosit = before;
}

// SaveFullHistory belongs to the history files (files/Logs.cpp).

}  // namespace velk
