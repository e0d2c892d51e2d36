/*
 * Checks the arithmetic behind an SDL window and speaker: where a 4:3 picture sits, which scale
 * the first window gets, which samples a tone becomes and how long one wait sleeps. Apart from the
 * pitch check, each test runs a table of named rows through one free function and compares the
 * returned value. The tests share no state, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/sdl/SdlSpeaker.h"
#include "platform/sdl/SdlWaiter.h"
#include "platform/sdl/WindowGeometry.h"

namespace velk {

TEST(SdlGeometry, PictureKeepsFourByThreeCentred) {
  struct Row {
    const char* name;
    int width, height;
    PictureRect expected;
  };
  // The largest 4:3 rectangle is taken and every division rounds down: 1001 x 500 allows a width
  // of 500 * 4 / 3 = 666, a height of 666 * 3 / 4 = 499 and a left edge of (1001 - 666) / 2 = 167.
  const Row rows[] = {
      {"scale 1", 640, 480, {0, 0, 640, 480}},
      {"scale 2", 1280, 960, {0, 0, 1280, 960}},
      {"wide window letterboxes left and right", 1000, 480, {180, 0, 640, 480}},
      {"tall window letterboxes top and bottom", 640, 800, {0, 160, 640, 480}},
      {"odd size rounds down and centres", 1001, 500, {167, 0, 666, 499}},
      {"smaller than scale 1", 320, 240, {0, 0, 320, 240}},
      {"tiny", 3, 3, {0, 0, 3, 2}},
      {"too small for any picture", 1, 1, {}},
      {"empty area", 0, 480, {}},
      {"negative area", -5, -5, {}},
  };
  for (const Row& row : rows) {
    const PictureRect r = FitPicture(row.width, row.height);
    EXPECT_EQ(r, row.expected) << row.name << ": got " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // An empty picture skips the bounds check, because with an area of -5 x -5 even 0 + 0 lies
    // past the edge.
    if (r.w > 0) {
      EXPECT_LE(r.x + r.w, row.width) << row.name;
      EXPECT_LE(r.y + r.h, row.height) << row.name;
    }
  }
}

TEST(SdlGeometry, FirstWindowScaleFitsTheDesktop) {
  struct Row {
    const char* name;
    int width, height, expected;
  };
  // The scale is the smaller of width / 640 and height / 480 in whole steps, held within 1 to 4:
  // 1920 x 1032 gives min(3, 2) = 2.
  const Row rows[] = {
      {"small desktop still gets scale 1", 800, 400, 1},
      {"1024 x 768", 1024, 768, 1},
      {"full hd height limits to 2", 1920, 1032, 2},
      {"exactly 2", 1280, 960, 2},
      {"4k", 3840, 2100, 4},
      {"huge stays at 4", 10000, 10000, 4},
  };
  for (const Row& row : rows) EXPECT_EQ(ChooseScale(row.width, row.height), row.expected) << row.name;
}

TEST(SdlSpeakerWave, SquareWaveHasTheAskedPitchAndLength) {
  const int rate = 22050;
  // One second of 800 Hz: 1600 half-periods, so 1599 sign changes inside it.
  const auto wave = SquareWave(800, 1.0, rate, 1000);
  ASSERT_EQ(wave.size(), static_cast<std::size_t>(rate));
  int changes = 0;
  for (std::size_t i = 1; i < wave.size(); ++i) changes += (wave[i] != wave[i - 1]);
  // Half a period is 22050 / 1600 = 13.78 samples, no whole number, so the tolerance allows for
  // rounded edges.
  EXPECT_NEAR(changes, 1599, 2);
  for (auto s : wave) ASSERT_TRUE(s == 1000 || s == -1000);

  // Three clock ticks of the bulletin notice are 3 / 18.2 s.
  EXPECT_EQ(SquareWave(200, 3 / kTicksPerSecond, rate, 1000).size(), 3635u);
}

TEST(SdlSpeakerWave, UnplayableTonesAreSilentOrEmpty) {
  struct Row {
    const char* name;
    double hz, seconds;
    std::size_t size;
    bool silent;
  };
  // An unplayable tone still fills its time with zeros, so 0.5 s stays 11025 samples. The upper
  // limit is half the rate, 11025 Hz.
  const Row rows[] = {
      {"rest at 32767 Hz keeps its length", 32767, 0.5, 11025, true},
      {"below the speaker's lowest tone", 20, 0.5, 11025, true},
      {"above half the sample rate", 15000, 0.1, 2205, true},
      {"not a number", std::nan(""), 0.1, 2205, true},
      {"zero length", 800, 0, 0, true},
      {"negative length", 800, -1, 0, true},
      {"very long tone is cut to 30 s", 800, 3600, 30u * 22050, false},
  };
  for (const Row& row : rows) {
    const auto wave = SquareWave(row.hz, row.seconds, 22050, 1000);
    EXPECT_EQ(wave.size(), row.size) << row.name;
    bool silent = true;
    for (auto s : wave) silent = silent && s == 0;
    EXPECT_EQ(silent, row.silent) << row.name;
  }
}

// One sleep of the window's wait. Where the driver can wait, an idle station
// sleeps until its next timer in one go: a bound shorter than the deadline
// would wake it for nothing, a zero one would make it spin.
TEST(SdlWaitSlice, SleepsToTheDeadlineOrTheSpeakersCheck) {
  constexpr double kNoSpeaker = std::numeric_limits<double>::max();
  struct Row {
    const char* name;
    double toDeadline, toSpeaker;
    bool pumped;
    int ms;
  };
  // The earlier time wins and is rounded up to whole milliseconds, at least 1: 0.0011 s is 1.1 ms
  // and gives 2. Rounding down would end the sleep just before the deadline.
  const Row rows[] = {
      {"the next housekeeping pass, seconds away, in one sleep", 4.7, kNoSpeaker, false, 4700},
      {"a prompt's long deadline", 3600, kNoSpeaker, false, 3'600'000},
      {"a deadline beyond a day is slept in day-long parts", 1e9, kNoSpeaker, false, kLongestSleepMs},
      {"the speaker's close check comes first", 4.7, 0.2, false, 200},
      {"the deadline comes before the speaker's check", 0.05, 0.2, false, 50},
      {"a speaker check due now still sleeps a moment", 4.7, 0, false, 1},
      {"a part of a millisecond rounds up", 0.0011, kNoSpeaker, false, 2},
      {"under a millisecond left", 0.0004, kNoSpeaker, false, 1},
      {"deadline passed", -3, kNoSpeaker, false, 1},
      {"not a number", std::nan(""), kNoSpeaker, false, 1},
      {"a driver that must be pumped sleeps in slices", 4.7, kNoSpeaker, true, kPumpedSliceMs},
      {"a pumped driver's short wait is not lengthened", 0.01, kNoSpeaker, true, 10},
  };
  for (const Row& row : rows) EXPECT_EQ(WaitSliceMs(row.toDeadline, row.toSpeaker, row.pumped), row.ms) << row.name;
}

}  // namespace velk
