// Damaged map files met by the real program: each is named with its reason on
// the screen (over the map, until a key) and on the error output, and the
// station runs on. A missing configured map list is said before the station
// falls back to the shipped one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "E2eSupport.h"
#include "core/MapFile.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// A whole compressed map over the test view: a zig-zag of `points` points.
std::string WholeMap(int points) {
  MapFileData m;
  m.refLat = 60;
  m.refLon = 100;
  m.scale = 100;
  m.encoding = PointEncoding::Compressed;
  m.points.push_back({0, 11});
  for (int i = 0; i < points; ++i) m.points.push_back({1000 + i % 2000, 1000 + (i % 7) * 50});
  m.points.push_back({0, 0});
  m.labels.push_back({"Testville", 40, 75, 8192});
  return EncodeMapFile(m).text;
}

// The same map written plainly with far more points than a slot holds.
std::string HugeMap(int points) {
  std::string t = " 60,lat\r\n 100,lon\r\n 100,scale\r\n0\r\n0\r\n0\r\n0\r\nPlain\r\n 0,0\r\n 11\r\n";
  for (int i = 0; i < points; ++i) t += std::to_string(1000 + i % 3000) + "," + std::to_string(1000 + i % 2000) + "\r\n";
  return t;
}

std::string RandomBytes(std::size_t n) {
  std::string t;
  unsigned v = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    v = v * 1103515245u + 12345u;
    t += static_cast<char>((v >> 16) & 0xFF);
  }
  return t;
}

class MapDamageE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velk-mapdamage-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  struct Run {
    int exitCode = -1;
    std::string errors;   // what went to the error output
    std::string screen;   // the screen before any key
    std::string afterKey; // the screen after a key and a redraw
  };

  Run RunOn(const fs::path& home, const std::string& firstKeys = "") {
    const fs::path script = dir_ / "run.vs";
    std::ofstream(script) << firstKeys << "wait 10\nscreen " << (dir_ / "screen.txt").string() << "\nkey Home\n"
                          << "wait 3\nscreen " << (dir_ / "after.txt").string() << "\nquit\n";
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() +
                            " --clock \"12-22-2026 15:30:00\" --script " + script.string() + " > " +
                            (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
    Run r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = e2e::ReadText(dir_ / "err.txt");
    r.screen = e2e::ReadText(dir_ / "screen.txt");
    r.afterKey = e2e::ReadText(dir_ / "after.txt");
    return r;
  }

  fs::path dir_;
};

TEST_F(MapDamageE2e, EachDamagedMapIsNamedWithItsReason) {
  const std::string whole = WholeMap(400);
  // Cut in the middle of a point line, a third of the way in.
  std::string cut = whole.substr(0, whole.size() / 3);
  if (cut.size() >= 2 && cut[cut.size() - 1] == '\n') cut.resize(cut.size() - 2);
  if (cut.size() >= 1 && cut.back() == '\r') cut.resize(cut.size() - 1);
  cut.resize(cut.size() - 1);
  std::string badHead = whole;
  badHead.replace(badHead.find("100"), 3, "-99");  // a scale below zero
  badHead.replace(0, 2, "95");                     // a latitude off the globe
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } rows[] = {
      {"truncated", cut, "truncated at line"},
      {"random bytes", RandomBytes(5000), "bad header"},
      {"empty", "", "empty file"},
      {"bad header", badHead, "bad header: reference latitude 95"},
      {"200,000 points", HugeMap(200000), "too many points"},
  };
  for (const auto& row : rows) {
    const fs::path home = dir_ / "home";
    fs::remove_all(home);
    e2e::MakeConfiguredHome(home, 40, 75, 512);
    std::ofstream(home / "MAPS" / "TEST.MAP", std::ios::binary) << row.file;
    const Run r = RunOn(home);
    EXPECT_EQ(r.exitCode, 0) << row.name << ": the station runs on\n" << r.errors;
    const std::string said = std::string("TEST.MAP damaged: ") + row.reason;
    EXPECT_NE(r.errors.find(said), std::string::npos) << row.name << ": stderr was\n" << r.errors;
    EXPECT_EQ(r.errors.find(said), r.errors.rfind(said)) << row.name << ": said once\n" << r.errors;
    const std::string top = r.screen.substr(0, r.screen.find('\n'));
    EXPECT_NE(top.find(said), std::string::npos) << row.name << ": top row was\n" << r.screen;
    const std::string topAfter = r.afterKey.substr(0, r.afterKey.find('\n'));
    EXPECT_EQ(topAfter.find("damaged"), std::string::npos) << row.name << ": a key ends the notice\n" << r.afterKey;
  }
}

TEST_F(MapDamageE2e, MissingMapFileStaysUntilAKey) {
  const fs::path home = dir_ / "home";
  e2e::MakeConfiguredHome(home, 40, 75, 512);
  std::ofstream(home / "MAPLIST.TRK", std::ios::binary | std::ios::app) << "GONE.MAP,40,75,200, not there\r\n";
  // In to 64 miles, where the missing map would be the one drawn.
  const Run r = RunOn(home, "wait 2\nkey ctrl-pgdn\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.errors.find("GONE.MAP is missing"), std::string::npos) << r.errors;
  // The status box takes row 1 every few seconds; 10 s in, the notice still stands.
  const std::string top = r.screen.substr(0, r.screen.find('\n'));
  EXPECT_NE(top.find("Missing GONE.MAP"), std::string::npos) << r.screen;
}

TEST_F(MapDamageE2e, MissingMapListIsSaidBeforeTheFallback) {
  const fs::path home = dir_ / "home";
  e2e::MakeConfiguredHome(home, 40, 75, 512);
  std::string config = e2e::ReadText(home / "CFIGTK.VLK");
  ASSERT_NE(config.find("MAPLIST.TRK"), std::string::npos);
  config.replace(config.find("MAPLIST.TRK"), 11, "MAPLIST.XYZ");
  std::ofstream(home / "CFIGTK.VLK", std::ios::binary) << config;
  fs::copy_file(home / "MAPLIST.TRK", home / "MAPLIST.USA");
  const Run r = RunOn(home);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.errors.find("MAPLIST.XYZ missing: using MAPLIST.USA"), std::string::npos) << r.errors;
  const std::string top = r.screen.substr(0, r.screen.find('\n'));
  EXPECT_NE(top.find("MAPLIST.XYZ missing"), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace velk
