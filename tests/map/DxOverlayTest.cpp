/*
 * Checks how names with positions from SYSTEM/DXcalls.dat are written on the map as text. Each
 * fixture test writes small files into a directory of its own, runs DxOverlay and reads the text
 * rows back. A record is a name, a latitude and a longitude, and the one named END closes the
 * list. The last test reads the shipped file item by item without drawing, so a bad record is
 * reported by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "core/Basic.h"
#include "app/Station.h"
#include "map/DxOverlay.h"
#include "map/Projection.h"

namespace velk {
namespace {

// A station directory of its own with a map at 40 N, 100 W, range 1024.
class DxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name keep tests that run at the same time out of each other's files.
    home = std::filesystem::temp_directory_path() /
           ("velk-dx-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "SYSTEM");
    s.dir.SetHome(home);
    s.screen.SetFonts(ScreenFonts{});
    MapView& v = s.map;
    v.mapCentreLat = 40;
    v.mapCentreLon = 100;
    v.viewRange = 1024;
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
  }
  void TearDown() override { std::filesystem::remove_all(home); }
  // The unnamed stream closes at the end of the statement, so the text is written before DxOverlay
  // opens the file.
  void WriteFile(const std::string& text) { std::ofstream(home / "SYSTEM" / "DXcalls.dat") << text; }
  std::filesystem::path home;
  Station s;
};

TEST_F(DxFixture, NamesLandAtTheirPositions) {
  // Reading goes on after FAR, which is off the map. W5 shows that a name may come without quotes,
  // and END is itself drawn before the reading stops.
  WriteFile("\"W0\",40,100\r\n\"FAR\",-40,-100\r\nW5  ,32,97\r\n\"END\",40,95\r\n\"AFTER\",40,100\r\n");
  DxOverlay(s);
  const double rh = s.core.RowHeight();
  struct Row {
    const char* name;
    double lat, lon;
  };
  const Row rows[] = {{"W0", 40, 100}, {"W5", 32, 97}, {"END", 40, 95}};
  for (const Row& r : rows) {
    const double x = Xval(s.map, r.lon), y = Yval(s.map, s.core, r.lat);
    // Right of the point, as a call beside its symbol.
    const int row = static_cast<int>(std::floor(y / rh)) + 1;
    // For W0 at (320, 175) this is row floor(175 / 14) + 1 = 13 and column floor(327 / 8) + 2 =
    // 42.
    const int column = static_cast<int>(std::floor((x + 7) / 8)) + 2;
    EXPECT_EQ(Mid(s.screen.TextRow(row), column, static_cast<int>(std::string(r.name).size()) + 1),
              std::string(r.name) + " ")
        << r.name << " at row " << row << ", column " << column;
  }
  EXPECT_EQ(s.screen.TextDump().find("FAR"), std::string::npos) << "outside the map";
  EXPECT_EQ(s.screen.TextDump().find("AFTER"), std::string::npos) << "nothing is read after END";
  EXPECT_EQ(s.core.traceText, "In DXall");
}

TEST_F(DxFixture, NamesNearTheRightEdgeGoWholeToTheLeft) {
  // 600 pixels: no room for eight characters on the right.
  const double lon = s.map.mapCentreLon - (600 - 320) / (s.map.pxPerDegLat * s.map.lonFactor);
  WriteFile("\"LONGNAME\",40," + WriteNum(lon) + "\n\"END\",0,0\n");
  DxOverlay(s);
  const std::string row = RTrim(s.screen.TextRow(13));
  ASSERT_GE(row.size(), 8u);
  EXPECT_EQ(row.substr(row.size() - 8), "LONGNAME") << row;
  // On the right the name would start at column floor(607 / 8) + 2 = 77 and run to 84, past the 80
  // columns. On the left it may reach column 600 / 8 = 75.
  EXPECT_LE(row.size(), 600 / 8u) << "it ends left of its point: " << row;
}

TEST_F(DxFixture, AreasNeverCoverTheReadoutOrEachOther) {
  // Areas in the readout's corner and two at one point.
  const double west = s.map.mapCentreLon + 300 / (s.map.pxPerDegLat * s.map.lonFactor);
  // The offsets give x = 320 - 300 = 20 and y = 175 - 150 = 25, so TF1 falls on text row 2, in the
  // readout.
  const double north = s.map.mapCentreLat + 150 / s.map.pxPerDegLat;
  WriteFile("\"TF0\",40," + WriteNum(west) + "\n\"TF1\"," + WriteNum(north) + "," + WriteNum(west) +
            "\n\"AA\",40,100\n\"BB\",40,100\n\"END\",0,0\n");
  s.screen.Print(2, 1, " Lat  40 00.00N ", 15, 0);
  DxOverlay(s);
  EXPECT_EQ(s.screen.TextRow(2).substr(0, 16), " Lat  40 00.00N ") << "the readout is left alone";
  const std::string dump = s.screen.TextDump();
  EXPECT_NE(dump.find("AA"), std::string::npos);
  EXPECT_NE(dump.find("BB"), std::string::npos) << "the second name at one point goes beside the first";
  // A blank must remain between the names, or they would read as one call.
  EXPECT_EQ(dump.find("AABB"), std::string::npos);
}

TEST_F(DxFixture, MissingOrDamagedFiles) {
  DxOverlay(s);
  // 53 is BASIC's "File not found".
  EXPECT_EQ(s.core.lastError, 53) << "a missing file goes to the error trap";
  EXPECT_EQ(RTrim(s.screen.TextRow(12)), "");

  // A file without END, or with a broken number, ends where it stops making sense.
  for (const char* text : {"\"W0\",40,100\n", "\"W0\",40,100\n\"X\",abc,100\n\"Y\",40,100\n", "", "\"W0\""}) {
    WriteFile(text);
    s.screen.Cls();
    // The call only has to return: the loop that looks for END must stop without it too.
    DxOverlay(s);
  }
  SUCCEED();
}

TEST(DxCallsFileTest, ShippedFileReadsToItsEnd) {
  std::ifstream in(std::filesystem::path(VELK_SOURCE_DIR) / "data/station/SYSTEM/DXcalls.dat");
  ASSERT_TRUE(in) << "data/station/SYSTEM/DXcalls.dat";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ItemReader reader(text);
  std::set<std::string> names;
  std::string name;
  // The name is tested after the whole record is read, so END needs its two numbers as well.
  while (name != "END" && reader.ok() && !reader.AtEnd()) {
    name = reader.Text();
    const double lat = reader.Num();
    const double lon = reader.Num();
    ASSERT_TRUE(reader.ok()) << "after " << name;
    EXPECT_TRUE(lat >= -90 && lat <= 90) << name;
    EXPECT_TRUE(lon >= -180 && lon <= 180) << name;
    // insert answers false for a name already in the set; END is counted there too.
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
  }
  EXPECT_EQ(name, "END");
  EXPECT_GT(names.size(), 300u) << "the common DXCC entities";
  for (const char* prefix : {"W1", "VE3", "G", "DL", "JA1", "VK2", "ZS", "PY", "UA", "KH6"}) {
    EXPECT_EQ(names.count(prefix), 1u) << prefix;
  }
}

}  // namespace
}  // namespace velk
