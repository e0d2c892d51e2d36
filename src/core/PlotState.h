// What the station plotting keeps between calls and the switches that decide
// what a plotted station shows: the SHOW JUST filter, dead reckoning, the
// range and DF plot passes, and the last leader line (so a highlighted
// station can take it back).
#pragma once

#include <string>
#include <vector>

namespace velk {

struct PlotState {
  // The SHOW JUST filter: "" all stations, "DoL" latest, "DoM" mobiles,
  // "DoW" weather, or one symbol character. It applies while core.justOn is set.
  std::string justFilter;
  int deadReckoning = 0;         // CONTROLS "DR": -1 on
  int rangePlots = 0;            // range rings, PHG or DF circles: -1 on
  bool dfPass = false;           // the DF disc plot is drawing
  bool replayDots = false;       // a track replay draws its stations as dots

  // The leader line drawn last: (x1, y1) the station point, (x2, y2) its end.
  double leaderX1 = 0, leaderY1 = 0, leaderX2 = 0, leaderY2 = 0;
  // The screen point of the last station drawn.
  double lastX = 0, lastY = 0;

  // The CAP grid charts, 24-character entries as read from their file.
  std::vector<std::string> capGrid;
};

}  // namespace velk
