/*
 * Checks MenuPrompt, StatusBox and PromptLine by their answers, the time that passes on the manual
 * clock and the text rows they leave. A key is queued before the call, pushed by a waiter during
 * it, or made from bytes on the pointer port; without one the prompt runs to its 30 s limit.
 */
#include "core/Prompts.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Basic.h"
#include "core/Station.h"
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
  };
  for (const Row& r : rows) {
    Station s;
    if (!r.typed.empty()) s.keys.Push(r.typed);
    // The old value shows that cmdKey is overwritten even on a time-out, when the answer is empty.
    s.core.cmdKey = "old";
    const double start = s.manualClock.WallSeconds();
    EXPECT_EQ(MenuPrompt(s, "CONTROLS: Alarm, Log"), r.expected) << r.name;
    EXPECT_EQ(s.core.cmdKey, r.expected) << r.name;
    // With the next check this pins the wait to within 1 ms of the row's value.
    EXPECT_LE(s.manualClock.WallSeconds() - start, r.waitedSeconds + 0.001) << r.name;
    EXPECT_GE(s.manualClock.WallSeconds() - start, r.waitedSeconds - 0.001) << r.name;
    EXPECT_EQ(s.screen.TextRow(s.core.textRows), std::string(80, ' ')) << r.name << ": bottom row not blanked";
  }
}

// Notes what the bottom row shows while the prompt waits, then answers it.
class SnapshotWaiter : public Waiter {
 public:
  explicit SnapshotWaiter(Station& s) : s_(s) {}
  // Runs while the prompt has no key, so the row is caught before it is blanked; the pushed "a"
  // ends the wait and comes back as "A".
  void WaitUntil(double) override {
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
  // The device's key is the answer only; core.key must survive it.
  EXPECT_EQ(s.core.key, "C");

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
