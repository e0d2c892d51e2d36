// The orbit model: a Kepler ellipse whose mean motion grows with drag and
// whose node and perigee drift with the earth's oblateness (J2), turned into
// azimuth, elevation and the sub-satellite point for an observer on the
// ground. Plain functions of numbers, so each step can be checked by hand.
#pragma once

#include <string_view>

#include "satellite/SatelliteState.h"

namespace velk {

inline constexpr double kRad = 0.0174532925199433;

// Julian day number of a date text "mm-dd-yyyy" (32-bit integer arithmetic).
long JulianDay(std::string_view mmddyyyy);

// The angle of (x, y) in radians, 0 up to 2 pi.
double Angle360(double x, double y);

// Sidereal angle at the start of an epoch year, in revolutions (0..1).
double SiderealAtYearStart(double epochYear);

// An observer at height 0: its earth-fixed position and the latitude and
// longitude its local vertical is taken from.
struct Observer {
  double x = 0, y = 0, z = 0;  // km
  double lat = 0;              // degrees, north positive
  double lon = 0;              // degrees west positive, 0..360
};
// From a latitude and a west-positive longitude (a negative one is taken as
// lon + 360).
Observer MakeObserver(double lat, double lonWest);

// Days since the start of the epoch year, for a date "mm-dd-yyyy" and a
// universal time of day in seconds, plus extra days (the fast preview).
double DaysIntoYear(std::string_view dateText, double epochYear, double utcSeconds, double extraDays);

// Where the entry is at time t (days since the start of its epoch year; the
// entry's sidereal start must be set). An invalid fix when the elements are
// not usable.
SatFix Predict(const SatElement& e, double t, const Observer& obs);

}  // namespace velk
