/*
 * Feeds StampFromClock a date, a time and a zone, and checks the day, hour and minute stamp
 * together with the separate hour.
 */
#include "core/StampText.h"

#include <gtest/gtest.h>

namespace velk {

TEST(StampText, LocalAndUtcStamps) {
  struct Row {
    const char* name;
    const char* date;
    const char* time;
    bool toUtc;
    // Hours east of Greenwich, subtracted to reach UTC: 21:30 at -5 is 02:30 on the 15th, and
    // 12:00 at 5.5 is 06:30.
    double zone;
    const char* stamp;
    int hour;
  };
  const Row rows[] = {
      {"local time kept", "03-14-2025", "21:30:10", false, -5, "142130", 21},
      {"evening in EST moves to the next day", "03-14-2025", "21:30:00", true, -5, "150230", 2},
      {"19:00 EST is hour 00 of the next day", "03-14-2025", "19:00:00", true, -5, "150000", 0},
      {"month end moves to the first", "01-31-2025", "22:15:00", true, -5, "010315", 3},
      {"east of Greenwich goes back a day", "03-01-2025", "01:05:00", true, 2, "282305", 23},
      {"leap day exists", "03-01-2024", "00:10:00", true, 1, "292310", 23},
      {"year end", "12-31-2025", "20:00:00", true, -8, "010400", 4},
      {"half-hour zone shifts minutes", "06-10-2025", "12:00:00", true, 5.5, "100630", 6},
  };
  for (const Row& r : rows) {
    // Seconds do not show in the stamp.
    const StampParts p = StampFromClock(r.date, r.time, r.toUtc, r.zone);
    EXPECT_EQ(p.stampNow, r.stamp) << r.name;
    EXPECT_EQ(p.hour, r.hour) << r.name;
  }
}

}  // namespace velk
