// The key table: what each key does to the station's state and screen, and
// the rules that follow every key.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/Basic.h"
#include "app/Keys.h"
#include "app/RunStation.h"
#include "core/Prompts.h"
#include "lists/Lists.h"
#include "../tnc/TncTestDoubles.h"
#include "KeysTestSupport.h"
#include "map/SettingsRow.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// Presses keys on a simulated station and checks its state, its screen rows, the files in a
// scratch home directory and the text sent to a fake TNC port. A typical test sets up the state,
// queues the answers for the prompts the key will open, and calls Press, which runs DispatchKey to
// its end before the checks read the result. The station lives as long as one test, so a test that
// loops over cases must first reset whatever an earlier case changed. Integer flags such as
// bordersOn and justOn hold 0 for off and -1 for on.
class Keys : public testing::KeyStation {};

// The text expected on row 24 once a quit has been called off; comparisons trim the row's trailing
// blanks first.
constexpr const char* kResume = "VELK HAS RESUMED PROCESSING... Enter next VELK command...";

// Two stations besides the own one, the second of them at a position.
void AddStations(Station& s) {
  EditRecordText(s.tables.Posits[0].record, [&](std::string& r) { SetField(r, PositLayout::position, "4000.00N/07500.00W-"); });
  AddPosit(s, Call10("N1AAA"));
  AddPosit(s, Call10("N2BBB"));
  EditRecordText(s.tables.Posits[2].record, [&](std::string& r) { SetField(r, PositLayout::position, "4100.00N/07600.00W>"); });
}

TEST_F(Keys, TogglesAndLowerCaseKeys) {
  struct Case {
    const char* name;
    std::string key;
    int* flag;
  };
  const Case cases[] = {
      {"W satellite overlay", "W", &s.core.satOverlay},
      {"w acts as W", "w", &s.core.satOverlay},
      {"Alt-F fast orbits", AltKey('F'), &s.core.fastOrbits},
  };
  for (const Case& c : cases) {
    const int before = *c.flag;
    Press(c.key);
    // The toggle is a bitwise NOT, not a logical one: ~0 is -1 and ~-1 is 0, so two presses give
    // back the starting value.
    EXPECT_EQ(*c.flag, ~before) << c.name;
    Press(c.key);
    EXPECT_EQ(*c.flag, before) << c.name << " (second press)";
  }
}

TEST_F(Keys, MapAndViewKeysReachTheirScreens) {
  struct Case {
    const char* name;
    std::string key;
    std::string screenMode;
    // Gets the station after the key and a copy of the map from before it, so a case can test a
    // relative change. The lambdas below capture nothing, which is what lets them convert to this
    // plain function pointer.
    bool (*check)(const Station&, const MapView& before);
  };
  const Case cases[] = {
      {"V shows the raw lines", "v", "MAP",
       [](const Station& st, const MapView&) { return st.core.screenMode == ScreenMode::View; }},
      {"y tilts the view", "y", "MAP",
       [](const Station& st, const MapView& b) { return st.map.view3D != b.view3D; }},
      {"an empty stored view does nothing", "1", "MAP",
       [](const Station& st, const MapView& b) { return st.map.viewRange == b.viewRange; }},
      {"a stored view", "3", "MAP",
       [](const Station& st, const MapView&) { return st.map.viewRange == 64 && st.map.mapCentreLat == 45; }},
      {"PgUp zooms out", ExtendedKey(scan::PgUp), "MAP",
       [](const Station& st, const MapView& b) { return st.map.viewRange == b.viewRange * 2; }},
      {"Ctrl-PgDn zooms in by 8", ExtendedKey(scan::CtrlPgDn), "MAP",
       [](const Station& st, const MapView& b) { return st.map.viewRange == b.viewRange / 8; }},
      {"Esc brings the cursor to the centre", "\x1b", "MAP",
       [](const Station& st, const MapView&) {
         return st.map.cursorLat == st.map.mapCentreLat && st.map.cursorLon == st.map.mapCentreLon;
       }},
      {"8 moves the cursor north", "8", "MAP",
       [](const Station& st, const MapView& b) { return st.map.cursorLat > b.cursorLat; }},
      {"Up moves the cursor north on the map", ExtendedKey(scan::Up), "MAP",
       [](const Station& st, const MapView& b) { return st.map.cursorLat > b.cursorLat; }},
      {"Up on a list leaves the map cursor", ExtendedKey(scan::Up), "POSITS",
       [](const Station& st, const MapView& b) { return st.map.cursorLat == b.cursorLat; }},
      {"F3 halves the border size", ExtendedKey(scan::F3), "MAP",
       [](const Station& st, const MapView& b) { return st.map.altScale == b.altScale / 2; }},
  };
  for (const Case& c : cases) {
    // A fresh map for each case, because the keys move the cursor, the centre and the range, and
    // one case's result must not be the next one's start.
    Station fresh;
    s.map = fresh.map;
    s.map.mapCentreLat = 40;
    s.map.mapCentreLon = 75;
    // The cursor starts one degree off the centre in both directions, so that Esc has something to
    // move.
    s.map.cursorLat = 41;
    s.map.cursorLon = 76;
    // With 256 as the start, PgUp must give 512 and Ctrl-PgDn 32, while the stored view's 64 can
    // be confused with neither.
    s.map.viewRange = 256;
    // View 3 is filled and view 1 stays empty, which the cases for keys 3 and 1 need. The first
    // value is expected back as the centre latitude and the last as the range.
    s.map.hotViews[3] = {45, 90, 64};
    s.core.screenMode = ScreenModeNamed(c.screenMode);
    // The copy has to be taken after the setup and before the key, or the relative checks would
    // compare the wrong states.
    const MapView before = s.map;
    Press(c.key);
    EXPECT_TRUE(c.check(s, before)) << c.name;
  }
}

TEST_F(Keys, WAndTabRedrawTheSettingsRow) {
  Press("w");
  EXPECT_NE(Row(23).find("|SAT OVERLAY    "), std::string::npos) << Row(23);
  // Fills the whole row with x, so the comparison over 80 columns fails if Tab leaves even one old
  // character standing.
  s.screen.Print(23, 1, std::string(80, 'x'), 15, 0);
  Press("\t");
  EXPECT_EQ(Row(23), Pad(SettingsRowText(s), 80));
}

TEST_F(Keys, EveryKeyEndsWithTheSameRules) {
  struct Case {
    const char* name;
    std::string screenMode;
    bool cleared;  // hook, borders and SHOW JUST reset
  };
  const Case cases[] = {
      {"on a list", "POSITS", true},
      {"on the map", "MAP", false},
  };
  for (const Case& c : cases) {
    s.core.screenMode = ScreenModeNamed(c.screenMode);
    s.core.hookedLine = 2;
    s.map.bordersOn = -1;
    s.map.hierarchyOn = -1;
    s.core.justOn = -1;
    s.manualClock.Advance(7);
    Press("\t");
    EXPECT_TRUE(s.core.key.empty()) << c.name;
    EXPECT_TRUE(s.core.cmdKey.empty()) << c.name;
    EXPECT_EQ(s.core.lastKeyTime, s.Mono()) << c.name;
    EXPECT_EQ(s.core.hookedLine, c.cleared ? -1 : 2) << c.name;
    EXPECT_EQ(s.map.bordersOn, c.cleared ? 0 : -1) << c.name;
    EXPECT_EQ(s.map.hierarchyOn, c.cleared ? 0 : -1) << c.name;
    EXPECT_EQ(s.core.justOn, c.cleared ? 0 : -1) << c.name;
  }
}

TEST_F(Keys, UnknownKeysDoNothing) {
  AddStations(s);
  // A full copy of the records, so a change to any station shows up and not just a change in their
  // number.
  const auto posits = s.tables.Posits;
  const int overlay = s.core.satOverlay;
  // The last key of the list is one NUL character. It is built with a count because a plain "\0"
  // literal would turn into an empty string.
  for (const std::string& key : {std::string("!"), ExtendedKey(scan::F10), ExtendedKey(200), std::string("abc"),
                                 std::string(1, '\0')}) {
    Press(key);
    EXPECT_EQ(s.tables.Posits, posits) << "key of " << key.size() << " characters";
    EXPECT_EQ(s.core.satOverlay, overlay);
    EXPECT_FALSE(s.core.quit);
  }
}

TEST_F(Keys, BulletinNoticeRepeatsAtMostEveryTenSeconds) {
  struct Step {
    const char* name;
    double advance;
    bool shown;
  };
  // Each advance counts from the step before it. After the notice of the first step the others
  // come 5, 10 and 16 seconds later, so a key at exactly 10 seconds is still too early.
  const Step steps[] = {
      {"first key after the bulletin", 20, true},
      {"5 s later", 5, false},
      {"10 s after the notice", 5, false},
      {"11 s after the notice", 6, true},
  };
  s.core.newBulletin = -1;
  for (const Step& st : steps) {
    s.manualClock.Advance(st.advance);
    // Blanks the 25 columns of the notice, so that text left from an earlier step is not taken for
    // a new one.
    s.screen.Print(1, 18, std::string(25, ' '), 15, 0);
    // The recorder keeps adding notes, so it is emptied to count those of this key alone.
    s.recordingSpeaker.notes.clear();
    Press("\t");
    EXPECT_EQ(Mid(Row(1), 18, 25) == " NEW BULLETIN! CK B-PAGE ", st.shown) << st.name;
    EXPECT_EQ(s.recordingSpeaker.notes.size(), st.shown ? 3u : 0u) << st.name;
  }
  // The last step showed the notice, so its three notes are still recorded. The assertion stops
  // the test before the indexing below could run past the end.
  ASSERT_EQ(s.recordingSpeaker.notes.size(), 3u);
  EXPECT_DOUBLE_EQ(s.recordingSpeaker.notes[0].frequencyHz, 200);
  EXPECT_DOUBLE_EQ(s.recordingSpeaker.notes[1].frequencyHz, 700);
  EXPECT_DOUBLE_EQ(s.recordingSpeaker.notes[2].frequencyHz, 1500);
  EXPECT_DOUBLE_EQ(s.recordingSpeaker.notes[2].ticks, 3);

  // Without sound the notice still shows.
  s.cfg.soundOff = -1;
  s.recordingSpeaker.notes.clear();
  s.manualClock.Advance(30);
  Press("\t");
  EXPECT_EQ(Mid(Row(1), 18, 25), " NEW BULLETIN! CK B-PAGE ");
  EXPECT_TRUE(s.recordingSpeaker.notes.empty());

  // Once read, no more notices.
  s.core.newBulletin = 0;
  s.screen.Print(1, 18, std::string(25, ' '), 15, 0);
  s.manualClock.Advance(30);
  Press("\t");
  EXPECT_EQ(Mid(Row(1), 18, 25), std::string(25, ' '));
}

TEST_F(Keys, DeleteActsOnlyOnAHookedStationOtherThanOwn) {
  struct Case {
    const char* name;
    int hooked;
    int countAfter;
    const char* firstCallAfter;
  };
  const Case cases[] = {
      {"nothing hooked shows the digipeaters instead", -1, 2, "N1AAA"},
      {"the own station is never deleted", 0, 2, "N1AAA"},
      {"a hooked station is deleted", 1, 1, "N2BBB"},
      {"a hook past the table deletes nothing", 9, 2, "N1AAA"},
  };
  for (const Case& c : cases) {
    Station fresh;
    s.tables = fresh.tables;
    AddStations(s);
    s.core.screenMode = ScreenMode::Map;
    s.core.hookedLine = c.hooked;
    Press("d");
    EXPECT_EQ(s.tables.positCount, c.countAfter) << c.name;
    EXPECT_EQ(RTrim(FieldText(WritePositRecord(s.tables.Posits[1].record), PositLayout::call)), c.firstCallAfter) << c.name;
    EXPECT_EQ(FieldText(WritePositRecord(s.tables.Posits[0].record), PositLayout::position), "4000.00N/07500.00W-") << c.name;
  }
}

TEST_F(Keys, GoesToTheTrackedOrTheOwnStation) {
  AddStations(s);
  struct Case {
    const char* name;
    int tracked;
    std::string screenMode;
    double lat, lon;          // the station's position
    bool recentred;
  };
  // A tracked value of -1 means no station is tracked, and the key falls back to entry 0. The
  // expected degrees come from the position texts: 4000.00N is 40 degrees 0 minutes, and 07500.00W
  // is 75, with west counted as positive.
  const Case cases[] = {
      {"own station from a list: re-centred", -1, "POSITS", 40, 75, true},
      {"tracked station from a list: re-centred", 2, "POSITS", 41, 76, true},
      {"on the map only the cursor moves", 2, "MAP", 41, 76, false},
  };
  for (const Case& c : cases) {
    s.tables.trackPosit = c.tracked;
    s.core.screenMode = ScreenModeNamed(c.screenMode);
    // A centre far from both stations and a wide range make it plain whether the key moved the map
    // or just the cursor.
    s.map.mapCentreLat = 10;
    s.map.mapCentreLon = 20;
    s.map.viewRange = 512;
    Press("g");
    EXPECT_EQ(s.tables.curPosit, c.tracked < 0 ? 0 : c.tracked) << c.name;
    EXPECT_NEAR(s.map.cursorLat, c.lat, 1e-9) << c.name;
    EXPECT_NEAR(s.map.cursorLon, c.lon, 1e-9) << c.name;
    if (c.recentred) {
      EXPECT_NEAR(s.map.mapCentreLat, c.lat, 1e-9) << c.name;
      EXPECT_NEAR(s.map.mapCentreLon, c.lon, 1e-9) << c.name;
      // Re-centring also zooms in: the range of 512 has to come down to 32 or less.
      EXPECT_LE(s.map.viewRange, 32) << c.name;
    } else {
      EXPECT_EQ(s.map.mapCentreLat, 10) << c.name;
      EXPECT_EQ(s.map.viewRange, 512) << c.name;
    }
  }
}

TEST_F(Keys, GoToStationKeepsTheCursorForAStationWithoutPosition) {
  AddStations(s);
  s.map.cursorLat = 12;
  s.map.cursorLon = 34;
  s.core.cmdKey = " ";
  GoToStation(s, 1);  // N1AAA has no position yet
  // The cursor stays where it was, and the map is centred on that kept cursor instead of on a
  // station.
  EXPECT_EQ(s.map.cursorLat, 12);
  EXPECT_EQ(s.map.mapCentreLat, 12);
  GoToStation(s, -3);  // out of the table: nothing at all
  GoToStation(s, 5000);
  // Still 1 from the first call: the two indexes outside the table must not change the current
  // station either.
  EXPECT_EQ(s.tables.curPosit, 1);
}

TEST_F(Keys, QuitNeedsQOnTheQuitScreen) {
  struct Case {
    const char* name;
    std::string answer;
    bool quits;
  };
  const Case cases[] = {
      {"Enter goes back", "\r", false},
      {"another letter goes back", "x", false},
      {"lower-case q quits", "q", true},
      {"Q quits", "Q", true},
  };
  for (const Case& c : cases) {
    s.core.quit = false;
    // Just the quit screen's answer is queued. The later prompts of a confirmed quit get none
    // here, and the quit must still go through.
    Press("Q", {c.answer});
    EXPECT_EQ(s.core.quit, c.quits) << c.name;
    if (!c.quits) {
      EXPECT_EQ(RTrim(Row(24)), kResume) << c.name;
      EXPECT_EQ(RTrim(Row(25)), "") << c.name;
    }
  }
}

// The quit screen warns of own messages still waiting for their acks (not
// of bulletins, nor of messages acked or given up).
TEST_F(Keys, TheQuitWarnsOfMessagesStillWaiting) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, OutcomeState>> lines;
    const char* warning;  // "" none
  };
  const Case cases[] = {
      {"none", {}, ""},
      {"one waits", {{"To W3XYZ    :hello{1", OutcomeState::Waiting}}, " 1 message still waits for an ack"},
      {"two wait, others done",
       {{"To W3XYZ    :hello{1", OutcomeState::Waiting},
        {"To K4ABC    :hi{2", OutcomeState::Waiting},
        {"To N5DEF    :done{3", OutcomeState::Acked},
        {"To N6GHI    :gone{4", OutcomeState::GivenUp},
        {"To BLN1     :net{5", OutcomeState::Waiting}},
       " 2 messages still wait for an ack"},
  };
  for (const Case& c : cases) {
    s.traffic.outCount = 0;
    for (const auto& [line, outcome] : c.lines) {
      ++s.traffic.outCount;
      s.traffic.outMsg[static_cast<std::size_t>(s.traffic.outCount)] = line;
      s.traffic.outState[static_cast<std::size_t>(s.traffic.outCount)] = {outcome, 1};
    }
    s.core.screenMode = ScreenMode::Map;
    Press("Q", {"\r"});  // look, then go back
    EXPECT_FALSE(s.core.quit) << c.name;
    bool found = false;
    for (int row = 1; row <= s.core.textRows; ++row) found = found || Row(row).find("still wait") != std::string::npos;
    if (*c.warning == '\0') {
      EXPECT_FALSE(found) << c.name;
    } else {
      EXPECT_NE(Row(10).find(c.warning), std::string::npos) << c.name << ": " << Row(10);
    }
  }
}

TEST_F(Keys, AConfirmedQuitRestoresTheTncOnce) {
  auto port = std::make_unique<testing::FedPort>();
  testing::FedPort& tnc = *port;
  s.radio.port = std::move(port);
  s.cfg.tncPortOn = -1;
  s.tables.Posits[0].record.call10.replace(0, 9, "N0CALL   ");  // a TNC beacons only under a call
  MarkSettingsSaved(s);
  Press("q", {"Q", "\r", "\r"});  // confirm, the offered BACKUP.TRK, then keep the TNC's beacon at its default
  EXPECT_TRUE(s.core.quit);
  int restores = 0;
  for (std::size_t at = tnc.tx.find("AUTOLF ON"); at != std::string::npos; at = tnc.tx.find("AUTOLF ON", at + 1))
    ++restores;
  EXPECT_EQ(restores, 1) << tnc.tx;
  EXPECT_NE(tnc.tx.find("B E 120"), std::string::npos) << tnc.tx;
}

// A quit whose backup cannot be written says which file and why, and asks;
// only a plain yes ends the run, with a failure status. The TNC is set back
// to its own settings only when the run ends: a cancelled quit goes on with
// the TNC as the station set it up.
TEST_F(Keys, AQuitWhoseSavesFailedAsksFirst) {
  struct Case {
    const char* name;
    bool baksWritable;
    std::vector<std::string> answers;  // after the quit screen and the file name
    bool quits;
    int exitStatus;
  };
  const Case cases[] = {
      {"saved: quits at once", true, {"\r"}, true, 0},
      {"failed, no: stays", false, {"N", "\r"}, false, 0},
      {"failed, Enter: stays", false, {"\r"}, false, 0},
      {"failed, other text asked again, then yes", false, {"g", "c", "x", "s", "q", "\r", "y", "\r", "\r"}, true, 1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(home_ / "BAKS");
    if (c.baksWritable) s.dir.MakeDir("BAKS");
    s.core.quit = false;
    s.core.exitStatus = 0;
    auto port = std::make_unique<testing::FedPort>();
    testing::FedPort& tnc = *port;
    s.radio.port = std::move(port);
    s.cfg.tncPortOn = -1;
    s.tables.Posits[0].record.call10.replace(0, 9, "N0CALL   ");  // a TNC beacons only under a call
    MarkSettingsSaved(s);
    // Confirm, and the offered BACKUP.TRK; a quit that ends keeps the
    // TNC's beacon at its default with the last Enter.
    std::vector<std::string> keys = {"Q", "\r"};
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    Press("Q", keys);
    EXPECT_EQ(s.core.quit, c.quits) << c.name;
    EXPECT_EQ(s.core.exitStatus, c.exitStatus) << c.name;
    EXPECT_TRUE(s.keys.Empty()) << c.name << ": every answer was asked for";
    if (c.quits) {
      EXPECT_NE(tnc.tx.find("AUTOLF ON"), std::string::npos) << c.name << ": " << tnc.tx;
    } else {
      EXPECT_EQ(tnc.tx, "") << c.name << ": nothing of the restore reached the TNC";
    }
    if (!c.baksWritable) {
      ASSERT_FALSE(s.core.failedSaves.empty()) << c.name;
      EXPECT_EQ(s.core.failedSaves[0], "BAKS\\BACKUP.TRK: no such directory") << c.name;
    }
    if (!c.baksWritable && !c.quits) {
      // Still beside the question (a quit that ends clears the screen).
      std::string screen;
      for (int row = 1; row <= 25; ++row) screen += Row(row) + "\n";
      EXPECT_NE(screen.find("BAKS\\BACKUP.TRK: no such directory"), std::string::npos) << c.name << screen;
    }
  }
}

// Settings changed since the last save: the quit screen says so, and the
// quit offers to save them (Enter saves, N leaves the file as it was).
TEST_F(Keys, AQuitOffersToSaveChangedSettings) {
  struct Case {
    const char* name;
    bool change;
    std::vector<std::string> answers;  // after Q on the quit screen
    bool saved;
  };
  // The changed cases need two more answers than the unchanged one, and the empty queue at the end
  // shows that they were used.
  const Case cases[] = {
      {"unchanged: nothing asked", false, {"\r"}, false},
      {"changed, Enter saves", true, {"\r", "\r", "\r"}, true},
      {"changed, no", true, {"n", "\r", "\r"}, false},
  };
  for (const Case& c : cases) {
    // Removed before each case, so that finding the file afterwards proves that this quit wrote
    // it.
    std::filesystem::remove(home_ / "CFIGTK.VLK");
    MarkSettingsSaved(s);
    // The change must come after MarkSettingsSaved, or it would count as already saved.
    if (c.change) s.cfg.vhfBeamwidth += 5;
    s.core.quit = false;
    std::vector<std::string> keys = {"Q"};
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    for (const std::string& a : keys) s.keys.Push(a);
    s.core.key = "Q";
    DispatchKey(s);
    EXPECT_TRUE(s.core.quit) << c.name;
    EXPECT_TRUE(s.keys.Empty()) << c.name;
    EXPECT_EQ(std::filesystem::exists(home_ / "CFIGTK.VLK"), c.saved) << c.name;
  }
}

// The window's close button pressed while the quit question is up: the
// first wait of the question sees it; the answers for the prompts after it
// come one per wait after that.
class ClosingWaiter : public testing::PromptWaiter {
 public:
  using PromptWaiter::PromptWaiter;
  void WaitUntil(MonoTime deadline) override {
    PromptWaiter::WaitUntil(deadline);
    ++waits;
    if (waits == 1 && closeDuringQuestion) {
      closePending = true;
    } else if (!later.empty()) {
      keys->Push(later.front());
      later.erase(later.begin());
    }
  }
  bool TakeCloseRequest() override { return std::exchange(closePending, false); }
  // A prompt nobody answers (the pauses of the TNC's restore wait too): the
  // run ends rather than waiting for ever.
  bool QuitRequested() const override { return later.empty() && waits > 10000; }

  // Borrowed from the station, not owned. It must be set before the first wait that has an answer
  // to deliver.
  KeyQueue* keys = nullptr;
  bool closeDuringQuestion = false;
  bool closePending = false;
  std::vector<std::string> later;
  int waits = 0;
};

TEST_F(Keys, ClosingTheWindowAgainWhileAskedQuits) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // waiting before the question
    bool closePendingAtStart, closeDuringQuestion;
    bool quits;
  };
  const Case cases[] = {
      {"a close while asked is a yes", {}, false, true, true},
      {"a close already waiting is a yes", {}, true, false, true},
      {"a key typed before it counts first", {"\r"}, true, false, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(home_ / "BAKS" / "BACKUP.TRK");
    auto port = std::make_unique<testing::FedPort>();
    testing::FedPort& tnc = *port;
    s.radio.port = std::move(port);
    s.cfg.tncPortOn = -1;
    MarkSettingsSaved(s);
    s.core.quit = false;
    ClosingWaiter closing(s);
    closing.keys = &s.keys;
    closing.closePending = c.closePendingAtStart;
    closing.closeDuringQuestion = c.closeDuringQuestion;
    closing.later = {"\r", "\r"};  // the offered BACKUP.TRK, then the TNC's beacon at its default
    s.waiter = &closing;
    // As the main loop does with the window's first close.
    Press("Q", c.typed);
    EXPECT_EQ(s.core.quit, c.quits) << c.name;
    EXPECT_FALSE(closing.QuitRequested()) << c.name << ": every prompt had its answer";
    EXPECT_TRUE(s.keys.Empty()) << c.name;
    EXPECT_EQ(tnc.tx.find("AUTOLF ON") != std::string::npos, c.quits) << c.name << ": TNC restored";
    EXPECT_EQ(std::filesystem::exists(home_ / "BAKS" / "BACKUP.TRK"), c.quits) << c.name << ": backup saved";
    if (!c.quits) {
      EXPECT_TRUE(closing.closePending) << c.name << ": the close is still there to be asked about";
      EXPECT_EQ(RTrim(Row(24)), kResume) << c.name;
    }
    s.waiter = &waiter;
  }
}

TEST_F(Keys, ACancelledQuitLeavesTheMapPage) {
  s.core.twoPages = 1;
  // Page 1 becomes the page for drawing, so the map text below goes there. The resume message is
  // expected on page 0, which shows that the quit screen did not write over the map.
  ASSERT_TRUE(s.screen.SetPages(1, 1));
  s.core.screenMode = ScreenMode::Map;
  s.screen.Print(5, 1, "the map", 15, 0);
  Press("Q", {"\r"});
  EXPECT_FALSE(s.core.quit);
  EXPECT_EQ(RTrim(s.screen.PageTextRow(1, 5)), "the map");
  EXPECT_EQ(RTrim(s.screen.PageTextRow(0, 24)), kResume);
}

TEST_F(Keys, SpaceEndsBordersPlotsAndTheShowJustFilter) {
  s.core.screenMode = ScreenMode::Map;
  s.map.bordersOn = -1;
  s.map.hierarchyOn = -1;
  s.core.justOn = -1;
  s.map.plot.rangePlots = -1;
  // Space itself must clear these flags: on the map the rules that follow a key leave them alone,
  // as the Tab case of EveryKeyEndsWithTheSameRules shows.
  Press(" ");
  EXPECT_EQ(s.map.plot.rangePlots, 0);
  EXPECT_EQ(s.map.bordersOn, 0);
  EXPECT_EQ(s.map.hierarchyOn, 0);
  EXPECT_EQ(s.core.justOn, 0);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Map);
}

TEST_F(Keys, HashAndStarRedrawWithTheFilter) {
  for (const char* key : {"#", "*"}) {
    s.core.justOn = 0;
    // Pressed on the map because on a list the rules after the key would set justOn back to 0 and
    // hide the result.
    s.core.screenMode = ScreenMode::Map;
    Press(key);
    EXPECT_EQ(s.core.justOn, -1) << key;
  }
}

TEST_F(Keys, AltSSaveWritesTheConfiguration) {
  // Alt-S, S (SAVE), then Enter keeps the extension.
  s.core.lastError = 53;
  // The save must also clear the error number set above, which stands for one left by an earlier
  // operation.
  Press(AltKey('S'), {"s", "\r"});
  EXPECT_EQ(s.core.lastError, 0);
  EXPECT_TRUE(s.dir.Exists("\\CFIGTK.VLK"));
}

// Whether the settings were saved or not, the screen says so until the next
// key, through the loop's housekeeping passes meanwhile.
TEST_F(Keys, TheSettingsSaveSaysHowItWentUntilTheNextKey) {
  struct Case {
    const char* name;
    bool diskRefuses;
    int row;  // from the bottom
    const char* says;
  };
  for (const Case& c : {Case{"saved", false, 1, "Settings saved to CFIGTK.VLK"},
                         Case{"refused", true, 1, "NOT SAVED"}}) {
    std::filesystem::remove_all(home_ / "CFIGTK.VLK");
    if (c.diskRefuses) std::filesystem::create_directories(home_ / "CFIGTK.VLK");
    Press(AltKey('S'), {"s", "\r"});
    const int shownRow = s.core.textRows - c.row;
    for (int pass = 0; pass < 5; ++pass) {
      s.manualClock.Advance(30);
      Housekeeping(s);
      EXPECT_NE(Row(shownRow).find(c.says), std::string::npos) << c.name << ", pass " << pass << ": " << Row(shownRow);
    }
    EXPECT_TRUE(NoticeHeld(s, shownRow)) << c.name;
    ReleaseNotice(s);  // what the next key does
    EXPECT_FALSE(NoticeHeld(s, shownRow)) << c.name;
  }
}

// The grid mode changes the form of every own record: the position list is
// shown again from its first page.
TEST_F(Keys, GridModeShowsThePositionsFromTheFirstPage) {
  for (int i = 0; i < 40; ++i) AddPosit(s, Call10("N" + std::to_string(i) + "AAA"));
  s.lists.positPageStart = 16;
  Press(AltKey('S'), {"M", "G"});
  EXPECT_NE(s.cfg.gridMode, 0);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Positions);
  EXPECT_EQ(s.lists.positPageStart, 0);
}

TEST_F(Keys, AltSWithoutAnAnswerSavesNothing) {
  Press(AltKey('S'));
  EXPECT_FALSE(s.dir.Exists("\\CFIGTK.VLK"));
  ASSERT_FALSE(waiter.prompts.empty());
  EXPECT_EQ(RTrim(waiter.prompts.back()), " SETUP:  GPS>,  Links>,  Modes>,  Other>,  POSrate,  SAVE,  TNC ? _");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The help lists the key table, so every key needs a name and a text; a key
// listed twice would hide its second command.
TEST(KeyCommands, EveryKeyOnceWithItsHelp) {
  std::set<std::string> seen;
  for (const KeyCommand& c : KeyCommands()) {
    // The second member of insert's result is false when the key is already in the set, which is
    // how a duplicate is found.
    EXPECT_TRUE(seen.insert(c.key).second) << "key listed twice: " << c.name;
    EXPECT_NE(c.handler, nullptr) << c.name;
    EXPECT_GT(std::string(c.name).size(), 0u);
    EXPECT_GT(std::string(c.help).size(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace velk
