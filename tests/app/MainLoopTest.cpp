#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/Basic.h"
#include "app/RunStation.h"
#include "app/TncInput.h"
#include "core/Station.h"
#include "platform/Clock.h"
#include "platform/Waiter.h"
#include "stations/Tables.h"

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
  s.core.lastHousekeeping = s.Mono();
  int passes = 0;
  MonoTime last{-1};
  // Two minutes of loop turns, sleeping as the loop does between them.
  const double end = s.manualClock.WallSeconds() + 120;
  while (s.manualClock.WallSeconds() < end) {
    if (LoopTurn(s)) {
      if (s.core.lastHousekeeping != last) ++passes;
      last = s.core.lastHousekeeping;
    } else {
      SleepUntilNextEvent(s);
    }
  }
  // One pass every 4.5 to 5.5 s, midnight included.
  EXPECT_GE(passes, 120 / 5.5 - 1);
  EXPECT_LE(passes, 120 / 4.5 + 1);
  EXPECT_EQ(s.tables.stampNow.substr(0, 2), "15");  // the stamps crossed into the new day
}

TEST(MainLoop, TheHourTickSeesANewHour) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 10:59:58"));
  Housekeeping(s);
  const int slot = s.tables.hourSlot;
  const int hourBefore = s.tables.slotHours[slot];
  s.manualClock.Advance(5);
  Housekeeping(s);
  EXPECT_EQ(hourBefore, 10);
  EXPECT_EQ(s.tables.slotHours[s.tables.hourSlot], 11);
}

TEST(MainLoop, TheAlarmBeepsOnEveryPassUntilReleased) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.tables.alarmDue = -1;
  s.tables.alarmPosit = 0;
  // The pass may also send the own packets, each with its own tone; only the
  // alarm's 2000 Hz beeps are counted.
  auto beeps = [&s] {
    std::size_t n = 0;
    for (const auto& note : s.recordingSpeaker.notes) n += note.frequencyHz == 2000 ? 1 : 0;
    return n;
  };
  Housekeeping(s);
  EXPECT_EQ(beeps(), 8u);
  EXPECT_TRUE(s.core.alarmShown);
  Housekeeping(s);
  EXPECT_EQ(beeps(), 16u);
  s.cfg.soundOff = -1;
  Housekeeping(s);
  EXPECT_EQ(beeps(), 16u);
}

TEST(MainLoop, AKeyIsDispatchedAndAPushedKeyWins) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.core.lastHousekeeping = s.Mono();
  s.core.pushedKey = "~";  // a key with no command
  EXPECT_TRUE(LoopTurn(s));
  EXPECT_EQ(s.core.pushedKey, "");
  EXPECT_FALSE(LoopTurn(s));  // nothing to do: the loop would sleep now
}

TEST(MainLoop, AKeyTypedWhileAPushedKeyWaitsIsKeptForTheNextTurn) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.core.lastHousekeeping = s.Mono();
  s.core.pushedKey = "~";  // keys with no command
  s.keys.Push("`");
  EXPECT_TRUE(LoopTurn(s));
  EXPECT_EQ(s.core.pushedKey, "");
  EXPECT_FALSE(s.keys.Empty()) << "the typed key was dropped";
  EXPECT_TRUE(LoopTurn(s));
  EXPECT_TRUE(s.keys.Empty());
}

// Cursor keys in quick succession defer the read-out; the loop must then
// sleep until it can be drawn, not turn on and on while the clock stands
// still (with the simulated clock that never ended).
TEST(MainLoop, ADeferredCursorReadoutIsDrawnAfterASleepNotASpin) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.core.lastHousekeeping = s.Mono();
  s.core.screenMode = ScreenMode::Map;
  s.keys.Push("8");
  s.keys.Push("8");
  int turns = 0;
  bool deferred = false;
  for (; turns < 1000 && (!s.keys.Empty() || s.core.readoutPending || turns == 0); ++turns) {
    deferred = deferred || s.core.readoutPending;
    if (!LoopTurn(s) && s.keys.Empty()) SleepUntilNextEvent(s);
  }
  EXPECT_TRUE(deferred) << "the second key came at once and should have deferred the read-out";
  EXPECT_FALSE(s.core.readoutPending) << "after " << turns << " turns";
  EXPECT_LT(turns, 20);
}

// The blanked screen is no map: heard stations leave it blank, and the key
// that wakes it brings the map back without also running its command over it.
TEST(MainLoop, TheScreenSaverIsNoMapAndItsWakingKeyOnlyBringsTheMapBack) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.cfg.screenSaver = -1;
  s.core.screenMode = ScreenMode::Map;
  s.core.lastKeyTime = s.Mono() - 400;
  Housekeeping(s);
  ASSERT_TRUE(s.core.screenSaved);
  EXPECT_NE(s.core.screenMode, ScreenMode::Map) << "stations heard now would be drawn on the blank screen";
  s.keys.Push("P");
  s.core.lastHousekeeping = s.Mono();
  EXPECT_TRUE(LoopTurn(s));
  EXPECT_FALSE(s.core.screenSaved);
  EXPECT_NE(s.core.screenMode, ScreenMode::Positions) << "the waking key ran its command";
  EXPECT_TRUE(s.keys.Empty());
}

// What is heard while the screen saver is on goes into the tables, never
// onto its blank screen.
TEST(MainLoop, TheScreenSaverShowsNothingHeard) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
  s.cfg.xmtEnabled = 0;  // what is heard, not what is sent
  s.cfg.screenSaver = -1;
  s.core.screenMode = ScreenMode::Map;
  s.core.lastKeyTime = s.Mono() - 400;
  Housekeeping(s);
  ASSERT_TRUE(s.core.screenSaved);
  for (const char* line : {"K0AAA>APRS,WIDE2-1:!3944.00N/10459.00W-one", "K0BBB>APRS,WIDE2-1:>status text"}) {
    ProcessTncLine(s, line);
  }
  s.core.lastHousekeeping = s.Mono() - 10;
  Housekeeping(s);
  EXPECT_EQ(s.tables.beaconCount, 2);
  for (int row = 1; row <= s.core.textRows; ++row) {
    const std::string text = RTrim(s.screen.TextRow(row));
    EXPECT_TRUE(text.empty() || text == "ScrnSaved...") << "row " << row << ": " << text;
  }
}

TEST(MainLoop, AWaitingRadioGpsFixIsPostedAfterItsDelay) {
  struct Row {
    const char* name;
    const char* captured;  // clock when the fix was captured
    double waitSeconds;    // time that then passes
    bool posted;
  };
  const Row rows[] = {
      {"still waiting at 2 s", "06-01-2025 12:00:00", 2.0, false},
      {"posted after 2.3 s", "06-01-2025 12:00:00", 2.5, true},
      {"posted across midnight", "06-01-2025 23:59:59", 2.5, true},
  };
  for (const Row& r : rows) {
    Station s;
    s.manualClock.Set(Wall(r.captured));
    s.tables.rxStamp = "011200 ";
    AddPosit(s, Call10("N0GPS"));
    std::string record = WritePositRecord(s.tables.Posits[1].record);
    SetField(record, PositLayout::lat, "3946.50");
    s.tables.pendingFixStation = 1;
    s.tnc.pendingFixRec = record;
    s.position.fixPending = -1;
    s.core.pendingFixTime = s.Mono();
    s.manualClock.Advance(r.waitSeconds);
    s.core.lastHousekeeping = s.Mono();
    LoopTurn(s);
    EXPECT_EQ(FieldText(WritePositRecord(s.tables.Posits[1].record), PositLayout::lat) == "3946.50", r.posted) << r.name;
    EXPECT_EQ(!s.core.pendingFixTime, r.posted) << r.name;
    if (!r.posted) continue;
    EXPECT_EQ(s.tables.pendingFixStation, -1) << r.name;
    EXPECT_EQ(s.position.fixPending, 0) << r.name;
    EXPECT_EQ(s.tables.curPosit, 1) << r.name;
    const std::string prompt = s.screen.TextRow(s.core.textRows - 1);
    EXPECT_EQ(prompt.substr(0, 15), " Pos:N0GPS     ") << r.name << ": " << prompt;
  }
}

TEST(StartUp, TheHorizonFileFillsTheTable) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() /
                        ("velk-horizon-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(home);
  fs::create_directories(home / "SYSTEM");
  std::string many;
  for (int i = 1; i <= 250; ++i) many += std::to_string(i) + ",1,2,3\r\n";
  struct Row {
    const char* name;
    std::string contents;  // empty: no file
    int count;
    std::vector<std::array<double, 4>> first;  // the first entries expected
  };
  const Row rows[] = {
      {"no file", "", 0, {}},
      {"text after the numbers is skipped; bad lines are passed over",
       "10,5,2,4 Hill\r\n20 6 3 4\r\n\r\nbad,line\r\n30,1E+39,1,1\r\n40,7,1,2,tree\r\n",
       3,
       {{10, 5, 2, 4}, {20, 6, 3, 4}, {40, 7, 1, 2}}},
      {"200 entries at most", many, 200, {{1, 1, 2, 3}}},
  };
  for (const Row& r : rows) {
    fs::remove(home / "SYSTEM" / "HORIZON.DAT");
    Station s;
    s.dir.SetHome(home);
    if (!r.contents.empty()) {
      ASSERT_TRUE(s.dir.WriteFile("SYSTEM\\HORIZON.DAT", r.contents)) << r.name;
    }
    ReadHorizon(s);
    EXPECT_EQ(s.core.horizonCount, r.count) << r.name;
    for (std::size_t e = 0; e < r.first.size(); ++e) {
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(s.core.horizon[k][e + 1], r.first[e][k]) << r.name << ": entry " << e + 1;
      }
    }
  }
  fs::remove_all(home);
}

// A waiter that fails once, as a fault deep inside the station would.
class FaultyWaiter : public Waiter {
 public:
  explicit FaultyWaiter(ManualClock& clock) : clock_(clock) {}
  void WaitUntil(MonoTime deadline) override {
    if (!failed_) {
      failed_ = true;
      throw std::out_of_range("a column past the end");
    }
    clock_.AdvanceTo(deadline);
  }

 private:
  ManualClock& clock_;
  bool failed_ = false;
};

TEST(StartUp, AFaultInsideTheStationEndsItInOrder) {
  Station s;
  s.manualClock.Set(Wall("06-01-2025 12:00:00"));
  FaultyWaiter waiter(s.manualClock);
  s.waiter = &waiter;
  EXPECT_EQ(RunStation(s, ""), 1);
  bool dumped = false;
  for (int row = 1; row <= s.core.textRows; ++row) {
    if (s.screen.TextRow(row).find("OOOPS! ERR number 51") != std::string::npos) dumped = true;
  }
  EXPECT_TRUE(dumped) << "the diagnostic dump is on the screen";
}

}  // namespace velk
