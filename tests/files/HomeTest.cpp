// Where the shipped data is found (VELK_DATA, the installed share/velk beside
// the program, the build tree), what is said when it is nowhere, and how a new
// station directory is filled from it.
#include "files/Home.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velk {
namespace {

namespace fs = std::filesystem;

// Works in a scratch root named from the process id and the test name. The tests build data
// folders and program paths below it, so the lookup never depends on what is installed on the
// machine.
class HomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("velk-home-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // A failed test leaves its folder behind so its files can be looked at.
    if (!HasFailure()) fs::remove_all(root_);
  }

  // A data folder as installed: station files, maps, the demo.
  fs::path MakeData(const fs::path& dir) {
    // The station and generated trees are the two sources for a new home, while demo stays where
    // it is. The copied files hold text starting with "shipped", which tells them from a file the
    // operator already had.
    Write(dir / "station/SYSTEM/initTAPR.tnc", "shipped tnc\n");
    Write(dir / "station/README/HELP.TXT", "shipped help\n");
    Write(dir / "generated/MAPLIST.TRK", "shipped list\n");
    Write(dir / "generated/MAPS/WORLD.MAP", "shipped map\n");
    Write(dir / "demo/demo.cap", "demo\n");
    return dir;
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path root_;
};

TEST_F(HomeTest, LookupOrder) {
  // Three places that could each hold the data; a case says which exist.
  const fs::path env = root_ / "env";
  const fs::path installedExe = root_ / "prefix/bin/velk";
  const fs::path installed = root_ / "prefix/share/velk";
  const fs::path buildExe = root_ / "build/velk";
  const fs::path source = root_ / "src/data";
  struct Case {
    const char* name;
    // setEnv passes the env folder as the first argument of FindShippedData; the process
    // environment is not changed. hasNote writes the build tree's note, and noteHasData creates
    // the folder that the note names.
    bool setEnv, envHasData, hasInstalled, hasNote, noteHasData;
    const fs::path* exe;
    fs::path want;  // empty: nothing found
  };
  // The second case fixes a rule that is easy to break: once VELK_DATA is given, a folder without
  // data ends the search, even though a good installed copy exists. Falling through would hide a
  // mistyped setting.
  const Case cases[] = {
      {"VELK_DATA comes first", true, true, true, false, false, &installedExe, env},
      {"a VELK_DATA without data is not passed over", true, false, true, false, false, &installedExe, {}},
      {"installed beside the program", false, false, true, false, false, &installedExe, installed},
      {"build tree through its note", false, false, false, true, true, &buildExe, source},
      {"a note naming a missing folder finds nothing", false, false, false, true, false, &buildExe, {}},
      {"an installed copy never reads a build note elsewhere", false, false, false, true, true, &installedExe, {}},
      {"nothing anywhere", false, false, false, false, false, &installedExe, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty root, or data made for an earlier case would be found by a
    // later one.
    fs::remove_all(root_);
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "build");
    // The env folder exists in every case, so a VELK_DATA without data means a folder lacking
    // station files, not a missing path.
    fs::create_directories(env);
    if (c.envHasData) MakeData(env);
    if (c.hasInstalled) MakeData(installed);
    if (c.noteHasData) MakeData(source);
    // The note sits beside the program and ends in a newline, which must not become part of the
    // path: the result is compared with the source folder exactly.
    if (c.hasNote) Write(root_ / "build" / kBuildTreeDataFile, source.string() + "\n");
    // The program file itself is never created; its path alone leads to the neighbouring folders.
    const ShippedData found = FindShippedData(c.setEnv ? env.string() : "", *c.exe);
    EXPECT_EQ(found.dir, c.want);
    EXPECT_EQ(found.Found(), !c.want.empty());
    if (!found.Found()) {
      EXPECT_FALSE(found.tried.empty());
      const std::string text = found.NotFoundText();
      for (const std::string& place : found.tried) EXPECT_NE(text.find(place), std::string::npos) << text;
      EXPECT_NE(text.find("VELK_DATA"), std::string::npos) << text;
    }
  }
}

TEST_F(HomeTest, NotFoundNamesEveryPlaceTried) {
  const fs::path exe = root_ / "somewhere/bin/velk";
  const ShippedData found = FindShippedData("", exe);
  ASSERT_FALSE(found.Found());
  // The places are listed in search order: VELK_DATA, even when unset, then share/velk next to the
  // program's bin folder, then the build tree's note.
  ASSERT_EQ(found.tried.size(), 3u);
  EXPECT_NE(found.tried[0].find("VELK_DATA"), std::string::npos);
  EXPECT_NE(found.tried[1].find((root_ / "somewhere/share/velk").string()), std::string::npos) << found.tried[1];
  EXPECT_NE(found.tried[2].find(kBuildTreeDataFile), std::string::npos) << found.tried[2];

  // An unknown own path still says so instead of guessing.
  const ShippedData blind = FindShippedData("", fs::path());
  ASSERT_FALSE(blind.Found());
  EXPECT_NE(blind.tried.back().find("/proc/self/exe"), std::string::npos);

  // A VELK_DATA that is a file, or a folder without station files.
  Write(root_ / "afile", "x");
  fs::create_directories(root_ / "empty");
  // The reason is part of the entry, so the operator can tell a path to a file from a folder with
  // the wrong contents.
  EXPECT_NE(FindShippedData((root_ / "afile").string(), exe).tried[0].find("not a folder"), std::string::npos);
  EXPECT_NE(FindShippedData((root_ / "empty").string(), exe).tried[0].find("no station/"), std::string::npos);
}

TEST_F(HomeTest, RelativeVelkDataIsTakenFromTheWorkingDirectory) {
  MakeData(root_ / "rel");
  const fs::path before = fs::current_path();
  fs::current_path(root_);
  const ShippedData found = FindShippedData("rel", root_ / "bin/velk");
  // The working directory belongs to the whole process, so it is put back before the check.
  // Otherwise later tests would run in a folder that TearDown removes.
  fs::current_path(before);
  EXPECT_EQ(found.dir, root_ / "rel");
}

TEST_F(HomeTest, NewHomeGetsTheContentsNotTheFolders) {
  // Built by hand, with an empty list of tried places, so the copying is tested apart from the
  // lookup.
  const ShippedData data{MakeData(root_ / "data"), {}};
  EXPECT_EQ(data.DemoCapture(), root_ / "data/demo/demo.cap");
  const fs::path home = root_ / "home";
  Write(home / "SYSTEM/initTAPR.tnc", "operator's own\n");
  // PrepareHome returns an empty text on success. The operator's file above has to exist before
  // this call to show that copying skips it.
  ASSERT_EQ(PrepareHome(home, data.HomeSources()), "");
  EXPECT_EQ(Read(home / "SYSTEM/initTAPR.tnc"), "operator's own\n");  // never overwritten
  EXPECT_EQ(Read(home / "README/HELP.TXT"), "shipped help\n");
  EXPECT_EQ(Read(home / "MAPLIST.TRK"), "shipped list\n");
  EXPECT_EQ(Read(home / "MAPS/WORLD.MAP"), "shipped map\n");
  for (const char* absent : {"station", "generated", "demo", "demo.cap"}) {
    EXPECT_FALSE(fs::exists(home / absent)) << absent;
  }
  // BAKS, LOGS and HSTS have no counterpart in the shipped data; PrepareHome creates them itself.
  for (const char* sub : {"BAKS", "LOGS", "HSTS", "MAPS", "SYSTEM", "README"}) {
    EXPECT_TRUE(fs::is_directory(home / sub)) << sub;
  }
}

TEST_F(HomeTest, DataWithoutMapsStillFillsAHome) {
  Write(root_ / "data/station/SYSTEM/initTAPR.tnc", "tnc\n");
  const ShippedData found = FindShippedData((root_ / "data").string(), root_ / "bin/velk");
  // The station folder alone is enough for data to count as found, and the absent generated folder
  // must not make PrepareHome fail.
  ASSERT_TRUE(found.Found());
  ASSERT_EQ(PrepareHome(root_ / "home", found.HomeSources()), "");
  EXPECT_TRUE(fs::exists(root_ / "home/SYSTEM/initTAPR.tnc"));
  EXPECT_FALSE(fs::exists(root_ / "home/MAPLIST.TRK"));
}

// The test program runs from the build tree, so the source tree's data is found.
TEST(ShippedDataOfThisBuild, TheBuildTreeFindsTheSourceData) {
  // A VELK_DATA setting takes precedence over the build tree's note, so the check below could fail
  // on a correct build.
  if (std::getenv("VELK_DATA") != nullptr) GTEST_SKIP() << "VELK_DATA is set";
  const ShippedData found = FindShippedData();
  ASSERT_TRUE(found.Found()) << found.NotFoundText();
  // Both sides are resolved first, so symbolic links or dots in either path don't matter.
  // canonical throws on a path that doesn't exist, which is why the found check comes before it.
  EXPECT_EQ(fs::canonical(found.dir), fs::canonical(fs::path(VELK_SOURCE_DIR) / "data"));
  EXPECT_TRUE(fs::exists(found.DemoCapture()));
}

// The station directory and the data folder are never one: an install to
// ~/.local puts the data where the station directory used to be by default.
TEST_F(HomeTest, TheStationDirectoryIsNeverTheDataFolder) {
  const fs::path user = root_ / "user";
  const fs::path share = user / ".local/share";
  const fs::path installed = MakeData(share / "velk");  // cmake --install build --prefix ~/.local
  struct Row {
    const char* name;
    std::string chosen;
    bool demo;
    fs::path dataDir;
    fs::path expected;  // empty: refused
    bool notice;
  };
  const Row rows[] = {
      {"default, beside the installed data", "", false, installed, share / "velk-station", false},
      {"the demo's own", "", true, installed, share / "velk-demo", false},
      {"chosen elsewhere", (root_ / "mine").string(), false, installed, root_ / "mine", false},
      {"chosen as the data folder", installed.string(), false, installed, {}, false},
      {"chosen inside the data folder", (installed / "station").string(), false, installed, {}, false},
      {"chosen around the data folder", share.string(), false, installed, {}, false},
      {"the same folder written another way", (share / "velk/./").string(), false, installed, {}, false},
  };
  for (const Row& row : rows) {
    const HomeChoice c = ChooseStationHome(row.chosen, user.string(), row.demo, row.dataDir);
    if (row.expected.empty()) {
      EXPECT_TRUE(c.dir.empty() || !c.error.empty()) << row.name;
      EXPECT_NE(c.error.find("--home"), std::string::npos) << row.name << ": " << c.error;
    } else {
      EXPECT_EQ(c.error, "") << row.name;
      EXPECT_EQ(c.dir, row.expected) << row.name;
    }
    EXPECT_EQ(!c.notice.empty(), row.notice) << row.name;
  }

  // An older station in ~/.local/share/velk: used on while it is no data
  // folder; once the install has made it one, the new directory is used and
  // the operator is told how to move the settings.
  const fs::path oldUser = root_ / "old";
  Write(oldUser / ".local/share/velk/CFIGTK.VLK", "settings\n");
  HomeChoice c = ChooseStationHome("", oldUser.string(), false, root_ / "elsewhere");
  EXPECT_EQ(c.dir, oldUser / ".local/share/velk");
  EXPECT_EQ(c.error, "");
  Write(share / "velk/CFIGTK.VLK", "settings\n");
  c = ChooseStationHome("", user.string(), false, installed);
  EXPECT_EQ(c.dir, share / "velk-station");
  EXPECT_NE(c.notice.find("mv " + (share / "velk/CFIGTK.VLK").string()), std::string::npos) << c.notice;
}

}  // namespace
}  // namespace velk
