// Builds the shipped maps from open boundary data. Each map is cut to its
// area, its lines simplified to about a pixel at the zoom it serves, and its
// points stored in the three-character encoding wherever that is precise
// enough. Everything is ordered explicitly so the same data always gives
// the same bytes.
#include "map/MapGen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "core/Basic.h"

namespace velk {

namespace {

using Json = nlohmann::json;

constexpr double kDegToRad = 3.14159265358979 / 180;

double RoundDown4(double v) { return std::floor(v * 10000) / 10000; }
double RoundUp4(double v) { return std::ceil(v * 10000) / 10000; }
// The + 0.0 turns a negative zero into zero, so it is never written "-0".
double Round4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

GeoBox Box(double south, double north, double west, double east) {
  GeoBox b;
  b.south = south;
  b.north = north;
  b.west = west;
  b.east = east;
  return b;
}

bool Overlaps(const GeoBox& a, const GeoBox& b) {
  return !(a.Empty() || b.Empty() || a.east < b.west || b.east < a.west || a.north < b.south ||
           b.north < a.south);
}

bool Inside(const GeoBox& b, double lon, double lat) {
  return lat >= b.south && lat <= b.north && lon >= b.west && lon <= b.east;
}

GeoBox LineBox(const std::vector<LonLat>& line) {
  GeoBox b;
  for (const LonLat& p : line) {
    b.south = std::min(b.south, p.lat);
    b.north = std::max(b.north, p.lat);
    b.west = std::min(b.west, p.lon);
    b.east = std::max(b.east, p.lon);
  }
  return b;
}

// Postal codes of the states and territories by their FIPS number.
const std::map<std::string, std::string>& PostalCodes() {
  static const std::map<std::string, std::string> codes = {
      {"01", "AL"}, {"02", "AK"}, {"04", "AZ"}, {"05", "AR"}, {"06", "CA"}, {"08", "CO"},
      {"09", "CT"}, {"10", "DE"}, {"11", "DC"}, {"12", "FL"}, {"13", "GA"}, {"15", "HI"},
      {"16", "ID"}, {"17", "IL"}, {"18", "IN"}, {"19", "IA"}, {"20", "KS"}, {"21", "KY"},
      {"22", "LA"}, {"23", "ME"}, {"24", "MD"}, {"25", "MA"}, {"26", "MI"}, {"27", "MN"},
      {"28", "MS"}, {"29", "MO"}, {"30", "MT"}, {"31", "NE"}, {"32", "NV"}, {"33", "NH"},
      {"34", "NJ"}, {"35", "NM"}, {"36", "NY"}, {"37", "NC"}, {"38", "ND"}, {"39", "OH"},
      {"40", "OK"}, {"41", "OR"}, {"42", "PA"}, {"44", "RI"}, {"45", "SC"}, {"46", "SD"},
      {"47", "TN"}, {"48", "TX"}, {"49", "UT"}, {"50", "VT"}, {"51", "VA"}, {"53", "WA"},
      {"54", "WV"}, {"55", "WI"}, {"56", "WY"}, {"60", "AS"}, {"66", "GU"}, {"69", "MP"},
      {"72", "PR"}, {"78", "VI"},
  };
  return codes;
}

struct SourceLine {
  int code = 0;
  const std::vector<LonLat>* points = nullptr;
};

// The lines a map draws, in drawing order: county lines under state lines
// under borders under coasts, each group in arc order.
std::vector<SourceLine> CollectLines(const MapSpec& spec, const MapSources& sources) {
  std::vector<SourceLine> lines;
  if (spec.countyLines || spec.stateLines) {
    if (const Topology* us = sources.us) {
      std::vector<int> stateUse(us->arcs.size(), 0);
      if (const TopoObject* states = us->Find("states")) {
        stateUse = CountPolygonUse(*states, us->arcs.size());
      }
      if (spec.countyLines) {
        if (const TopoObject* counties = us->Find("counties")) {
          auto countyUse = CountPolygonUse(*counties, us->arcs.size());
          for (std::size_t i = 0; i < countyUse.size(); ++i) {
            if (countyUse[i] >= 2 && stateUse[i] < 2) lines.push_back({kCountyCode, &us->arcs[i]});
          }
        }
      }
      if (spec.stateLines) {
        for (std::size_t i = 0; i < stateUse.size(); ++i) {
          if (stateUse[i] >= 2) lines.push_back({kStateCode, &us->arcs[i]});
        }
      }
    }
  }
  const Topology* world = sources.countries[static_cast<int>(spec.detail)];
  for (int d = 0; world == nullptr && d < 3; ++d) world = sources.countries[d];
  if (world != nullptr) {
    if (const TopoObject* countries = world->Find("countries")) {
      auto use = CountPolygonUse(*countries, world->arcs.size());
      for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < use.size(); ++i) {
          bool border = use[i] >= 2;
          if (use[i] == 0 || border != (pass == 0)) continue;
          lines.push_back({border ? kBorderCode : kCoastCode, &world->arcs[i]});
        }
      }
    }
  }
  return lines;
}

double PerpendicularDistance(const LonLat& p, const LonLat& a, const LonLat& b, double k) {
  double px = p.lon * k, ax = a.lon * k, bx = b.lon * k;
  double dx = bx - ax, dy = b.lat - a.lat;
  double len2 = dx * dx + dy * dy;
  if (len2 == 0) return std::hypot(px - ax, p.lat - a.lat);
  double t = std::clamp(((px - ax) * dx + (p.lat - a.lat) * dy) / len2, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), p.lat - (a.lat + t * dy));
}

// Polygons of areas cut at the 180th meridian or closed along the south pole
// have edges there that are no coast; a jump across the meridian is no line
// at all. The arc is split at such edges.
std::vector<std::vector<LonLat>> SplitAtSeams(const std::vector<LonLat>& line) {
  std::vector<std::vector<LonLat>> parts;
  std::vector<LonLat> current;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) {
      const LonLat& a = line[i - 1];
      const LonLat& b = line[i];
      bool jump = std::abs(a.lon - b.lon) > 180;
      bool onSeam = std::abs(a.lon) > 179.99 && std::abs(b.lon) > 179.99 && a.lon * b.lon > 0;
      bool onPole = a.lat < -89.99 && b.lat < -89.99;
      if (jump || onSeam || onPole) {
        if (current.size() >= 2) parts.push_back(std::move(current));
        current.clear();
      }
    }
    current.push_back(line[i]);
  }
  if (current.size() >= 2) parts.push_back(std::move(current));
  return parts;
}

struct Quantizer {
  double north = 0;
  double west = 0;
  double scale = 1;
  int maxX = kCompressedMaxX;
  int maxY = kCompressedMaxY;
  MapPoint operator()(const LonLat& p) const {
    long x = 1 + std::lround((p.lon - west) * scale);
    long y = std::lround((north - p.lat) * scale);
    return {static_cast<int>(std::clamp<long>(x, 1, maxX)),
            static_cast<int>(std::clamp<long>(y, 0, maxY))};
  }
};

}  // namespace

CitiesRead ParseCities(std::string_view text) {
  CitiesRead out;
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_array()) {
    out.error = "city list is not a JSON array";
    return out;
  }
  for (const Json& c : root) {
    if (!c.is_object()) continue;
    auto number = [&](const char* key) -> std::optional<double> {
      if (!c.contains(key)) return std::nullopt;
      const Json& v = c[key];
      if (v.is_number()) return v.get<double>();
      return std::nullopt;
    };
    std::string name;
    if (c.contains("city_ascii") && c["city_ascii"].is_string()) {
      name = c["city_ascii"].get<std::string>();
    } else if (c.contains("city") && c["city"].is_string()) {
      name = c["city"].get<std::string>();
    }
    auto lat = number("lat");
    auto lon = number("lng");
    auto pop = number("pop");
    if (name.empty() || !lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon) ||
        std::abs(*lat) > 90 || std::abs(*lon) > 180) {
      continue;
    }
    out.cities.push_back({name, *lat, *lon, pop && std::isfinite(*pop) ? *pop : 0});
  }
  return out;
}

const std::vector<RegionDef>& StandardRegions() {
  static const std::vector<RegionDef> regions = {
      {"NAMERICA.MAP", "North America", 1, Box(7, 72, -170, -50)},
      {"SAMERICA.MAP", "South America", 1, Box(-56, 13, -82, -34)},
      {"EUROPE.MAP", "Europe", 1, Box(34, 72, -25, 45)},
      {"AFRICA.MAP", "Africa", 1, Box(-35, 38, -18, 52)},
      {"ASIA.MAP", "Asia", 1, Box(5, 78, 25, 180)},
      {"OCEANIA.MAP", "Australia and Oceania", 1, Box(-48, 0, 110, 180)},
      {"USA.MAP", "United States", 2, Box(24, 50, -125, -66)},
      {"CANADA.MAP", "Canada", 2, Box(42, 70, -141, -52)},
      {"MEXICO.MAP", "Mexico and Central America", 2, Box(7, 33, -118, -77)},
      {"CARIBBN.MAP", "Caribbean", 2, Box(10, 27, -86, -59)},
      {"US-NEAST.MAP", "US Northeast", 2, Box(38, 48, -81, -66)},
      {"US-SEAST.MAP", "US Southeast", 2, Box(24, 39, -92, -75)},
      {"US-MWEST.MAP", "US Midwest", 2, Box(36, 50, -105, -80)},
      {"US-SWEST.MAP", "US Southwest", 2, Box(25, 42, -125, -93)},
      {"US-NWEST.MAP", "US Northwest", 2, Box(40, 50, -125, -103)},
      {"SAM-N.MAP", "South America north", 2, Box(-15, 13, -82, -34)},
      {"SAM-S.MAP", "South America south", 2, Box(-56, -15, -76, -48)},
      {"EUR-W.MAP", "Western Europe", 2, Box(35, 60, -11, 8)},
      {"EUR-C.MAP", "Central Europe", 2, Box(44, 58, 3, 25)},
      {"EUR-N.MAP", "Scandinavia", 2, Box(54, 71, 4, 32)},
      {"EUR-S.MAP", "Southern Europe", 2, Box(35, 48, 6, 30)},
      {"EUR-E.MAP", "Eastern Europe", 2, Box(44, 60, 20, 45)},
      {"AFR-N.MAP", "North Africa", 2, Box(15, 38, -18, 40)},
      {"AFR-W.MAP", "West Africa", 2, Box(-5, 18, -18, 16)},
      {"AFR-E.MAP", "East Africa", 2, Box(-12, 18, 22, 52)},
      {"AFR-S.MAP", "Southern Africa", 2, Box(-35, -5, 10, 42)},
      {"MIDEAST.MAP", "Middle East", 2, Box(12, 42, 25, 63)},
      {"INDIA.MAP", "South Asia", 2, Box(5, 36, 60, 93)},
      {"CHINA.MAP", "China", 2, Box(18, 54, 73, 135)},
      {"JAPAN.MAP", "Japan and Korea", 2, Box(30, 46, 124, 146)},
      {"SEASIA.MAP", "Southeast Asia", 2, Box(-11, 24, 92, 141)},
      {"C-ASIA.MAP", "Central Asia", 2, Box(35, 56, 46, 88)},
      {"SIBERIA.MAP", "Siberia", 2, Box(45, 77, 60, 180)},
      {"AUSTRAL.MAP", "Australia", 2, Box(-44, -10, 112, 154)},
      {"NZ.MAP", "New Zealand", 2, Box(-48, -34, 166, 179)},
  };
  return regions;
}

MapSpec WorldSpec() {
  MapSpec spec;
  spec.file = "WORLD.MAP";
  spec.title = "The whole world";
  spec.level = 0;
  spec.centreLat = 0;
  spec.centreLon = 0;
  spec.range = 10800;
  spec.data = Box(-90, 90, -180, 180);
  spec.detail = Detail::Coarse;
  return spec;
}

MapSpec SpecForBox(const std::string& file, const std::string& title, int level,
                   const GeoBox& cover) {
  MapSpec spec;
  spec.file = file;
  spec.title = title;
  spec.level = level;
  spec.centreLat = Round4((cover.south + cover.north) / 2);
  spec.centreLon = Round4((cover.west + cover.east) / 2);
  double latHalf = (cover.north - cover.south) / 2 * 60;
  double lonHalf = (cover.east - cover.west) / 2 * 60 * std::cos(spec.centreLat * kDegToRad);
  spec.range = std::ceil(std::max({latHalf, lonHalf, 20.0}));
  // The screen is wider than the covered square (about 1.4 ranges east and
  // west of the centre), so the data reaches past it.
  double latExtent = spec.range * 1.1 / 60;
  // Views near the poleward edge of the square see more longitude; half-way
  // there is a fair compromise between a filled screen and a wasted map.
  double edgeLat = std::min(75.0, std::abs(spec.centreLat) + spec.range / 120);
  double lonExtent = std::min(180.0, spec.range * 1.5 / (60 * std::cos(edgeLat * kDegToRad)));
  spec.data = Box(RoundDown4(std::max(-90.0, spec.centreLat - latExtent)),
                  RoundUp4(std::min(90.0, spec.centreLat + latExtent)),
                  RoundDown4(spec.centreLon - lonExtent), RoundUp4(spec.centreLon + lonExtent));
  spec.detail = spec.range > 1500 ? Detail::Medium : Detail::Fine;
  spec.stateLines = true;
  spec.countyLines = level >= 3;
  return spec;
}

std::vector<StateArea> StateAreas(const Topology& us) {
  std::vector<StateArea> areas;
  const TopoObject* states = us.Find("states");
  if (states == nullptr) return areas;
  const auto& codes = PostalCodes();
  for (const TopoGeometry& g : states->geometries) {
    auto code = codes.find(g.id);
    if (code == codes.end()) continue;
    GeoBox box = GeometryBox(us, g);
    if (box.Empty()) continue;
    std::string title = CleanLabelName(g.name).empty() ? code->second : g.name;
    areas.push_back({"US-" + code->second + ".MAP", title, box});
  }
  std::sort(areas.begin(), areas.end(),
            [](const StateArea& a, const StateArea& b) { return a.file < b.file; });
  return areas;
}

std::vector<MapSpec> PlanMaps(const std::vector<RegionDef>& regions,
                              const std::vector<StateArea>& states) {
  std::vector<MapSpec> specs;
  for (const RegionDef& r : regions) specs.push_back(SpecForBox(r.file, r.title, r.level, r.box));
  for (const StateArea& s : states) specs.push_back(SpecForBox(s.file, s.title, 3, s.box));
  // Selection takes the last map that holds the view, so the list runs from
  // the widest maps to the most detailed ones.
  std::sort(specs.begin(), specs.end(), [](const MapSpec& a, const MapSpec& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.range != b.range) return a.range > b.range;
    return a.file < b.file;
  });
  specs.insert(specs.begin(), WorldSpec());
  return specs;
}

double LabelMaxRange(double pop) {
  if (!(pop > 0)) return 1;
  double r = 8192 * std::pow(pop / 2e7, 0.9);
  if (r < 1) return 1;
  return std::min(8192.0, std::pow(2.0, std::floor(std::log2(r))));
}

std::vector<MapLabel> ChooseLabels(const std::vector<City>& cities, const GeoBox& box,
                                   int maxCount) {
  struct Candidate {
    const City* city;
    double lon;  // east positive, moved by a turn when the box crosses 180
  };
  std::vector<Candidate> inside;
  for (const City& c : cities) {
    for (double shift : {0.0, -360.0, 360.0}) {
      if (Inside(box, c.lon + shift, c.lat)) {
        inside.push_back({&c, c.lon + shift});
        break;
      }
    }
  }
  std::sort(inside.begin(), inside.end(), [](const Candidate& a, const Candidate& b) {
    if (a.city->pop != b.city->pop) return a.city->pop > b.city->pop;
    if (a.city->name != b.city->name) return a.city->name < b.city->name;
    if (a.city->lat != b.city->lat) return a.city->lat < b.city->lat;
    return a.lon < b.lon;
  });
  std::vector<MapLabel> labels;
  for (const Candidate& c : inside) {
    if (static_cast<int>(labels.size()) >= maxCount) break;
    std::string name = CleanLabelName(c.city->name);
    while (!name.empty() && name[0] == '$') name.erase(0, 1);  // "$" would draw a symbol
    if (name.empty()) continue;
    double lat = Round4(c.city->lat);
    double lon = Round4(-c.lon);
    bool repeat = std::any_of(labels.begin(), labels.end(), [&](const MapLabel& l) {
      return l.name == name && std::abs(l.lat - lat) < 1 && std::abs(l.lon - lon) < 1;
    });
    if (repeat) continue;
    labels.push_back({name, lat, lon, LabelMaxRange(c.city->pop)});
  }
  return labels;
}

std::vector<LonLat> Simplify(const std::vector<LonLat>& line, double tolerance, double cosLat) {
  if (line.size() < 3) return line;
  std::vector<char> keep(line.size(), 0);
  keep.front() = keep.back() = 1;
  std::vector<std::pair<std::size_t, std::size_t>> stack = {{0, line.size() - 1}};
  while (!stack.empty()) {
    auto [first, last] = stack.back();
    stack.pop_back();
    double worst = -1;
    std::size_t worstAt = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      double d = PerpendicularDistance(line[i], line[first], line[last], cosLat);
      if (d > worst) {
        worst = d;
        worstAt = i;
      }
    }
    if (worst > tolerance) {
      keep[worstAt] = 1;
      stack.push_back({first, worstAt});
      stack.push_back({worstAt, last});
    }
  }
  std::vector<LonLat> out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (keep[i]) out.push_back(line[i]);
  }
  return out;
}

std::vector<std::vector<LonLat>> ClipToBox(const std::vector<LonLat>& line, const GeoBox& box) {
  std::vector<std::vector<LonLat>> pieces;
  std::vector<LonLat> current;
  auto flush = [&] {
    if (current.size() >= 2) pieces.push_back(std::move(current));
    current.clear();
  };
  if (line.size() == 1 && Inside(box, line[0].lon, line[0].lat)) return pieces;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    // Liang-Barsky: the part of the segment between t0 and t1 is inside.
    LonLat a = line[i], b = line[i + 1];
    double dx = b.lon - a.lon, dy = b.lat - a.lat;
    double t0 = 0, t1 = 1;
    bool visible = true;
    auto edge = [&](double p, double q) {
      if (p == 0) {
        if (q < 0) visible = false;
        return;
      }
      double r = q / p;
      if (p < 0) {
        if (r > t1) visible = false;
        else if (r > t0) t0 = r;
      } else {
        if (r < t0) visible = false;
        else if (r < t1) t1 = r;
      }
    };
    edge(-dx, a.lon - box.west);
    if (visible) edge(dx, box.east - a.lon);
    if (visible) edge(-dy, a.lat - box.south);
    if (visible) edge(dy, box.north - a.lat);
    if (!visible) {
      flush();
      continue;
    }
    LonLat start = t0 == 0 ? a : LonLat{a.lon + t0 * dx, a.lat + t0 * dy};
    LonLat end = t1 == 1 ? b : LonLat{a.lon + t1 * dx, a.lat + t1 * dy};
    if (current.empty() || !(current.back() == start)) {
      flush();
      current.push_back(start);
    }
    current.push_back(end);
    if (t1 < 1) flush();
  }
  flush();
  return pieces;
}

BuiltMap BuildMap(const MapSpec& spec, const MapSources& sources) {
  BuiltMap built;
  MapFileData& map = built.data;
  const GeoBox& box = spec.data;
  const double lonSpan = box.east - box.west;
  const double latSpan = box.north - box.south;
  if (!(lonSpan > 0) || !(latSpan > 0)) {
    built.error = spec.file + ": empty area";
    return built;
  }
  // The compressed encoding is used when one of its units is no more than
  // about 1.5 pixels at a quarter of the map's range; otherwise plain points.
  double compressedScale =
      std::floor(std::min((kCompressedMaxX - 1) / lonSpan, kCompressedMaxY / latSpan) * 100) /
      100;
  Quantizer q;
  q.north = box.north;
  q.west = box.west;
  if (compressedScale >= 26667 / spec.range) {
    map.encoding = PointEncoding::Compressed;
    q.scale = compressedScale;
  } else {
    map.encoding = PointEncoding::Plain;
    q.scale = std::floor(std::min({32766 / lonSpan, 32767 / latSpan, 2000.0}) * 100) / 100;
    q.maxX = 32767;
    q.maxY = 32767;
  }
  map.refLat = box.north + 0.0;
  map.refLon = -box.west + 0.0;
  map.scale = q.scale;
  map.spare = {box.south + 0.0, -box.east + 0.0, spec.range, 0};
  map.headComments = {" reference latitude, north-west corner",
                      " reference longitude, west positive",
                      " map units per degree",
                      " south edge",
                      " east edge",
                      " range covered, minutes",
                      " unused"};

  const double cosLat = std::cos(std::clamp(spec.centreLat, -80.0, 80.0) * kDegToRad);
  std::vector<SourceLine> lines = CollectLines(spec, sources);
  // Clipping does not depend on the tolerance, so it is done once.
  struct Piece {
    int code;
    std::vector<LonLat> points;
  };
  std::vector<Piece> pieces;
  for (const SourceLine& line : lines) {
    for (const auto& seamless : SplitAtSeams(*line.points)) {
      GeoBox lb = LineBox(seamless);
      for (double shift : {-360.0, 0.0, 360.0}) {
        GeoBox shifted = Box(lb.south, lb.north, lb.west + shift, lb.east + shift);
        if (!Overlaps(shifted, box)) continue;
        std::vector<LonLat> moved = seamless;
        for (LonLat& p : moved) p.lon += shift;
        for (auto& part : ClipToBox(moved, box)) pieces.push_back({line.code, std::move(part)});
      }
    }
  }

  double tolerance = spec.range / 20000;  // about a pixel at half the map's range
  for (int attempt = 0; attempt < 20; ++attempt) {
    map.points.clear();
    built.polylines = 0;
    for (const Piece& piece : pieces) {
      std::vector<LonLat> simple = Simplify(piece.points, tolerance, cosLat);
      GeoBox sb = LineBox(simple);
      // Specks below the tolerance would draw as a dot at best.
      if ((sb.east - sb.west) * cosLat < tolerance && sb.north - sb.south < tolerance) continue;
      std::vector<MapPoint> out;
      for (const LonLat& p : simple) {
        MapPoint m = q(p);
        if (out.empty() || !(out.back() == m)) out.push_back(m);
      }
      if (out.size() < 2) continue;
      map.points.push_back({0, piece.code});
      map.points.insert(map.points.end(), out.begin(), out.end());
      ++built.polylines;
    }
    if (static_cast<int>(map.points.size()) < kGenPointBudget) break;
    tolerance *= 1.5;
  }
  built.toleranceDegrees = tolerance;
  if (static_cast<int>(map.points.size()) >= kGenPointBudget) {
    built.error = spec.file + ": too many points even after simplifying";
    return built;
  }
  map.points.push_back({0, 0});  // end of the vectors; labels follow
  map.labels = ChooseLabels(sources.cities, box, kGenLabelBudget);
  MapFileEncode encoded = EncodeMapFile(map);
  if (!encoded.error.empty()) {
    built.error = spec.file + ": " + encoded.error;
    return built;
  }
  built.text = std::move(encoded.text);
  return built;
}

GeneratedMaps GenerateMaps(const MapSources& sources, const std::vector<MapSpec>& specs) {
  GeneratedMaps out;
  if (static_cast<int>(specs.size()) > kGenMaxMaps) {
    out.error = "too many maps for one map list";
    return out;
  }
  MapList list;
  list.defaultLat = 15;
  list.defaultLon = 0;
  list.defaultRange = 8192;
  list.headComments = {" latitude of the first view: the whole world",
                       " longitude of the first view, west positive", " range of the first view",
                       " unused"};
  list.preamble = {
      "VELK maps: coasts and borders from Natural Earth, US state and county lines",
      "from the US Census Bureau (both public domain), cities from city-timezones (MIT).",
      "Entries: map file, centre latitude, centre longitude (west positive), range."};
  std::set<std::string> names;
  for (const MapSpec& spec : specs) {
    if (!names.insert(spec.file).second) {
      out.error = spec.file + " is planned twice";
      return out;
    }
    BuiltMap built = BuildMap(spec, sources);
    if (!built.error.empty()) {
      out.error = built.error;
      return out;
    }
    double lon = -spec.centreLon;
    while (lon > 180) lon -= 360;
    while (lon <= -180) lon += 360;
    lon += 0.0;
    list.entries.push_back({Pad(spec.file, kMapNameLength), Round4(spec.centreLat), Round4(lon),
                            spec.range, " " + spec.title});
    out.maps.emplace_back(spec.file, std::move(built));
  }
  MapFileEncode encoded = EncodeMapList(list);
  if (!encoded.error.empty()) {
    out.error = encoded.error;
    return out;
  }
  out.listText = std::move(encoded.text);
  return out;
}

}  // namespace velk
