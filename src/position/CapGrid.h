// The CAP search grid: the outlines of the aeronautical charts the grid is
// laid on, the quarter-degree cells inside them, and the cell numbers of the
// chart under the map cursor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "position/PositionContext.h"

namespace velk {

inline constexpr std::string_view kCapGridFile = "SYSTEM\\CAPGRID.dat";
inline constexpr int kCapCharts = 37;
inline constexpr double kCapCellDegrees = 0.25;

// One chart: its name, the north-west corner (longitude west positive) and
// its size in quarter-degree cells.
struct CapChart {
  std::string name;
  double lat = 0;
  double lon = 0;
  int columns = 0;
  int rows = 0;
};

// A 24-character entry: name 1-6, latitude 8-12, longitude 14-18, columns
// 20-21, rows 23-24. nullopt when it describes no cells.
std::optional<CapChart> ParseCapChart(std::string_view entry);

// The number of cell (row r, column k), both from 1: along each row from
// west to east, rows from north to south.
int CapCellNumber(const CapChart& chart, int row, int column);

// Reads the chart table unless it is already held (its first entry begins
// "ALB"). A missing file goes to the error trap; false then.
bool LoadCapGrid(PositionContext s);

// PLOTS "CAP": the grid lines (at ranges of 64 and less), every chart's
// outline, and the cell numbers of the chart the cursor is in.
void CapGridPlot(PositionContext s);

}  // namespace velk
