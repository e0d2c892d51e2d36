// The map generator on small hand-made data: arc decoding, GMT's shoreline
// dumps and the code of each feature, state and county lines, the hierarchy
// in the map list, label choice, simplification and clipping, and that the
// output is the same bytes every time.
#include "map/MapGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace velk {
namespace {

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, which shows up only in the checks of the caller.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VELK_SOURCE_DIR) + "/tests/map/testdata/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Topology Load(const std::string& name) {
  // The ASSERT macros return without a value and cannot be used in this function, so a failure is
  // recorded with EXPECT and an empty topology lets the test run on.
  TopologyRead read = ParseTopology(Fixture(name));
  EXPECT_TRUE(read.topology.has_value()) << name << ": " << read.error;
  return read.topology.value_or(Topology{});
}

// Some entries have only "city" and not "city_ascii", so the name must be found in either.
// "Nowhere" has text for its latitude and is skipped, which leaves six cities.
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
  // A point with x = 0 starts a polyline and holds its code in y. The last point is left out
  // because the closing {0, 0} starts nothing, and writing i + 1 keeps an empty list from wrapping
  // round below zero.
  for (std::size_t i = 0; i + 1 < map.points.size(); ++i) {
    if (map.points[i].x == 0) ++counts[map.points[i].y];
  }
  return counts;
}

// The shoreline fixture for every query, as gmt gives it for the area
// (without rivers when none are asked for); the generator cuts it to the map.
ShoreSource FixtureShores(const std::string& text) {
  // The text is captured by value, so the source may outlive the string it was made from. The box
  // and the resolution in the query are ignored; only the wish for rivers is followed.
  return [text](const ShoreQuery& q) {
    ShoreRead read = ParseGmtDump(text);
    if (!q.rivers) {
      std::erase_if(read.lines, [](const ShoreLine& l) { return l.feature == ShoreFeature::River; });
    }
    return read;
  };
}

struct Sources {
  std::string shores = Fixture("tiny-gshhg.txt");
  Topology us = Load("tiny-us.json");
  MapSources Get() const {
    MapSources s;
    s.shores = FixtureShores(shores);
    // The result points into this object, so a Sources must stay alive, and in place, for as long
    // as its MapSources is used.
    s.us = &us;
    s.cities = ParseCities(kCities).cities;
    return s;
  }
};

TEST(MapGenTopo, ArcsAreDecoded) {
  // Without a transform the positions are taken as they are.
  EXPECT_EQ(Load("tiny-us.json").arcs[5][1], (LonLat{-108.5, 39.5}));
  // The steps are summed before scale and translate apply. The first pair, 10 and 10, gives -10 +
  // 5 = -5 and 40 + 5 = 45; the next step of -10 brings the sum to 0 and the longitude to -10.
  const char* quantized = R"({"type":"Topology","transform":{"scale":[0.5,0.5],"translate":[-10,40]},
    "objects":{},"arcs":[[[10,10],[-10,0],[0,-10],[10,0]]]})";
  const std::vector<LonLat> ring = {{-5, 45}, {-10, 45}, {-10, 40}, {-5, 40}};
  EXPECT_EQ(ParseTopology(quantized).topology->arcs[0], ring);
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
  // The arc that is only a 7 still has its slot, because polygons name arcs by index and dropping
  // one would shift all those behind it.
  ASSERT_EQ(t.arcs.size(), 2u);
  EXPECT_EQ(t.arcs[0].size(), 1u);
  ASSERT_NE(t.Find("o"), nullptr);
  // A negative index means an arc run backwards, -1 being arc 0. With two arcs, 5 is out of range,
  // and so is -9, which stands for arc 8; the text entry is dropped too.
  EXPECT_EQ(t.Find("o")->geometries[0].polygons[0][0], (std::vector<int>{0, -1}));
}

TEST(MapGenShores, GmtDumpsAreRead) {
  ShoreRead read = ParseGmtDump(Fixture("tiny-gshhg.txt"));
  EXPECT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.lines.size(), 10u);
  EXPECT_EQ(read.lines[3].level, 2) << "a lake";
  EXPECT_EQ(read.lines[6].feature, ShoreFeature::Border);
  EXPECT_EQ(read.lines[8].feature, ShoreFeature::River);
  EXPECT_EQ(read.lines[0].points[1], (LonLat{-10, 45}));
  // Damage is reported, what can be read is kept, a lone point is no line.
  ShoreRead damaged = ParseGmtDump("> Shore Bin # 0, Level 1\n1 2\nnonsense\n3 4\n> River Level x\n5 6\n");
  // Only the bad line is passed over. The positions before and after it stay in one shore line of
  // two points, and the river with its single position is left out.
  EXPECT_EQ(damaged.error, "line 3: not a position");
  ASSERT_EQ(damaged.lines.size(), 1u);
  EXPECT_EQ(damaged.lines[0].points.size(), 2u);
  EXPECT_TRUE(ParseGmtDump("").lines.empty());
}

TEST(MapGenShores, GmtIsAskedForTheMapsAreaAndResolution) {
  ShoreQuery q;
  // The box is given as south, north, west, east, but the -R option wants west, east, south,
  // north. The latitudes -95.5 and 91 are brought back to the poles, while the longitudes pass
  // unchanged.
  q.box = GeoBox{-95.5, 91, -10.25, 20};
  q.resolution = 'h';
  q.minAreaKm2 = 5;
  q.riverLevels = 1;
  using V = std::vector<std::string>;
  // Each feature is a query of its own. The smallest area goes only with the shore, and the river
  // levels only with the rivers.
  EXPECT_EQ(GmtCoastArguments(q, ShoreFeature::Shore),
            (V{"coast", "-R-10.2500/20.0000/-90.0000/90.0000", "-Dh", "-W", "-A5", "-M"}));
  EXPECT_EQ(GmtCoastArguments(q, ShoreFeature::Border),
            (V{"coast", "-R-10.2500/20.0000/-90.0000/90.0000", "-Dh", "-N1", "-N2", "-M"}));
  EXPECT_EQ(GmtCoastArguments(q, ShoreFeature::River),
            (V{"coast", "-R-10.2500/20.0000/-90.0000/90.0000", "-Dh", "-I1", "-M"}));
}

TEST(MapGenShores, EachFeatureInItsCode) {
  Sources src;
  struct Row {
    const char* name;
    GeoBox cover;
    int level;
    std::map<int, int> expected;
  };
  const Row rows[] = {
      // Coast: two outer edges, the island, the lake and its island; the
      // border between the lands; the internal border; both rivers.
      {"region", {39, 46, -11, 7}, 2,
       {{kCoastCode, 5}, {kBorderCode, 1}, {kStateCode, 1}, {kRiverCode, 2}}},
      // The continent map is drawn from 1500 minutes up: major rivers only.
      {"continent", {10, 70, -20, 30}, 1,
       {{kCoastCode, 5}, {kBorderCode, 1}, {kStateCode, 1}, {kRiverCode, 1}}},
  };
  for (const Row& row : rows) {
    BuiltMap built = BuildMap(SpecForBox("T.MAP", "test", row.level, row.cover), src.Get());
    ASSERT_TRUE(built.error.empty()) << built.error;
    EXPECT_EQ(CodeCounts(built.data), row.expected) << row.name;
  }
  BuiltMap world = BuildMap(WorldSpec(), src.Get());
  // Asking for a code that is not in the map adds it with a count of 0, so a missing code compares
  // as zero.
  EXPECT_EQ(CodeCounts(world.data)[kRiverCode], 0) << "no rivers on the whole world";
  // The lines are drawn coasts last, so nothing covers them.
  int lastCode = 0;
  BuiltMap region = BuildMap(SpecForBox("T.MAP", "test", 2, GeoBox{39, 46, -11, 7}), src.Get());
  for (const MapPoint& p : region.data.points) {
    // Codes of 0 are passed over, as the closing {0, 0} would otherwise hide the code of the last
    // real polyline.
    if (p.x == 0 && p.y != 0) lastCode = p.y;
  }
  EXPECT_EQ(lastCode, kCoastCode);
}

TEST(MapGenShores, AreaTestFollowsTheRings) {
  Topology us = Load("tiny-us.json");
  AreaTest area(us, *us.Find("states"), 0.02);
  struct Row {
    LonLat p;
    bool inside;
  };
  // The third row shares its latitude with the second and differs only in longitude, so a test on
  // latitude alone would not pass. The fourth lies north of the area.
  const Row rows[] = {{{-108.5, 39.7}, true}, {{-109.5, 39.5}, true}, {{-100, 39.5}, false},
                      {{-108, 45}, false}, {{0, 0}, false}};
  for (const Row& r : rows) EXPECT_EQ(area.Contains(r.p), r.inside) << r.p.lon << " " << r.p.lat;
  EXPECT_TRUE(AreaTest().Empty());
}

TEST(MapGenShores, MissingDatabaseIsAnError) {
  MapSources sources;
  sources.shores = [](const ShoreQuery&) {
    ShoreRead r;
    r.error = "gmt failed";
    return r;
  };
  // The message gets the name of the map in front, and GenerateMaps hands it on without adding a
  // second one.
  EXPECT_EQ(BuildMap(WorldSpec(), sources).error, "WORLD.MAP: gmt failed");
  GeneratedMaps maps = GenerateMaps(sources, {WorldSpec()});
  EXPECT_EQ(maps.error, "WORLD.MAP: gmt failed");
}

TEST(MapGenTopo, StateAndCountyLines) {
  Sources src;
  Topology us = src.us;
  // The count says how many polygons use an arc: 2 is a line between two neighbours, 1 an outer
  // edge, 0 an arc this layer does not use. Arc 5 is shared by two counties and used by no state,
  // so it is the line inside a state.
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
  // The database's own line between Utah and Colorado gives way to the Census one.
  const AreaTest census(us, *us.Find("states"), 0.02);
  // Arcs 0 and 1 lie between states and between counties alike, but they are drawn once, as state
  // lines. The one county line on the state map is arc 5, and the region map leaves it out.
  const Row rows[] = {{"state map", 3, 2, 1}, {"region map", 2, 2, 0}};
  for (const Row& row : rows) {
    MapSpec spec = SpecForBox("T.MAP", "test", row.level, GeoBox{38.5, 40.5, -110.5, -107.5});
    BuiltMap built = BuildMap(spec, src.Get(), &census);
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
  // The station takes the last entry that fits, so wide maps must come before the narrower ones
  // inside them. Within a level the ranges may therefore only stay equal or fall.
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
  // East longitudes are negative here. The two Tokyo rows differ only in range: 32 still fits into
  // the regional map, 128 does not and falls back to the map of the country.
  const Row rows[] = {
      {"Colorado close up", 39.5, 108.5, 10, "US-CO.MAP   "},
      {"Arizona", 34, 111, 100, "US-SWEST.MAP"},
      {"whole United States", 38, 96, 900, "USA.MAP     "},
      {"Paris", 48.8, -2.3, 100, "EU-PARIS.MAP"},
      {"London at 64", 51.5, 0.1, 64, "EU-ENGS.MAP "},
      {"Chicago at 32", 41.9, 87.6, 32, "US-CHI.MAP  "},
      {"Tokyo at 32", 35.7, -139.7, 32, "JP-KANTO.MAP"},
      {"Tokyo at 128", 35.7, -139.7, 128, "JAPAN.MAP   "},
      {"South Pacific", -40, 140, 100, "WORLD.MAP   "},
  };
  for (const Row& row : rows) {
    std::size_t i = SelectMap(list.list, row.lat, row.lonWest, row.range);
    EXPECT_EQ(list.list.entries[i].name, row.expected) << row.view;
  }
  // What was written is decoded again, so the budgets are checked on the points and labels a
  // reader of the file would get.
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
  // The order of the city list must not reach the output, so a reversed list has to give the same
  // bytes in every map.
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
  // Ten times the people means eight times the range between 1e4 and 1e6: 8, 64, 512. The result
  // is held between 1 and 8192, also for a population of zero or below.
  const Row rows[] = {{2e7, 8192}, {1e9, 8192}, {1e6, 512}, {1e5, 64},
                      {1e4, 8},    {100, 1},    {0, 1},     {-5, 1}};
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(LabelMaxRange(row.pop), row.expected) << row.pop;
  // The fixed rows could hide a dip between them, so the steps of 1.3 check that more people never
  // means a smaller range.
  for (double pop = 10; pop < 3e7; pop *= 1.3) {
    EXPECT_LE(LabelMaxRange(pop), LabelMaxRange(pop * 1.3)) << pop;
  }
}

// A map of the box that is drawn up to the widest view.
LabelArea Area(const GeoBox& box) {
  LabelArea area;
  area.box = box;
  area.centreLat = (box.south + box.north) / 2;
  // 10800 minutes are 180 degrees, more than the 8192 at which label ranges end.
  area.range = 10800;
  return area;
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
  // The small repeat of Denver adds no second label, and "$Sneaky" loses its first character. The
  // Pacific box runs from -190 to -170, so a city at 179 is inside only after a full turn is taken
  // off, which makes it -181.
  const Row rows[] = {
      {"all in Colorado", {38, 41, -111, -104}, 10, {"Denver", "Grand Jct.", "Moab", "Sneaky"}},
      {"limit keeps the largest", {38, 41, -111, -104}, 2, {"Denver", "Grand Jct."}},
      {"Europe box", {40, 45, -10, 0}, 10, {"Eastville", "Westville"}},
      {"box across 180", {45, 60, -190, -170}, 10, {"Dateline"}},
      {"empty box", {0, 1, 0, 1}, 10, {}},
  };
  for (const Row& row : rows) {
    std::vector<MapLabel> labels = ChooseLabels(cities, Area(row.box), row.maxCount);
    std::vector<std::string> names;
    for (const MapLabel& l : labels) names.push_back(l.name);
    EXPECT_EQ(names, row.expected) << row.name;
  }
  auto denver = ChooseLabels(cities, Area({38, 41, -111, -104}), 1);
  ASSERT_EQ(denver.size(), 1u);
  EXPECT_DOUBLE_EQ(denver[0].lon, 104.99) << "labels are west positive";
  EXPECT_DOUBLE_EQ(denver[0].maxRange, LabelMaxRange(2000000));
  auto dateline = ChooseLabels(cities, Area({45, 60, -190, -170}), 1);
  ASSERT_EQ(dateline.size(), 1u);
  // A longitude of -181 turns to 181 when west is positive. Written as -179 the label would lie at
  // the far side of the map.
  EXPECT_DOUBLE_EQ(dateline[0].lon, 181) << "kept on the map's side of the meridian";
}

TEST(MapGenLines, SimplifyAndClip) {
  const std::vector<LonLat> straight = {{0, 0}, {1, 0.001}, {2, 0}, {3, 0.002}, {4, 0}};
  // No point strays more than 0.002 from the line between the ends, which is below the tolerance
  // of 0.01, so only the ends stay.
  EXPECT_EQ(Simplify(straight, 0.01, 1), (std::vector<LonLat>{{0, 0}, {4, 0}}));
  const std::vector<LonLat> peak = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}};
  EXPECT_EQ(Simplify(peak, 0.01, 1), (std::vector<LonLat>{{0, 0}, {2, 2}, {4, 0}}));
  const std::vector<LonLat> ring = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  // First and last point are the same here, so there is no base line to measure from; a plain
  // distance to it would not be defined.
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
  // A line can cross the box without a point inside it, and then both ends are made on the edge. A
  // line that leaves and returns gives two pieces in their first direction, with no stroke along
  // the edge between them.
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
  const std::string dump =
      "> Shore Bin # 1, Level 1\n170 10\n179.9 10\n-179.9 10\n-170 10\n-170 -10\n-180 -10\n"
      "-180 -20\n180 -20\n180 -10\n170 -10\n170 10\n";
  // The state data and the city list are not set, and the world map must build from shores alone.
  MapSources sources;
  sources.shores = FixtureShores(dump);
  BuiltMap built = BuildMap(WorldSpec(), sources);
  ASSERT_TRUE(built.error.empty());
  const auto& p = built.data.points;
  for (std::size_t i = 1; i < p.size(); ++i) {
    // A point with x = 0 is a separator, so a pair that has one is a lifted pen and not a segment.
    if (p[i].x == 0 || p[i - 1].x == 0) continue;
    EXPECT_LT(std::abs(p[i].x - p[i - 1].x), 1000) << "segment " << i;
    // A ring cut at 180 degrees has sides that run along the cut, here between latitudes -10 and
    // -20. They are not coast and must not appear as upright strokes at the left or right edge.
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
  // Level and sources are the same in both rows, so the box alone decides the encoding.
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

namespace velk {
namespace {

TEST(MapGenLabels, NamesAreShortenedAtWords) {
  struct Row {
    const char* name;
    const char* expected;
  };
  // "San Francisco" has 13 characters and becomes "S. Francisco" with 12. "S. Petersburg" would
  // still have 13, so that name keeps its first word and shortens the second. Commas and hyphens
  // are places to cut, and a long single word gives an empty string instead of a name broken off
  // in the middle.
  const Row rows[] = {
      {"Denver", "Denver"},
      {"Kansas City", "Kansas City"},
      {"Salt Lake City", "Salt Lake C."},
      {"San Francisco", "S. Francisco"},
      {"Grand Junction", "Grand Jct."},
      {"Rio de Janeiro", "Rio de J."},
      {"Washington, D.C.", "Washington"},
      {"Saint Petersburg", "Saint P."},
      {"Petropavlovsk Kamchatskiy", ""},
      {"Monchengladbach", ""},
      {"Aguascalientes", ""},
      {"'s-Hertogenbosch", ""},
      {"Montr\x82" "al", "Montr\x82" "al"},
      {"Stratford-upon-Avon", "Stratford"},
      {"  Two   blanks  ", "Two blanks"},
      {"$Sneaky Place Name", "Sneaky P. N."},
      {"\x01\x02", ""},
  };
  for (const Row& r : rows) {
    const std::string shortened = ShortLabelName(r.name);
    EXPECT_EQ(shortened, r.expected) << r.name;
    EXPECT_LE(static_cast<int>(shortened.size()), kLabelNameLength) << r.name;
  }
}

// A crowd of real cities (from the city list) round Tokyo and Denver.
const char* kCrowd = R"([
  {"city_ascii":"Tokyo","lat":35.685,"lng":139.7514,"pop":22006299},
  {"city_ascii":"Yokohama","lat":35.32,"lng":139.58,"pop":3697894},
  {"city_ascii":"Kawasaki","lat":35.53,"lng":139.705,"pop":1372025},
  {"city_ascii":"Hachioji","lat":35.6577,"lng":139.326,"pop":579399},
  {"city_ascii":"Kawagoe","lat":35.9177,"lng":139.491,"pop":337931},
  {"city_ascii":"Maebashi","lat":36.3927,"lng":139.0727,"pop":313791},
  {"city_ascii":"Mito","lat":36.3704,"lng":140.48,"pop":300215},
  {"city_ascii":"Denver","lat":39.7392,"lng":-104.984,"pop":1930799},
  {"city_ascii":"Aurora","lat":39.6959,"lng":-104.8085,"pop":431966},
  {"city_ascii":"Boulder","lat":40.0384,"lng":-105.2461,"pop":106897}
])";

TEST(MapGenLabels, BiggerCitiesKeepTheirPlaceAndNoLabelsMeet) {
  const std::vector<City> crowd = ParseCities(kCrowd).cities;
  for (const GeoBox& box : {GeoBox{30, 40, 130, 145}, GeoBox{35, 45, -110, -100}}) {
    LabelArea area = Area(box);
    const std::vector<MapLabel> labels = ChooseLabels(crowd, area, 100);
    // Every pair, at every range both show, with the squeeze of any view.
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        // Both labels are shown only up to the smaller of their two ranges, so higher ranges need
        // no check.
        for (double r = 1; r <= std::min(labels[i].maxRange, labels[j].maxRange); r *= 2) {
          // A range of r minutes reaches r / 60, about 0.0167 * r degrees, from the centre. The
          // factor 0.0175 goes slightly past that, so the two centres are those with the label at
          // the lower or upper edge of the view.
          for (double viewLat : {labels[i].lat - 0.0175 * r, labels[i].lat + 0.0175 * r}) {
            EXPECT_FALSE(LabelsClash(labels[i], labels[j], r, std::clamp(viewLat, -85.0, 85.0)))
                << labels[i].name << " and " << labels[j].name << " at " << r;
          }
        }
      }
    }
    // The biggest city is never the one that gives way.
    ASSERT_FALSE(labels.empty());
    // Entry 0 is Tokyo and entry 7 is Denver, the largest of each group, so inserting cities above
    // them in the list breaks this index.
    EXPECT_EQ(labels[0].maxRange, LabelMaxRange(crowd[box.west > 0 ? 0 : 7].pop)) << labels[0].name;
  }
  const std::vector<MapLabel> tokyo = ChooseLabels(crowd, Area({30, 40, 130, 145}), 100);
  std::map<std::string, double> shown;
  for (const MapLabel& l : tokyo) shown[l.name] = l.maxRange;
  EXPECT_EQ(shown["Tokyo"], 8192);
  // A missing name would be read as 0 and pass this check; the next one, asking for at least 1,
  // rules that out.
  EXPECT_LT(shown["Kawasaki"], LabelMaxRange(1372025)) << "it gives way to Tokyo";
  EXPECT_GE(shown["Kawasaki"], 1) << "but shows close up";
  const std::vector<MapLabel> denver = ChooseLabels(crowd, Area({35, 45, -110, -100}), 100);
  ASSERT_GE(denver.size(), 2u);
  EXPECT_EQ(denver[1].name, "Aurora");
  EXPECT_EQ(denver[1].maxRange, 32) << "no \"DenAurora\": a column apart at 32 miles, gone from 64 up";

  // Two places on one spot: the smaller one is left out.
  std::vector<City> twins = {{"Big", 10, 10, 1e6}, {"Small", 10, 10.0001, 1e5}};
  // The two lie 0.0001 degrees apart, so their labels meet even at the closest range and no
  // reduced range could save the smaller one.
  EXPECT_EQ(ChooseLabels(twins, Area({0, 20, 0, 20}), 10).size(), 1u);
}

}  // namespace
}  // namespace velk
