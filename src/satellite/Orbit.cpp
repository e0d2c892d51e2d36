// The secular orbit model of the satellite tracker, step by step as the
// station has always computed it, with guards where element data from a
// file could otherwise divide by zero or take the root of a negative.
#include "satellite/Orbit.h"

#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "satellite/Elements.h"

namespace velk {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.283185307;
constexpr double kThreeHalfPi = 4.71238899230957;
constexpr double kHalfPi = 1.5707963705062866;
constexpr int kKeplerIterations = 100;

double Fraction(double x) { return x - std::floor(x); }

}  // namespace

long JulianDay(std::string_view mmddyyyy) {
  long m = static_cast<long>(Val(Mid(mmddyyyy, 1, 2)));
  const long d = static_cast<long>(Val(Mid(mmddyyyy, 4, 2)));
  long y = static_cast<long>(Val(Mid(mmddyyyy, 7)));
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  const long c = y / 100;
  const long ya = y % 100;
  return (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + d + 1721119;
}

double Angle360(double x, double y) {
  if (x < 0) return std::atan(y / x) + kPi;
  if (x == 0) return y < 0 ? kThreeHalfPi : kHalfPi;
  const double a = std::atan(y / x);
  return y < 0 ? a + kTwoPi : a;
}

double SiderealAtYearStart(double epochYear) {
  const double d = Int(365.25 * epochYear - 722099.25) - 366;
  return Fraction(0.278586056 + 0.00273790931 * d + 8.05975E-16 * d * d);
}

Observer MakeObserver(double lat, double lonWest) {
  Observer o;
  double l = lonWest;
  if (l < 0) l += 360;
  o.lat = lat;
  o.lon = l;
  const double b = lat * kRad;
  const double r = 6367.464287819656 + 10.69586843034375 * std::cos(2 * b);
  // Beyond the poles (cos B negative) the latitude is taken as it is and the
  // observer put on the axis.
  double bg = b;
  double cosBg = 0;
  if (std::cos(b) >= 0) {
    bg = std::atan(0.9933034406720411 * std::tan(b));
    cosBg = std::cos(bg);
  }
  const double lr = l * kRad;
  o.x = r * cosBg * std::cos(lr);
  o.y = r * cosBg * std::sin(-lr);
  o.z = r * std::sin(bg);
  return o;
}

double DaysIntoYear(std::string_view dateText, double epochYear, double utcSeconds, double extraDays) {
  const std::string yearStart = "01-01-" + std::to_string(static_cast<long>(epochYear));
  return static_cast<double>(JulianDay(dateText) - JulianDay(yearStart)) + 1 + utcSeconds / 86400.0 +
         extraDays;
}

SatFix Predict(const SatElement& e, double bigT, const Observer& obs) {
  SatFix f;
  if (!UsableElements(e)) return f;
  // 2. Mean motion grown by drag, and the semi-major axis it gives.
  const double t = bigT - e.epochDay;
  const double n = e.meanMotion + 2 * e.decay * t;
  if (!(n > 0) || !std::isfinite(n)) return f;  // decayed past any orbit
  const double a = std::cbrt(75369793000000.0 / (n * n));
  // 3. J2 drift rate.
  const double ecc = e.eccentricity;
  const double b = 1 - ecc * ecc;
  const double k = 9.95 * std::pow(6378.16 / a, 3.5) / (b * b);
  // 4. Node and perigee now.
  const double ci = std::cos(e.inclination * kRad);
  const double si = std::sin(e.inclination * kRad);
  const double node = e.node - k * ci * t;
  const double perigee = e.perigee + k * (2.5 * ci * ci - 0.5) * t;
  // 5. Orbit plane to inertial axes.
  const double cw = std::cos(perigee * kRad), sw = std::sin(perigee * kRad);
  const double cW = std::cos(node * kRad), sW = std::sin(node * kRad);
  const double px = cw * cW - sw * sW * ci, py = cw * sW + sw * cW * ci, pz = sw * si;
  const double qx = -sw * cW - cw * sW * ci, qy = cw * cW * ci - sw * sW, qz = cw * si;
  // 6. Revolutions since the epoch and the mean anomaly of this one.
  const double rv = t * (e.decay * t + e.meanMotion) + e.meanAnomaly / 360 + e.epochRev;
  const double m = (rv - Int(rv)) * 2 * kPi;
  // 7. Kepler's equation.
  double ea = m + ecc * std::sin(m) + 0.5 * ecc * ecc * std::sin(2 * m);
  for (int i = 0; i < kKeplerIterations; ++i) {
    const double c = ea - ecc * std::sin(ea) - m;
    ea -= c / (1 - ecc * std::cos(ea));
    if (std::fabs(c) < 1E-06) break;
  }
  // 8, 9. In the plane, then inertial.
  const double x0 = a * (std::cos(ea) - ecc);
  const double y0 = a * std::sqrt(b) * std::sin(ea);
  const double r = a * (1 - ecc * std::cos(ea));
  const double X = px * x0 + qx * y0, Y = py * x0 + qy * y0, Z = pz * x0 + qz * y0;
  // 10. Earth-fixed, through the sidereal angle now.
  const double g = Fraction(bigT * 1.0027379093 + e.siderealStart) * 2 * kPi;
  const double xe = X * std::cos(g) + Y * std::sin(g);
  const double ye = Y * std::cos(g) - X * std::sin(g);
  const double ze = Z;
  // 11. The range vector in the observer's horizon.
  const double rx = xe - obs.x, ry = ye - obs.y, rz = ze - obs.z;
  const double range = std::sqrt(rx * rx + ry * ry + rz * rz);
  const double cL = std::cos(obs.lon * kRad), sL = std::sin(-obs.lon * kRad);
  const double cB = std::cos(obs.lat * kRad), sB = std::sin(obs.lat * kRad);
  const double u = rx * cL + ry * sL;
  const double up = u * cB + rz * sB;
  const double north = rz * cB - u * sB;
  const double east = ry * cL - rx * sL;
  if (!(range > 0) || !std::isfinite(range)) return f;
  // 12. Elevation and azimuth.
  double s = up / range;
  s = std::clamp(s, -1.0, 1.0);  // rounding must not take the root of a negative
  const double root = std::sqrt(1 - s * s);
  f.elevationDeg = root == 0 ? 90 : std::atan(s / root) / kRad;
  f.azimuthDeg = Angle360(north, east) / kRad;
  if (f.azimuthDeg >= 360) f.azimuthDeg = 0;
  // 13. Sub-satellite point, west positive.
  f.subLon = 360 - Angle360(xe, ye) / kRad;
  if (f.subLon > 180) f.subLon -= 360;
  const double w = ze / r;
  if (w <= -1) f.subLat = -90;
  else if (w >= 1) f.subLat = 90;
  else f.subLat = std::atan(w / std::sqrt(1 - w * w)) / kRad;
  f.rangeKm = range;
  f.orbit = std::fabs(rv) < 2e9 ? static_cast<long>(Int(rv)) : 0;
  f.meanAnomalyRad = m;
  f.valid = std::isfinite(f.elevationDeg) && std::isfinite(f.azimuthDeg) && std::isfinite(f.subLat) &&
            std::isfinite(f.subLon);
  return f;
}

}  // namespace velk
