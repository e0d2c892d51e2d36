/*
 * Parses clock texts into wall seconds, starts a ManualClock from them and reads date and time
 * back through a StationClock that sits on it and must follow as the base advances.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace velk {

TEST(Clock, TextsAndMidnight) {
  double wall = 0;
  ASSERT_TRUE(ParseClockText("02-28-2024 23:59:58", wall));
  ManualClock base(wall);
  StationClock clock(&base);
  EXPECT_EQ(clock.DateText(), "02-28-2024");
  EXPECT_EQ(clock.TimeText(), "23:59:58");
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 86398);
  // 23:59:58 is 86398 seconds into the day, so two more make 86400, which has to read as 0 of the
  // next date.
  base.Advance(2);
  EXPECT_EQ(clock.DateText(), "02-29-2024");  // leap day exists
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0);
}

TEST(Clock, RejectsMalformedClockTexts) {
  const char* bad[] = {"", "13-01-2024 00:00:00", "02-30-2023 00:00:00", "01-01-2024 24:00:00",
                       "01-01-2024 00:00", "01-01-2024 00:00:00x"};
  for (const char* text : bad) {
    double wall = 0;
    EXPECT_FALSE(ParseClockText(text, wall)) << text;
  }
}

TEST(Clock, SettingMinutesKeepsTheBaseClock) {
  double wall = 0;
  ASSERT_TRUE(ParseClockText("06-15-2025 10:20:30", wall));
  ManualClock base(wall);
  StationClock clock(&base);
  // Replaces 20:30 by 05:07 and keeps the hour.
  clock.SetMinutesSeconds(5, 7);
  EXPECT_EQ(clock.TimeText(), "10:05:07");
  EXPECT_DOUBLE_EQ(base.WallSeconds(), wall);  // the computer's clock is untouched
  base.Advance(60);
  EXPECT_EQ(clock.TimeText(), "10:06:07");
}

}  // namespace velk
