#include "core/StampText.h"

#include <cmath>
#include <cstdio>

#include "core/Basic.h"
#include "platform/Clock.h"

namespace velk {

StampParts StampFromClock(const std::string& dateText, const std::string& timeText, bool toUtc,
                          double timeZoneHours) {
  CivilTime t;
  t.month = static_cast<int>(Val(Mid(dateText, 1, 2)));
  t.day = static_cast<int>(Val(Mid(dateText, 4, 2)));
  t.year = static_cast<int>(Val(Mid(dateText, 7, 4)));
  t.hour = static_cast<int>(Val(Mid(timeText, 1, 2)));
  t.minute = static_cast<int>(Val(Mid(timeText, 4, 2)));
  if (t.month < 1 || t.month > 12) t.month = 1;
  if (t.day < 1) t.day = 1;
  if (toUtc) {
    // Whole minutes, so a half-hour zone shifts the minutes too instead of
    // leaving a fraction in the hour field.
    const double shifted = WallFromCivil(t) - std::round(timeZoneHours * 60) * 60;
    t = CivilFromWall(shifted);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", t.day % 100, t.hour % 100, t.minute % 100);
  return {buf, t.hour};
}

}  // namespace velk
