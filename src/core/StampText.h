// The pure part of the time stamps: DDHHMM from the clock texts, shifted to
// UTC when the station keeps UTC stamps on a local PC clock.
#pragma once

#include <string>

namespace velk {

struct StampParts {
  std::string stampNow;  // DDHHMM
  int hour = 0;
};

// dateText "MM-DD-YYYY", timeText "HH:MM:SS". When toUtc, timeZoneHours
// (hours to add to UTC for local time) is taken off; the day moves with the
// real calendar, so the stamp's day always exists.
StampParts StampFromClock(const std::string& dateText, const std::string& timeText, bool toUtc,
                          double timeZoneHours);

}  // namespace velk
