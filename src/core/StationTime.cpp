/*
 * Folds time differences into one day: 86390 to 5 gives -86385, then 15.
 */
#include "core/StationTime.h"

#include <cmath>

namespace velk {

double ElapsedSeconds(double from, double to) {
  double d = std::fmod(to - from, kSecondsPerDay);
  if (d < 0) d += kSecondsPerDay;
  if (d > kSecondsPerDay - kAheadSeconds) d -= kSecondsPerDay;
  return d;
}

}  // namespace velk
