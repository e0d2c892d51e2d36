// The station's conversations with the TNC, checked byte for byte against
// what the simulated TNC received: initialisation, terminal mode, the restore
// at quit, and the missing-file cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "app/Station.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"
#include "tnc/SimTnc.h"
#include "tnc/TncControl.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// A std::string and not a literal, so that + joins it to what follows; inside one literal the E of
// "ECHO" would be read as part of the \x03 escape.
const std::string kC = "\x03";

// Gives each test a station with its own home directory, a manual clock and a simulated TNC on the
// radio port. A test writes the SYSTEM files it wants read; until then the directory is empty.
class TncControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velk-tncctl-" + std::to_string(std::random_device{}()));
    fs::create_directories(home_ / "SYSTEM");
    s.dir.SetHome(home_);
    s.manualClock.Set(1000000);
    s.cfg.tncPortOn = -1;
    // The older on-air texts; today's destination has rows of its own.
    s.cfg.todaysForms = false;
    // Record 0 is the station's own, and the call sent with MYCALL comes from it.
    s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
    auto sim = std::make_unique<SimTnc>(&s.manualClock, std::vector<CaptureLine>{});
    // The station owns the simulator; sim_ only looks at it, and holds as long as the port is not
    // replaced.
    sim_ = sim.get();
    s.radio.port = std::move(sim);
  }
  void TearDown() override { fs::remove_all(home_); }

  // Binary mode keeps the "\r\n" of the text as written on any platform.
  void WriteSystemFile(const std::string& name, const std::string& text) {
    std::ofstream(home_ / "SYSTEM" / name, std::ios::binary) << text;
  }
  std::string Screen() const { return s.screen.TextDump(); }

  Station s;
  SimTnc* sim_ = nullptr;
  fs::path home_;
};

TEST_F(TncControlTest, InitSendsTheFileBetweenBreakAndConverse) {
  WriteSystemFile("initTAPR.tnc", "* a comment line\r\nECHO OFF\r\nAUTOLF OFF\r\n");
  const double start = s.manualClock.WallSeconds();
  InitTnc(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  // Three breaks come first, then the file without its comment line, each line ending in a bare
  // return. conv must come last, because a command sent after it would go on the air as text.
  EXPECT_EQ(sim_->Received(), kC + kC + kC + "ECHO OFF\rAUTOLF OFF\rUN VELK VIA RELAY\rMYCALL N0CALL\rconv\r");
  EXPECT_FALSE(sim_->CommandMode());
  EXPECT_EQ(sim_->UnprotoText(), "VELK VIA RELAY");
  EXPECT_EQ(sim_->Parameter("MYCALL"), "N0CALL");
  EXPECT_EQ(sim_->Parameter("AUTOLF"), "OFF");
  // 1.2 s after the break, then 0.02 s after each of the five lines at 9600 baud.
  EXPECT_NEAR(s.manualClock.WallSeconds() - start, 1.3, 1e-6);
  EXPECT_EQ(s.screen.TextRow(1).substr(59, 20), std::string(20, ' ')) << "the status box is cleared";
}

TEST_F(TncControlTest, InitBuildsTheDestinationFromTheModes) {
  struct Row {
    const char* name;
    int ignore, altNet, grid, aea;
    bool todays;
    std::string path;
    std::string expected;  // what follows the init file's lines
    std::string cmd;
  };
  // Flags are -1 for on, and the strongest mode names the destination: grid, then altnet, then
  // ignore, then the program's own name. The "altnet wins" row sets both ignore and altnet and
  // expects ALTNET. The path is added after the destination, so an empty one leaves "UN QTH" bare.
  const Row rows[] = {
      {"plain", 0, 0, 0, 0, false, " VIA RELAY", "UN VELK VIA RELAY\r", "UN VELK"},
      {"ignore", -1, 0, 0, 0, false, " VIA RELAY", "UN SPCL VIA RELAY\r", "UN SPCL"},
      {"altnet wins over ignore", -1, -1, 0, 0, false, " VIA WIDE2-2", "UN ALTNET VIA WIDE2-2\r", "UN ALTNET"},
      {"grid wins over altnet", 0, -1, -1, 0, false, "", "UN QTH\r", "UN QTH"},
      {"AEA file", 0, 0, 0, -1, false, " VIA RELAY", "UN VELK VIA RELAY\r", "UN VELK"},
      // Today's destination names the software; the modes still win.
      {"plain, today's forms", 0, 0, 0, 0, true, " VIA WIDE2-1", "UN APZVLK VIA WIDE2-1\r", "UN APZVLK"},
      {"ignore, today's forms", -1, 0, 0, 0, true, " VIA WIDE2-1", "UN SPCL VIA WIDE2-1\r", "UN SPCL"},
      {"grid, today's forms", 0, 0, -1, 0, true, "", "UN QTH\r", "UN QTH"},
  };
  WriteSystemFile("initTAPR.tnc", "MCOM OFF\r\n");
  WriteSystemFile("initAEA.tnc", "ALFDISP OFF\r\n");
  for (const Row& row : rows) {
    Station t;
    t.dir.SetHome(home_);
    t.cfg.ignoreMode = row.ignore;
    t.cfg.altNetMode = row.altNet;
    t.cfg.gridMode = row.grid;
    t.cfg.aeaTnc = row.aea;
    t.cfg.todaysForms = row.todays;
    t.cfg.tncPath = row.path;
    t.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
    auto port = std::make_unique<SimTnc>(&t.manualClock, std::vector<CaptureLine>{});
    SimTnc& sim = *port;
    t.radio.port = std::move(port);
    InitTnc(t, {t.map.mapCentreLat, t.map.mapCentreLon});
    // Both files exist, each with a line of its own, so the received text tells which of them was
    // read.
    const std::string fileLine = row.aea ? "ALFDISP OFF\r" : "MCOM OFF\r";
    EXPECT_EQ(sim.Received(), kC + kC + kC + fileLine + row.expected + "MYCALL N0CALL\rconv\r") << row.name;
    // unprotoCmd keeps the command without the path.
    EXPECT_EQ(t.tnc.unprotoCmd, row.cmd) << row.name;
  }
}

TEST_F(TncControlTest, SpaceModeSendsTheOwnLocator) {
  WriteSystemFile("initTAPR.tnc", "");
  s.cfg.spaceMode = -1;
  // Denver: 39 45 N, 104 59.4 W; the map cursor elsewhere does not matter.
  s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL    010000 @010000/3945.00N/10459.40W-000/000", 80));
  s.map.cursorLat = 10;
  s.map.cursorLon = 10;
  InitTnc(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  // Latitude 39.75 is 129.75 degrees from the south pole: M for 120, 9 for the units, s for the
  // remaining 0.75. Longitude 104.99 west is 75.01 degrees east of the 180th meridian: D for 60, 7
  // for the next 14, m for the remaining 1.01.
  EXPECT_EQ(s.tnc.unprotoCmd, "UN DM79ms");
  EXPECT_NE(sim_->Received().find("UN DM79ms VIA RELAY\r"), std::string::npos) << sim_->Received();
  // Without an own position the map centre's square is sent.
  s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
  // West longitudes are positive here, so the centre gives the same square as the record above.
  s.map.mapCentreLat = 39.75;
  s.map.mapCentreLon = 104.99;
  EXPECT_EQ(BuildUnprotoCmd(s, {s.map.mapCentreLat, s.map.mapCentreLon}), "UN DM79ms");
}

TEST_F(TncControlTest, MissingInitFileIsTrappedAndTheRestIsSent) {
  InitTnc(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  // The missing file leaves an error number and its name behind, and the setup goes on; without
  // the rest the TNC would stay in command mode with no path or call.
  EXPECT_EQ(s.core.lastError, 53);
  EXPECT_EQ(s.core.errFileName, "initTAPR.tnc");
  EXPECT_EQ(sim_->Received(), kC + kC + kC + "UN VELK VIA RELAY\rMYCALL N0CALL\rconv\r");
  EXPECT_FALSE(sim_->CommandMode());
}

TEST_F(TncControlTest, ShippedInitFilesLeaveTheMonitorFormatSet) {
  for (const char* name : {"initTAPR.tnc", "initAEA.tnc"}) {
    std::ifstream in(fs::path(VELK_SOURCE_DIR) / "data/station/SYSTEM" / name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The shipped text is copied into the test's home, so the station finds it where it looks for
    // its own files.
    WriteSystemFile(name, text);
    Station t;
    t.dir.SetHome(home_);
    t.cfg.aeaTnc = std::string(name) == "initAEA.tnc" ? -1 : 0;
    t.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
    auto port = std::make_unique<SimTnc>(&t.manualClock, std::vector<CaptureLine>{});
    SimTnc& sim = *port;
    t.radio.port = std::move(port);
    InitTnc(t, {t.map.mapCentreLat, t.map.mapCentreLon});
    EXPECT_EQ(t.core.lastError, 0) << name;
    EXPECT_EQ(sim.Log().find("?EH"), std::string::npos) << name;
    EXPECT_EQ(sim.Received().find('*'), std::string::npos) << name << ": no comment line is sent";
    EXPECT_EQ(sim.Parameter("ECHO"), "OFF") << name;
    EXPECT_EQ(sim.Parameter("HEADERLN"), "OFF") << name;
    EXPECT_EQ(sim.Parameter("MSTAMP"), "OFF") << name;
    // The two kinds of TNC name their line feed switch differently.
    EXPECT_EQ(sim.Parameter(t.cfg.aeaTnc ? "ALFD" : "AUTOLF"), "OFF") << name;
    // The simulator answered every command with its prompt, never "?EH".
    const std::string replies = sim.ReadAll();
    EXPECT_EQ(replies.find("?EH"), std::string::npos) << name << ": " << replies;
  }
}

TEST(TncPause, ShortWaitsAreStretchedOnSlowLinks) {
  struct Row {
    const char* baud;
    double seconds, expected;
  };
  // A short wait is multiplied by 9600 over the baud rate, up to 8 times: at 2400 baud 0.02
  // becomes 0.08, while 300 baud, 32 times slower than 9600, still gets 0.16. An empty rate counts
  // as the slowest. The waits of 0.1 and 1.2 pass unchanged even at 1200 baud.
  const Row rows[] = {
      {"9600", 0.02, 0.02}, {"19200", 0.02, 0.02}, {"115200", 0.02, 0.02}, {"4800", 0.02, 0.04},
      {"2400", 0.02, 0.08}, {"1200", 0.02, 0.16}, {"300", 0.02, 0.16},     {"", 0.02, 0.16},
      {"1200", 0.1, 0.1},   {"1200", 1.2, 1.2},
  };
  for (const Row& row : rows) {
    Station s;
    s.manualClock.Set(86399.99);  // across midnight: the wait is as long as any other
    s.cfg.tncBaud = row.baud;
    const double start = s.manualClock.WallSeconds();
    Pause(s, row.seconds);
    EXPECT_NEAR(s.manualClock.WallSeconds() - start, row.expected, 1e-9) << row.baud << " " << row.seconds;
    // Wait is the plain form: it lasts the seconds asked for, whatever the baud rate.
    Wait(s, row.seconds);
    EXPECT_NEAR(s.manualClock.WallSeconds() - start, row.expected + row.seconds, 1e-9) << "Wait " << row.baud;
  }
}

TEST_F(TncControlTest, TerminalCommModeSendsKeysAndTheExitCommands) {
  s.keys.PushText("MY\r");
  s.keys.Push("\x1b");
  Terminal(s, "C", "Entering CMD: mode...");
  // After the break come three settings for the session, then the keys as typed, then a second
  // break and the commands that put the TNC back, with CONV last to return it to converse mode.
  EXPECT_EQ(sim_->Received(), kC + "FLOW on\rBK off\rEcho ON\r" + "MY\r" + kC +
                                  "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  EXPECT_FALSE(sim_->CommandMode());
  EXPECT_EQ(s.core.traceText, "TNCcomms");
  EXPECT_NE(Screen().find("VELK HAS RESUMED PROCESSING... Enter next VELK command..."), std::string::npos);

  // The lines heard right after the return leave the notice standing.
  const int row = s.core.textRows - 1;
  s.manualClock.Advance(0.3);
  // 0.3 s after the return PromptLine must drop its text, or the notice would be gone before it
  // could be read; at 6.3 s it may write again.
  PromptLine(s, " Pos:W1AW      221430 !3900.00N/07700.00W-", 11);
  EXPECT_EQ(RTrim(s.screen.TextRow(row)), "VELK HAS RESUMED PROCESSING... Enter next VELK command...");
  s.manualClock.Advance(6);
  PromptLine(s, " Pos:W1AW", 11);
  EXPECT_EQ(RTrim(s.screen.TextRow(row)), " Pos:W1AW") << "after a few seconds the row is free again";
}

// The terminal is a text screen: with two pages the map page keeps its map.
TEST_F(TncControlTest, TerminalLeavesTheMapPageAlone) {
  s.core.twoPages = 1;
  // Page 1 becomes the page drawn on and shown, so the mark lands there. Print counts columns from
  // 1, so its column 30 is index 29 in the check below.
  s.screen.SetPages(1, 1);
  s.screen.Print(12, 30, "MAP MARK", 15, 0);
  s.keys.Push("\x1b");
  Terminal(s, "C", "Entering CMD: mode...");
  EXPECT_EQ(s.screen.VisiblePage(), 0);
  EXPECT_EQ(s.screen.PageTextRow(1, 12).substr(29, 8), "MAP MARK");
}

// Keeps the screen as it is when the terminal first sleeps with every key
// typed and answered, then either ends the session with Esc or lets
// the time run out.
class SnapshotWaiter : public Waiter {
 public:
  SnapshotWaiter(Station& s, bool thenEsc) : s_(s), thenEsc_(thenEsc) {}
  // An empty snapshot means none has been taken yet, so it is filled once. Moving the clock to the
  // deadline is what lets idle time pass; without it a terminal on a manual clock would never
  // reach its limit.
  void WaitUntil(MonoTime deadline) override {
    if (snapshot.empty() && s_.keys.Empty()) {
      snapshot = s_.screen.TextDump();
      if (thenEsc_) {
        // The clock stays where it is, so the session ends by this key and not by time.
        s_.keys.Push("\x1b");
        return;
      }
    }
    s_.manualClock.AdvanceTo(deadline);
  }
  std::string snapshot;

 private:
  Station& s_;
  bool thenEsc_;
};

TEST_F(TncControlTest, TerminalShowsWhatTheTncAnswers) {
  SnapshotWaiter waiter(s, true);
  s.waiter = &waiter;
  s.keys.PushText("MY\r");
  Terminal(s, "C", "Entering CMD: mode...");
  // No init has run, so the TNC still reports its built-in NOCALL. The snapshot is used because
  // the end of the session writes its own notice on the screen.
  EXPECT_NE(waiter.snapshot.find("MYCALL NOCALL"), std::string::npos) << waiter.snapshot;
  EXPECT_NE(waiter.snapshot.find("cmd:"), std::string::npos);
}

TEST_F(TncControlTest, AltXLeavesTheTncInTerminalSettings) {
  s.keys.PushText("MY\r");
  s.keys.Push(AltKey('X'));
  Terminal(s, "C", "Entering CMD: mode...");
  // Unlike Esc, Alt-X sends no second break, puts no settings back and sends no CONV.
  EXPECT_EQ(sim_->Received(), kC + "FLOW on\rBK off\rEcho ON\rMY\r");
  EXPECT_TRUE(sim_->CommandMode());
}

TEST_F(TncControlTest, TerminalHidesDeletionEchoesAndEndsWhenIdle) {
  // No Esc will come, so the session has to end by its idle limit.
  SnapshotWaiter waiter(s, false);
  s.waiter = &waiter;
  s.keys.PushText("MYX");
  s.keys.Push("\b");
  s.keys.Push("\r");
  const double start = s.manualClock.WallSeconds();
  Terminal(s, "C", "Entering CMD: mode...");
  EXPECT_GE(s.manualClock.WallSeconds() - start, kTerminalIdleSeconds);
  EXPECT_EQ(sim_->Received(), kC + "FLOW on\rBK off\rEcho ON\rMYX\b\r" + kC +
                                  "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  EXPECT_NE(sim_->Log().find("cmd: MY\n"), std::string::npos) << "the backspace took the X back";
  // The backspace goes to the TNC as typed, and the simulator echoes a deletion as a backslash;
  // the terminal must keep that character off the screen.
  EXPECT_EQ(waiter.snapshot.find('\\'), std::string::npos) << waiter.snapshot;
  EXPECT_NE(waiter.snapshot.find("MYCALL NOCALL"), std::string::npos) << waiter.snapshot;
}

TEST_F(TncControlTest, ConnectNoticeRingsAndHandsTheTncToTheCaller) {
  s.keys.Push("\x1b");
  Terminal(s, "", "*** CONNECTED to W1AW");
  ASSERT_EQ(s.recordingSpeaker.notes.size(), 9u);
  EXPECT_EQ(s.recordingSpeaker.notes[0].frequencyHz, 200);
  EXPECT_EQ(s.recordingSpeaker.notes[2].frequencyHz, 1500);
  EXPECT_EQ(s.recordingSpeaker.notes[8].ticks, 3);
  // An empty second argument, unlike "C", adds K after the session settings. K puts the TNC in
  // converse mode, so what is typed next is text for the caller and not a command.
  EXPECT_EQ(sim_->Received(), kC + "FLOW on\rBK off\rEcho ON\rK\r" + kC +
                                  "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
}

TEST_F(TncControlTest, TerminalDrawsTheSessionScreen) {
  // No key: look at the screen the setup leaves.
  TerminalSetup(s, "Entering CMD: mode...");
  EXPECT_EQ(RTrim(s.screen.TextRow(1)), "Entering CMD: mode...");
  EXPECT_EQ(RTrim(s.screen.TextRow(s.core.textRows)),
            "***  VELK is suspended.    To restore VELK, hit ESC  ***");
  EXPECT_TRUE(sim_->CommandMode());
}

TEST_F(TncControlTest, TerminalNeedsAnEnabledPort) {
  s.cfg.tncPortOn = 0;
  s.keys.Push("\x1b");
  Terminal(s, "C", "Entering CMD: mode...");
  // A port that is switched off gets nothing, not even the break, though the simulator is there to
  // take it.
  EXPECT_EQ(sim_->Received(), "");
}

TEST_F(TncControlTest, RestoreSendsBeaconRestoreFileAndLineFeeds) {
  struct Row {
    const char* name;
    std::string restoreFile;
    std::string answer;
    int beaconInMinutes, aea;
    std::string path;
    std::string expected;
  };
  // The file's first line is a title and is skipped. An empty answer gives 120, or 20 with
  // beaconInMinutes set: a TAPR TNC counts the interval in tens of seconds, so both mean 20
  // minutes. A typed number goes out as it stands, 0 included. The gateway path is replaced by VIA
  // RELAY before the file's lines, and the last command ends in "\r\n".
  const Row rows[] = {
      {"empty answer", "My settings\r\nECHO ON\r\nFLOW ON\r\n", "", 0, 0, " VIA RELAY",
       kC + "B E 120\rECHO ON\rFLOW ON\rAUTOLF ON\r\n"},
      {"minutes", "My settings\r\n", "", -1, 0, " VIA RELAY", kC + "B E 20\rAUTOLF ON\r\n"},
      {"silenced", "My settings\r\n", "0", 0, 0, " VIA RELAY", kC + "B E 0\rAUTOLF ON\r\n"},
      {"title only, AEA", "Only a title\r\n", "45", 0, -1, " VIA RELAY", kC + "B E 45\rALFD ON\r\n"},
      {"gateway path", "T\r\nMCON ON\r\n", "", 0, 0, " VIA GATE,WIDE", kC + "B E 120\rUN VELK VIA RELAY\rMCON ON\rAUTOLF ON\r\n"},
  };
  for (const Row& row : rows) {
    Station t;
    t.dir.SetHome(home_);
    WriteSystemFile("RESTORE.TNC", row.restoreFile);
    t.cfg.tncPortOn = -1;
    t.cfg.beaconInMinutes = row.beaconInMinutes;
    t.cfg.aeaTnc = row.aea;
    t.cfg.unprotoPath = row.path;
    t.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
    auto port = std::make_unique<SimTnc>(&t.manualClock, std::vector<CaptureLine>{});
    SimTnc& sim = *port;
    t.radio.port = std::move(port);
    // The answer is typed ahead, because RestoreTnc asks for it while it runs.
    t.keys.PushText(row.answer + "\r");
    RestoreTnc(t);
    EXPECT_EQ(sim.Received(), row.expected) << row.name;
    EXPECT_EQ(t.recordingSpeaker.bells, 1) << row.name;
    EXPECT_EQ(t.core.lastError, 0) << row.name;
  }
}

TEST_F(TncControlTest, MissingRestoreFileIsReportedAndTheRestIsSent) {
  s.keys.Push("\r");
  RestoreTnc(s);
  EXPECT_EQ(s.core.lastError, 53);
  EXPECT_EQ(s.core.errFileName, "RESTORE.TNC");
  EXPECT_NE(Screen().find("File SYSTEM\\RESTORE.TNC not found!..."), std::string::npos);
  EXPECT_NE(Screen().find(" HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC "),
            std::string::npos);
  // The return typed ahead takes the default of 120, and the line feeds are still switched on.
  EXPECT_EQ(sim_->Received(), kC + "B E 120\rAUTOLF ON\r\n");
}

TEST_F(TncControlTest, RestoreWithoutTncSendsNoBeacon) {
  WriteSystemFile("RESTORE.TNC", "Title\r\nECHO ON\r\n");
  s.cfg.tncPortOn = 0;
  RestoreTnc(s);
  // With the port off there is no break, no beacon and no bell, and no key is typed ahead because
  // nothing is asked. The file's lines still go out.
  EXPECT_EQ(sim_->Received(), "ECHO ON\rAUTOLF ON\r\n");
  EXPECT_EQ(s.recordingSpeaker.bells, 0);
}

TEST_F(TncControlTest, RestoreNeverSwitchesOnABeaconOfNoPositionOrWithoutTheAnswer) {
  WriteSystemFile("RESTORE.TNC", "Title\r\nECHO ON\r\n");
  // A station whose own position was never set: its record still says 0, 0.
  EditRecordText(s.tables.Posits[0].record, [&](std::string& r) { SetMid(r, 26, "0000.00N/00000.00W"); });
  // The zeros replace the coordinates, columns 26 to 43 of the record. No key is typed ahead,
  // since the beacon question is left out.
  RestoreTnc(s);
  EXPECT_EQ(sim_->Received(), kC + "ECHO ON\rAUTOLF ON\r\n");
  EXPECT_EQ(s.recordingSpeaker.bells, 0);
  EXPECT_EQ(sim_->Parameter("BEACON"), "EVERY 0");

  // A terminate signal: nobody answers, so nothing beyond the restore file goes out.
  class Interrupted : public Waiter {
   public:
    void WaitUntil(MonoTime) override {}
    // The request to quit has to end the question by itself: no key comes and WaitUntil does not
    // move the clock, so a prompt that ignored it would never return.
    bool QuitRequested() const override { return true; }
  } interrupted;
  Station t;
  t.dir.SetHome(home_);
  t.cfg.tncPortOn = -1;
  t.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
  t.waiter = &interrupted;
  auto port = std::make_unique<SimTnc>(&t.manualClock, std::vector<CaptureLine>{});
  SimTnc& sim = *port;
  t.radio.port = std::move(port);
  RestoreTnc(t);
  // No answer is not the same as an empty one: a bare return would have sent "B E 120".
  EXPECT_EQ(sim.Received(), kC + "ECHO ON\rAUTOLF ON\r\n");
}

// Only a text TNC keeps a beacon once the program ends: the quit speaks of
// one (and asks about it) for that kind of link alone.
TEST_F(TncControlTest, TheQuitEnablesATncBeaconOnlyOnATextTnc) {
  struct Row {
    LinkSpec::Kind kind;
    bool said;
  };
  for (const Row& row : {Row{LinkSpec::Kind::Text, true}, Row{LinkSpec::Kind::Kiss, false},
                         Row{LinkSpec::Kind::Feed, false}, Row{LinkSpec::Kind::Sim, false}}) {
    Station t;
    t.dir.SetHome(home_);
    WriteSystemFile("RESTORE.TNC", "Title\r\n");
    t.cfg.tncPortOn = -1;
    t.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL", 80));
    auto port = std::make_unique<SimTnc>(&t.manualClock, std::vector<CaptureLine>{});
    SimTnc& sim = *port;
    t.radio.port = std::move(port);
    // The port is a simulator in each row; openKind alone tells RestoreTnc what sort of link it
    // has.
    t.radio.openKind = row.kind;
    t.keys.PushText("\r");
    RestoreTnc(t);
    const bool said = t.screen.TextDump().find("VELK has enabled your TNC BEACON") != std::string::npos;
    EXPECT_EQ(said, row.said) << static_cast<int>(row.kind);
    // The break is byte 0, so the beacon command is found at 1.
    EXPECT_EQ(sim.Received().find("B E "), row.said ? 1u : std::string::npos) << static_cast<int>(row.kind);
  }
}

TEST_F(TncControlTest, QuitScreenAsksForQ) {
  struct Row {
    const char* key;
    bool quits;
  };
  // Q quits in either case; a bare return or another letter goes back to the program.
  for (const Row& row : {Row{"Q", true}, Row{"q", true}, Row{"\r", false}, Row{"N", false}}) {
    s.keys.Push(row.key);
    EXPECT_EQ(ConfirmQuit(s), row.quits) << row.key;
    EXPECT_NE(Screen().find(" Hit RETURN to go back to program.  Hit Q to quit.."), std::string::npos);
  }
  // Asking must leave the TNC untouched, since the user may still go back to the program.
  EXPECT_EQ(sim_->Received(), "");
}

}  // namespace
}  // namespace velk
