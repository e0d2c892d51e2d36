// The CAP grid overlay: search-and-rescue crews name a place by chart and
// cell, so the map shows the charts, their quarter-degree cells and the
// numbers of the cells around the cursor.
#include "position/CapGrid.h"

#include <cmath>
#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "map/MapDraw.h"
#include "map/Projection.h"
#include "platform/StationDir.h"
#include "platform/Colour.h"

namespace velk {
namespace {

constexpr Colour kLineColour = Colour::LightMagenta;
constexpr Colour kChartColour = Colour::Yellow;
constexpr double kLineStep = 0.125;  // eighth-degree lines, every other one a cell edge
constexpr double kLinesRange = 64;   // the lines and numbers are drawn at this range and below
constexpr double kDottedRange = 16;  // the eighth-degree lines appear at this range and below
constexpr std::uint16_t kDotted = 4369;
constexpr double kFar = 9999;
constexpr int kMaxLines = 2880;  // 360 degrees of eighth-degree lines: the loops end there

// The lines of one direction: index n is the line at n x 0.125 degrees; a
// cell edge (a whole quarter degree) is solid, the lines between are dotted
// when close enough to be useful.
template <typename DrawAt>
void EighthLines(double centre, double pxPerDegree, bool dotted, DrawAt draw) {
  const double first = Int(centre / kLineStep);
  for (int side = 0; side < 2; ++side) {
    for (int j = side; j < kMaxLines; ++j) {
      const double n = side == 0 ? first - j : first + j;
      const double offset = (centre - n * kLineStep) * pxPerDegree;
      if (std::fabs(offset) > kFar || !std::isfinite(offset)) break;
      const bool edge = std::fmod(n, 2.0) == 0;
      if (edge) draw(offset, std::uint16_t{0xFFFF});
      else if (dotted) draw(offset, kDotted);
    }
  }
}

}  // namespace

std::optional<CapChart> ParseCapChart(std::string_view entry) {
  CapChart c;
  c.name = RTrim(Mid(entry, 1, 6));
  c.lat = Val(Mid(entry, 8, 5));
  c.lon = Val(Mid(entry, 14, 5));
  c.columns = static_cast<int>(Val(Mid(entry, 20, 2)));
  c.rows = static_cast<int>(Val(Mid(entry, 23, 2)));
  if (c.columns <= 0 || c.rows <= 0) return std::nullopt;
  return c;
}

int CapCellNumber(const CapChart& chart, int row, int column) { return (row - 1) * chart.columns + column; }

bool LoadCapGrid(PositionContext s) {
  std::vector<std::string>& table = s.map.plot.capGrid;
  if (!table.empty() && table[0].rfind("ALB", 0) == 0) return true;
  const std::optional<std::string> contents = s.dir.ReadFile(kCapGridFile);
  if (!contents) {
    s.core.errFileName = std::string(kCapGridFile);
    TrapError(s, err::FileNotFound);
    return false;
  }
  table.clear();
  for (const std::string& line : SplitLines(*contents)) {
    if (static_cast<int>(table.size()) >= kCapCharts) break;
    table.push_back(Pad(line, 24));
  }
  return true;
}

void CapGridPlot(PositionContext s) {
  if (!LoadCapGrid(s)) return;
  MapView& v = s.map;
  const double vf = s.core.vertFactor;
  MapPageScope page(s.screen, s.core);
  Framebuffer& fb = s.screen;

  if (v.viewRange <= kLinesRange) {
    const bool dotted = v.viewRange <= kDottedRange;
    const int bottom = ToPixel(350 * vf);
    // Longitude is west positive, so a line west of the centre has a smaller x.
    EighthLines(v.mapCentreLon, v.pxPerDegLat * v.lonFactor, dotted, [&](double offset, std::uint16_t style) {
      const int x = ToPixel(320 + offset);
      fb.Line(x, 0, x, bottom, kLineColour, style);
    });
    EighthLines(v.mapCentreLat, v.pxPerDegLat * vf, dotted, [&](double offset, std::uint16_t style) {
      const int y = ToPixel(s.core.centreY + offset);
      fb.Line(0, y, 640, y, kLineColour, style);
    });
  }

  std::optional<CapChart> underCursor;
  for (const std::string& entry : v.plot.capGrid) {
    const std::optional<CapChart> chart = ParseCapChart(entry);
    if (!chart) continue;
    const double south = chart->lat - chart->rows * kCapCellDegrees;
    const double east = chart->lon - chart->columns * kCapCellDegrees;
    fb.Box(ToPixel(Xval(s.map, chart->lon)), ToPixel(Yval(s.map, s.core, chart->lat)), ToPixel(Xval(s.map, east)),
           ToPixel(Yval(s.map, s.core, south)), kChartColour);
    if (v.viewRange > kLinesRange) WriteLabel(s, Xval(s.map, chart->lon), Yval(s.map, s.core, chart->lat), chart->name, 0);
    if (v.cursorLat < chart->lat && v.cursorLat > south && v.cursorLon < chart->lon && v.cursorLon > east) {
      underCursor = chart;
    }
  }

  if (v.viewRange <= kLinesRange && underCursor) {
    const CapChart& c = *underCursor;
    for (int r = 1; r <= c.rows; ++r) {
      for (int k = 1; k <= c.columns; ++k) {
        const std::string number = Right("  " + WriteNum(CapCellNumber(c, r, k)), 3);
        WriteLabel(s, Xval(s.map, c.lon - kCapCellDegrees * k), Yval(s.map, s.core, c.lat - kCapCellDegrees * r), number, 0);
      }
    }
  }
}

}  // namespace velk
