// Generated maps as the operator sees them: golden pictures of chosen views,
// built by the generator from small extracts of the real data (GSHHG
// shorelines dumped by "gmt coast", cities from the city-timezones list), and
// the walk over every map set-up made that finds no two labels meeting on
// the screen at any range they show at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Golden.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "map/MapDraw.h"
#include "map/MapGen.h"
#include "map/MapList.h"
#include "map/Projection.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kTestData = fs::path(VELK_SOURCE_DIR) / "tests/map/testdata";

// Puts a map into slot 0 as the loader does.
void LoadSlot(Station& s, const std::string& name, const std::string& text) {
  FillSlot(s.map.slots[0], name, DecodeMapFile(text, s.core.vertFactor).map);
  s.map.slotShown = 0;
  s.map.lockedSlot = -1;
}

void SetView(Station& s, double lat, double lonWest, double range) {
  s.map.mapCentreLat = lat;
  s.map.mapCentreLon = lonWest;
  s.map.viewRange = range;
  UpdateCosLat(s.map);
  RecomputeScale(s.map, s.core);
}

// The labels of slot 0 that two would meet on the screen of the current
// view: the text cells are the ones the drawing uses, and two names on one
// row need a blank column between them.
std::vector<std::string> MeetingLabels(const Station& s) {
  std::vector<std::pair<LabelCells, const MapLabel*>> shown;
  for (const MapLabel& label : s.map.slots[0].labels) {
    if (label.maxRange < s.map.viewRange) continue;
    const auto cells = PlaceLabel(s.core, Xval(s.map, label.lon), Yval(s.map, s.core, label.lat), label.name.size(), 0);
    if (cells) shown.push_back({*cells, &label});
  }
  std::vector<std::string> meetings;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const LabelCells& a = shown[i].first;
      const LabelCells& b = shown[j].first;
      if (a.row != b.row) continue;
      if (a.column + a.length < b.column || b.column + b.length < a.column) continue;
      meetings.push_back(shown[i].second->name + " / " + shown[j].second->name);
    }
  }
  return meetings;
}

// The shoreline extract of a golden view as gmt dumps it.
ShoreSource ExtractShores(const std::string& text) {
  return [text](const ShoreQuery& q) {
    ShoreRead read = ParseGmtDump(text);
    std::erase_if(read.lines, [&](const ShoreLine& l) {
      return (l.feature == ShoreFeature::River && (!q.rivers || l.level > q.riverLevels));
    });
    return read;
  };
}

struct GoldenView {
  const char* name;
  const char* extract;  // testdata/views/NAME.gmt
  const char* map;      // the shipped map the view selects
  double lat, lonWest, range;
};

MapSpec SpecNamed(const std::string& file) {
  for (const MapSpec& spec : PlanMaps(StandardRegions(), {})) {
    if (spec.file == file) return spec;
  }
  ADD_FAILURE() << file << " is not planned";
  return MapSpec{};
}

TEST(MapViews, GoldenPictures) {
  const GoldenView views[] = {
      {"view_great_lakes", "great_lakes", "US-MWEST.MAP", 44.5, 85.5, 256},
      {"view_chicago", "chicago", "US-CHI.MAP", 41.85, 87.65, 32},
      {"view_st_louis", "st_louis", "US-STL.MAP", 38.65, 90.2, 16},
      {"view_canada", "canada", "CANADA.MAP", 50, 97, 512},
      {"view_london", "london", "EU-ENGS.MAP", 51.5, 0.1, 64},
      {"view_tokyo", "tokyo", "ASIA.MAP", 35.7, -139.7, 512},
  };
  const std::vector<City> cities = ParseCities(ReadText(kTestData / "views" / "cities.json")).cities;
  ASSERT_FALSE(cities.empty());
  for (const GoldenView& v : views) {
    MapSources sources;
    sources.shores = ExtractShores(ReadText(kTestData / "views" / (std::string(v.extract) + ".gmt")));
    sources.cities = cities;
    const MapSpec spec = SpecNamed(v.map);
    BuiltMap built = BuildMap(spec, sources);
    ASSERT_TRUE(built.error.empty()) << v.name << ": " << built.error;
    Station s;
    LoadSlot(s, v.map, built.text);
    SetView(s, v.lat, v.lonWest, v.range);
    DrawMapLines(s);
    EXPECT_TRUE(MatchesGolden(s.screen, v.name)) << v.name;
    EXPECT_EQ(MeetingLabels(s), std::vector<std::string>{}) << v.name;
  }
}

// The maps set-up generated, when it has: every map at every range where it
// is drawn, viewed round each label that shows. A fresh checkout without the
// generated maps has nothing to walk.
TEST(MapViews, NoLabelsMeetOnAnyGeneratedMap) {
  const fs::path generated = fs::path(VELK_SOURCE_DIR) / "data/generated";
  const std::string listText = ReadText(generated / "MAPLIST.TRK");
  if (listText.empty()) GTEST_SKIP() << "no generated maps in " << generated << " (tools/setup.sh makes them)";
  const MapListDecode list = DecodeMapList(listText);
  ASSERT_FALSE(list.list.entries.empty());
  std::vector<std::string> failures;
  int views = 0;
  for (const MapListEntry& entry : list.list.entries) {
    const std::string name = RTrim(entry.name);
    const std::string text = ReadText(generated / "MAPS" / name);
    ASSERT_FALSE(text.empty()) << name;
    Station s;
    LoadSlot(s, name, text);
    for (double range = 1; range < entry.range && range <= kMaxRange; range *= 2) {
      for (const MapLabel& label : s.map.slots[0].labels) {
        if (label.maxRange < range) continue;
        // The centre nearest the label at which this map is still chosen.
        const double reach = (entry.range - range) / 60;
        const double lat = std::clamp(label.lat, entry.lat - reach, entry.lat + reach);
        const double cosLat = std::cos(lat / 57.296);
        const double lonReach = reach / std::max(cosLat, 0.01);
        const double lon = std::clamp(label.lon, entry.lon - lonReach, entry.lon + lonReach);
        SetView(s, lat, lon, range);
        ++views;
        for (const std::string& m : MeetingLabels(s)) {
          if (failures.size() < 20) failures.push_back(name + " at " + std::to_string(range) + ": " + m);
        }
      }
    }
  }
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_GT(views, 1000);
}

}  // namespace
}  // namespace velk
