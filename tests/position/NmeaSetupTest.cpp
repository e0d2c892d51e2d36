// The GPS options, modes and other settings of the SETUP menu, the mode
// indicator, and the NMEA log file the options open and close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../decode/DecodeTestStation.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "position/Nmea.h"
#include "position/NmeaSetup.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing::Feed;
using testing::PrepareDecodeStation;

constexpr const char* kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

// The station is prepared first and then given a fresh directory, so the log files of one test
// cannot be seen by another.
class NmeaSetupTest : public ::testing::Test {
 protected:
  NmeaSetupTest() {
    PrepareDecodeStation(s);
    std::string tmpl = (fs::temp_directory_path() / "velk-nmea-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs a buffer it may change, which
    // the local string provides.
    home = ::mkdtemp(tmpl.data());
    s.dir.SetHome(home);
  }
  ~NmeaSetupTest() override {
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    fs::remove_all(home, ec);
  }
  Station s;
  fs::path home;
};

// Each menu call takes one key and returns, so the key has to be queued before the call. G pressed
// twice shows a switch that goes on and off again, and the small a shows that case does not
// matter.
TEST_F(NmeaSetupTest, GpsOptionsSwitchTheirSettings) {
  s.keys.Push("a");
  GpsOptionsMenu(s);
  EXPECT_NE(s.cfg.arnavMode, 0);
  s.keys.Push("G");
  GpsOptionsMenu(s);
  EXPECT_NE(s.position.ggaOnly, 0);
  s.keys.Push("G");
  GpsOptionsMenu(s);
  EXPECT_EQ(s.position.ggaOnly, 0);
  s.keys.Push("T");
  GpsOptionsMenu(s);
  EXPECT_NE(s.position.timeLockArmed, 0);
  EXPECT_NE(s.screen.TextRow(1).find(" WAITING FOR NEXT GPS TIME... "), std::string::npos);
  s.keys.Push("X");
  GpsOptionsMenu(s);
  EXPECT_NE(s.position.timeLockArmed, 0) << "an unknown answer changes nothing";
}

TEST_F(NmeaSetupTest, NmeaLogHoldsEachGgaAndRmcWithItsSender) {
  s.keys.Push("N");
  GpsOptionsMenu(s);
  ASSERT_NE(s.position.nmeaLogOn, 0);
  EXPECT_EQ(s.position.nmeaLogName, "logs\\NMEA1107.22");
  EXPECT_NE(s.screen.TextRow(1).find("OPENING NMEA FILE: logs\\NMEA1107.22"), std::string::npos);
  EXPECT_EQ(ModeWord(s), "NMEA LOG");

  const std::string gga = "K1ABC-9>GPS:" + std::string(kGga);
  // Status V marks a fix that is not valid, yet the sentence still has a position and is logged.
  // The GGA from K3BAD has an empty latitude and is left out.
  const std::string voidRmc = "K1ABC-9>GPS:$GPRMC,123519,V,4807.038,N,01131.000,E,,,230394,,";
  Feed(s, gga);
  Feed(s, "K2GLL>GPS:$GPGLL,4916.45,N,12311.12,W,225444,A");
  Feed(s, voidRmc);
  Feed(s, "K3BAD>GPS:$GPGGA,123519,,N,01131.000,E,1,08");
  const auto contents = s.dir.ReadFile(s.position.nmeaLogName);
  ASSERT_TRUE(contents.has_value());
  // A log line is the sender's call padded to 10 columns, then the whole received line with its
  // header, then carriage return and line feed.
  EXPECT_EQ(*contents, "K1ABC-9   " + gga + "\r\nK1ABC-9   " + voidRmc + "\r\n")
      << "GLL and a GGA without a position are not logged";

  s.keys.Push("N");
  GpsOptionsMenu(s);
  EXPECT_EQ(s.position.nmeaLogOn, 0);
  EXPECT_NE(s.screen.TextRow(1).find(" CLOSING FILE logs\\NMEA1107.22"), std::string::npos);
  // This is the same sentence that was logged above, so an unchanged size can only come from the
  // log being closed.
  Feed(s, gga);
  EXPECT_EQ(s.dir.ReadFile(s.position.nmeaLogName)->size(), contents->size()) << "closed: nothing more";

  // Opening again replaces the older file of the same name.
  ASSERT_TRUE(OpenNmeaLog(s));
  EXPECT_EQ(*s.dir.ReadFile(s.position.nmeaLogName), "");
  CloseNmeaLog(s);
  EXPECT_EQ(s.position.nmeaLogOn, 0);
}

// Each row builds a station of its own, since the modes stay set after the call and some switch
// others on or off. The returned text is empty except when grid mode comes on, where it is DoPos
// for the caller to act on.
TEST_F(NmeaSetupTest, ModesToggleAndTellTheCaller) {
  struct Row {
    const char* name;
    const char* key;
    std::function<void(Station&)> before;
    std::function<bool(const Station&)> after;
    std::string result;
  };
  const Row rows[] = {
      {"altnet", "A", [](Station&) {}, [](const Station& t) { return t.cfg.altNetMode != 0; }, ""},
      {"grid on turns the other filter off", "G", [](Station& t) { t.cfg.otherFilter = -1; },
       [](const Station& t) { return t.cfg.gridMode != 0 && t.cfg.otherFilter == 0; }, "DoPos"},
      {"ignore on turns the other filter on", "I", [](Station&) {},
       [](const Station& t) { return t.cfg.ignoreMode != 0 && t.cfg.otherFilter != 0; }, ""},
      {"space on clears the success mark", "S", [](Station& t) { t.decode.successMark = -1; },
       [](const Station& t) { return t.cfg.spaceMode != 0 && t.decode.successMark == 0; }, ""},
      {"space off keeps it", "S", [](Station& t) { t.cfg.spaceMode = -1; t.decode.successMark = -1; },
       [](const Station& t) { return t.cfg.spaceMode == 0 && t.decode.successMark != 0; }, ""},
      {"unknown answer", "Q", [](Station&) {},
       [](const Station& t) { return t.cfg.altNetMode == 0 && t.cfg.gridMode == 0; }, ""},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    r.before(t);
    t.keys.Push(r.key);
    EXPECT_EQ(ModesMenu(t), r.result) << r.name;
    EXPECT_TRUE(r.after(t)) << r.name;
  }
}

TEST_F(NmeaSetupTest, ModeIndicatorShowsTheLastModeThatApplies) {
  struct Row {
    const char* name;
    std::function<void(Station&)> set;
    std::string word;
  };
  // When several modes are on, one word wins: grid over amtor, master over ignore, altnet over
  // space. The sign of stationMode separates slave (-1) from master (1), and the success mark
  // changes the word for space mode.
  const Row rows[] = {
      {"none", [](Station&) {}, ""},
      {"amtor", [](Station& t) { t.cfg.amtorMode = -1; }, "AMTOR   "},
      {"grid beats amtor", [](Station& t) { t.cfg.amtorMode = -1; t.cfg.gridMode = -1; }, "GridSQ  "},
      {"slave", [](Station& t) { t.tables.stationMode = -1; }, "SLAVE   "},
      {"master beats ignore", [](Station& t) { t.cfg.ignoreMode = -1; t.tables.stationMode = 1; }, "MASTER  "},
      {"space armed", [](Station& t) { t.cfg.spaceMode = -1; }, "ARMED ! "},
      {"space success", [](Station& t) { t.cfg.spaceMode = -1; t.decode.successMark = -1; }, "SUCCESS "},
      {"altnet beats all", [](Station& t) { t.cfg.spaceMode = -1; t.cfg.altNetMode = -1; }, "Alt-NET "},
  };
  for (const Row& r : rows) {
    Station t;
    r.set(t);
    EXPECT_EQ(ModeWord(t), r.word) << r.name;
    ShowModeIndicator(t);
    const std::string shown = Mid(t.screen.TextRow(2), 54, 25);
    // The 17 characters of the lead text and an 8-character word fill the 25 columns from 54 to
    // 78, so the words must keep their trailing blanks. With no mode set, the same columns must be
    // blank.
    EXPECT_EQ(shown, r.word.empty() ? std::string(25, ' ') : " Mode is set to  " + r.word) << r.name;
  }
}

TEST_F(NmeaSetupTest, TodaysFormsAndTheNumberOfStations) {
  s.keys.Push("F");
  OtherSetupMenu(s);
  EXPECT_FALSE(s.cfg.todaysForms) << "on by default, the key turns it off";
  s.keys.Push("F");
  OtherSetupMenu(s);
  EXPECT_TRUE(s.cfg.todaysForms);

  // The table size: a number out of range changes nothing.
  for (const char* bad : {"5\r", "60000\r", "\r"}) {
    // The menu key is queued first and the typed number after it, because the menu and its
    // question read the same queue in turn.
    s.keys.Push("N");
    s.keys.PushText(bad);
    OtherSetupMenu(s);
    EXPECT_EQ(s.cfg.stationsHeld, 78) << bad;
    EXPECT_EQ(s.tables.stations, 78) << bad;
  }
  s.keys.Push("N");
  s.keys.PushText("10000\r");
  OtherSetupMenu(s);
  EXPECT_EQ(s.cfg.stationsHeld, 10000);
  // The table has three slots more than the number of stations, so 10000 gives 10003.
  EXPECT_EQ(s.tables.positSlots, 10003);
  // Fewer than the stations held asks first; "N" keeps the size.
  s.tables.positCount = 200;
  s.keys.Push("N");
  s.keys.PushText("100\rN\r");
  OtherSetupMenu(s);
  EXPECT_EQ(s.tables.stations, 10000);
  s.keys.Push("N");
  s.keys.PushText("100\rY\r");
  OtherSetupMenu(s);
  EXPECT_EQ(s.tables.stations, 100);
  EXPECT_EQ(s.tables.positCount, 100);
}

TEST_F(NmeaSetupTest, OtherSettingsAndTheQrtFlag) {
  s.keys.Push("Z");
  s.keys.PushText("-8\r");
  OtherSetupMenu(s);
  EXPECT_DOUBLE_EQ(s.cfg.timeZone, -8);
  s.keys.Push("A");
  s.keys.PushText("\r");
  // The level is set before the call, so the empty answer meets a value other than the default and
  // shows that the old level is kept.
  s.cfg.groundLevel = 120;
  OtherSetupMenu(s);
  EXPECT_DOUBLE_EQ(s.cfg.groundLevel, 120) << "an empty answer keeps the level";
  s.keys.Push("B");
  OtherSetupMenu(s);
  EXPECT_NE(s.cfg.soundOff, 0);
  s.keys.Push("S");
  OtherSetupMenu(s);
  EXPECT_NE(s.cfg.screenSaver, 0);
  s.keys.Push("E");
  // The answer 8 selects the video mode and must also bring the row count to 25, since text
  // positions are worked out from it.
  s.keys.PushText("8\r");
  OtherSetupMenu(s);
  EXPECT_EQ(s.screen.Mode(), VideoMode::Ega200x16);
  EXPECT_EQ(s.core.textRows, 25);

  ToggleQrt(s);
  EXPECT_NE(s.position.qrtMode, 0);
  ToggleQrt(s);
  EXPECT_EQ(s.position.qrtMode, 0);
}

}  // namespace
}  // namespace velk
