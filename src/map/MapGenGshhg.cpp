// Reading GMT's dumps of the GSHHG database, and the point-in-area test.
#include "map/MapGenGshhg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velk {

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Takes one number off the front of s and leaves the rest there, so two calls in a row read "lon
// lat". On failure s has already been trimmed and out may have been overwritten.
bool ParseNumber(std::string_view& s, double& out) {
  s = TrimView(s);
  if (s.empty()) return false;
  // strtod needs a terminated string, which a view does not promise, so at most 40 characters are
  // copied instead of the whole rest of the dump.
  const std::string text(s.substr(0, std::min<std::size_t>(s.size(), 40)));
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // strtod also accepts "nan" and "inf"; neither may get into a position.
  if (end == text.c_str() || !std::isfinite(out)) return false;
  s.remove_prefix(static_cast<std::size_t>(end - text.c_str()));
  return true;
}

std::string Degrees(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  return buffer;
}

}  // namespace

// Each head opens a segment and the positions after it are added to that one. A bad line does not
// stop the reading, so the result can hold both lines and an error.
ShoreRead ParseGmtDump(std::string_view text) {
  ShoreRead out;
  ShoreLine* current = nullptr;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimView(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '>') {
      ShoreLine next;
      if (line.find("Border") != std::string_view::npos) next.feature = ShoreFeature::Border;
      else if (line.find("River") != std::string_view::npos) next.feature = ShoreFeature::River;
      const std::size_t at = line.find("Level");
      if (at != std::string_view::npos) {
        // Skips the five letters of "Level"; "Level 2" gives 2. A missing number or one outside 1
        // to 99 leaves the level at 1.
        std::string_view rest = line.substr(at + 5);
        double level = 1;
        if (ParseNumber(rest, level) && level >= 1 && level <= 99) next.level = static_cast<int>(level);
      }
      out.lines.push_back(std::move(next));
      // Taken anew after every insertion, because growing the vector can move its elements.
      current = &out.lines.back();
      continue;
    }
    double lon = 0, lat = 0;
    std::string_view rest = line;
    if (!ParseNumber(rest, lon) || !ParseNumber(rest, lat) || std::abs(lat) > 90 ||
        std::abs(lon) > 720) {
      // Only the first bad line is reported.
      if (out.error.empty()) out.error = "line " + std::to_string(lineNumber) + ": not a position";
      continue;
    }
    // Positions before any head go into a segment with the defaults, a level 1 shore.
    if (current == nullptr) {
      out.lines.emplace_back();
      current = &out.lines.back();
    }
    current->points.push_back({lon, lat});
  }
  // A single point draws no line. This waits until the end because erasing earlier would upset
  // current.
  std::erase_if(out.lines, [](const ShoreLine& l) { return l.points.size() < 2; });
  return out;
}

// The caller picks the feature; the query's borders and rivers flags are not looked at here.
std::vector<std::string> GmtCoastArguments(const ShoreQuery& q, ShoreFeature feature) {
  std::vector<std::string> args = {"coast"};
  args.push_back("-R" + Degrees(q.box.west) + "/" + Degrees(q.box.east) + "/" +
                 Degrees(std::max(-90.0, q.box.south)) + "/" + Degrees(std::min(90.0, q.box.north)));
  args.push_back(std::string("-D") + q.resolution);
  switch (feature) {
    case ShoreFeature::Shore:
      args.push_back("-W");
      if (q.minAreaKm2 > 0) args.push_back("-A" + std::to_string(static_cast<long>(q.minAreaKm2)));
      break;
    case ShoreFeature::Border:
      args.push_back("-N1");
      args.push_back("-N2");
      break;
    case ShoreFeature::River:
      args.push_back("-I1");
      if (q.riverLevels >= 2) args.push_back("-I2");
      break;
  }
  args.push_back("-M");
  return args;
}

// Fills the grid once by scan lines, so that Contains is a single lookup.
AreaTest::AreaTest(const Topology& topology, const TopoObject& object, double cellDegrees) {
  std::vector<std::vector<LonLat>> rings;
  GeoBox all;
  for (const TopoGeometry& g : object.geometries) {
    for (const auto& polygon : g.polygons) {
      for (const auto& ring : polygon) {
        std::vector<LonLat> points;
        for (int ref : ring) {
          const auto& arc = topology.arcs[static_cast<std::size_t>(ArcIndex(ref))];
          // A negative reference means the arc is walked backwards. A point repeated where two
          // arcs join does no harm: an edge of no length crosses no row.
          if (ref >= 0) points.insert(points.end(), arc.begin(), arc.end());
          else points.insert(points.end(), arc.rbegin(), arc.rend());
        }
        if (points.size() < 3) continue;
        for (const LonLat& p : points) {
          all.south = std::min(all.south, p.lat);
          all.north = std::max(all.north, p.lat);
          all.west = std::min(all.west, std::max(-180.0, p.lon));
          all.east = std::max(all.east, std::min(180.0, p.lon));
        }
        rings.push_back(std::move(points));
      }
    }
  }
  // Leaves columns_ at 0, so Empty is true and Contains is false everywhere.
  if (rings.empty() || !(cellDegrees > 0)) return;
  cell_ = cellDegrees;
  west_ = all.west;
  south_ = all.south;
  // The extra column holds points right on the east edge: 10 degrees in cells of 0.5 give 21
  // columns, and the edge falls in number 20.
  columns_ = static_cast<int>(std::ceil((all.east - all.west) / cell_)) + 1;
  rows_ = static_cast<int>(std::ceil((all.north - all.south) / cell_)) + 1;
  inside_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  // Row by row, the cells whose centres lie between pairs of ring crossings
  // (even-odd, so holes stay out).
  std::vector<double> crossings;
  for (int row = 0; row < rows_; ++row) {
    const double lat = south_ + (row + 0.5) * cell_;
    crossings.clear();
    for (const auto& pts : rings) {
      // j trails i and starts at the last point, which closes the ring.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const LonLat& a = pts[j];
        const LonLat& b = pts[i];
        // Counting just one end as above keeps a corner on the scan line from being counted twice,
        // and skips level edges that would divide by zero. Edges over 180 degrees wide are jumps
        // across the date line.
        if ((a.lat > lat) == (b.lat > lat) || std::abs(a.lon - b.lon) > 180) continue;
        crossings.push_back(a.lon + (lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Crossings of all rings are paired together: an outline at 0 and 10 with a hole at 4 and 6
    // fills 0 to 4 and 6 to 10.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // The 0.5 tests cell centres: with west_ 0 and cells of 1, crossings at 2.3 and 5.6 fill
      // cells 2 to 5.
      const int first = std::max(0, static_cast<int>(std::ceil((crossings[k] - west_) / cell_ - 0.5)));
      const int last = std::min(columns_ - 1, static_cast<int>(std::floor((crossings[k + 1] - west_) / cell_ - 0.5)));
      for (int c = first; c <= last; ++c) {
        inside_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)] = 1;
      }
    }
  }
}

// Exact only to the cell size. Longitudes are not wrapped, so p must use the same range as the
// topology.
bool AreaTest::Contains(LonLat p) const {
  if (columns_ == 0) return false;
  const double fx = std::floor((p.lon - west_) / cell_);
  const double fy = std::floor((p.lat - south_) / cell_);
  // Checked before the conversion to an index; written as a negation so that NaN is refused too.
  if (!(fx >= 0 && fx < columns_ && fy >= 0 && fy < rows_)) return false;
  return inside_[static_cast<std::size_t>(fy) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(fx)] != 0;
}

}  // namespace velk
