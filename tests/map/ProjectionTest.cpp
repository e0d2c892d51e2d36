/*
 * Checks how latitude and longitude become screen positions, how the tilted view bends them, and
 * how range and pixel values are held within limits. Each table row gets a fresh Station, so no
 * scale or geometry carries over from one row to the next. The view has to be set up before Xval
 * and Yval are asked, because they work from factors derived from its centre and range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Station.h"
#include "map/Projection.h"

namespace velk {
namespace {

// Centre and range are stored first because both calls work from the map state. RecomputeScale
// also takes the core, so a change of screen geometry must come before this call to count.
void SetView(Station& s, double lat, double lon, double range) {
  s.map.mapCentreLat = lat;
  s.map.mapCentreLon = lon;
  s.map.viewRange = range;
  UpdateCosLat(s.map);
  RecomputeScale(s.map, s.core);
}

// 200 rows out of 350 give the factor 0.5714286, and row 100 is the middle of 200 as 175 is of
// 350.
void UseCgaGeometry(Station& s) {
  s.core.vertFactor = 0.5714286;
  s.core.centreY = 100;
}

TEST(ProjectionTest, PointsLandWhereTheViewPutsThem) {
  struct Row {
    const char* name;
    bool cga;
    double range, lat, lon;
    double x, y;
  };
  // At range 100 a degree of latitude is 100 pixels. A degree of longitude is 1.3714286 times
  // that, shrunk by the cosine of 45 degrees, so about 97; 57.296 turns degrees into radians.
  const double kx45 = 100 * 1.3714286 * std::cos(45 / 57.296);
  // Longitude grows to the west, so 91 lies left of the centre at 90. At range 1 a degree is 10000
  // pixels: 89 degrees would be 890000, and y is held at 31000 instead, x at 24000.
  const Row rows[] = {
      {"centre", false, 100, 45, 90, 320, 175},
      {"centre on CGA", true, 100, 45, 90, 320, 100},
      {"one degree north at range 100", false, 100, 46, 90, 320, 75},
      {"one degree south at range 100", false, 100, 44, 90, 320, 275},
      {"one degree north on CGA", true, 100, 46, 90, 320, 100 - 57.14286},
      {"one degree west is left of the centre", false, 100, 45, 91, 320 - kx45, 175},
      {"one degree east is right of the centre", false, 100, 45, 89, 320 + kx45, 175},
      {"89 degrees north at range 1 is pinned", false, 1, 134, 90, 320, -31000},
      {"89 degrees south at range 1 is pinned", false, 1, -44, 90, 320, 31000},
      {"far west is pinned", false, 1, 45, 150, -24000, 175},
      {"far east is pinned", false, 1, 45, 30, 24000, 175},
  };
  for (const Row& r : rows) {
    Station s;
    if (r.cga) UseCgaGeometry(s);
    SetView(s, 45, 90, r.range);
    EXPECT_NEAR(Xval(s.map, r.lon), r.x, 1e-3) << r.name;
    EXPECT_NEAR(Yval(s.map, s.core, r.lat), r.y, 1e-3) << r.name;
  }
}

TEST(ProjectionTest, TiltedViewConvergesTowardsTheHorizon) {
  struct Row {
    const char* name;
    double x, y;
    double outX, outY;
  };
  // These rows fit outY = 175 + 61250 / (700 - y): y 0 gives 262.5 and y 350 gives 350. The
  // distance from x 320 shrinks by 350 / (700 - y), so x 0 at the top moves to 160.
  const Row rows[] = {
      {"bottom edge stays", 100, 350, 100, 350},
      {"bottom edge right stays", 600, 350, 600, 350},
      {"top of the map", 320, 0, 320, 262.5},
      {"centre line", 320, 175, 320, 291.6667},
      {"y beyond 360 is taken as 360", 320, 500, 320, 61250.0 / 340 + 175},
      {"left edge at the top is pulled inwards", 0, 0, 640 - 262.5 * 320 / 175, 262.5},
  };
  for (const Row& r : rows) {
    Station s;
    const ScreenPoint p = Persp3D(s.core, r.x, r.y);
    EXPECT_NEAR(p.x, r.outX, 1e-3) << r.name;
    EXPECT_NEAR(p.y, r.outY, 1e-3) << r.name;
  }
  // On the 200-row screen the bottom edge stays on screen too.
  Station cga;
  UseCgaGeometry(cga);
  const ScreenPoint bottom = Persp3D(cga.core, 100, 200);
  EXPECT_NEAR(bottom.y, 200, 1e-3);
  EXPECT_NEAR(bottom.x, 100, 1e-3);
}

TEST(ProjectionTest, RangeIsKeptWithinItsLimits) {
  struct Row {
    const char* name;
    double range;
    double slotScale;
    double expected;
  };
  // A slot scale of 2400 or more lowers the floor from 0.125 to 0.03125; 2399 is not enough. NaN
  // ends at the ceiling, so no later step divides by it.
  const Row rows[] = {
      {"above the ceiling", 16384, 10, 8192},
      {"at the ceiling", 8192, 10, 8192},
      {"inside", 64, 10, 64},
      {"at the floor", 0.125, 10, 0.125},
      {"below the floor of a coarse map", 0.0625, 10, 0.125},
      {"below the floor of a detailed map", 0.0625, 2400, 0.0625},
      {"below the lowest floor", 0.015625, 2400, 0.03125},
      {"just under the detailed scale", 0.0625, 2399, 0.125},
      {"not a number", std::nan(""), 10, 8192},
  };
  for (const Row& r : rows) {
    Station s;
    s.map.slotShown = 2;
    s.map.slots[2].scale = r.slotScale;
    s.map.viewRange = r.range;
    LimitRange(s.map);
    EXPECT_EQ(s.map.viewRange, r.expected) << r.name;
  }
}

TEST(ProjectionTest, ScaleFactorsFollowTheRange) {
  Station s;
  SetView(s, 60, 10, 50);
  EXPECT_NEAR(s.map.pxPerDegLat, 200, 1e-9);
  EXPECT_NEAR(s.map.lonFactor, 1.3714286 * std::cos(60 / 57.296), 1e-9);
  EXPECT_NEAR(s.map.cursorStep, 200, 1e-9);
  UseCgaGeometry(s);
  // The new geometry reaches cursorStep only through this second call.
  RecomputeScale(s.map, s.core);
  EXPECT_NEAR(s.map.cursorStep, 200 * 0.5714286, 1e-9);
}

TEST(ProjectionTest, PixelsOfWildValuesArePinned) {
  // Fractions are cut towards zero. Huge values and NaN need their own results because converting
  // them straight to int is undefined in C++.
  EXPECT_EQ(ToPixel(12.7), 12);
  EXPECT_EQ(ToPixel(-3.0), -3);
  EXPECT_EQ(ToPixel(1e30), 1000000);
  EXPECT_EQ(ToPixel(-1e30), -1000000);
  EXPECT_EQ(ToPixel(std::nan("")), 0);
}

}  // namespace
}  // namespace velk
