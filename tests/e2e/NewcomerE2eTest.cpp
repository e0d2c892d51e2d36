// A newcomer's first runs of the real program: a first run answered with
// Enter everywhere sends nothing; stations heard on the first run survive
// ordinary restarts until a start with /B reloads them; a start without a
// display says so; the manual page reads as a manual page.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;
};

class NewcomerE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-newcomer-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(VELK_SOURCE_DIR) / "tests/e2e/fixtures/home", dir_ / "home", fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  RunResult Run(const std::string& args, const std::string& env = "") {
    const fs::path out = dir_ / "out.txt";
    const std::string cmd = env + " " + std::string(VELK_BINARY) + " " + args + " > " + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, e2e::ReadText(out)};
  }
  // A headless run on a script over the script's own TNC port, its bytes logged.
  RunResult RunScript(const std::string& name, const std::string& script, const std::string& extra = "") {
    std::ofstream(dir_ / (name + ".vs")) << script;
    return Run("--headless --home " + (dir_ / "home").string() + " --clock \"03-14-2025 21:30:00\" --tnc script" +
               " --tnc-log " + (dir_ / (name + ".log")).string() + " --script " + (dir_ / (name + ".vs")).string() +
               " " + extra);
  }

  fs::path dir_;
};

std::string Enters(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Enter\n";
  return keys;
}

// Enter at every question of the first run: the callsign is asked again
// and again, and nothing at all reaches the TNC, for as long as it waits.
TEST_F(NewcomerE2e, AFirstRunOfEntersSendsNothing) {
  const RunResult r = RunScript("enter", Enters(20) + "wait 900\n" + Enters(20) + "screen " +
                                             (dir_ / "asked.txt").string() + "\nwait 900\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(e2e::ReadText(dir_ / "enter.log"), "") << "bytes went to the TNC";
  const std::string screen = e2e::ReadText(dir_ / "asked.txt");
  EXPECT_NE(screen.find("Not a call (say W1AW or W1AW-9). Enter your radio CALLSIGN"), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(dir_ / "home/CFIGTK.VLK"));
}

// The first run hears three stations; two ordinary starts and quits with the
// default answers follow; the start with /B brings the three back.
TEST_F(NewcomerE2e, OrdinaryRestartsKeepTheFirstRunsStations) {
  // call, port, baud, TNC kind, feed, clock, zone, position, symbol, comment,
  // beamwidths, the two new-user pages.
  const std::string firstRun = "type W1AW\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                               "type 39.74N 104.99W\nkey Enter\n" + Enters(6) + "wait 2\n";
  const std::string heard = "rx K0AAA>APRS,WIDE2-1:!3944.00N/10459.00W-one\nwait 1\n"
                            "rx K0BBB>APRS,WIDE2-1:!3945.00N/10458.00W-two\nwait 1\n"
                            "rx K0CCC>APRS,WIDE2-1:!3946.00N/10457.00W-three\nwait 1\n";
  // Q, Q on the quit screen, then Enter for whatever it asks (the settings,
  // the file name, the backup, the TNC's beacon).
  const std::string quit = "key Q\nwait 1\nkey Q\nwait 1\n" + Enters(8);
  RunResult r = RunScript("first", firstRun + heard + quit);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(dir_ / "home/CFIGTK.VLK")) << r.output;
  const std::string firstBackup = e2e::ReadText(dir_ / "home/BAKS/BACKUP.TRK");
  ASSERT_NE(firstBackup.find("K0CCC"), std::string::npos) << firstBackup;

  for (const char* name : {"second", "third"}) {
    r = RunScript(name, "wait 2\nscreen " + (dir_ / (std::string(name) + ".txt")).string() + "\n" + quit);
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.output;
    EXPECT_EQ(e2e::ReadText(dir_ / "home/BAKS/BACKUP.TRK"), firstBackup) << name << ": the backup was replaced";
    EXPECT_NE(r.output.find("BACKUP.TRK (3 stations) is kept"), std::string::npos) << name << ": " << r.output;
  }
  // Each start without /B says the backup is there and how to reload it.
  const std::string second = e2e::ReadText(dir_ / "second.txt");
  EXPECT_NE(second.find("BAKS\\BACKUP.TRK holds 3 stations: F then L, B reloads them (or velk /B)"),
            std::string::npos)
      << second;

  r = RunScript("reload", "wait 2\nkey P\nwait 1\nscreen " + (dir_ / "reload.txt").string() + "\n", "/B");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string list = e2e::ReadText(dir_ / "reload.txt");
  for (const char* call : {"K0AAA", "K0BBB", "K0CCC"}) EXPECT_NE(list.find(call), std::string::npos) << call << "\n" << list;
}

// The first run of a station at Denver, answered from a script.
const char* kDenverFirstRun =
    "type W1AW\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
    "type 39.7N 104.9W\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nwait 2\n";

// Leaving the TNC terminal (O C, then Esc) brings the map back under the
// notice that the station goes on, instead of a blank screen.
TEST_F(NewcomerE2e, LeavingTheTerminalBringsTheMapBack) {
  const RunResult r = RunScript("terminal", std::string(kDenverFirstRun) + "key O\nkey C\nwait 1\nkey Esc\nwait 1\n" +
                                                "screen " + (dir_ / "back.txt").string() + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string screen = e2e::ReadText(dir_ / "back.txt");
  EXPECT_NE(screen.find(" Rng 128 Nmiles"), std::string::npos) << screen;
  EXPECT_NE(screen.find("W1AW"), std::string::npos) << screen;
  EXPECT_NE(screen.find("VELK HAS RESUMED PROCESSING"), std::string::npos) << screen;
}

// A first run that names a KISS TNC over TCP and a feed beside it (both
// velk_simtnc): each question lists what it takes, the passcode is shown as
// stars and kept nowhere, the login is verified, the stations of both links
// are placed and the gateway passes the radio's to the server. The radio is
// also named on the command line, so the run keeps real time for the links.
TEST_F(NewcomerE2e, AFirstRunSetsUpTheRadioAndTheFeedTogether) {
  // The captures start when the simulators do: after the station is up.
  std::ofstream(dir_ / "radio.cap") << "+10 K1RF>APRS:!4100.00N/07300.00W-Radio station\n";
  std::ofstream(dir_ / "feed.cap") << "+10 N5NET>APRS,TCPIP*,qAC,T2X:!4200.00N/07400.00W-Network station\n";
  const std::string sim = (fs::path(VELK_BINARY).parent_path() / "velk_simtnc").string();
  e2e::SimProcess radio, feed;
  ASSERT_TRUE(radio.Start({sim, "--linger", "60", "--kiss", "--tcp", "0", (dir_ / "radio.cap").string()}));
  ASSERT_TRUE(feed.Start({sim, "--linger", "60", "--feed", "0", "--passcode", "12345", "--log",
                          (dir_ / "server.log").string(), (dir_ / "feed.cap").string()}));
  auto shot = [&](const char* name) { return "screen " + (dir_ / name).string() + "\n"; };
  const std::string script =
      "type W1AW\nkey Enter\n" + shot("radio.txt") + "type " + radio.link + "\nkey Enter\n" + shot("feed.txt") +
      "type " + feed.link + "\nkey Enter\n" + shot("call.txt") + "key Enter\ntype 12345\n" + shot("pass.txt") +
      "key Enter\nkey Enter\ntype y\nkey Enter\nkey Enter\n"  // filter, gateway, its path
      "key Enter\nkey Enter\ntype 41N 73.5W\nkey Enter\n" + Enters(4) + "wait 1\n" + Enters(2) +
      "wait 16\nkey P\nwait 1\n" + shot("posits.txt") + "key Esc\nwait 1\nkey Alt-S\nkey S\nkey Enter\nwait 1\n";
  std::ofstream(dir_ / "both.vs") << script;
  const RunResult r = Run("--headless --home " + (dir_ / "home").string() + " --tnc " + radio.link + " --script " +
                          (dir_ / "both.vs").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  radio.Stop();
  feed.Stop();

  const struct {
    const char* screen;
    std::vector<std::string> shown;
  } asked[] = {
      {"radio.txt", {"COM port 1 to 4", "/dev/ttyUSB0", "tcp:HOST:PORT", "kiss:/dev/ttyUSB0", "kiss-tcp:",
                     "sim (the simulated TNC)", "or None.", "Your radio link [1]?"}},
      {"feed.txt", {"net:HOST:PORT", "or None", "Your network feed [None]?"}},
      {"call.txt", {"Feed login call (W1AW)?"}},
      {"pass.txt", {"Feed passcode (Enter: receive only)? *****"}},
  };
  for (const auto& a : asked) {
    const std::string screen = e2e::ReadText(dir_ / a.screen);
    for (const std::string& text : a.shown) EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    EXPECT_EQ(screen.find("12345"), std::string::npos) << a.screen;
  }
  const std::string server = e2e::ReadText(dir_ / "server.log");
  EXPECT_NE(server.find("login: W1AW with passcode"), std::string::npos) << server;
  EXPECT_NE(server.find("tx: K1RF>APRS,qAR,W1AW:!4100.00N/07300.00W-Radio station"), std::string::npos) << server;
  const std::string posits = e2e::ReadText(dir_ / "posits.txt");
  EXPECT_NE(posits.find("K1RF"), std::string::npos) << posits;
  EXPECT_NE(posits.find("N5NET"), std::string::npos) << posits;
  const std::string config = e2e::ReadText(dir_ / "home/CFIGTK.VLK");
  for (const std::string& line : {"TNC_LINK=" + radio.link + "\r\n", "FEED_LINK=" + feed.link + "\r\n",
                                 std::string("IGATE=1\r\n"), std::string("GATE_PATH=WIDE1-1\r\n")}) {
    EXPECT_NE(config.find(line), std::string::npos) << line << config;
  }
  EXPECT_EQ(config.find("12345"), std::string::npos) << "the passcode was kept";
}

// A damaged configuration is named on the screen, where the map does not
// hide it, as well as on the error output.
TEST_F(NewcomerE2e, ADamagedConfigurationIsNamedOnTheScreen) {
  RunResult r = RunScript("save", std::string(kDenverFirstRun) + "key Alt-S\nkey S\nkey Enter\nwait 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string config = e2e::ReadText(dir_ / "home/CFIGTK.VLK");
  std::size_t line7 = 0;
  for (int line = 1; line < 7; ++line) line7 = config.find("\r\n", line7) + 2;
  config.replace(line7, config.find("\r\n", line7) - line7, "garbage,line");
  std::ofstream(dir_ / "home/CFIGTK.VLK", std::ios::binary) << config;
  r = RunScript("damaged", "wait 3\nscreen " + (dir_ / "damaged.txt").string() + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string said = "CFIGTK.VLK damaged: An item of the wrong kind is on line 7";
  EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
  const std::string screen = e2e::ReadText(dir_ / "damaged.txt");
  EXPECT_NE(screen.find(said), std::string::npos) << screen;
}

// Over ssh there is no display: the program says so, names --headless, and
// fails instead of running unseen.
TEST_F(NewcomerE2e, NoDisplaySaysSoAndFails) {
  const RunResult r = Run("--demo --home " + (dir_ / "demo").string(),
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("there is no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("velk --headless runs the station without a display"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
}

// One version everywhere: --version, the beacon of a new station and the
// manual page all give the project's.
TEST_F(NewcomerE2e, OneVersionEverywhere) {
  const RunResult v = Run("--version");
  ASSERT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.output, "velk " VELK_VERSION "\n");
  const fs::path page = dir_ / "velk.1";
  ASSERT_EQ(std::system(("bash " + std::string(VELK_SOURCE_DIR) + "/tools/make_manpage.sh " + VELK_SOURCE_DIR +
                         "/README.md " VELK_VERSION " " + page.string())
                            .c_str()),
            0);
  const std::string manual = e2e::ReadText(page);
  EXPECT_NE(manual.find("\"velk " VELK_VERSION "\""), std::string::npos) << manual.substr(0, 300);

  // The manual page: no markdown left, the README's passcode mask, the
  // installed names rather than the build tree, the first steps and the
  // status rows, and no page named that does not exist.
  for (const char* absent : {"\n#", "\n##", "build/velk", "pass \\fB", "\\fBvelk_simtnc\\fR, the simulated"}) {
    EXPECT_EQ(manual.find(absent), std::string::npos) << absent;
  }
  for (const char* present : {".SH FIRST STEPS", ".SH THE STATUS ROWS", ".SS With a network feed", "pass *****",
                              "GRDinTO", "30/540"}) {
    EXPECT_NE(manual.find(present), std::string::npos) << present;
  }
  // groff finds nothing to warn about.
  const std::string warnings = (dir_ / "groff.txt").string();
  std::system(("groff -man -ww -z " + page.string() + " > " + warnings + " 2>&1").c_str());
  EXPECT_EQ(e2e::ReadText(warnings), "");
}

}  // namespace
}  // namespace velk
