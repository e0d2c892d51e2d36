// Thirty stations heard within a few miles of each other and of a city label,
// received by the real program: every call is on the screen whole, and no two
// labels (calls, the city name) meet or cover the readout. A crowd too
// thick for all its calls says how many it left out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

struct Box {
  std::string text;
  int row = 0, column = 0;  // 1-based
  int End() const { return column + static_cast<int>(text.size()) - 1; }
};

std::vector<std::string> Rows(const std::string& dump) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Every whole-word place of the text on the screen.
std::vector<Box> Find(const std::vector<std::string>& rows, const std::string& text) {
  std::vector<Box> found;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t at = rows[r].find(text); at != std::string::npos; at = rows[r].find(text, at + 1)) {
      const bool before = at == 0 || rows[r][at - 1] == ' ';
      const bool after = at + text.size() >= rows[r].size() || rows[r][at + text.size()] == ' ';
      if (before && after) found.push_back({text, static_cast<int>(r) + 1, static_cast<int>(at) + 1});
    }
  }
  return found;
}

class LabelCrowdE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-crowd-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The test map's city label "Testville" stands at 40 N 75 W.
    e2e::MakeConfiguredHome(dir_ / "home", 40, 75, 4);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Receives the stations, redraws the map once, and returns the screen.
  std::string Run(const std::vector<std::string>& lines) {
    std::string script = "key C\nkey X\nwait 3\n";
    for (const std::string& line : lines) script += "rx " + line + "\nwait 1\n";
    script += "wait 3\nscreen " + (dir_ / "arrived.txt").string() + "\nkey Home\nwait 3\nscreen " +
              (dir_ / "redrawn.txt").string() + "\nshot " + (dir_ / "redrawn.png").string() + "\nquit\n";
    std::ofstream(dir_ / "run.vs") << script;
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + (dir_ / "home").string() +
                            " --clock \"12-22-2026 15:30:00\" --script " + (dir_ / "run.vs").string() + " > " +
                            (dir_ / "out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << e2e::ReadText(dir_ / "out.txt");
    arrived_ = e2e::ReadText(dir_ / "arrived.txt");
    return e2e::ReadText(dir_ / "redrawn.txt");
  }

  // No two boxes overlap or touch on a row, and none is in the readout.
  static void ExpectApart(const std::vector<Box>& boxes, const std::string& screen) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_FALSE(a.row <= 3 && a.column <= 16) << a.text << " over the readout\n" << screen;
      for (std::size_t j = 0; j < i; ++j) {
        const Box& b = boxes[j];
        if (a.row != b.row) continue;
        EXPECT_TRUE(a.End() + 1 < b.column || b.End() + 1 < a.column)
            << a.text << " and " << b.text << " meet on row " << a.row << "\n" << screen;
      }
    }
  }

  fs::path dir_;
  std::string arrived_;
};

// "K1AAA" ... on a grid of 6 by 5 stations, about a mile apart, round the city.
std::vector<std::string> Calls(int count) {
  std::vector<std::string> calls;
  for (int i = 0; i < count; ++i) {
    std::string call = "K" + std::to_string(i % 10) + "A";
    call += static_cast<char>('A' + i / 10);
    call += static_cast<char>('A' + i % 7);
    calls.push_back(call);
  }
  return calls;
}

// A position report's position, minutes of arc north and west of the city.
std::string Position(double northMinutes, double westMinutes) {
  const double lat = 40 * 60 + northMinutes, lon = 75 * 60 + westMinutes;
  char text[32];
  std::snprintf(text, sizeof text, "%02d%05.2fN/%03d%05.2fW", static_cast<int>(lat / 60), lat - 60 * static_cast<int>(lat / 60),
                static_cast<int>(lon / 60), lon - 60 * static_cast<int>(lon / 60));
  return text;
}

TEST_F(LabelCrowdE2e, ThirtyCallsAroundACityAllWholeAndApart) {
  const std::vector<std::string> calls = Calls(30);
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) {
    // About a mile apart: 0.8 minutes of latitude, 1.6 of longitude, with
    // the city near the middle.
    const int column = i % 6, row = i / 6;
    double north = 1.7 - row * 0.8, west = 4.1 - column * 1.6;
    // One stands just north-west of the city's point, where a call written
    // right of it would run into the city's name.
    if (row == 2 && column == 2) north = 0.3, west = 0.5;
    lines.push_back(calls[static_cast<std::size_t>(i)] + ">APRS:!" + Position(north, west) + "-");
  }
  const std::string screen = Run(lines);
  for (const std::string& dump : {arrived_, screen}) {
    const std::vector<std::string> rows = Rows(dump);
    std::vector<Box> boxes;
    for (const std::string& call : calls) {
      const std::vector<Box> at = Find(rows, call);
      EXPECT_EQ(at.size(), 1u) << call << " whole, once\n" << dump;
      if (!at.empty()) boxes.push_back(at[0]);
    }
    const std::vector<Box> city = Find(rows, "Testville");
    EXPECT_EQ(city.size(), 1u) << dump;
    boxes.insert(boxes.end(), city.begin(), city.end());
    ExpectApart(boxes, dump);
    EXPECT_EQ(dump.find(" calls"), std::string::npos) << "none left out\n" << dump;
  }
}

TEST_F(LabelCrowdE2e, ACrowdOnOnePointLeavesCallsOutAndCountsThem) {
  const std::vector<std::string> calls = Calls(30);
  std::vector<std::string> lines;
  for (const std::string& call : calls) lines.push_back(call + ">APRS:!" + Position(0.3, 0.3) + "-");
  const std::string screen = Run(lines);
  const std::vector<std::string> rows = Rows(screen);
  std::vector<Box> boxes;
  int shown = 0;
  for (const std::string& call : calls) {
    const std::vector<Box> at = Find(rows, call);
    EXPECT_LE(at.size(), 1u) << call << "\n" << screen;
    if (at.empty()) continue;
    ++shown;
    boxes.push_back(at[0]);
  }
  ASSERT_GT(shown, 0) << screen;
  ASSERT_LT(shown, 30) << "six spots round one symbol cannot hold thirty calls\n" << screen;
  ExpectApart(boxes, screen);
  const std::string count = "+" + std::to_string(30 - shown) + " calls";
  EXPECT_NE(rows.at(1).find(count), std::string::npos) << "the second row says " << count << "\n" << screen;
}

}  // namespace
}  // namespace velk
