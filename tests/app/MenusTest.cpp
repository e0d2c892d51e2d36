// The one-line menus: their prompts, the letter of each item and what it
// changes; an answer that matches nothing, Enter or 30 s of silence change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "KeysTestSupport.h"
#include "core/Basic.h"
#include "app/Menus.h"
#include "map/SettingsRow.h"
#include "files/Config.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// The fixture adds nothing of its own to KeyStation. GoogleTest builds a new one for each TEST_F,
// so a setting toggled in one test does not carry over into the next.
class Menus : public testing::KeyStation {};

// A run that ends as soon as the station waits with no key left, so a prompt
// that ignores a key never waits for ever.
class OutOfKeysWaiter : public Waiter {
 public:
  // Returns at once instead of letting time pass, so the next QuitRequested answers true and can
  // end the prompt. Nothing sets the flag back, which is why the test makes a new waiter for each
  // case.
  void WaitUntil(MonoTime) override { ended = true; }
  bool QuitRequested() const override { return ended; }
  bool ended = false;
};

// Esc cancels every prompt: the menu, the option prompt of the element sets
// (F K), a message's addressee, the extension of a settings save. The keys
// typed after it are the main loop's, not the prompt's.
TEST_F(Menus, EscCancelsEveryPrompt) {
  struct Case {
    const char* name;
    std::string key;
    std::vector<std::string> before;  // the keys that reach the prompt
  };
  const Case cases[] = {
      {"a menu", "C", {}},
      {"the element sets option (F K)", "F", {"K"}},
      {"a message's addressee", "S", {}},
      {"the settings extension", AltKey('S'), {"S"}},
  };
  for (const Case& c : cases) {
    OutOfKeysWaiter ending;
    s.waiter = &ending;
    // The case before leaves its Enter in the queue, because only the "2" in front of it is read
    // back.
    s.keys.Clear();
    s.core.screenMode = ScreenMode::Map;
    std::vector<std::string> keys = c.before;
    // The "2" and Enter would serve as an answer to a prompt that let Esc go by. The checks below
    // look for what that could leave behind: a message in the traffic or a saved settings file.
    keys.insert(keys.end(), {"\x1b", "2", "\r"});
    Press(c.key, keys);
    EXPECT_FALSE(ending.ended) << c.name << ": the prompt waited on after Esc";
    // One read proves two things: the Esc itself was used up, and nothing behind it was taken.
    EXPECT_EQ(s.keys.ReadKey(), "2") << c.name << ": a key after Esc went to the prompt";
    EXPECT_EQ(s.traffic.outCount, 0) << c.name;
    EXPECT_FALSE(std::filesystem::exists(home_ / "CFIGTK.VLK")) << c.name;
  }
  // The last case's waiter went out of scope with the loop body, so the station would otherwise
  // keep a dangling pointer.
  s.waiter = &waiter;
}

TEST_F(Menus, ControlsItemsToggleTheirSetting) {
  struct Case {
    const char* name;
    std::string answer;
    int* flag;
  };
  // The answers mix small and capital letters on purpose, since a menu has to take an item's
  // letter in either case.
  const Case cases[] = {
      {"K kilometres", "k", &s.map.metricUnits},
      {"L log", "L", &s.cfg.logOn},
      {"X transmit", "x", &s.cfg.xmtEnabled},
      {"U uplinks", "U", &s.cfg.uplinksEnabled},
  };
  for (const Case& c : cases) {
    const int before = *c.flag;
    Press("c", {c.answer});
    // Truth is kept the BASIC way, 0 for off and -1 for on, and ~ swaps the two: ~0 is -1 and ~-1
    // is 0. A toggle written with ! would store 1 and fail here.
    EXPECT_EQ(*c.flag, ~before) << c.name;
    // Padding to 80 compares the full width of the row, so characters left over from an earlier,
    // longer text would show up too.
    EXPECT_EQ(Row(23), Pad(SettingsRowText(s), 80)) << c.name << ": the settings row after the answer";
  }
}

TEST_F(Menus, FiltersItemsToggleTheirFilter) {
  struct Case {
    const char* name;
    std::string answer;
    int* flag;
  };
  const Case cases[] = {
      {"D direct only", "d", &s.cfg.directOnly},
      {"F fade", "F", &s.cfg.fadeOn},
      {"G grid in TO", "g", &s.cfg.gridInToFilter},
      {"J junk", "j", &s.cfg.junkFilter},
      {"P fine position filter", "p", &s.tables.finePosFilter},
      {"O other", "o", &s.cfg.otherFilter},
  };
  // Pressing each item twice tests both directions, whether the setting starts on or off.
  for (const Case& c : cases) {
    const int before = *c.flag;
    Press("C", {"F", c.answer});
    EXPECT_EQ(*c.flag, ~before) << c.name;
    Press("C", {"F", c.answer});
    EXPECT_EQ(*c.flag, before) << c.name << " (back)";
  }
  // The digipeater-hop test is on by default; H turns it off and on.
  ASSERT_TRUE(s.cfg.hopFilter);
  Press("C", {"F", "h"});
  EXPECT_FALSE(s.cfg.hopFilter);
  Press("C", {"F", "H"});
  EXPECT_TRUE(s.cfg.hopFilter);
}

TEST_F(Menus, JunkFilterWarnsWhenItTurnsOn) {
  Press("C", {"F", "J"});
  ASSERT_NE(s.cfg.junkFilter, 0);
  EXPECT_EQ(RTrim(Row(24)), kJunkNotice);
  // Capitals mark the filter as on; the same field reads "junk" in small letters while it is off.
  // The settings row is 23 and the notice goes one row below it.
  EXPECT_NE(Row(23).find("| JUNK "), std::string::npos);
  Press("C", {"F", "J"});
  EXPECT_EQ(s.cfg.junkFilter, 0);
  EXPECT_EQ(Row(24).find("The JUNK filter"), std::string::npos);
}

TEST_F(Menus, FadeOffRemembersWhen) {
  // A start time of 5000 keeps a recorded time apart from a field still at zero. Both answers are
  // already queued, so the clock is expected to stand still between the switch and the check.
  s.manualClock.Set(5000);
  Press("C", {"F", "F"});
  EXPECT_EQ(s.cfg.fadeOn, 0);
  EXPECT_EQ(s.core.fadeOffTime, s.Mono());
}

TEST_F(Menus, MenusShowTheirPromptAndNoAnswerChangesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // the key, then the answers before the silent prompt
    std::string_view prompt;
  };
  const Case cases[] = {
      {"CONTROLS", {"C"}, kControlsPrompt},
      {"FILTERS", {"C", "F"}, kFiltersPrompt},
      {"FILE CMDs", {"F"}, kFilePrompt},
      {"INPUTS", {"I"}, kInputsPrompt},
      {"OPERATIONS", {"O"}, kOperationsPrompt},
      {"SETUP", {AltKey('S')}, kSetupPrompt},
  };
  for (const Case& c : cases) {
    // Gives the tables something to lose, since one of these menus can clear them. The copies are
    // taken after this call, so whatever it does to the count is already in them.
    AddPosit(s, Call10("N1AAA"));
    const std::string config = ConfigFileText(s);
    const auto posits = s.tables.Posits;
    const int count = s.tables.positCount;
    waiter.prompts.clear();
    const MonoTime before = s.Mono();
    // Only the answers leading to the last prompt are queued, so that prompt meets silence. For
    // FILTERS the "F" answers CONTROLS, and the second prompt is the one left waiting.
    Press(c.keys[0], std::vector<std::string>(c.keys.begin() + 1, c.keys.end()));
    // This has to stop the test, as back() on an empty vector is undefined.
    ASSERT_FALSE(waiter.prompts.empty()) << c.name;
    EXPECT_EQ(RTrim(waiter.prompts.back()), " " + std::string(c.prompt) + " ? _") << c.name;
    EXPECT_GE(s.Mono() - before, 30) << c.name << ": the prompt waits its 30 s";
    EXPECT_EQ(ConfigFileText(s), config) << c.name;
    EXPECT_EQ(s.tables.Posits, posits) << c.name;
    EXPECT_EQ(s.tables.positCount, count) << c.name;
    EXPECT_EQ(RTrim(Row(25)), "") << c.name << ": the bottom row is blank again";
  }
}

TEST_F(Menus, EnterOrAStrayLetterInAMenuChoosesNothing) {
  AddPosit(s, Call10("N1AAA"));
  const std::string config = ConfigFileText(s);
  for (const char* key : {"C", "F", "I", "O"}) {
    for (const char* answer : {"\r", "!", "Y"}) {
      Press(key, {answer});
      EXPECT_EQ(ConfigFileText(s), config) << key << " then " << answer;
      EXPECT_EQ(s.tables.positCount, 1) << key << " then " << answer;
      // An empty queue shows that the menu took the stray key itself and did not leave it for the
      // main loop to act on.
      EXPECT_TRUE(s.keys.Empty());
    }
  }
}

TEST_F(Menus, ZeroMemClearsTheTables) {
  AddPosit(s, Call10("N1AAA"));
  AddPosit(s, Call10("N2BBB"));
  AddBeacon(s, Call10("N1AAA"));
  Press("f", {"z"});
  EXPECT_EQ(s.tables.positCount, 0);
  EXPECT_EQ(s.tables.beaconCount, 0);
}

TEST_F(Menus, SettingsRowFields) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each changes only
    // the station handed to it.
    void (*set)(Station&);
    int column;  // 1-based column of the field
    std::string text;
  };
  // The map list field is a blank, the name's extension and four blanks, so its width follows the
  // name. "M" has no extension, which makes the field three shorter and moves the sound field from
  // column 70 to 67. The periods are right-aligned in seven places: 1200/12345 has ten characters,
  // and the last seven are 0/12345.
  const Case cases[] = {
      {"TNC link", [](Station&) {}, 1, "| TNC "},
      {"pointing device", [](Station& st) { st.cfg.pointerOn = -1; }, 1, "| T/M "},
      {"ARNAV wins", [](Station& st) { st.cfg.pointerOn = -1; st.cfg.arnavMode = -1; }, 1, "|ARNAV"},
      {"screen saver off", [](Station&) {}, 7, "| ScrnSvr "},
      {"screen saver on", [](Station& st) { st.cfg.screenSaver = -1; }, 7, "| SCRNSVR "},
      {"spacer while the hop test is on", [](Station&) {}, 17, "|     "},
      {"hop test off", [](Station& st) { st.cfg.hopFilter = false; }, 17, "|HOPS "},
      {"junk off", [](Station&) {}, 23, "| junk "},
      {"junk on", [](Station& st) { st.cfg.junkFilter = -1; }, 23, "| JUNK "},
      {"direct wins", [](Station& st) { st.cfg.junkFilter = -1; st.cfg.directOnly = -1; }, 23, "|DIRECT"},
      {"default periods", [](Station&) {}, 30, "| 30/540"},
      {"long periods keep the last 7",
       [](Station& st) { st.cfg.displayPeriod = 1200; st.cfg.positPeriod = 12345; }, 30, "|0/12345"},
      {"negative display period", [](Station& st) { st.cfg.displayPeriod = -5; st.cfg.positPeriod = 60; }, 30,
       "|  -5/60"},
      {"no overlay", [](Station&) {}, 45, "|" + std::string(15, ' ')},
      {"overlay", [](Station& st) { st.core.satOverlay = -1; }, 45, "|SAT OVERLAY    "},
      {"map list extension", [](Station&) {}, 61, "| TRK    "},
      {"other map list", [](Station& st) { st.map.mapListName = "MAPLIST.MIR"; }, 61, "| MIR    "},
      {"short map list name", [](Station& st) { st.map.mapListName = "M"; }, 61, "|     | BEEP"},
      {"beeps", [](Station&) {}, 70, "| BEEPS "},
      {"sound off", [](Station& st) { st.cfg.soundOff = -1; }, 70, "| beeps "},
  };
  for (const Case& c : cases) {
    // A new station per case, so each row starts from the defaults that several cases rely on with
    // an empty setter.
    Station st;
    c.set(st);
    const std::string row = SettingsRowText(st);
    EXPECT_EQ(Mid(row, c.column, static_cast<int>(c.text.size())), c.text) << c.name << "\n" << row;
  }
}

TEST_F(Menus, SettingsRowsSitAboveTheBottomRow) {
  for (int rows : {25, 43}) {
    s.core.textRows = rows;
    s.screen.SetTextRows(rows);
    s.screen.Cls();
    SettingsRow(s);
    EXPECT_EQ(Row(rows - 2), Pad(SettingsRowText(s), 80)) << rows << " rows";
    EXPECT_NE(Row(rows - 1).find("F1 for HELP!"), std::string::npos) << rows << " rows: the status line";
    EXPECT_EQ(RTrim(Row(rows)), "") << rows << " rows";
  }
}

TEST_F(Menus, SetupLinksNamesEitherLinkOfAnyKindAndTogglesTheGateway) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    const char* radio;  // TNC_LINK after the answer
    const char* feed;   // FEED_LINK after the answer
  };
  // The traffic the station ships, which a bare "sim" replays.
  s.tnc.shippedCapture = (home_ / "demo.cap").string();
  // The unnamed stream closes at the end of this statement, so the capture is complete on disk
  // before any case opens it.
  std::ofstream(s.tnc.shippedCapture) << "+1 K1RF>APRS:>status\n";
  // The order matters: all cases run on one station, and each expects the links as the one before
  // left them. The refused answers therefore repeat the earlier values, which shows that a refusal
  // keeps the open links.
  const Case cases[] = {
      {"the simulated TNC", {"L", "R", "sim", "\r"}, "sim", ""},
      {"a capture by a relative path", {"L", "R", "sim:some.cap", "\r"}, "sim", ""},
      {"a KISS TNC over TCP", {"L", "R", "kiss-tcp:127.0.0.1:1", "\r"}, "kiss-tcp:127.0.0.1:1", ""},
      {"a feed", {"L", "F", "net:127.0.0.1:1", "\r"}, "kiss-tcp:127.0.0.1:1", "net:127.0.0.1:1"},
      {"a feed is no radio link", {"L", "R", "net:127.0.0.1:2", "\r"}, "kiss-tcp:127.0.0.1:1", "net:127.0.0.1:1"},
      {"a radio link is no feed", {"L", "F", "tcp:127.0.0.1:2", "\r"}, "kiss-tcp:127.0.0.1:1", "net:127.0.0.1:1"},
      {"no passcode typed on the screen", {"L", "F", "net:127.0.0.1:3:12345", "\r"}, "kiss-tcp:127.0.0.1:1",
       "net:127.0.0.1:1"},
      {"the feed closed", {"L", "F", "none", "\r"}, "kiss-tcp:127.0.0.1:1", ""},
  };
  for (const Case& c : cases) {
    for (const std::string& a : c.answers) {
      // A single character, Enter included, is pushed as one key; longer answers are typed in as
      // text.
      if (a.size() > 1) {
        s.keys.PushText(a);
      } else {
        s.keys.Push(a);
      }
    }
    Press(AltKey('S'));
    EXPECT_TRUE(s.keys.Empty()) << c.name << Row(s.core.textRows - 1);
    EXPECT_EQ(s.cfg.link, c.radio) << c.name << Row(s.core.textRows - 1);
    EXPECT_EQ(s.cfg.feedLink, c.feed) << c.name;
    // The std::string is needed because comparing a const char* with "" would compare addresses,
    // not characters.
    EXPECT_EQ(s.feed.port != nullptr, std::string(c.feed) != "") << c.name;
    EXPECT_NE(s.radio.port, nullptr) << c.name;
    // Even a refused answer must not have its passcode repeated in the message on the status line.
    EXPECT_EQ(Row(s.core.textRows - 1).find("12345"), std::string::npos) << c.name;
  }
  EXPECT_NE(s.radio.port, nullptr);
  EXPECT_FALSE(s.cfg.igate);
  Press(AltKey('S'), {"L", "I"});
  EXPECT_TRUE(s.cfg.igate);
  Press(AltKey('S'), {"L", "I"});
  EXPECT_FALSE(s.cfg.igate);
}

}  // namespace
}  // namespace velk
