#include "core/Script.h"

#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "app/Station.h"

namespace velk {

TEST(Script, ParsesEveryCommand) {
  const auto p = ParseScript(
      "# a comment\n"
      "key Enter\n"
      "key F3\n"
      "key Alt-X\n"
      "type W1AW\\x0d\n"
      "rx N0CALL>APRS: \\\\ok\n"
      "wait 2.5\n"
      "shot out.png\n"
      "screen out.txt\n"
      "\n"
      "quit\n");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.commands.size(), 9u);
  EXPECT_EQ(p.commands[0].text, "\r");
  EXPECT_EQ(p.commands[1].text, std::string("\0\x3d", 2));
  EXPECT_EQ(p.commands[2].text, std::string("\0\x2d", 2));
  EXPECT_EQ(p.commands[3].text, "W1AW\r");
  EXPECT_EQ(p.commands[4].text, "N0CALL>APRS: \\ok");
  EXPECT_EQ(p.commands[5].seconds, 2.5);
  EXPECT_EQ(p.commands[6].text, "out.png");
  EXPECT_EQ(p.commands[8].kind, ScriptCommand::Kind::Quit);
}

TEST(Script, ReportsFaultsWithTheirLine) {
  struct Row {
    const char* script;
    const char* error;
  };
  const Row rows[] = {
      {"key Enter\nkey Sideways\n", "line 2: unknown key name"},
      {"jump 3\n", "line 1: unknown command"},
      {"wait soon\n", "line 1: wait needs"},
      {"wait -1\n", "line 1: wait needs"},
      {"rx bad\\q\n", "line 1: bad escape"},
      {"rx bad\\x4\n", "line 1: bad escape"},
      {"shot\n", "line 1: shot needs"},
      // Key numbers out of range, however many digits (no wrap to F1).
      {"key F7777777777\n", "line 1: unknown key name"},
      {"key F4294967297\n", "line 1: unknown key name"},
      {"key F11\n", "line 1: unknown key name"},
      {"key F0\n", "line 1: unknown key name"},
  };
  for (const Row& r : rows) {
    const auto p = ParseScript(r.script);
    EXPECT_EQ(p.error.rfind(r.error, 0), 0u) << r.script << " gave " << p.error;
  }
}

TEST(Script, TimelineMovesTheSimulatedClock) {
  Station s;
  s.manualClock.Set(1000);
  MemorySerial port;
  auto p = ParseScript("key a\nrx one\nwait 3600\nkey b\n");
  ASSERT_EQ(p.error, "");
  ScriptWaiter w(s, s.manualClock, p.commands, &port, nullptr);
  w.WaitUntil(MonoTime{5000});  // delivers the first moment's input at once
  EXPECT_EQ(s.manualClock.WallSeconds(), 1000);
  EXPECT_EQ(s.keys.ReadKey(), "a");
  EXPECT_EQ(port.ReadAll(), "one\r");
  w.WaitUntil(MonoTime{2000});  // the station's own deadline comes before the next event
  EXPECT_EQ(s.manualClock.WallSeconds(), 2000);
  EXPECT_TRUE(s.keys.Empty());
  w.WaitUntil(MonoTime{1e9});  // jumps to the next event
  EXPECT_EQ(s.manualClock.WallSeconds(), 4600);
  EXPECT_EQ(s.keys.ReadKey(), "b");
  EXPECT_FALSE(w.QuitRequested());
  w.WaitUntil(MonoTime{1e9});  // nothing left: the run ends
  EXPECT_TRUE(w.QuitRequested());
}

// A wait with a time-out that does not ask whether the run is ending (the
// TNC line read does not) must still reach its deadline after the script's
// end, or the station never gets back to the loop that would stop it.
TEST(Script, WaitsAfterTheEndStillLetTimePass) {
  Station s;
  s.manualClock.Set(1000);
  auto p = ParseScript("key a\n");
  ASSERT_EQ(p.error, "");
  ScriptWaiter w(s, s.manualClock, p.commands, nullptr, nullptr);
  w.WaitUntil(MonoTime{1001});
  w.WaitUntil(MonoTime{1001});
  ASSERT_TRUE(w.QuitRequested());
  const MonoTime deadline = s.manualClock.Mono() + 1;
  w.WaitUntil(deadline);
  EXPECT_EQ(s.manualClock.Mono(), deadline) << "the clock stood still";
}

TEST(CommandLine, OptionsAndDosSwitches) {
  auto r = ParseCommandLine({"/MIR", "--home", "/tmp/x", "--headless", "--script", "a.vs"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.dosCommandLine, "/MIR");
  EXPECT_EQ(r.options.home, "/tmp/x");
  EXPECT_TRUE(r.options.headless);
  ASSERT_TRUE(r.options.tnc);
  EXPECT_EQ(r.options.tnc->kind, LinkSpec::Kind::Script);  // a script feeds the TNC channel by default
  EXPECT_NE(ParseCommandLine({"--home"}).error, "");
  EXPECT_NE(ParseCommandLine({"extra"}).error, "");
}

TEST(CommandLine, StationsWantsANumberInRange) {
  EXPECT_EQ(ParseCommandLine({}).options.stations, 0) << "none given: the configuration's";
  EXPECT_EQ(ParseCommandLine({"--stations", "10000"}).options.stations, 10000);
  EXPECT_EQ(ParseCommandLine({"--stations", "10"}).options.stations, 10);
  for (const char* bad : {"9", "50001", "-5", "12x", "", "1e4"}) {
    const ParsedOptions r = ParseCommandLine({"--stations", bad});
    EXPECT_NE(r.error, "") << bad;
    EXPECT_EQ(r.options.stations, 0) << bad;
  }
  EXPECT_NE(ParseCommandLine({"--stations"}).error, "");
}

}  // namespace velk
