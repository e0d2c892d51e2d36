#include "core/Locator.h"

#include <algorithm>
#include <cmath>

#include "core/Basic.h"

namespace velk {

namespace {

// One locator character: base + index, the index kept within its alphabet
// (rounding at a cell edge can otherwise push it one past either end).
char LocatorChar(char base, double index, int count) {
  const int i = std::clamp(static_cast<int>(Int(index)), 0, count - 1);
  return static_cast<char>(base + i);
}

}  // namespace

std::string GridLocator(double lat, double lonWest) {
  if (!std::isfinite(lat) || !std::isfinite(lonWest)) return "JJ00aa";
  // E runs eastward from the date line, 0 up to but not including 360.
  double e = std::fmod(180 - lonWest, 360.0);
  if (e < 0) e += 360;
  if (e >= 360) e = 0;
  // The north pole itself belongs to the last row, as the cells are closed
  // at their south edge only.
  const double b = std::clamp(lat, -90.0, std::nextafter(90.0, 0.0));
  const double up = b + 90;  // 0 at the south pole
  std::string loc(6, ' ');
  loc[0] = LocatorChar('A', e / 20, 18);
  loc[1] = LocatorChar('A', up / 10, 18);
  loc[2] = LocatorChar('0', (e - 20 * Int(e / 20)) / 2, 10);
  loc[3] = LocatorChar('0', b - 10 * Int(b / 10), 10);
  // E - 2 INT(E / 2) is exact in binary, so its index stays 0..23.
  loc[4] = LocatorChar('a', (e - 2 * Int(e / 2)) * 60 / 5, 24);
  loc[5] = LocatorChar('a', (b - Int(b)) * 60 / 2.5, 24);
  return loc;
}

}  // namespace velk
