#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Basic.h"
#include "satellite/Elements.h"
#include "satellite/Orbit.h"

namespace velk {
namespace {

constexpr double kDeg = 57.29577951308232;

SatElement Mir() {
  SatelliteState sat;
  SetDefaultElements(sat);
  SatElement e = sat.elements[1];
  e.siderealStart = SiderealAtYearStart(e.epochYear);
  return e;
}

TEST(SatOrbit, JulianDay) {
  struct Row {
    const char* date;
    long expected;
    const char* source;
  };
  const Row rows[] = {
      {"01-01-2000", 2451545, "the Julian day number of 2000-01-01 (J2000.0 falls at its noon)"},
      {"03-01-2000", 2451605, "60 days later: 31 of January and 29 of the leap February"},
      {"02-28-1995", 2449777, "by hand: 693960 + 34333 + 337 + 28 + 1721119"},
      {"01-01-1995", 2449719, "by hand from the formula: 693960 + 34333 + 306 + 1 + 1721119"},
  };
  for (const Row& r : rows) EXPECT_EQ(JulianDay(r.date), r.expected) << r.date << ": " << r.source;
  EXPECT_EQ(JulianDay("09-04-1995") - JulianDay("01-01-1995"), 246) << "day 247 of 1995 is 4 September";
  EXPECT_EQ(JulianDay(""), JulianDay("00-00-0000")) << "an empty text reads as zeros without failing";
}

TEST(SatOrbit, Angle360) {
  const double pi = 3.14159265358979;
  struct Row {
    const char* name;
    double x, y, expected;
  };
  const Row rows[] = {
      {"first quadrant", 1, 1, pi / 4},
      {"second quadrant", -1, 1, 3 * pi / 4},
      {"third quadrant", -1, -1, 5 * pi / 4},
      {"fourth quadrant", 1, -1, 6.283185307 - pi / 4},
      {"positive x axis", 1, 0, 0},
      {"negative x axis", -1, 0, pi},
      {"up the y axis", 0, 1, 1.5707963705062866},
      {"down the y axis", 0, -1, 4.71238899230957},
      {"origin", 0, 0, 1.5707963705062866},
  };
  for (const Row& r : rows) EXPECT_NEAR(Angle360(r.x, r.y), r.expected, 1e-9) << r.name;
}

TEST(SatOrbit, AtTheEpochTheElementsComeBack) {
  // Straight at the epoch no time has passed: the mean anomaly and the
  // revolution are the elements' own.
  const SatElement e = Mir();
  const SatFix f = Predict(e, e.epochDay, MakeObserver(40, 75));
  ASSERT_TRUE(f.valid);
  EXPECT_EQ(f.orbit, 54524);
  EXPECT_NEAR(f.meanAnomalyRad * kDeg, 297.9402, 1e-4);
}

TEST(SatOrbit, PredictionMatchesAnIndependentCalculation) {
  // Expected values: the orbit model's steps written out again in Python
  // (double precision, the single-precision elements rounded the same way),
  // from the formulas alone and not from this code. T is the day of 1995 in
  // universal time (PC clock + 4 h).
  struct Row {
    const char* name;
    double bigT, lat, lonWest;
    long orbit;
    double az, el, subLat, subLon, rangeKm;
  };
  const Row rows[] = {
      {"00:51:09 local, 40N 75W", 247.20218749999998, 40, 75, 54524, 50.84078116174493, -62.45512980415989,
       0.06144394928027549, -66.49950598696813, 11757.398603208188},
      {"12:00 local, 40N 75W", 247.66666666666666, 40, 75, 54532, 53.8657744388738, -14.538863187917562,
       51.46574967769873, 20.046964319834444, 4417.518196021243},
      {"next day 03:30, east longitude", 248.3125, 52.5, -13.4, 54542, 35.3048331257714, -32.241570299428744,
       47.76721229136277, -139.4369580611493, 7529.579086982053},
      {"southern observer", 247.20218749999998, -33.9, -151.2, 54524, 272.844933772233, -40.9380069337039,
       0.06144394928027549, -66.49950598696813, 8937.686776355029},
      {"in view, 10N 60W", 247.20218749999998, 10, -60, 54524, 146.4039878585271,
       10.242032169358286, 0.06144394928027549, -66.49950598696813, 1407.8380458688455},
  };
  const SatElement e = Mir();
  for (const Row& r : rows) {
    const SatFix f = Predict(e, r.bigT, MakeObserver(r.lat, r.lonWest));
    ASSERT_TRUE(f.valid) << r.name;
    EXPECT_EQ(f.orbit, r.orbit) << r.name;
    EXPECT_NEAR(f.azimuthDeg, r.az, 1e-6) << r.name;
    EXPECT_NEAR(f.elevationDeg, r.el, 1e-6) << r.name;
    EXPECT_NEAR(f.subLat, r.subLat, 1e-6) << r.name;
    EXPECT_NEAR(f.subLon, r.subLon, 1e-6) << r.name;
    EXPECT_NEAR(f.rangeKm, r.rangeKm, 1e-5) << r.name;
  }
}

TEST(SatOrbit, ADayOfPositionsStaysPhysical) {
  // Over a day the ground track stays within the inclination, the satellite
  // above the ground, and every angle in its range.
  const SatElement e = Mir();
  const Observer obs = MakeObserver(40, 75);
  double maxLat = 0;
  for (int minute = 0; minute < 1440; ++minute) {
    const SatFix f = Predict(e, 247 + minute / 1440.0, obs);
    ASSERT_TRUE(f.valid) << minute;
    maxLat = std::max(maxLat, std::fabs(f.subLat));
    EXPECT_GE(f.azimuthDeg, 0) << minute;
    EXPECT_LT(f.azimuthDeg, 360) << minute;
    EXPECT_LE(std::fabs(f.elevationDeg), 90) << minute;
    EXPECT_LE(std::fabs(f.subLon), 180) << minute;
    EXPECT_GT(f.rangeKm, 300) << minute;
  }
  EXPECT_LE(maxLat, 51.7);
  EXPECT_GT(maxLat, 51.0) << "a day of revolutions reaches the inclination";
}

TEST(SatOrbit, ElementsThatCannotBePropagated) {
  struct Row {
    const char* name;
    double meanMotion, eccentricity, decay;
  };
  const Row rows[] = {
      {"mean motion 0", 0, 0.001, 0},
      {"negative mean motion", -1, 0.001, 0},
      {"eccentricity 1", 15, 1, 0},
      {"negative eccentricity", 15, -0.1, 0},
      {"decayed to no motion", 15, 0.001, -1},
  };
  for (const Row& r : rows) {
    SatElement e = Mir();
    e.meanMotion = r.meanMotion;
    e.eccentricity = r.eccentricity;
    e.decay = r.decay;
    EXPECT_FALSE(Predict(e, e.epochDay + 30, MakeObserver(40, 75)).valid) << r.name;
  }
}

TEST(SatOrbit, ObserverVector) {
  // By hand: on the equator at 0 the earth radius is 6367.464 + 10.696 km
  // along x; at 90 W it lies along -y (west is the negative y side); at the
  // pole along z with the polar radius 6367.464 - 10.696.
  struct Row {
    const char* name;
    double lat, lon, x, y, z;
  };
  const Row rows[] = {
      {"equator, 0", 0, 0, 6378.160156250000, 0, 0},
      {"equator, 90 W", 0, 90, 0, -6378.160156250000, 0},
      {"equator, 90 E read as 270 W", 0, -90, 0, 6378.160156250000, 0},
      {"north pole", 90, 0, 0, 0, 6356.768419389312},
  };
  for (const Row& r : rows) {
    const Observer o = MakeObserver(r.lat, r.lon);
    EXPECT_NEAR(o.x, r.x, 1e-3) << r.name;
    EXPECT_NEAR(o.y, r.y, 1e-3) << r.name;
    EXPECT_NEAR(o.z, r.z, 1e-3) << r.name;
  }
}

}  // namespace
}  // namespace velk
