// The map generator on small hand-made topologies: arc decoding, the rule
// that tells coasts from borders, state and county lines, the hierarchy in
// the map list, label choice, simplification and clipping, and that the
// output is the same bytes every time.
#include "map/MapGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace velk {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VELK_SOURCE_DIR) + "/tests/map/testdata/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Topology Load(const std::string& name) {
  TopologyRead read = ParseTopology(Fixture(name));
  EXPECT_TRUE(read.topology.has_value()) << name << ": " << read.error;
  return read.topology.value_or(Topology{});
}

const char* kCities = R"([
  {"city":"Denver","city_ascii":"Denver","lat":39.74,"lng":-104.99,"pop":2000000},
  {"city":"Grand Junction","city_ascii":"Grand Junction","lat":39.06,"lng":-108.55,"pop":60000},
  {"city":"Moab","lat":38.57,"lng":-109.55,"pop":5000},
  {"city":"Westville","lat":42.5,"lng":-7.5,"pop":300000},
  {"city":"Eastville","lat":42.5,"lng":-2.5,"pop":900000},
  {"city":"Nowhere","lat":"bad","lng":1,"pop":5},
  {"city":"Far Away","lat":-30,"lng":150,"pop":25000000}
])";

// Counts the polylines of each feature code in a decoded map.
std::map<int, int> CodeCounts(const MapFileData& map) {
  std::map<int, int> counts;
  for (std::size_t i = 0; i + 1 < map.points.size(); ++i) {
    if (map.points[i].x == 0) ++counts[map.points[i].y];
  }
  return counts;
}

struct Sources {
  Topology world = Load("tiny-world.json");
  Topology us = Load("tiny-us.json");
  MapSources Get() const {
    MapSources s;
    s.countries[0] = s.countries[1] = s.countries[2] = &world;
    s.us = &us;
    s.cities = ParseCities(kCities).cities;
    return s;
  }
};

TEST(MapGenTopo, ArcsAreDecodedWithTheTransform) {
  Topology t = Load("tiny-world.json");
  ASSERT_EQ(t.arcs.size(), 4u);
  const std::vector<LonLat> outer = {{-5, 45}, {-10, 45}, {-10, 40}, {-5, 40}};
  EXPECT_EQ(t.arcs[1], outer);
  const std::vector<LonLat> border = {{-5, 40}, {-5, 45}};
  EXPECT_EQ(t.arcs[0], border);
  const TopoObject* countries = t.Find("countries");
  ASSERT_NE(countries, nullptr);
  ASSERT_EQ(countries->geometries.size(), 3u);
  EXPECT_EQ(countries->geometries[1].name, "Eastland");
  // The ring that names a missing arc is dropped, the rest of the island kept.
  EXPECT_EQ(countries->geometries[2].polygons.size(), 1u);
  // Without a transform the positions are taken as they are.
  EXPECT_EQ(Load("tiny-us.json").arcs[5][1], (LonLat{-108.5, 39.5}));
}

TEST(MapGenTopo, DamagedInputGivesAnErrorNotACrash) {
  struct Row {
    const char* name;
    const char* json;
    bool ok;
  };
  const Row rows[] = {
      {"not JSON", "{\"type\":", false},
      {"not a topology", R"({"type":"FeatureCollection","arcs":[]})", false},
      {"no arcs", R"({"type":"Topology","objects":{}})", false},
      {"short transform", R"({"type":"Topology","transform":{"scale":[1],"translate":[0,0]},"arcs":[]})",
       false},
      {"garbage inside", R"({"type":"Topology","arcs":[[[1,2],"x",[3]],7],
         "objects":{"o":{"type":"Polygon","arcs":[[0,"a",-1,5,-9]]},"p":3}})",
       true},
  };
  for (const Row& row : rows) {
    TopologyRead read = ParseTopology(row.json);
    EXPECT_EQ(read.topology.has_value(), row.ok) << row.name;
    EXPECT_EQ(read.error.empty(), row.ok) << row.name;
  }
  Topology t = *ParseTopology(rows[4].json).topology;
  ASSERT_EQ(t.arcs.size(), 2u);
  EXPECT_EQ(t.arcs[0].size(), 1u);
  ASSERT_NE(t.Find("o"), nullptr);
  EXPECT_EQ(t.Find("o")->geometries[0].polygons[0][0], (std::vector<int>{0, -1}));
}

TEST(MapGenTopo, OnePolygonMeansCoastTwoMeanBorder) {
  Topology world = Load("tiny-world.json");
  EXPECT_EQ(CountPolygonUse(*world.Find("countries"), world.arcs.size()),
            (std::vector<int>{2, 1, 1, 1}));

  Sources src;
  MapSpec spec = SpecForBox("T.MAP", "test", 2, GeoBox{39, 46, -11, 7});
  BuiltMap built = BuildMap(spec, src.Get());
  ASSERT_TRUE(built.error.empty()) << built.error;
  auto counts = CodeCounts(built.data);
  EXPECT_EQ(counts[kBorderCode], 1) << "the shared edge";
  EXPECT_EQ(counts[kCoastCode], 3) << "two outer edges and the island";
}

TEST(MapGenTopo, StateAndCountyLines) {
  Sources src;
  Topology us = src.us;
  EXPECT_EQ(CountPolygonUse(*us.Find("states"), us.arcs.size()),
            (std::vector<int>{2, 2, 1, 1, 1, 0}));
  EXPECT_EQ(CountPolygonUse(*us.Find("counties"), us.arcs.size()),
            (std::vector<int>{2, 2, 1, 1, 1, 2}));
  struct Row {
    const char* name;
    int level;
    int stateLines;
    int countyLines;
  };
  const Row rows[] = {{"state map", 3, 2, 1}, {"region map", 2, 2, 0}};
  for (const Row& row : rows) {
    MapSpec spec = SpecForBox("T.MAP", "test", row.level, GeoBox{38.5, 40.5, -110.5, -107.5});
    BuiltMap built = BuildMap(spec, src.Get());
    ASSERT_TRUE(built.error.empty()) << row.name << ": " << built.error;
    auto counts = CodeCounts(built.data);
    EXPECT_EQ(counts[kStateCode], row.stateLines) << row.name;
    EXPECT_EQ(counts[kCountyCode], row.countyLines) << row.name;
  }
}

// The selection rule of the station: the last entry whose square holds the view.
std::size_t SelectMap(const MapList& list, double lat, double lonWest, double range) {
  std::size_t selected = 0;
  double cosLat = std::cos(lat / 57.296);
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const MapListEntry& e = list.entries[i];
    if (std::abs(lonWest - e.lon) * 60 * cosLat + range < e.range &&
        std::abs(lat - e.lat) * 60 + range < e.range) {
      selected = i;
    }
  }
  return selected;
}

TEST(MapGenPlan, HierarchyRunsFromTheWorldToTheStates) {
  Sources src;
  std::vector<StateArea> states = StateAreas(src.us);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].file, "US-CO.MAP");
  EXPECT_EQ(states[1].title, "Utah");
  auto specs = PlanMaps(StandardRegions(), states);
  ASSERT_LE(static_cast<int>(specs.size()), kGenMaxMaps);
  EXPECT_EQ(specs.front().file, "WORLD.MAP");
  for (std::size_t i = 1; i < specs.size(); ++i) {
    const MapSpec& a = specs[i - 1];
    const MapSpec& b = specs[i];
    EXPECT_TRUE(a.level < b.level || (a.level == b.level && a.range >= b.range))
        << a.file << " before " << b.file;
    EXPECT_LE(static_cast<int>(b.file.size()), kMapNameLength) << b.file;
    // The data reaches past the square the list says the map covers.
    EXPECT_LE(b.data.south, std::max(-90.0, b.centreLat - b.range / 60) + 1e-9) << b.file;
    EXPECT_GE(b.data.north, std::min(90.0, b.centreLat + b.range / 60) - 1e-9) << b.file;
  }

  GeneratedMaps maps = GenerateMaps(src.Get(), specs);
  ASSERT_TRUE(maps.error.empty()) << maps.error;
  MapListDecode list = DecodeMapList(maps.listText);
  EXPECT_TRUE(list.problems.empty());
  EXPECT_FALSE(list.list.tooMany);
  ASSERT_EQ(list.list.entries.size(), specs.size());
  EXPECT_EQ(list.list.entries[0].name, "WORLD.MAP   ");
  EXPECT_DOUBLE_EQ(list.list.defaultRange, 8192);
  EXPECT_EQ(SelectMap(list.list, list.list.defaultLat, list.list.defaultLon, 8192), 0u);

  struct Row {
    const char* view;
    double lat, lonWest, range;
    const char* expected;
  };
  const Row rows[] = {
      {"Colorado close up", 39.5, 108.5, 10, "US-CO.MAP   "},
      {"Arizona", 34, 111, 100, "US-SWEST.MAP"},
      {"whole United States", 38, 96, 900, "USA.MAP     "},
      {"Paris", 48.8, -2.3, 100, "EUR-W.MAP   "},
      {"South Pacific", -40, 140, 100, "WORLD.MAP   "},
  };
  for (const Row& row : rows) {
    std::size_t i = SelectMap(list.list, row.lat, row.lonWest, row.range);
    EXPECT_EQ(list.list.entries[i].name, row.expected) << row.view;
  }
  for (const auto& [name, built] : maps.maps) {
    MapFileDecode d = DecodeMapFile(built.text);
    EXPECT_TRUE(d.problems.empty()) << name;
    EXPECT_LT(static_cast<int>(d.map.points.size()), kGenPointBudget) << name;
    EXPECT_LE(static_cast<int>(d.map.labels.size()), kGenLabelBudget) << name;
  }
}

TEST(MapGenPlan, SameInputSameBytes) {
  Sources src;
  auto specs = PlanMaps(StandardRegions(), StateAreas(src.us));
  GeneratedMaps first = GenerateMaps(src.Get(), specs);
  MapSources shuffled = src.Get();
  std::reverse(shuffled.cities.begin(), shuffled.cities.end());
  GeneratedMaps second = GenerateMaps(shuffled, specs);
  ASSERT_TRUE(first.error.empty());
  EXPECT_EQ(first.listText, second.listText);
  ASSERT_EQ(first.maps.size(), second.maps.size());
  for (std::size_t i = 0; i < first.maps.size(); ++i) {
    EXPECT_EQ(first.maps[i].second.text, second.maps[i].second.text) << first.maps[i].first;
  }
}

TEST(MapGenLabels, RangeGrowsWithPopulation) {
  struct Row {
    double pop;
    double expected;
  };
  const Row rows[] = {{2e7, 8192}, {1e9, 8192}, {1e6, 512}, {1e5, 64},
                      {1e4, 8},    {100, 1},    {0, 1},     {-5, 1}};
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(LabelMaxRange(row.pop), row.expected) << row.pop;
  for (double pop = 10; pop < 3e7; pop *= 1.3) {
    EXPECT_LE(LabelMaxRange(pop), LabelMaxRange(pop * 1.3)) << pop;
  }
}

TEST(MapGenLabels, LargestCitiesInsideTheBoxFirst) {
  std::vector<City> cities = ParseCities(kCities).cities;
  ASSERT_EQ(cities.size(), 6u) << "the city with a bad latitude is skipped";
  cities.push_back({"Denver", 39.8, -105.1, 1000});      // a repeat close by
  cities.push_back({"$Sneaky", 39.0, -106.0, 500});      // would draw a symbol
  cities.push_back({"Dateline", 52.0, 179.0, 40000});    // across the 180th meridian
  struct Row {
    const char* name;
    GeoBox box;
    int maxCount;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"all in Colorado", {38, 41, -111, -104}, 10, {"Denver", "Grand Juncti", "Moab", "Sneaky"}},
      {"limit keeps the largest", {38, 41, -111, -104}, 2, {"Denver", "Grand Juncti"}},
      {"Europe box", {40, 45, -10, 0}, 10, {"Eastville", "Westville"}},
      {"box across 180", {45, 60, -190, -170}, 10, {"Dateline"}},
      {"empty box", {0, 1, 0, 1}, 10, {}},
  };
  for (const Row& row : rows) {
    std::vector<MapLabel> labels = ChooseLabels(cities, row.box, row.maxCount);
    std::vector<std::string> names;
    for (const MapLabel& l : labels) names.push_back(l.name);
    EXPECT_EQ(names, row.expected) << row.name;
  }
  auto denver = ChooseLabels(cities, {38, 41, -111, -104}, 1);
  ASSERT_EQ(denver.size(), 1u);
  EXPECT_DOUBLE_EQ(denver[0].lon, 104.99) << "labels are west positive";
  EXPECT_DOUBLE_EQ(denver[0].maxRange, LabelMaxRange(2000000));
  auto dateline = ChooseLabels(cities, {45, 60, -190, -170}, 1);
  ASSERT_EQ(dateline.size(), 1u);
  EXPECT_DOUBLE_EQ(dateline[0].lon, 181) << "kept on the map's side of the meridian";
}

TEST(MapGenLines, SimplifyAndClip) {
  const std::vector<LonLat> straight = {{0, 0}, {1, 0.001}, {2, 0}, {3, 0.002}, {4, 0}};
  EXPECT_EQ(Simplify(straight, 0.01, 1), (std::vector<LonLat>{{0, 0}, {4, 0}}));
  const std::vector<LonLat> peak = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}};
  EXPECT_EQ(Simplify(peak, 0.01, 1), (std::vector<LonLat>{{0, 0}, {2, 2}, {4, 0}}));
  const std::vector<LonLat> ring = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  EXPECT_EQ(Simplify(ring, 0.1, 1), ring) << "a closed ring keeps its corners";
  // Longitude differences count by the cosine of the latitude.
  const std::vector<LonLat> bump = {{0, 0}, {0.3, 1}, {0, 2}};
  EXPECT_EQ(Simplify(bump, 0.2, 0.5).size(), 2u) << "0.15 degrees at cosine 0.5";
  EXPECT_EQ(Simplify(bump, 0.2, 1).size(), 3u) << "0.3 degrees at the equator";

  GeoBox box{0, 10, 0, 10};
  struct Row {
    const char* name;
    std::vector<LonLat> line;
    std::vector<std::vector<LonLat>> expected;
  };
  const Row rows[] = {
      {"inside", {{1, 1}, {2, 2}}, {{{1, 1}, {2, 2}}}},
      {"crossing", {{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
      {"out and back in", {{5, 5}, {15, 5}, {15, 6}, {5, 6}},
       {{{5, 5}, {10, 5}}, {{10, 6}, {5, 6}}}},
      {"outside", {{-5, -5}, {-1, -1}}, {}},
      {"single point", {{5, 5}}, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(ClipToBox(row.line, box), row.expected) << row.name;
}

TEST(MapGenLines, NoLineAcrossTheWorldAtThe180thMeridian) {
  const char* json = R"({"type":"Topology","objects":{"countries":{"type":"GeometryCollection",
    "geometries":[{"type":"Polygon","arcs":[[0]]}]}},
    "arcs":[[[170,10],[179.9,10],[-179.9,10],[-170,10],[-170,-10],[-180,-10],[-180,-20],[180,-20],[180,-10],[170,-10],[170,10]]]})";
  Topology t = *ParseTopology(json).topology;
  MapSources sources;
  sources.countries[0] = &t;
  BuiltMap built = BuildMap(WorldSpec(), sources);
  ASSERT_TRUE(built.error.empty());
  const auto& p = built.data.points;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (p[i].x == 0 || p[i - 1].x == 0) continue;
    EXPECT_LT(std::abs(p[i].x - p[i - 1].x), 1000) << "segment " << i;
    EXPECT_FALSE(p[i].x == p[i - 1].x && (p[i].x <= 1 || p[i].x >= 3600))
        << "edge along the meridian at segment " << i;
  }
}

TEST(MapGenLines, EncodingFollowsThePrecisionNeeded) {
  Sources src;
  struct Row {
    const char* name;
    GeoBox cover;
    PointEncoding expected;
  };
  const Row rows[] = {
      {"mid latitudes", {38.5, 40.5, -110.5, -107.5}, PointEncoding::Compressed},
      {"far north and wide", {60, 72, -170, -130}, PointEncoding::Plain},
  };
  for (const Row& row : rows) {
    BuiltMap built = BuildMap(SpecForBox("T.MAP", "t", 2, row.cover), src.Get());
    ASSERT_TRUE(built.error.empty()) << row.name;
    EXPECT_EQ(built.data.encoding, row.expected) << row.name;
    EXPECT_TRUE(DecodeMapFile(built.text).problems.empty()) << row.name;
  }
}

}  // namespace
}  // namespace velk
