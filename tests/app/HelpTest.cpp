// The help menu, the paging viewer, the on-screen panel and the new user's
// pages: what each shows, how each is left, and that none changes a table
// or a setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "KeysTestSupport.h"
#include "core/Basic.h"
#include "app/Help.h"
#include "files/Config.h"
#include "files/Home.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// The viewer and menu tests queue keys on a scripted station, run the code until it has used them
// or stops waiting, and then read the rows left on the screen. The pages are made up here and
// written to the station's directory, except in the last two tests, which read the shipped files.
// googletest builds a new fixture for every TEST_F, but within one test the screen, the key queue,
// the files and the modes carry over from call to call, so the order of calls matters there.
class Help : public testing::KeyStation {
 protected:
  // Returns void because ASSERT_TRUE needs that. A failed write ends this helper only, and the
  // calling test runs on without its page.
  void Write(std::string_view dosName, const std::string& text) { ASSERT_TRUE(s.dir.WriteFile(dosName, text)); }
  // "line 1" .. "line n", one a line.
  static std::string Numbered(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
};

const std::string kEsc = "\x1b";

TEST_F(Help, ViewerPagesThroughAFile) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    const char* firstRow;  // row 1 when the viewer ends
    ViewerEnd end;
  };
  const std::string pgDn = ExtendedKey(scan::PgDn), pgUp = ExtendedKey(scan::PgUp);
  const Case cases[] = {
      {"Esc on the first page", {kEsc}, "line 1", ViewerEnd::Escaped},
      {"PgDn then Esc", {pgDn, kEsc}, "line 25", ViewerEnd::Escaped},
      {"PgUp on the first page stays", {pgUp, kEsc}, "line 1", ViewerEnd::Escaped},
      {"back from the last page", {pgDn, pgDn, pgUp, kEsc}, "line 25", ViewerEnd::Escaped},
      {"Home goes to the top", {pgDn, " ", ExtendedKey(scan::Home), kEsc}, "line 1", ViewerEnd::Escaped},
      {"any key leaves the last page", {pgDn, "\r", "x"}, "line 49", ViewerEnd::Done},
      {"silence closes it", {}, "line 1", ViewerEnd::Escaped},
  };
  Write("README\\LONG.TXT", Numbered(60));
  for (const Case& c : cases) {
    // A key left behind by a failed case would otherwise steer the next one.
    s.keys.Clear();
    for (const std::string& k : c.keys) s.keys.Push(k);
    EXPECT_EQ(ViewTextFile(s, "README\\LONG.TXT"), c.end) << c.name;
    EXPECT_EQ(RTrim(Row(1)), c.firstRow) << c.name;
    // A key still queued would mean that the viewer ended before the script did.
    EXPECT_TRUE(s.keys.Empty()) << c.name;
    EXPECT_EQ(s.core.screenMode, ScreenMode::Help) << c.name;
  }
}

TEST_F(Help, ViewerPromptSaysWhetherMoreFollows) {
  Write("README\\LONG.TXT", Numbered(30));
  s.keys.Push(kEsc);
  ViewTextFile(s, "README\\LONG.TXT");
  EXPECT_EQ(Left(Row(25), 24), " -- more --  LONG.TXT  P");
  EXPECT_EQ(RTrim(Row(24)), "line 24");
  // Each call opens the file at its first page again, so the second page has to be asked for anew.
  s.keys.Push(ExtendedKey(scan::PgDn));
  s.keys.Push(kEsc);
  ViewTextFile(s, "README\\LONG.TXT");
  EXPECT_EQ(Left(Row(25), 21), " End of LONG.TXT.  Pg");
  EXPECT_EQ(RTrim(Row(6)), "line 30");
  EXPECT_EQ(RTrim(Row(7)), "");
}

// An item and its indented continuation lines stay on one page: the page
// ends before an item the page end would cut, and PgUp finds that page again.
TEST_F(Help, AHelpItemStaysOnOnePage) {
  std::string text;
  for (int i = 1; i <= 23; ++i) text += "   line " + std::to_string(i) + "\r\n";
  text += "   Alt-S  SETUP: GPS, Modes, Other,\r\n";   // line 24
  text += "          POSrate, SAVE, TNC\r\n";          // its continuation, line 25
  text += "   Q      quit\r\n";
  Write("README\\ITEMS.TXT", text);
  const std::string pgDn = ExtendedKey(scan::PgDn), pgUp = ExtendedKey(scan::PgUp);
  s.keys.Push(kEsc);
  ViewTextFile(s, "README\\ITEMS.TXT");
  EXPECT_EQ(RTrim(Row(23)), "   line 23");
  EXPECT_EQ(RTrim(Row(24)), "");
  for (const std::string& k : {pgDn, kEsc}) s.keys.Push(k);
  ViewTextFile(s, "README\\ITEMS.TXT");
  EXPECT_EQ(RTrim(Row(1)), "   Alt-S  SETUP: GPS, Modes, Other,");
  EXPECT_EQ(RTrim(Row(2)), "          POSrate, SAVE, TNC");
  // Going back must find the 23-line page again, although a full page has 24 rows.
  for (const std::string& k : {pgDn, pgUp, kEsc}) s.keys.Push(k);
  ViewTextFile(s, "README\\ITEMS.TXT");
  EXPECT_EQ(RTrim(Row(1)), "   line 1");
  EXPECT_EQ(RTrim(Row(23)), "   line 23");
}

TEST_F(Help, EmptyAndMissingFiles) {
  Write("README\\EMPTY.TXT", "");
  // An empty file still counts as a last page, so an ordinary key gives Done just as it does after
  // real text.
  s.keys.Push("x");
  EXPECT_EQ(ViewTextFile(s, "README\\EMPTY.TXT"), ViewerEnd::Done);
  EXPECT_EQ(RTrim(Row(1)), "");

  const MonoTime before = s.Mono();
  EXPECT_EQ(ViewTextFile(s, "README\\NOPE.TXT"), ViewerEnd::Done);
  EXPECT_EQ(RTrim(Row(24)), "File README\\NOPE.TXT not found!...");
  EXPECT_EQ(s.Mono(), before) << "a missing file waits for nothing";
}

TEST_F(Help, ScreenLinesAreCleanAndFitTheScreen) {
  struct Case {
    const char* name;
    std::string line;
    std::string shown;
  };
  // Tab stops are 8 columns apart: "a" and a tab put "b" in column 9, and a tab after 8 characters
  // adds 8 more spaces. Each control character becomes one space. In the last case the tab fills
  // columns 79 and 80, and "z" falls off the end. The string with \x07 is split because a "b"
  // straight after it would be read as another hex digit.
  const Case cases[] = {
      {"plain", "F1 for help", "F1 for help"},
      {"empty", "", ""},
      {"tab to the next stop", "a\tb", "a       b"},
      {"tab at a stop", "12345678\tx", "12345678        x"},
      {"control characters", std::string("a\x07") + "b\x1b[2J" + std::string(1, '\0') + "c", "a b [2J c"},
      {"cut at 80", std::string(100, 'x'), std::string(80, 'x')},
      {"a tab past 80 is cut", std::string(78, 'y') + "\tz", std::string(80, 'y').replace(78, 2, "  ")},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenLine(c.line), c.shown) << c.name;
}

TEST_F(Help, EachMenuItemShowsItsFileAndChangesNothing) {
  struct Case {
    const char* name;
    std::string answer;
    std::string_view file;
  };
  const Case cases[] = {
      {"Files", "f", kHelpFilesFile},
      {"Help", "H", kHelpKeysFile},
      {"Logo", "l", kHelpLogoFile},
      {"NEW", "n", kHelpNewFile},
      {"On-screen away from the map", "o", kHelpOnScreenFile},
  };
  for (const Case& c : cases) Write(c.file, std::string("this is ") + c.name + "\r\n");
  AddPosit(s, Call10("N1AAA"));
  const std::string config = ConfigFileText(s);
  // A copy, not a reference, so the later comparison is with the table as it was before any key.
  const auto posits = s.tables.Posits;
  for (const Case& c : cases) {
    for (const std::string& key : {std::string("?"), ExtendedKey(scan::F1)}) {
      // Away from the map, "o" opens its file in the viewer; on the map it would open the panel
      // instead.
      s.core.screenMode = ScreenMode::Positions;
      // Both keys open the same page, so without clearing, the second check could pass on the text
      // left by the first.
      s.screen.Cls();
      Press(key, {c.answer, kEsc});
      EXPECT_EQ(RTrim(Row(1)), std::string("this is ") + c.name) << c.name;
      EXPECT_TRUE(s.keys.Empty()) << c.name;
      EXPECT_EQ(ConfigFileText(s), config) << c.name;
      EXPECT_EQ(s.tables.Posits, posits) << c.name;
    }
  }
}

TEST_F(Help, HelpMenuPromptAndNoAnswer) {
  s.core.screenMode = ScreenMode::Positions;
  s.screen.Print(5, 1, "the list", 15, 0);
  // Only the prompts made by the key press below should count.
  waiter.prompts.clear();
  Press("?");
  ASSERT_FALSE(waiter.prompts.empty());
  EXPECT_EQ(RTrim(waiter.prompts.back()), " " + std::string(kHelpPrompt) + " ? _");
  EXPECT_EQ(RTrim(Row(5)), "the list") << "the screen stays as it was";
}

TEST_F(Help, SymbolChartWaitsForAKey) {
  s.core.screenMode = ScreenMode::Positions;
  Press("?", {"s", "x"});
  EXPECT_TRUE(s.keys.Empty());
  EXPECT_EQ(Left(Row(25), 15), " VELK SYMBOLS. ");
}

TEST_F(Help, OnScreenPanelStaysForUpDownAndF1) {
  Write(kHelpOnScreenFile, Numbered(30));
  s.core.screenMode = ScreenMode::Map;
  Press("?", {"o"});
  ASSERT_TRUE(s.core.onScreenHelp);
  // The panel covers the right half of the screen from row 3, with a blank in column 41 before the
  // text.
  EXPECT_EQ(RTrim(Mid(Row(3), 41, 40)), " line 1");
  struct Step {
    const char* name;
    std::string key;
    std::vector<std::string> answers;
    bool stillUp;
    const char* panelTop;
  };
  const Step steps[] = {
      {"Down scrolls on", ExtendedKey(scan::Down), {}, true, " line 2"},
      {"Up scrolls back", ExtendedKey(scan::Up), {}, true, " line 1"},
      {"Up at the top stays", ExtendedKey(scan::Up), {}, true, " line 1"},
      {"F1 and Enter in its menu", ExtendedKey(scan::F1), {"\r"}, true, " line 1"},
      {"any other key ends it", "\t", {}, false, nullptr},
  };
  for (const Step& st : steps) {
    Press(st.key, st.answers);
    EXPECT_EQ(s.core.onScreenHelp, st.stillUp) << st.name;
    if (st.panelTop) {
      EXPECT_EQ(RTrim(Mid(Row(3), 41, 40)), st.panelTop) << st.name;
    }
  }
}

TEST_F(Help, OnScreenPanelStopsAtTheEndOfItsText) {
  Write(kHelpOnScreenFile, Numbered(21));
  s.core.screenMode = ScreenMode::Map;
  Press("?", {"O"});
  // Five presses are three more than can move the text, since 21 lines less 19 rows leaves 2.
  for (int i = 0; i < 5; ++i) Press(ExtendedKey(scan::Down));
  // 19 rows of panel at 25 text rows: two lines further at most.
  EXPECT_EQ(s.core.helpTop, 2);
  EXPECT_EQ(RTrim(Mid(Row(3), 41, 40)), " line 3");
  EXPECT_EQ(RTrim(Mid(Row(21), 41, 40)), " line 21");
}

TEST_F(Help, NewUserPagesReturnAfterAKey) {
  Write(kNewUserHelpFile, "WELCOME\r\n");
  Write(kNewUserSummaryFile, "SUMMARY\r\n");
  s.keys.Push("a");
  s.keys.Push("b");
  ShowNewUserHelp(s);
  EXPECT_TRUE(s.keys.Empty()) << "one key for each page";
  EXPECT_EQ(RTrim(Row(1)), "SUMMARY");

  // With nobody at the keyboard they still give way.
  ShowNewUserHelp(s);
  EXPECT_EQ(RTrim(Row(1)), "SUMMARY");
}

TEST_F(Help, NewUserPagesMissingDoNotStopTheStart) {
  const MonoTime before = s.Mono();
  ShowNewUserHelp(s);
  EXPECT_EQ(s.Mono(), before);
}

TEST(HelpFiles, ShippedPagesFitTheScreen) {
  std::filesystem::path readme;
  for (const auto& dir : ShippedDataDirs()) {
    // With several README directories the last one listed is used.
    if (std::filesystem::is_directory(dir / "README")) readme = dir / "README";
  }
  ASSERT_FALSE(readme.empty()) << "no README directory among the shipped data";
  for (std::string_view dosName : {kHelpFilesFile, kHelpKeysFile, kHelpLogoFile, kHelpNewFile, kHelpOnScreenFile,
                                   kNewUserHelpFile, kNewUserSummaryFile}) {
    const std::string name(dosName.substr(dosName.find('\\') + 1));
    std::ifstream in(readme / name);
    ASSERT_TRUE(in) << name;
    // The panel has 40 columns and starts its text after a blank, so its lines are held to 38.
    const std::size_t width = dosName == kHelpOnScreenFile ? 38 : 80;
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
      ++count;
      EXPECT_LE(line.size(), width) << name << " line " << count;
      // A tab counts as one character in the width check above but can take up to eight columns on
      // the screen.
      EXPECT_EQ(line.find('\t'), std::string::npos) << name << " line " << count;
    }
    // An empty page would pass the loop above without a single check.
    EXPECT_GT(count, 0) << name;
    // The new user's pages are one screen each.
    if (dosName == kNewUserHelpFile || dosName == kNewUserSummaryFile) {
      EXPECT_LE(count, 24) << name;
    }
  }
}

// F1 then R shows the shipped page of the top and bottom rows, and it and
// the README's table explain every field those rows show.
TEST_F(Help, TheRowsPageExplainsEveryFieldOfTheTopAndBottomRows) {
  // Binary mode keeps the line ends as shipped, so the station gets the same bytes.
  std::ifstream in(std::filesystem::path(VELK_SOURCE_DIR) / "data/station/README/ROWS.TXT", std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(page.empty());
  Write(kHelpRowsFile, page);
  std::ifstream readmeIn(std::filesystem::path(VELK_SOURCE_DIR) / "README.md", std::ios::binary);
  const std::string readme((std::istreambuf_iterator<char>(readmeIn)), std::istreambuf_iterator<char>());
  s.keys.Push("R");
  s.keys.Push(kEsc);
  HelpMenu(s);
  EXPECT_NE(RTrim(Row(1)).find("THE TOP AND BOTTOM ROWS OF THE SCREEN"), std::string::npos) << Row(1);
  // The list is kept by hand and matched as exact, case-sensitive text. A field renamed on the
  // rows has to change here, on the help page and in the README together.
  for (const char* field : {"Rng", "ToGo:", "OFF!", "P37", "M18", "ScrnSvr", "junk", "30/540", "PFL", "OTHR", "GRDinTO",
                            "dr", "UP", "TRK", "BEEPS", "XMT", "LOG", "FADE", "RF:up NET:up GATE:on", "back",
                            "rx,unverified", "rx,xmt off", "rx,no call"}) {
    EXPECT_NE(page.find(field), std::string::npos) << field << " on the help page";
    EXPECT_NE(readme.find(field), std::string::npos) << field << " in the README";
  }
}

}  // namespace
}  // namespace velk
