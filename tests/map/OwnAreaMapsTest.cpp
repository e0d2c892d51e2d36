// The maps of the own area: when the generator is started beside the station,
// that the station goes on (keys answered) while it runs, what is taken in
// when it is done, once per area, and what is said when it cannot run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Basic.h"
#include "app/Station.h"
#include "map/MapList.h"
#include "map/Projection.h"
#include "map/OwnAreaMaps.h"
#include "stations/Tables.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

class OwnAreaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() /
           ("velk-ownarea-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home / "MAPS");
    s.dir.SetHome(home);
    s.map.ownArea.generator = "/usr/bin/velk_mapgen";
    s.cfg.ownLat = -33.92;
    s.cfg.ownLon = -18.42;  // west positive: Cape Town
  }
  void TearDown() override { fs::remove_all(home); }

  fs::path home;
  Station s;
  RecordingProcessRunner& runner() { return s.recordingProcesses; }
};

TEST_F(OwnAreaFixture, TheGeneratorRunsBesideTheStationAndItsMapsAreTakenIn) {
  runner().stillRunning = true;
  ServiceOwnAreaMaps(s);
  ASSERT_EQ(runner().starts.size(), 1u);
  const std::vector<std::string>& argv = runner().starts[0].argv;
  ASSERT_EQ(argv.size(), 6u);
  EXPECT_EQ(argv[1], "--local");
  EXPECT_EQ(argv[2], WriteNum(-33.92));
  EXPECT_EQ(argv[3], WriteNum(-18.42));
  EXPECT_EQ(fs::path(argv[4]), home / "MAPS");
  // While it works, every turn returns at once and starts nothing more.
  for (int turn = 0; turn < 5; ++turn) ServiceOwnAreaMaps(s);
  EXPECT_EQ(runner().starts.size(), 1u);
  EXPECT_EQ(s.map.mapCount, 0) << "nothing taken in before it is done";

  runner().stillRunning = false;
  ServiceOwnAreaMaps(s);
  ASSERT_EQ(s.map.mapCount, 5);
  const std::vector<MapListEntry> expected = OwnAreaEntries(-33.92, -18.42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.map.maps[static_cast<std::size_t>(i + 1)], expected[static_cast<std::size_t>(i)]);
  EXPECT_GT(s.map.maps[1].range, s.map.maps[5].range) << "the widest first, so the closest is chosen";
  EXPECT_TRUE(s.dir.Exists(kOwnAreaIndex));

  // Once per area: the same place, or one 30 km off, asks for nothing more.
  ServiceOwnAreaMaps(s);
  s.cfg.ownLat = -33.92 + 30 / 111.2;
  ServiceOwnAreaMaps(s);
  EXPECT_EQ(runner().starts.size(), 1u);
  // 60 km away a new set is made, kept beside the first.
  s.cfg.ownLat = -33.92 + 60 / 111.2;
  ServiceOwnAreaMaps(s);
  ASSERT_EQ(runner().starts.size(), 2u);
  ServiceOwnAreaMaps(s);
  EXPECT_EQ(s.map.mapCount, 10);
  // Back at the first place, at 4 miles, its own 4-mile map is drawn, not the
  // wider maps of the other set that hold the view too.
  s.cfg.ownLat = -33.92;
  s.map.mapCentreLat = -33.92;
  s.map.mapCentreLon = -18.42;
  s.map.viewRange = 4;
  UpdateCosLat(s.map);
  SelectMap(s);
  EXPECT_EQ(RTrim(s.map.maps[static_cast<std::size_t>(s.map.selectedMap)].name), RTrim(expected[3].name));

  // A map list read again takes the sets in after its own entries.
  std::ofstream(home / "MAPLIST.TRK", std::ios::binary)
      << "0 ,lat\r\n0 ,lon\r\n8192 ,range\r\n0 ,\r\n* BEGIN *\r\nWORLD.MAP,0,0,10800\r\n";
  s.map.mapListName = "MAPLIST.TRK";
  ReadMapList(s);
  EXPECT_EQ(s.map.mapCount, 11);
  EXPECT_EQ(RTrim(s.map.maps[1].name), "WORLD.MAP");
}

TEST_F(OwnAreaFixture, NoPositionNoGeneratorNothingStarted) {
  s.cfg.ownLat = 0;
  s.cfg.ownLon = 0;
  ServiceOwnAreaMaps(s);
  EXPECT_TRUE(runner().starts.empty()) << "no position yet";
  s.cfg.ownLat = 40;
  s.map.ownArea.generator.clear();
  ServiceOwnAreaMaps(s);
  EXPECT_TRUE(runner().starts.empty()) << "no generator";
}

TEST_F(OwnAreaFixture, WithoutGmtOrGshhgTheStationSaysWhatToInstallUntilAKey) {
  struct Row {
    const char* name;
    int exitStatus;
    std::string startError;
    const char* said;
  } rows[] = {
      {"no GMT or GSHHG", kOwnAreaNoShoreData, "", "need GMT and GSHHG: apt install gmt gmt-gshhg-full"},
      {"another fault", 1, "", "Own area maps failed (1)"},
      {"no generator to start", 0, "cannot start velk_mapgen", "Own area maps: cannot start velk_mapgen"},
  };
  for (const Row& r : rows) {
    s.map.ownArea = {};
    s.map.ownArea.generator = "/usr/bin/velk_mapgen";
    s.map.mapNotice.clear();
    runner().starts.clear();
    runner().exitStatus = r.exitStatus;
    runner().startError = r.startError;
    ServiceOwnAreaMaps(s);
    ServiceOwnAreaMaps(s);
    EXPECT_NE(s.map.mapNotice.find(r.said), std::string::npos) << r.name << ": " << s.map.mapNotice;
    EXPECT_EQ(s.map.mapCount, 0) << r.name << ": it runs on the maps it has";
    // Tried once a run, not on every turn.
    const std::size_t starts = runner().starts.size();
    for (int turn = 0; turn < 3; ++turn) ServiceOwnAreaMaps(s);
    EXPECT_EQ(runner().starts.size(), starts) << r.name;
  }
}

TEST(OwnAreaPlan, FiveMapsFromOneToTwoHundredFiftySixMiles) {
  const std::vector<MapSpec> specs = OwnAreaSpecs(64.15, 21.94);  // Reykjavik
  ASSERT_EQ(specs.size(), 5u);
  const double miles[] = {256, 64, 16, 4, 1};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    EXPECT_EQ(specs[i].range, 2 * miles[i]) << specs[i].file;
    EXPECT_EQ(specs[i].resolution, 'f') << specs[i].file;
    EXPECT_LE(specs[i].file.size(), 12u);
    EXPECT_EQ(specs[i].file.substr(0, 1), "O");
    // The data covers the screen round every view the map serves, even at the
    // latitude's squeeze of longitude.
    EXPECT_LT(specs[i].data.west, -21.94 - 1.4 * specs[i].range / 60 / std::cos(64.15 / 57.3) / 1.37);
    EXPECT_GT(specs[i].data.north, 64.15 + specs[i].range / 60);
  }
  EXPECT_NE(specs[0].file, OwnAreaSpecs(64.15, 21.0)[0].file) << "another place, other names";
  EXPECT_NEAR(DistanceKm(-33.92, -18.42, -31.95, -115.86), 8700, 150);  // Cape Town to Perth
}

}  // namespace
}  // namespace velk
