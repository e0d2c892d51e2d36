/*
 * Checks the step from a position to a six-character grid locator, the grid lines drawn on the
 * map, and the locator carried in the station's own records. Longitudes count positive to the
 * west. One test sends locators through the reader and back, so the two directions must agree on
 * edges and letter order. The drawing tests set the view first and then look for line colours at
 * projected positions, while the beacon test compares the records by column with grid mode on and
 * then off.
 */
#include "position/GridPlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Basic.h"
#include "core/Station.h"
#include "map/Projection.h"
#include "decode/GridSquare.h"
#include "stations/Tables.h"

namespace velk {
namespace {

TEST(GridLocatorTest, PointsBecomeLocators) {
  struct Row {
    const char* name;
    double lat;
    double lonWest;
    std::string expected;
  };
  // For 38.9 N, 77 W, count from 180 W and the south pole: 103 and 128.9 degrees. 103 is 5 fields
  // of 20 (F), one square of 2 and 1 degree over, which is 12 steps of 5 minutes (m). 128.9 is 12
  // fields of 10 (M), 8 squares and 0.9 over, which is 21 steps of 2.5 minutes (v). That makes
  // FM18mv. Longitude wraps round, but latitude stops at the last row.
  const std::vector<Row> rows = {
      {"the cursor near Washington", 38.9, 77.0, "FM18mv"},
      {"a subsquare's west edge gives index 0", 38.9, 76.0, "FM28av"},
      {"just west of that edge is the last index", 38.9, 76.0001, "FM18xv"},
      {"south and east", -33.87, -151.21, "QF56od"},
      {"south-west corner of the world", -90, 180, "AA00aa"},
      {"180 east is the date line again", 0, -180, "AJ00aa"},
      {"just short of the date line from the west", 89.999, -179.99, "RR99xx"},
      {"the north pole stays in the last row", 90, 0, "JR09ax"},
      {"beyond the date line wraps round", 0, 190, "RJ50aa"},
      {"beyond the pole stays in the last row", 95, 0, "JR09ax"},
      {"a square's south edge", 38.0, 77.0, "FM18ma"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GridLocator(row.lat, row.lonWest), row.expected) << row.name;
  }
}

TEST(GridLocatorTest, LocatorsReadBackIntoTheirOwnSubsquare) {
  // A locator read by ReadGridSquare lands inside the subsquare it names, so the
  // cursor put there gives the same locator back.
  const std::vector<std::string> locators = {"FM18LV", "JO62QM", "QF56OD", "AA00AA", "RR99XX", "JJ00AA"};
  for (const std::string& loc : locators) {
    int q = 0;
    const GridResult r = ReadGridSquare("[" + loc + "]", q, "ABCD", GridPlace::InfoField);
    ASSERT_FALSE(r.posText.empty()) << loc;
    // The position text has fixed columns: latitude degrees at 2, minutes at 4 and N or S at 9,
    // then longitude degrees at 11, minutes at 14 and E or W at 19. East turns negative to suit
    // the locator's sign.
    const double lat = (Val(Mid(r.posText, 2, 2)) + Val(Mid(r.posText, 4, 4)) / 60) * (Col(r.posText, 9) == 'S' ? -1 : 1);
    const double lon = (Val(Mid(r.posText, 11, 3)) + Val(Mid(r.posText, 14, 4)) / 60) * (Col(r.posText, 19) == 'E' ? -1 : 1);
    std::string back = GridLocator(lat, lon);
    // The locator ends in lower-case letters, so it is raised to capitals before the comparison.
    EXPECT_EQ(Upper(back), loc) << loc << " read as " << r.posText;
  }
}

// A view around 38.5 N, 77.5 W: squares at range 64, fields at 600 and above.
class GridPlotFixture : public ::testing::Test {
 protected:
  void View(double lat, double lon, double range) {
    MapView& v = s.map;
    v.mapCentreLat = lat;
    v.mapCentreLon = lon;
    v.viewRange = range;
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
    v.cursorLat = lat;
    v.cursorLon = lon;
  }
  void SetUp() override {
    s.screen.SetFonts(ScreenFonts{});
    s.core.screenMode = ScreenMode::Map;
  }
  int At(double x, double y) const { return s.screen.Point(ToPixel(x), ToPixel(y)); }
  Station s;
};

TEST_F(GridPlotFixture, LinesFallOnTheGridOfTheRange) {
  struct Row {
    const char* name;
    double lat, lon, range;
    std::vector<double> lonLines, lonGaps, latLines, latGaps;
  };
  // Squares are 2 degrees wide and 1 high, fields 20 wide and 10 high. The view at 78.5 W checks
  // that lines stay on even longitudes and are not counted from the edge of the view. The rows
  // east of Greenwich check the same with negative numbers.
  const std::vector<Row> rows = {
      {"squares: every 2 degrees east-west, every degree north-south", 38.5, 77.5, 64, {78, 76}, {77, 79}, {38, 39},
       {38.5}},
      {"squares with an odd field floor", 38.5, 78.5, 64, {78, 80}, {79, 77}, {38, 39}, {}},
      {"fields at range 600", 45, 95, 600, {80, 100}, {90, 95, 110}, {40, 50}, {45, 35}},
      {"fields east of Greenwich", 45, -5, 1024, {0, -20}, {-10}, {40, 50}, {}},
  };
  for (const Row& row : rows) {
    s.screen.Cls();
    View(row.lat, row.lon, row.range);
    GridSqPlot(s);
    const double probeY = 20;  // clear of the locator box and the centre
    for (double lon : row.lonLines) EXPECT_EQ(At(Xval(s.map, lon), probeY), 1) << row.name << ": line at lon " << lon;
    for (double lon : row.lonGaps) EXPECT_EQ(At(Xval(s.map, lon), probeY), 0) << row.name << ": no line at lon " << lon;
    const double probeX = 600;
    for (double lat : row.latLines) EXPECT_EQ(At(probeX, Yval(s.map, s.core, lat)), 1) << row.name << ": line at lat " << lat;
    for (double lat : row.latGaps) EXPECT_EQ(At(probeX, Yval(s.map, s.core, lat)), 0) << row.name << ": no line at lat " << lat;
  }
}

TEST_F(GridPlotFixture, ShowsAndReturnsTheCursorLocator) {
  View(38.5, 77.5, 64);
  s.map.cursorLat = 38.9;
  s.map.cursorLon = 77.0;
  EXPECT_EQ(GridSqPlot(s), "FM18mv");
  EXPECT_EQ(Mid(s.screen.TextRow(4), 1, 15), " Grid-SQ FM18mv");
  // The box around it is green.
  const double rh = s.core.RowHeight();
  // Text row 4 starts at pixel row 3 times the row height. The 15 characters take 120 pixels at 8
  // each, so the box's right side at 123 stands just clear of them.
  EXPECT_EQ(At(0, 3 * rh + 5), 10);
  EXPECT_EQ(At(123, 3 * rh + 5), 10);
}

TEST_F(GridPlotFixture, EndsNearAndAtThePoles) {
  // The longitude scale shrinks to nothing at a pole; the grid still ends.
  for (double lat : {89.99, 90.0, -90.0}) {
    View(lat, 10, 64);
    // The six characters show that the call came back. A line loop without an end would hang the
    // test here instead of failing a check.
    EXPECT_EQ(GridSqPlot(s).size(), 6u) << lat;
  }
}

TEST(OwnGridBeaconTest, ModeOnCarriesTheLocatorAndModeOffTheStamp) {
  Station s;
  s.screen.SetFonts(ScreenFonts{});
  StationTables& t = s.tables;
  // This stamp differs from the 221100 in both records, so the check with the mode off shows that
  // the stamp is taken from here and not restored from the old text.
  t.ownStamp = "@221107z";
  t.Posits[0].record = ReadPositRecord(Pad(Call10("N0OWN") + "221100 " + "@221100z3853.00N/07700.00W-PHG2130/old text", 80));
  t.Beacons[0].record = ReadBeaconRecord(NewBeaconRecord(Call10("N0OWN"), "221100 ", "@221100z]VELK station on the hill"));
  s.map.cursorLat = 38.9;
  s.map.cursorLon = 77.0;

  s.cfg.gridMode = -1;
  OwnGridBeacon(s);
  // The locator between @ and ] takes 8 columns, the same as the stamp it replaces. That is why
  // the position behind it can stay in column 26.
  EXPECT_EQ(Mid(WritePositRecord(t.Posits[0].record), 18, 8), "@FM18mv]");
  EXPECT_EQ(Mid(WriteBeaconRecord(t.Beacons[0].record), 18, 8), "@FM18mv]");
  EXPECT_EQ(Mid(WritePositRecord(t.Posits[0].record), 26, 19), "3853.00N/07700.00W-") << "the position stays for the map";
  // The own record's old PHG comment gives way to the beacon's text after its stamp, including the
  // closing bracket.
  EXPECT_EQ(RTrim(Mid(WritePositRecord(t.Posits[0].record), 45)), "]VELK station on the hill");
  EXPECT_EQ(WritePositRecord(t.Posits[0].record).size(), 80u);

  s.cfg.gridMode = 0;
  OwnGridBeacon(s);
  EXPECT_EQ(Mid(WritePositRecord(t.Posits[0].record), 18, 8), "@221107z");
  EXPECT_EQ(Mid(WriteBeaconRecord(t.Beacons[0].record), 18, 8), "@221107z");
  EXPECT_EQ(WritePositRecord(t.Posits[0].record).size(), 80u);
  EXPECT_EQ(WriteBeaconRecord(t.Beacons[0].record).size(), 150u);
}

}  // namespace
}  // namespace velk
