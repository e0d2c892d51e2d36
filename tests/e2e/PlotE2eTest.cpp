// A dozen stations of different kinds around one city, received by the real
// program from a script: each shows up at its place on the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"
#include "platform/Png.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

constexpr double kCentreLat = 39.95;
constexpr double kCentreLon = 75.16;  // west positive
// The same centre and range go into the station's configuration and into the pixel arithmetic of
// the test, so both follow a change made here.
constexpr double kRange = 16;

struct Heard {
  const char* line;
  // Decimal degrees worked out from the degrees and minutes in the line, west positive: 3955.00N
  // is 39 + 55/60 = 39.9167. Change the two together.
  double lat, lon;  // where it must appear
};

const Heard kStations[] = {
    {"W3ABC>APRS,WIDE2-1:!3957.00N/07510.00W-Home station", 39.95, 75.1667},
    {"N3MOB>APRS:@221530z3955.00N/07505.00W>090/045Moving east", 39.9167, 75.0833},
    {"W3WX>APRS:!3959.50N/07515.00W_Weather on the roof", 39.9917, 75.25},
    {"N3PLN>APRS:!4001.00N/07513.00W'Traffic plane", 40.0167, 75.2167},
    {"W3DIG>APRS:!3953.00N/07516.00W#Digipeater", 39.8833, 75.2667},
    {"K3BOT>APRS:!3954.00N/07508.00Ws Boat on the river", 39.9, 75.1333},
    {"K3FIR>APRS:!3958.00N/07518.00Wf Fire engine", 39.9667, 75.3},
    {"N3BIK>APRS:!3956.00N/07512.00Wb Bicycle", 39.9333, 75.2},
    {"K3HOS>APRS:!4000.00N/07506.00Wh Hospital", 40.0, 75.1},
    {"W3JET>APRS:!3952.00N/07511.00W^Jet", 39.8667, 75.1833},
    {"N3EOC>APRS:!4002.00N/07509.00WE Emergency centre", 40.0333, 75.15},
    {"K3OBJ>APRS:EVENT    *221530z3957.50N/07504.00W!Event object", 39.9583, 75.0667},
};

class PlotE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-plot-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Copies into a directory whose parent must already exist, so this comes last.
    e2e::MakeConfiguredHome(dir_ / "home", kCentreLat, kCentreLon, kRange);
  }
  void TearDown() override {
    // After a failure the screenshot, screen dump and program output stay for inspection.
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(PlotE2e, ADozenStationsAppearAtTheirPlaces) {
  // Transmitting off (CONTROLS, X): the station's own packets put the TNC in
  // command mode now and then, and lines monitored meanwhile are dropped.
  std::string script = "key C\nkey X\nwait 3\n";
  for (const Heard& h : kStations) script += std::string("rx ") + h.line + "\nwait 2\n";
  script += "wait 5\nshot " + (dir_ / "city.png").string() + "\nscreen " + (dir_ / "city.txt").string() +
            "\nquit\n";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(dir_ / "run.vs") << script;
  const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + (dir_ / "home").string() +
                          " --clock \"12-22-2026 15:30:00\" --script " + (dir_ / "run.vs").string() + " > " +
                          (dir_ / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const auto image = ReadPngIndices((dir_ / "city.png").string());
  ASSERT_TRUE(image.has_value());
  // 625 pixels per degree of latitude at range 16; halving the range doubles it.
  const double pxPerDeg = 10000 / kRange;
  // A degree of longitude shrinks with the cosine of the latitude; 57.296 turns degrees into
  // radians. Here the factor is about 1.051.
  const double lonFactor = 1.3714286 * std::cos(kCentreLat / 57.296);
  for (const Heard& h : kStations) {
    // The map centre falls on pixel (320, 175); x grows eastward and y southward, hence centre
    // minus station in both. N3MOB, 0.0767 degrees east and 0.0333 south, comes out at (370, 196).
    const int x = static_cast<int>(std::lround((kCentreLon - h.lon) * pxPerDeg * lonFactor + 320));
    const int y = static_cast<int>(std::lround((kCentreLat - h.lat) * pxPerDeg + 175));
    int lit = 0;
    // A 9 by 9 window allows for rounding and the symbol's shape; pixels off the image are
    // skipped, and any colour index but 0 counts as lit.
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && px < image->width && py >= 0 && py < image->height &&
            image->indices[static_cast<std::size_t>(py * image->width + px)] != 0)
          ++lit;
      }
    }
    EXPECT_GE(lit, 4) << h.line << " should be drawn near (" << x << ", " << y << ")";
  }
}

}  // namespace
}  // namespace velk
