/*
 * Checks reading CAP chart entries, numbering their cells, loading the chart file and drawing it
 * at several ranges. A chart is given by its north-west corner and its size in quarter-degree
 * cells. The fixture gives the station a directory in which a test writes the chart file; the plot
 * then loads it into the station's list of charts, and the checks read pixels and words back from
 * the screen. A loaded list is kept between calls, so a file changed later has no effect while the
 * first entry still begins with ALB.
 */
#include "position/CapGrid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Basic.h"
#include "app/Station.h"
#include "map/Projection.h"

namespace velk {
namespace {

TEST(GridCapTest, ChartEntries) {
  struct Row {
    const char* name;
    std::string entry;
    bool valid;
    CapChart expected;
  };
  // Longitude is positive to the west, so -2.00 lies east of Greenwich. An entry without columns
  // is refused like one that is too short, so a chart that parses has cells to draw.
  const std::vector<Row> rows = {
      {"a whole entry", "ALB    36.00 109.0 32 16", true, {"ALB", 36, 109, 32, 16}},
      {"east of Greenwich", "XYZ1   51.50 -2.00 08 04", true, {"XYZ1", 51.5, -2, 8, 4}},
      {"no cells", "EMPTY  40.00 100.0 00 10", false, {}},
      {"a short line", "ALB", false, {}},
      {"an empty line", "", false, {}},
      {"binary junk", std::string("\xff" "\x01" "ALB" "\0" "\x80" " 99.99 -99 ", 18), false, {}},
  };
  for (const Row& row : rows) {
    const std::optional<CapChart> c = ParseCapChart(row.entry);
    ASSERT_EQ(c.has_value(), row.valid) << row.name;
    if (!c) continue;
    EXPECT_EQ(c->name, row.expected.name) << row.name;
    EXPECT_EQ(c->lat, row.expected.lat) << row.name;
    EXPECT_EQ(c->lon, row.expected.lon) << row.name;
    EXPECT_EQ(c->columns, row.expected.columns) << row.name;
    EXPECT_EQ(c->rows, row.expected.rows) << row.name;
  }
  const CapChart chart{"ALB", 36, 109, 32, 16};
  // Cells count from 1 along a row from the west, and the row comes before the column in the call.
  // With 32 columns, row 2 column 1 is 32 + 1 = 33.
  EXPECT_EQ(CapCellNumber(chart, 1, 1), 1);
  EXPECT_EQ(CapCellNumber(chart, 1, 32), 32);
  EXPECT_EQ(CapCellNumber(chart, 2, 1), 33);
}

// A station directory of its own with a CAP grid file of two charts: one of
// 2 x 2 cells around 40.25 N, 100.25 W, and one far away.
class CapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream name;
    // The test's name is part of the directory, so the tests of this fixture do not share a chart
    // file. Removing it first clears what an interrupted run may have left, which the missing-file
    // test depends on.
    name << "velk-capgrid-" << ::testing::UnitTest::GetInstance()->current_test_info()->name();
    home = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "SYSTEM");
    s.dir.SetHome(home);
    s.screen.SetFonts(ScreenFonts{});
    s.core.screenMode = ScreenMode::Map;
  }
  void TearDown() override { std::filesystem::remove_all(home); }
  void WriteGrid(const std::string& text) { ASSERT_TRUE(s.dir.WriteFile(kCapGridFile, text)); }
  void View(double range) {
    MapView& v = s.map;
    v.mapCentreLat = 40.25;
    v.mapCentreLon = 100.25;
    v.viewRange = range;
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
    v.cursorLat = 40.25;
    v.cursorLon = 100.25;
  }
  int At(double x, double y) const { return s.screen.Point(ToPixel(x), ToPixel(y)); }
  // The words of a text row.
  std::vector<std::string> Words(int row) const {
    std::istringstream in(s.screen.TextRow(row));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }
  std::filesystem::path home;
  Station s;
};

constexpr const char* kTwoCharts =
    "ALB    40.50 100.5 02 02\n"
    "FAR    60.00 150.0 04 04\n";

TEST_F(CapFixture, LoadsOnceWhileTheFirstChartIsAlb) {
  WriteGrid(kTwoCharts);
  ASSERT_TRUE(LoadCapGrid(s));
  ASSERT_EQ(s.map.plot.capGrid.size(), 2u);
  EXPECT_EQ(s.map.plot.capGrid[0], "ALB    40.50 100.5 02 02");
  // The new file also starts with ALB but has one chart instead of two, so the size tells whether
  // the list came from memory or from the file.
  WriteGrid("ALB    10.00 010.0 01 01\n");
  ASSERT_TRUE(LoadCapGrid(s));
  EXPECT_EQ(s.map.plot.capGrid.size(), 2u) << "kept: the file is not read again";

  s.map.plot.capGrid[0] = "XXX";
  ASSERT_TRUE(LoadCapGrid(s));
  EXPECT_EQ(s.map.plot.capGrid.size(), 1u) << "read again when the first chart is not ALB";
}

TEST_F(CapFixture, KeepsAtMost37Charts) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "ALB    40.50 100.5 02 02\n";
  WriteGrid(text);
  ASSERT_TRUE(LoadCapGrid(s));
  EXPECT_EQ(s.map.plot.capGrid.size(), 37u);
}

TEST_F(CapFixture, MissingFileGoesToTheErrorTrap) {
  View(32);
  CapGridPlot(s);
  EXPECT_EQ(s.core.lastError, 53);
  EXPECT_TRUE(s.map.plot.capGrid.empty());
}

TEST_F(CapFixture, LinesOutlinesAndCellNumbersByRange) {
  WriteGrid(kTwoCharts);
  struct Row {
    const char* name;
    double range;
    int quarterLine;  // colour of a whole-quarter-degree line, away from the chart
    bool eighthDotted;
    bool numbers;
    bool nameLabel;
  };
  // Longitude 100.375 lies on an eighth but not on a quarter of a degree, so it is lit only where
  // the finer lines are drawn.
  const std::vector<Row> rows = {
      {"range 16: quarter lines solid, eighths dotted, numbers", 16, 13, true, true, false},
      {"range 32: quarter lines only, numbers", 32, 13, false, true, false},
      {"range 128: outlines and names only", 128, 0, false, false, true},
  };
  for (const Row& row : rows) {
    s.screen.Cls();
    View(row.range);
    CapGridPlot(s);
    const double probeY = 10;  // north of the chart
    EXPECT_EQ(At(Xval(s.map, 100.0), probeY), row.quarterLine) << row.name;
    int lit = 0, dark = 0;
    const double eighthX = Xval(s.map, 100.375);
    // Rows 25-89 are clear of the latitude lines at these ranges.
    for (int y = 25; y < 90; ++y) (At(eighthX, y) == 13 ? lit : dark) += 1;
    if (row.eighthDotted) {
      EXPECT_GT(lit, 0) << row.name;
      EXPECT_GT(dark, 0) << row.name;
    } else {
      EXPECT_EQ(lit, 0) << row.name;
    }
    // The chart's west edge is its outline, in yellow.
    EXPECT_EQ(At(Xval(s.map, 100.5), Yval(s.map, s.core, 40.25)), 14) << row.name;

    // Cell (row r, column k) is numbered at its south-east corner, the label
    // ending just west of it.
    const auto rowOf = [&](double lat) { return static_cast<int>(Cint(Yval(s.map, s.core, lat) / s.core.RowHeight())); };
    if (row.numbers) {
      // Cells 1 and 2 form the northern row, whose south edge is 40.25 N; 3 and 4 end at 40.0 N.
      // The exact word lists also rule out stray text on those rows.
      EXPECT_EQ(Words(rowOf(40.25)), (std::vector<std::string>{"1", "2"})) << row.name;
      EXPECT_EQ(Words(rowOf(40.0)), (std::vector<std::string>{"3", "4"})) << row.name;
    }
    const std::string text = s.screen.TextDump();
    EXPECT_EQ(text.find("ALB") != std::string::npos, row.nameLabel) << row.name;
  }
}

TEST_F(CapFixture, NoNumbersWhenTheCursorIsOutsideEveryChart) {
  WriteGrid(kTwoCharts);
  View(32);
  // Range 32 shows numbers while the cursor is inside a chart, so the cursor alone accounts for
  // the empty rows here.
  s.map.cursorLat = 40.5;  // on the chart's north edge: not strictly inside
  CapGridPlot(s);
  for (int row = 1; row <= s.core.textRows; ++row) EXPECT_TRUE(Words(row).empty()) << "row " << row;
}

}  // namespace
}  // namespace velk
