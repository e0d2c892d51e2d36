// Where the words on the map go: every label (city names, station calls, DX
// call areas) takes text cells that nothing else holds. The cells of the
// readouts, of each station symbol and of every label already written are
// kept in the plot state; a call is written beside its symbol in the first
// free spot of several (right, left, above, below) or left out and counted.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "map/PlotState.h"
#include "map/MapContext.h"

namespace velk {

// A run of text cells on one row; rows and columns are 1-based.
struct CellBox {
  int row = 0;
  int column = 0;
  int length = 0;
  bool operator==(const CellBox&) const = default;
};

// A fresh map page: every cell free but the readouts (the range and
// position box at the top left, the top row, the bottom lines) and the place
// of the left-out count.
void ResetLabelCells(MapContext s);
// Whether a box lies on the map rows, holds no taken cell, and keeps a blank
// column between itself and any other label on its row.
bool CellsFree(const LabelGrid& cells, const CellBox& box);
void TakeCells(LabelGrid& cells, const CellBox& box, LabelGrid::Use use);
// The cells a station symbol drawn at the screen point covers.
CellBox SymbolCells(MapContext s, double x, double y);
void TakeSymbolCells(MapContext s, double x, double y);
// The cells of a mark reaching halfPixels round the screen point (a city's dot).
void TakeMarkCells(MapContext s, double x, double y, double halfPixels);
// The spots tried for a label of `length` beside a symbol at the screen
// point, in order: right, left, above, below (at most six; a symbol across
// two rows has a right and a left on each). Held in place: a whole plot asks
// for them once a station.
struct LabelSpots {
  std::array<CellBox, 6> boxes{};
  int count = 0;
  const CellBox* begin() const { return boxes.data(); }
  const CellBox* end() const { return boxes.data() + count; }
  bool empty() const { return count == 0; }
};
LabelSpots SpotsBeside(MapContext s, double x, double y, int length);

// A station's call beside its symbol (the plot calls this instead of writing
// the text itself). A call plotted again keeps its spot while that is still
// beside its symbol; the dark-blue mark of a station's previous place
// (colour 1) takes its call away from there, so old places never crowd out
// the calls of where the stations are now.
void PlaceCallLabel(MapContext s, double x, double y, std::string_view text, int colour);
// A whole plot of the stations: their calls are collected and placed once
// every symbol is on the map, so no symbol drawn later covers a call.
void BeginCallLabels(MapContext s);
void FinishCallLabels(MapContext s);
// A DX call area at its point; false when it found no free spot (counted).
bool PlaceDxLabel(MapContext s, double x, double y, std::string_view text);
// "+3 calls", "+2 DX" at the top right of the map while any were left out.
void ShowLeftOutCount(MapContext s);

}  // namespace velk
