/*
 * Drives LoopTurn, SleepUntilNextEvent and Housekeeping on a manual clock, so minutes of station
 * time pass without real waiting. Each test builds its own Station, sets the clock from a text
 * date and checks the schedule, the hour slot, the alarm notes or the pushed key.
 */
#include <gtest/gtest.h>

#include "core/RunStation.h"
#include "core/Station.h"
#include "platform/Clock.h"

namespace velk {

namespace {

double Wall(const char* text) {
  double w = 0;
  EXPECT_TRUE(ParseClockText(text, w)) << text;
  return w;
}

}  // namespace

TEST(MainLoop, HousekeepingRunsEveryFewSecondsAndAcrossMidnight) {
  Station s;
  s.manualClock.Set(Wall("03-14-2025 23:59:40"));
  s.core.nextHousekeeping = s.Now();
  int passes = 0;
  double last = -1;
  // Two minutes of loop turns, sleeping as the loop does between them.
  const double end = s.manualClock.WallSeconds() + 120;
  while (s.manualClock.WallSeconds() < end) {
    if (LoopTurn(s)) {
      // A turn may do work without a housekeeping pass, so a pass counts only when
      // nextHousekeeping has moved.
      if (s.core.nextHousekeeping != last) ++passes;
      last = s.core.nextHousekeeping;
    } else {
      SleepUntilNextEvent(s);
    }
  }
  // One pass every 4.5 to 5.5 s, midnight included.
  EXPECT_GE(passes, 120 / 5.5 - 1);
  // The bounds are about 20.8 and 27.7, so 21 to 27 passes are accepted.
  EXPECT_LE(passes, 120 / 4.5 + 1);
  EXPECT_EQ(s.tables.stampNow.substr(0, 2), "15");  // the stamps crossed into the new day
}

TEST(MainLoop, TheHourTickSeesANewHour) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 10:59:58"));
  Housekeeping(s);
  // The slot is read again after the second pass, because 10:59:58 plus 5 s is 11:00:03 and
  // hourSlot may have moved.
  const int slot = s.tables.hourSlot;
  const int hourBefore = s.tables.HeardLog[slot][0];
  s.manualClock.Advance(5);
  Housekeeping(s);
  EXPECT_EQ(hourBefore, 10);
  EXPECT_EQ(s.tables.HeardLog[s.tables.hourSlot][0], 11);
}

TEST(MainLoop, TheAlarmBeepsOnEveryPassUntilReleased) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.tables.alarmDue = -1;
  s.tables.alarmPosit = 0;
  Housekeeping(s);
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 8u);
  EXPECT_TRUE(s.core.alarmShown);
  Housekeeping(s);
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 16u);
  s.cfg.soundOff = -1;
  Housekeeping(s);
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 16u);
}

TEST(MainLoop, AKeyIsDispatchedAndAPushedKeyWins) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.core.nextHousekeeping = s.Now();
  s.core.pushedKey = "x";
  EXPECT_TRUE(LoopTurn(s));
  EXPECT_EQ(s.core.pushedKey, "");
  EXPECT_FALSE(LoopTurn(s));  // nothing to do: the loop would sleep now
}

}  // namespace velk
