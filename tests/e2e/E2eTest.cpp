// End-to-end runs of the real program on headless scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;
};

class E2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velk-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A small map of our own, so the runs do not depend on the generated world maps.
    fs::copy(fs::path(VELK_SOURCE_DIR) / "tests/e2e/fixtures/home", dir_ / "home",
             fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Runs the station on a script; extra arguments follow.
  RunResult RunScript(const std::string& script, const std::string& extra = "") {
    {
      std::ofstream out(Path("run.vs"));
      out << script;
    }
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + Path("home").string() +
                            " --clock \"03-14-2025 21:30:00\" --script " + Path("run.vs").string() + " " +
                            extra + " > " + Path("out.txt").string() + " 2>&1";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = Read("out.txt");
    return r;
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
};

TEST_F(E2e, ScreenDumpAndShotOfTheStartScreen) {
  const RunResult r = RunScript("screen " + Path("a.txt").string() + "\nshot " + Path("a.png").string() + "\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string dump = Read("a.txt");
  EXPECT_NE(dump.find("Enter your radio CALLSIGN"), std::string::npos) << dump;
  EXPECT_TRUE(fs::exists(Path("a.png")));
}

// The new-user dialogue answered from the script, then monitored lines: each
// shows on the bottom row from column 6 and the line counter moves.
const char* kNewUser =
    "type N0CALL\n"
    "key Enter\n"
    // port, baud, TNC kind, feed, clock, zone, own position, symbol, comment, VHF and UHF beamwidths
    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
    "wait 1\n"
    "key Enter\n"
    "key Enter\nkey Enter\n"  // the new user's help page and summary page: the last one's key leaves it
    "wait 2\n";

TEST_F(E2e, NewUserThenMonitoredLines) {
  const RunResult r = RunScript(std::string(kNewUser) +
                                "rx W1AW>APRS,WIDE2-1:!4903.50N/07201.75W-First line\n"
                                "wait 1\n"
                                "screen " + Path("one.txt").string() + "\n"
                                "rx K2XYZ>APRS:>A second station's status\n"
                                "wait 1\n"
                                "screen " + Path("two.txt").string() + "\n"
                                "shot " + Path("two.png").string() + "\n"
                                "quit\n",
                                "--tnc-log " + Path("tnc.log").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto bottom = [](const std::string& dump) {
    const std::size_t end = dump.find_last_of('\n', dump.size() - 2);
    std::string row = dump.substr(end + 1, 80);
    while (!row.empty() && (row.back() == ' ' || row.back() == '\n')) row.pop_back();
    return row;
  };
  // Columns 1-5 hold the status label of the packet, the line follows from column 6.
  EXPECT_EQ(bottom(Read("one.txt")).substr(5), "W1AW>APRS,WIDE2-1:!4903.50N/07201.75W-First line");
  EXPECT_EQ(bottom(Read("two.txt")).substr(5), "K2XYZ>APRS:>A second station's status");
  EXPECT_TRUE(fs::exists(Path("two.png")));
  // Nothing was saved, so the next start asks again; the dialogue wrote no file.
  EXPECT_FALSE(fs::exists(Path("home/CFIGTK.VLK")));
}

// An hour of real waiting would run into the test time-out; on simulated time
// the run ends as soon as the script does.
TEST_F(E2e, AnHourOfWaitingRunsOnSimulatedTime) {
  const RunResult r = RunScript("type N0CALL\nkey Enter\nwait 3600\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
}

// A station without its map list cannot draw anything: the reason stays on
// the screen, is repeated on the standard error, and the run fails.
TEST_F(E2e, MissingMapListEndsTheRunWithAFailure) {
  fs::remove(Path("home/MAPLIST.TRK"));
  fs::create_directories(Path("nothing-shipped/station"));  // shipped files without a map list
  ::setenv("VELK_DATA", Path("nothing-shipped").c_str(), 1);
  const RunResult r = RunScript(std::string(kNewUser) + "screen " + Path("end.txt").string() + "\nquit\n");
  ::unsetenv("VELK_DATA");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("velk: Can't run without MAPLIST.TRK file!"), std::string::npos) << r.output;
}

TEST_F(E2e, ScriptErrorsAreReported) {
  const RunResult r = RunScript("key Sideways\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("line 1: unknown key name"), std::string::npos) << r.output;
}

}  // namespace
