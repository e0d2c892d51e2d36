/*
 * Checks distance and bearing arithmetic, then the range rings, cursor readout, signal discs and
 * plots menu by reading pixels and text back from the station's screen. The fixture centres the
 * map at pixel 320,175, so positions on the screen can be worked out from degrees. The plots draw
 * on whatever is already there, which is why loops that draw more than once clear the screen
 * first. Longitudes count positive to the west throughout.
 */
#include "position/RangePlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Basic.h"
#include "core/Station.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "stations/Tables.h"

namespace velk {
namespace {

TEST(DfRangePlotTest, GreatCircleBearingAndDistance) {
  struct Row {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double bearing, nauticalMiles;
  };
  // West is positive, so going from longitude 100 to 99 is a move east with bearing 90. One degree
  // of arc is 60 nautical miles, so 10 degrees from a pole is 600 and half way round is 10800.
  // Opposite points have no single bearing; -1 marks that row so that only its distance is
  // checked.
  const std::vector<Row> rows = {
      {"1 degree due south", 40, 100, 39, 100, 180, 60},
      {"1 degree due north", 40, 100, 41, 100, 0, 60},
      {"the same point", 40, 100, 40, 100, 0, 0},
      {"east along the equator", 0, 100, 0, 99, 90, 60},
      {"west along the equator", 0, 100, 0, 101, 270, 60},
      {"west across the date line", 0, 179.5, 0, -179.5, 270, 60},
      {"east across the date line", 0, -179.5, 0, 179.5, 90, 60},
      {"the far side of the earth: any bearing", 0, 0, 0, 180, -1, 10800},
      {"from the north pole", 90, 0, 80, 90, 180, 600},
      {"from the south pole", -90, 0, -80, -45, 0, 600},
      {"north-east", 0, 0, 1, -1, 45, 84.84},
  };
  for (const Row& row : rows) {
    const BearingDistance bd = GreatCircle(row.lat1, row.lon1, row.lat2, row.lon2);
    if (row.bearing >= 0) {
      EXPECT_NEAR(bd.bearing, row.bearing, 0.05) << row.name;
    }
    EXPECT_NEAR(bd.nauticalMiles, row.nauticalMiles, 0.05) << row.name;
  }
}

// A view centred on 40 N, 100 W at range 64: one degree of latitude is
// 156.25 pixels, so the rings have radii 196, 147, 98 and 49.
class RangePlotFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    s.screen.SetFonts(ScreenFonts{});
    s.core.screenMode = ScreenMode::Map;
    View(64);
    s.map.feat.calls = 0;
    s.map.feat.headings = 0;
  }
  // Moving the view also puts the cursor back on the centre. A test that wants the cursor
  // elsewhere has to set it after this call.
  void View(double range) {
    MapView& v = s.map;
    v.mapCentreLat = 40;
    v.mapCentreLon = 100;
    v.viewRange = range;
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
    v.cursorLat = 40;
    v.cursorLon = 100;
  }
  // The colour found on row y within one pixel of x.
  int Near(double x, int y) const {
    // A circle's edge may round to a neighbouring pixel, so three columns are tried and the first
    // lit one from the left wins.
    for (int dx = -1; dx <= 1; ++dx) {
      const int c = s.screen.Point(ToPixel(std::round(x)) + dx, y);
      if (c != 0) return c;
    }
    return 0;
  }
  int At(int x, int y) const { return s.screen.Point(x, y); }
  Station s;
};

TEST_F(RangePlotFixture, RingsAboutTheCentre) {
  s.map.cursorLat = 39;  // due south, so the cursor line runs down from the centre
  RangeRings(s);
  struct Ring {
    double divisor;
    int colour;
  };
  // The radius is 10000 divided by the divisor, so 51 gives 196 pixels and 204 gives 49. Both
  // sides are probed on the centre row, which the southward cursor line stays clear of.
  for (const Ring& ring : {Ring{51, 15}, Ring{68, 8}, Ring{102, 7}, Ring{204, 8}}) {
    const double r = 10000 / ring.divisor;
    EXPECT_EQ(Near(320 + r, 175), ring.colour) << "ring 1/" << ring.divisor << " east";
    EXPECT_EQ(Near(320 - r, 175), ring.colour) << "ring 1/" << ring.divisor << " west";
  }
  EXPECT_EQ(At(320 + 120, 175), 0) << "nothing between the rings";
}

TEST_F(RangePlotFixture, ReadoutOfBearingAndRange) {
  struct Row {
    const char* name;
    double cursorLat, cursorLon;
    int metric;
    std::string expected;
  };
  // One degree of latitude is 69.05 statute miles or 111.1 km. At 40 N a degree of longitude
  // shrinks by the cosine, 0.766, to about 52.9 miles; the readout shows 52, so the fraction is
  // dropped and not rounded.
  const std::vector<Row> rows = {
      {"1 degree south in statute miles", 39, 100, 0, " B/R 180 69mi"},
      {"1 degree south in kilometres", 39, 100, -1, " B/R 180 111km"},
      {"at the centre", 40, 100, 0, " B/R 000 0mi"},
      {"west", 40, 101, 0, " B/R 270 52mi"},
  };
  for (const Row& row : rows) {
    s.screen.Cls();
    s.map.metricUnits = row.metric;
    s.map.cursorLat = row.cursorLat;
    s.map.cursorLon = row.cursorLon;
    RangeRings(s);
    EXPECT_EQ(RTrim(Mid(s.screen.TextRow(4), 1, 20)), row.expected) << row.name;
    EXPECT_EQ(At(0, ToPixel(3.5 * s.core.RowHeight())), 9) << row.name << ": the readout box";
  }
}

TEST_F(RangePlotFixture, CursorLineDottedAndBearingLineOnlyAtLongRanges) {
  struct Row {
    const char* name;
    double range;
    bool bearingLine;
  };
  for (const Row& row : {Row{"range 512", 512, false}, Row{"range 1024", 1024, true}}) {
    s.screen.Cls();
    View(row.range);
    s.map.cursorLat = 35;  // due south, on the screen at both ranges
    RangeRings(s);
    int yellow = 0, grey = 0, dark = 0;
    // These 20 rows lie just below the centre, on the way to the cursor. A solid bearing line must
    // fill all of them with yellow, while the dotted cursor line must leave both grey and dark
    // pixels, so neither a missing nor a solid line would pass.
    for (int y = 180; y < 200; ++y) {
      const int c = At(320, y);
      yellow += c == 14;
      grey += c == 7;
      dark += c == 0;
    }
    if (row.bearingLine) {
      EXPECT_EQ(yellow, 20) << row.name << ": the bearing line runs south over the cursor line";
    } else {
      EXPECT_EQ(yellow, 0) << row.name;
      EXPECT_GT(grey, 0) << row.name << ": the cursor line";
      EXPECT_GT(dark, 0) << row.name << ": the cursor line is dotted";
    }
  }
}

// A DF station at the centre with an omni signal report of strength p.
std::string DfsRecord(int p, std::string_view lat = "4000.00N") {
  // The strength must be one digit and the latitude 8 characters, or the columns after them shift.
  return Pad(Call10("DF" + std::to_string(p)) + "221100 " + "!221100z" + std::string(lat) + "/10000.00W" + "\\" +
                 "DFS" + std::to_string(p) + "130/       /",
             80);
}

TEST_F(RangePlotFixture, DiscPassStrongReportsOnTopOfWeakOnes) {
  StationTables& t = s.tables;
  // The strong report stands before the weak one in the table. Drawing in table order would let
  // the larger weak disc cover the strong one, so colour 13 at the centre proves that strength
  // decides the order.
  t.Posits[1].record = ReadPositRecord(DfsRecord(7));  // strong: a small disc, colour 13
  t.Posits[2].record = ReadPositRecord(DfsRecord(2));  // weak: a large disc, colour 9
  t.Posits[3].record = ReadPositRecord(Pad(Call10("W1AW") + "221100 " + "!221100z" + "4030.00N/10000.00W-PHG5130/", 80));
  t.positCount = 3;

  s.map.plot.rangePlots = 0;
  DfDiscPlot(s);
  EXPECT_EQ(At(320, 175), 0) << "no discs while the range plots are off";

  s.map.plot.rangePlots = -1;
  DfDiscPlot(s);
  EXPECT_EQ(At(320, 175), 13) << "the strong report's disc, drawn last";
  EXPECT_EQ(At(330, 175), 9) << "the weak report's larger disc around it";
  EXPECT_EQ(At(340, 175), 0) << "beyond both";
  EXPECT_FALSE(s.map.plot.dfPass);
  // The PHG station is not part of the pass: nothing near it.
  for (int y = 60; y < 135; ++y)
    for (int x = 280; x < 360; ++x) ASSERT_EQ(At(x, y), 0) << "at " << x << "," << y;
}

TEST_F(RangePlotFixture, PlotsMenu) {
  struct Row {
    const char* name;
    std::string key;
    std::string row4;
    int error;
  };
  // The lower-case g shows that case does not matter. EN00aa is the locator of the cursor at 40 N,
  // 100 W, and the missing grid file shows up as error 53 rather than as text in row 4.
  const std::vector<Row> rows = {
      {"grid squares", "g", " Grid-SQ EN00aa", 0},
      {"range rings", "R", " B/R 000 0mi", 0},
      {"CAP grid without its file", "C", "", 53},
      {"another key", "X", "", 0},
  };
  for (const Row& row : rows) {
    s.screen.Cls();
    s.core.lastError = 0;
    s.keys.Push(row.key);
    PlotsMenu(s);
    EXPECT_EQ(RTrim(Mid(s.screen.TextRow(4), 1, 20)), row.row4) << row.name;
    EXPECT_EQ(s.core.lastError, row.error) << row.name;
  }
}

}  // namespace
}  // namespace velk
