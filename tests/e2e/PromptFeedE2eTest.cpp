// The real program on a network feed at 500 lines a second while a prompt
// stays open: every line the feed sent reaches the packet log once and in
// order, and the tables hold the stations once the prompt is answered.
// VELK_PROMPT_FEED_LINES sets the burst (3,000 lines, six seconds, by
// default; 150,000 is the five-minute check).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

constexpr double kLineGapSeconds = 0.002;  // 500 lines a second
constexpr int kCalls = 40;       // senders, fewer than the tables hold
constexpr int kFillers = 150;    // after the prompt: they push the burst out of the log ring into its files

int BurstLines() {
  const char* set = std::getenv("VELK_PROMPT_FEED_LINES");
  return set ? std::max(1, std::atoi(set)) : 3000;
}

std::string Call(int n) { return "K" + std::to_string(n % kCalls) + "TST"; }

class PromptFeedE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-prompt-feed-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(PromptFeedE2e, AFeedBehindAnOpenPromptReachesTheLogOnceInOrder) {
  const int kLines = BurstLines();
  const int burstSeconds = static_cast<int>(kLines * kLineGapSeconds) + 1;
  {
    std::ofstream cap(dir_ / "feed.cap");
    // The burst starts once the station has connected and opened the menu.
    cap << "+9 " << Call(0) << ">APRS:>Status number 0\n";
    for (int n = 1; n <= kLines; ++n) cap << "+" << kLineGapSeconds << " " << Call(n) << ">APRS:>Status number " << n << "\n";
    // After the prompt was answered.
    cap << "+16 " << Call(1) << ">APRS:>Filler 1\n";
    for (int k = 2; k <= kFillers; ++k) cap << "+0.01 " << Call(k) << ">APRS:>Filler " << k << "\n";
  }
  const fs::path home = dir_ / "home";
  e2e::MakeConfiguredHome(home, 40, 75, 512);
  {
    // Logging on: the log ring writes to LOGS as its lines scroll out.
    Station s;
    s.dir.SetHome(home);
    LoadConfigDefaults(s, "");
    ASSERT_TRUE(ReadConfig(s));
    s.cfg.logOn = -1;
    std::ofstream(home / "CFIGTK.VLK", std::ios::binary) << ConfigFileText(s);
  }
  // The path question (a typed answer, which waits as long as it takes) is
  // asked before the burst and answered once it is over.
  std::ofstream(dir_ / "run.vs") << "wait 3\nkey U\nwait " << burstSeconds + 12 << "\nscreen "
                                 << (dir_ / "during.txt").string()
                                 << "\nkey Enter\nwait 16\nkey L\nwait 1\nscreen " << (dir_ / "after.txt").string()
                                 << "\nquit\n";
  e2e::SimProcess feed;
  const std::string sim = (fs::path(VELK_BINARY).parent_path() / "velk_simtnc").string();
  ASSERT_TRUE(feed.Start({sim, "--linger", "40", "--feed", "0", (dir_ / "feed.cap").string()}));
  const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() + " --script " +
                          (dir_ / "run.vs").string() + " --tnc " + feed.link + " > " + (dir_ / "run.out").string() +
                          " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::ReadText(dir_ / "run.out");

  // The question was still up when the burst was over.
  const std::string during = e2e::ReadText(dir_ / "during.txt");
  EXPECT_NE(during.find("Enter a new path"), std::string::npos) << during;

  // The log files, oldest first, hold every line of the burst once, in order.
  std::vector<fs::path> logs;
  for (const auto& entry : fs::directory_iterator(home / "LOGS")) logs.push_back(entry.path());
  std::sort(logs.begin(), logs.end());
  ASSERT_FALSE(logs.empty());
  std::vector<int> numbers;
  for (const fs::path& log : logs) {
    std::istringstream in(e2e::ReadText(log));
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("Status number ");
      if (at != std::string::npos) numbers.push_back(std::stoi(line.substr(at + 14)));
    }
  }
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kLines + 1)) << "lines lost or logged twice";
  for (int n = 0; n <= kLines; ++n) {
    ASSERT_EQ(numbers[static_cast<std::size_t>(n)], n) << "the log is out of order at line " << n;
  }

  // The senders are in the tables: the first page of the latest-beacons
  // list names them in table order, each with its newest text.
  const std::string after = e2e::ReadText(dir_ / "after.txt");
  for (int k = 0; k < 10; ++k) {
    EXPECT_NE(after.find(Call(k) + " "), std::string::npos) << Call(k) << " is missing:\n" << after;
  }
}

}  // namespace
}  // namespace velk
