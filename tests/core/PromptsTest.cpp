#include "prompts/Prompts.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Basic.h"
#include "app/Station.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"
#include "platform/Waiter.h"

namespace velk {
namespace {

TEST(Prompts, MenuPromptAnswers) {
  struct Row {
    const char* name;
    std::string typed;     // "" types nothing: the prompt times out
    std::string expected;
    double waitedSeconds;  // how long the prompt waited at most
  };
  const Row rows[] = {
      {"a letter is upper-cased", "q", "Q", 0},
      {"Enter is an empty answer", "\r", "", 0},
      {"an extended key is kept as it is", ExtendedKey(59), ExtendedKey(59), 0},
      {"no key within 30 s", "", "", 30},
      {"Esc leaves the menu", "\x1b", "", 0},
  };
  for (const Row& r : rows) {
    Station s;
    if (!r.typed.empty()) s.keys.Push(r.typed);
    s.core.cmdKey = "old";
    const double start = s.manualClock.WallSeconds();
    EXPECT_EQ(MenuPrompt(s, "CONTROLS: Alarm, Log"), r.expected) << r.name;
    EXPECT_EQ(s.core.cmdKey, r.expected) << r.name;
    EXPECT_LE(s.manualClock.WallSeconds() - start, r.waitedSeconds + 0.001) << r.name;
    EXPECT_GE(s.manualClock.WallSeconds() - start, r.waitedSeconds - 0.001) << r.name;
    EXPECT_EQ(s.screen.TextRow(s.core.textRows), std::string(80, ' ')) << r.name << ": bottom row not blanked";
  }
}

// A held notice keeps its row for its seconds on the monotonic clock, however
// the wall clock moves meanwhile: across midnight, or set back by a GPS time
// lock. Once the hold is over, row 1 shows the station's own texts again.
TEST(Prompts, ANoticeHoldsItsRowForItsTimeAcrossMidnight) {
  struct Row {
    const char* name;
    const char* heldAt;       // wall time the notice was written
    double wallSetBackSeconds;  // the station sets its clock back this far meanwhile
    double laterSeconds;      // how long after it the row is looked at
    bool held;
  };
  const Row rows[] = {
      {"noon, within its 5 s", "06-01-2025 12:00:00", 0, 3, true},
      {"noon, after its 5 s", "06-01-2025 12:00:00", 0, 6, false},
      {"just before midnight, within its 5 s past it", "06-01-2025 23:59:58", 0, 4, true},
      {"just before midnight, a minute later", "06-01-2025 23:59:58", 0, 60, false},
      {"just before midnight, an hour later", "06-01-2025 23:59:58", 0, 3600, false},
      {"the clock set back an hour, after its 5 s", "06-01-2025 00:30:00", 3600, 6, false},
      {"the clock set back an hour, within its 5 s", "06-01-2025 00:30:00", 3600, 2, true},
  };
  for (const Row& r : rows) {
    Station s;
    double wall = 0;
    ASSERT_TRUE(ParseClockText(r.heldAt, wall)) << r.name;
    s.manualClock.Set(wall);
    StatusBox(s, "Some error", 12);
    HoldNotice(s, 1, 5);
    s.clock.SetWall(s.clock.Wall() - r.wallSetBackSeconds);
    s.manualClock.Advance(r.laterSeconds);
    EXPECT_EQ(NoticeHeld(s, 1), r.held) << r.name;
    StatusBox(s, "Station text", 10);
    const std::string expected = r.held ? "Some error" : "Station text";
    EXPECT_EQ(RTrim(Mid(s.screen.TextRow(1), 60, 20)), expected) << r.name << ": row 1";
  }
}

// A yes/no question takes only the answers it offers; anything else is
// refused and asked again.
TEST(Prompts, YesNoPromptTakesOnlyYesOrNo) {
  struct Row {
    const char* name;
    std::string typed;  // answers, each ended with Enter
    bool onEnter;
    bool expected;
    bool askedAgain;
  };
  const Row rows[] = {
      {"y", "y\r", false, true, false},
      {"YES", "YES\r", false, true, false},
      {"n", "n\r", true, false, false},
      {"no with blanks", " No \r", true, false, false},
      {"Enter takes the default", "\r", true, true, false},
      {"garbage, then n", "gcxsq\rn\r", true, false, true},
      {"yeah, then y", "yeah\ry\r", false, true, true},
      {"Esc is a no, whatever Enter takes", "ye\x1b", true, false, false},
  };
  for (const Row& r : rows) {
    Station s;
    s.keys.PushText(r.typed);
    EXPECT_EQ(YesNoPrompt(s, "Sure (Y/N)", r.onEnter), r.expected) << r.name;
    EXPECT_TRUE(s.keys.Empty()) << r.name;
    const bool again = s.screen.TextRow(s.core.textRows - 1).find("Please answer Y or N") != std::string::npos;
    EXPECT_EQ(again, r.askedAgain) << r.name;
  }
}

// Notes what the bottom row shows while the prompt waits, then answers it.
class SnapshotWaiter : public Waiter {
 public:
  explicit SnapshotWaiter(Station& s) : s_(s) {}
  void WaitUntil(MonoTime) override {
    shown = s_.screen.TextRow(s_.core.textRows);
    s_.keys.Push("a");
  }
  std::string shown;

 private:
  Station& s_;
};

TEST(Prompts, MenuPromptShowsItsTextCutTo80) {
  struct Row {
    const char* name;
    std::string prompt;
    std::string shown;
  };
  const Row rows[] = {
      {"short prompt padded", "FILE", Pad(" FILE ? _", 80)},
      {"long prompt cut", std::string(100, 'p'), " " + std::string(79, 'p')},
  };
  for (const Row& r : rows) {
    Station s;
    SnapshotWaiter waiter(s);
    s.waiter = &waiter;
    EXPECT_EQ(MenuPrompt(s, r.prompt), "A") << r.name;
    // The leading blank counts towards the 80 columns, so 79 of 100 characters remain and the " ?
    // _" ending is lost.
    EXPECT_EQ(waiter.shown, r.shown) << r.name;
  }
}

TEST(Prompts, MenuPromptTakesTheKeyOfThePointingDevice) {
  Station s;
  auto port = std::make_unique<MemorySerial>();
  // A packet with the right button down, away from the map: the Home key.
  port->Feed(std::string{static_cast<char>(192 + 16), static_cast<char>(128), static_cast<char>(128)});
  s.pointerPort = std::move(port);
  s.cfg.pointerOn = -1;
  s.core.screenMode = ScreenMode::Positions;
  s.core.key = "C";  // the key that opened the menu
  EXPECT_EQ(MenuPrompt(s, "CONTROLS"), ExtendedKey(71));
  EXPECT_EQ(s.core.key, "C");

  // Motion is kept for the map cursor; the first button answers as Enter.
  // (The button before leaves one read of repeats to drop.)
  auto* fed = static_cast<MemorySerial*>(s.pointerPort.get());
  fed->Feed(std::string{static_cast<char>(192 + 16), static_cast<char>(128), static_cast<char>(128)});
  EXPECT_EQ(MenuPrompt(s, "CONTROLS"), "");
  fed->Feed(std::string{static_cast<char>(192), static_cast<char>(128 + 4), static_cast<char>(128 + 2)});
  fed->Feed(std::string{static_cast<char>(192 + 32), static_cast<char>(128), static_cast<char>(128)});
  EXPECT_EQ(MenuPrompt(s, "CONTROLS"), "");
  EXPECT_EQ(s.core.cmdKey, "");
  EXPECT_EQ(s.core.pointer.heldDx, 4);
  EXPECT_EQ(s.core.pointer.heldDy, 2);

  // With the device off its bytes are not read.
  Station off;
  auto idle = std::make_unique<MemorySerial>();
  idle->Feed(std::string{static_cast<char>(192 + 16), static_cast<char>(128), static_cast<char>(128)});
  off.pointerPort = std::move(idle);
  EXPECT_EQ(MenuPrompt(off, "CONTROLS"), "");
  EXPECT_EQ(off.pointerPort->BytesWaiting(), 3u);
}

TEST(Prompts, StatusBoxAndPromptLinePlaces) {
  Station s;
  StatusBox(s, " Sending to TNC and a lot more", 14);
  // The 30-character text is cut to 20 from column 60, which leaves column 80 blank.
  EXPECT_EQ(s.screen.TextRow(1).substr(59, 20), Pad(" Sending to TNC and a lot more", 20));
  EXPECT_EQ(s.screen.TextRow(1).substr(79), " ");
  PromptLine(s, std::string(90, 'z'), 12);
  EXPECT_EQ(s.screen.TextRow(s.core.textRows - 1), std::string(80, 'z'));
  // The short text must also clear the z's left by the call before.
  PromptLine(s, "short", 12);
  EXPECT_EQ(s.screen.TextRow(s.core.textRows - 1), Pad("short", 80));
}

}  // namespace
}  // namespace velk
