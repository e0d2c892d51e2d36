// The demo as a new user meets it: two hours of the bundled traffic on the
// simulated TNC, and the demo's stations on the map around Denver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "E2eSupport.h"
#include "platform/Png.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

TEST(DemoE2e, TwoHoursOfTrafficShowTheDemoStationsOnTheMap) {
  const fs::path dir = fs::temp_directory_path() / ("velk-demo-e2e-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The small test map stands in for the generated world maps, so the run
  // does not depend on the map data.
  e2e::MakeConfiguredHome(dir / "home", 39.74, 104.99, 32);
  fs::remove(dir / "home" / "CFIGTK.VLK");  // the demo writes its own configuration
  std::ofstream(dir / "run.vs") << "wait 7200\nshot " << (dir / "demo.png").string() << "\nscreen "
                                << (dir / "demo.txt").string() << "\nquit\n";
  const std::string cmd = std::string(VELK_BINARY) + " --demo --headless --home " + (dir / "home").string() +
                          " --clock \"12-15-2026 18:00:00\" --script " + (dir / "run.vs").string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::ReadText(dir / "out.txt");
  const std::string screen = e2e::ReadText(dir / "demo.txt");
  // Fixed stations, vehicles, a weather station and a digipeater of the capture are labelled on the map.
  for (const char* call : {"KD0TST", "K0XMPL", "N0WX", "KD0WX-2", "W0EXA-1", "KD0SIM-7", "N0CMP-7"}) {
    EXPECT_NE(screen.find(call), std::string::npos) << call << " is not on the map:\n" << screen;
  }
  EXPECT_TRUE(fs::exists(dir / "demo.png"));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace velk
