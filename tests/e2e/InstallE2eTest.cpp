// The program away from its build tree: a copy without its data says where it
// looked and stops, and an installed copy (named by VELK_INSTALLED_VELK, which
// the install check of tools/test.sh sets) runs a fresh station on its own
// installed files: the world map drawn, a received line decoded.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "E2eSupport.h"
#include "platform/Png.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;
};

class InstallE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velk-install-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs `program` with VELK_DATA unset, so only the program's own lookup counts.
  RunResult Run(const fs::path& program, const std::string& args) {
    const fs::path out = dir_ / "out.txt";
    const std::string cmd = "env -u VELK_DATA " + program.string() + " " + args + " > " + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, e2e::ReadText(out)};
  }

  fs::path dir_;
};

TEST_F(InstallE2e, ACopyWithoutItsDataSaysWhereItLookedAndStops) {
  const fs::path copy = dir_ / "bin/velk";
  fs::create_directories(copy.parent_path());
  fs::copy_file(VELK_BINARY, copy);
  const RunResult r = Run(copy, "--headless --home " + (dir_ / "home").string() + " --tnc none");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const char* said : {"were not found", "VELK_DATA", "share/velk", "build tree"}) {
    EXPECT_NE(r.output.find(said), std::string::npos) << said << " in:\n" << r.output;
  }
  EXPECT_NE(r.output.find((dir_ / "share/velk").string()), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir_ / "home")) << "an empty station directory was made";

  // The version and the option list need no data.
  const RunResult version = Run(copy, "--version");
  EXPECT_EQ(version.exitCode, 0) << version.output;
  EXPECT_EQ(version.output.rfind("velk ", 0), 0u) << version.output;
  EXPECT_NE(version.output.find_first_of("0123456789"), std::string::npos) << version.output;
  const RunResult help = Run(copy, "--help");
  EXPECT_EQ(help.exitCode, 0) << help.output;
  EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
}

// A PNG's width, height and colour type, straight from its header.
struct PngHeader {
  bool ok = false;
  unsigned width = 0, height = 0, colourType = 0;
};

PngHeader ReadPngHeader(const fs::path& file) {
  const std::string bytes = e2e::ReadText(file);
  PngHeader h;
  if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) return h;
  auto word = [&](std::size_t at) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  h = {true, word(16), word(20), static_cast<unsigned char>(bytes[25])};
  return h;
}

TEST_F(InstallE2e, TheInstalledProgramRunsAFreshStationOnItsOwnFiles) {
  const char* installed = std::getenv("VELK_INSTALLED_VELK");
  if (installed == nullptr || *installed == '\0') {
    GTEST_SKIP() << "VELK_INSTALLED_VELK names no installed program (tools/install-check.sh sets it)";
  }
  const fs::path program = installed;
  const fs::path prefix = program.parent_path().parent_path();
  const fs::path share = prefix / "share";

  // What the install put beside the program.
  EXPECT_FALSE(fs::exists(program.parent_path() / "velk-build-data.txt")) << "the build tree note was installed";
  for (const char* file : {"velk/station/SYSTEM/initTAPR.tnc", "velk/station/README/HELP.TXT",
                           "velk/generated/MAPLIST.TRK", "velk/demo/demo.cap", "applications/velk.desktop",
                           "man/man1/velk.1", "icons/hicolor/64x64/apps/velk.png"}) {
    EXPECT_TRUE(fs::is_regular_file(share / file)) << file;
  }
  for (const char* helper : {"velk_simtnc", "velk_mapgen"}) {
    EXPECT_TRUE(fs::is_regular_file(program.parent_path() / helper)) << helper;
  }
  const PngHeader icon = ReadPngHeader(share / "icons/hicolor/64x64/apps/velk.png");
  EXPECT_TRUE(icon.ok);
  EXPECT_EQ(icon.width, 64u);
  EXPECT_EQ(icon.height, 64u);
  EXPECT_EQ(icon.colourType, 6u);  // RGBA: the icon has a transparent surround
  const std::string desktop = e2e::ReadText(share / "applications/velk.desktop");
  for (const char* line : {"[Desktop Entry]", "\nExec=velk\n", "\nIcon=velk\n", "\nType=Application\n"}) {
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  }
  const std::string manual = e2e::ReadText(share / "man/man1/velk.1");
  for (const char* part : {".TH VELK 1", ".SH SYNOPSIS", ".SH OPTIONS", "\\-\\-headless", "\\-\\-version"}) {
    EXPECT_NE(manual.find(part), std::string::npos) << part;
  }

  // A new operator on a fresh station directory: the new-user dialogue, then a
  // position received; the screen is captured.
  const fs::path shot = dir_ / "shot.png", screen = dir_ / "screen.txt";
  // The call; the radio, its baud rate and kind, the feed, the clock, the zone and the position.
  std::ofstream(dir_ / "run.vs") << "type N0CALL\nkey Enter\n"
                                    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                                    "key Enter\nkey Enter\n"  // the symbol and the comment
                                    "wait 1\nkey Enter\nkey Enter\nkey Enter\nwait 2\n"
                                    "rx W1AW>APRS,WIDE2-1:!4903.50N/07201.75W-First line\nwait 1\n"
                                    "screen " << screen.string() << "\nshot " << shot.string() << "\nquit\n";
  const RunResult r = Run(program, "--headless --home " + (dir_ / "home").string() +
                                       " --clock \"03-14-2025 21:30:00\" --script " + (dir_ / "run.vs").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir_ / "home/MAPLIST.TRK")) << "the installed maps were not copied";
  EXPECT_FALSE(fs::exists(dir_ / "home/station")) << "the data folder was copied whole";
  EXPECT_FALSE(fs::exists(dir_ / "home/demo"));

  // Decoded: the position line names the station, and its call labels the map.
  const std::string text = e2e::ReadText(screen);
  EXPECT_NE(text.find("Pos:W1AW"), std::string::npos) << text;
  std::istringstream rows(text);
  bool labelled = false;
  for (std::string row; std::getline(rows, row);) {
    if (row.find("W1AW") != std::string::npos && row.find(':') == std::string::npos) labelled = true;
  }
  EXPECT_TRUE(labelled) << text;

  // The world map: coasts and country borders fill the map area.
  const std::optional<PngImage> image = ReadPngIndices(shot.string());
  ASSERT_TRUE(image) << "no screenshot";
  std::map<int, int> counts;
  for (int y = 45; y < 300; ++y) {
    for (int x = 0; x < image->width; ++x) ++counts[image->indices[static_cast<std::size_t>(y * image->width + x)]];
  }
  EXPECT_GT(counts[11], 2000) << "too few coast pixels for a world map";
  EXPECT_GT(counts[6], 500) << "too few border pixels for a world map";
}

}  // namespace
}  // namespace velk
