// The GSHHG shoreline database as the map generator reads it: the text that
// GMT's "gmt coast -M" writes (one segment per "> ... Bin # n, Level k"
// head, then "lon lat" lines), what to ask it for each map, and the test
// that keeps the GSHHG internal borders off the area where the US Census
// state lines are drawn instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapGenTopo.h"

namespace velk {

enum class ShoreFeature { Shore, Border, River };

struct ShoreLine {
  ShoreFeature feature = ShoreFeature::Shore;
  // Shore: 1 coast, 2 lake, 3 island in a lake, 4 pond in such an island.
  // Border: 1 national, 2 internal. River: 1 permanent major, 2 other major.
  int level = 1;
  std::vector<LonLat> points;  // east-positive degrees
};

struct ShoreRead {
  std::vector<ShoreLine> lines;
  std::string error;
};

// Reads "gmt coast -M" output of any of the three features; the feature of
// each segment comes from its head ("Shore", "Border", "River"). Lines that
// are not positions are reported, never a crash.
ShoreRead ParseGmtDump(std::string_view text);

// What one map needs from the database.
struct ShoreQuery {
  GeoBox box;               // east-positive degrees
  char resolution = 'l';    // c, l, i, h or f
  double minAreaKm2 = 0;    // smaller shore polygons are left out
  bool borders = true;
  bool rivers = true;
  int riverLevels = 2;      // 1: permanent major rivers only
};

// The command-line arguments of gmt coast for one feature of a query.
std::vector<std::string> GmtCoastArguments(const ShoreQuery& query, ShoreFeature feature);

// Gives the shore lines of a query; run by several threads at once.
using ShoreSource = std::function<ShoreRead(const ShoreQuery&)>;

// The land of one topology object (the US, for instance) on a grid of
// small cells, for telling quickly whether a point lies inside it.
class AreaTest {
 public:
  AreaTest() = default;
  AreaTest(const Topology& topology, const TopoObject& object, double cellDegrees);
  bool Contains(LonLat p) const;
  bool Empty() const { return columns_ == 0; }

 private:
  double west_ = 0, south_ = 0, cell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<unsigned char> inside_;
};

}  // namespace velk
