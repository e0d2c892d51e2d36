// What the station plotting keeps between calls and the switches that decide
// what a plotted station shows: the SHOW JUST filter, dead reckoning, the
// range and DF plot passes, and the last leader line (so a highlighted
// station can take it back).
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "core/PositRecord.h"

namespace velk {

// The text cells of the map page that labels may not take, rebuilt with every
// map drawn: the readouts, the city labels, the station symbols and the
// calls already placed, so no label is ever written over another thing.
struct LabelGrid {
  enum Use : unsigned char { Free = 0, Blocked = 1, Label = 2 };
  int rows = 0;                     // text rows of the layout the grid was made for
  std::vector<unsigned char> uses;  // rows x 80, row-major, 1-based rows
  // Where each call went, so a station plotted again keeps its place.
  struct Placed {
    std::string text;
    int row = 0, column = 0, length = 0;
    double x = 0, y = 0;  // the symbol it stands beside
    int colour = 0;
  };
  std::vector<Placed> calls;
  // The texts of `calls`: most stations of full tables have no call on the
  // map, and this says so without looking through the placed ones.
  std::unordered_set<std::string> placedNames;
  // Station calls with no free spot on this map: a set, since with full
  // tables of thousands most calls are left out and each is looked up.
  std::unordered_set<std::string> callsLeftOutNames;
  int dxLeftOut = 0;        // DX call areas likewise
  bool countShown = false;  // the left-out count is on the screen
  bool deferring = false;  // a whole plot collects its calls and places them last
  // Calls that a symbol drawn later took the place of, to be placed again.
  struct Pending {
    std::string text;
    double x = 0, y = 0;
    int colour = 0;
  };
  std::vector<Pending> pending;
};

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

  LabelGrid labelCells;

  // A station taken off the map while its new report is posted: drawn off
  // only once the new report is known to look different (-1 none).
  int erasePending = -1;
  std::string eraseRecord;  // the record it was shown from
  CarriedValues eraseCarried;  // and what it carried besides (its precision and overlay)
  bool eraseMark = false;

  // The CAP grid charts, 24-character entries as read from their file.
  std::vector<std::string> capGrid;
};

}  // namespace velk
