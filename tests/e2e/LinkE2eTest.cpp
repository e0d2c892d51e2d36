// The same traffic reaches the station alike whether the simulated TNC runs
// inside the program, as its own program on a pseudo-terminal (the real
// serial path), or behind a TCP bridge.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

const char* kCapture =
    "# three frames, after the station has started and set up its TNC\n"
    "+2.5 W1AW>APRS:!4903.50N/07201.75W-First frame\n"
    "+0.2 K2XYZ>APRS:>Second frame, a status\n"
    "+0.2 N3ABC>APRS,RELAY*:!4000.00N/07500.00W>Third frame\n";

// A simulator program started in the background; its first output line names the link.
struct SimProcess {
  pid_t pid = -1;
  std::string link;

  bool Start(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') link += c;
    close(out[0]);
    return !link.empty();
  }
  ~SimProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

class LinkE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-link-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "traffic.cap") << kCapture;
    std::ofstream(dir_ / "run.vs") << "wait 5\nkey V\nwait 1\nscreen " << (dir_ / "view.txt").string() << "\nquit\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The frames the VIEW screen shows after a run over `link`.
  std::vector<std::string> FramesSeen(const std::string& name, const std::string& link) {
    const fs::path home = dir_ / name;
    e2e::MakeConfiguredHome(home, 40, 75, 512);
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() +
                            " --script " + (dir_ / "run.vs").string() + " --tnc " + link + " > " +
                            (dir_ / (name + ".out")).string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << e2e::ReadText(dir_ / (name + ".out"));
    std::vector<std::string> frames;
    std::istringstream view(e2e::ReadText(dir_ / "view.txt"));
    for (std::string row; std::getline(view, row);) {
      for (const char* call : {"W1AW>", "K2XYZ>", "N3ABC>"}) {
        const std::size_t at = row.find(call);
        if (at != std::string::npos) frames.push_back(row.substr(at, row.find_last_not_of(' ') + 1 - at));
      }
    }
    return frames;
  }

  std::string SimProgram() const { return (fs::path(VELK_BINARY).parent_path() / "velk_simtnc").string(); }

  fs::path dir_;
};

TEST_F(LinkE2e, PseudoTerminalAndTcpBridgeGiveWhatTheInProcessTncGives) {
  const std::vector<std::string> inProcess = FramesSeen("inprocess", "sim:" + (dir_ / "traffic.cap").string());
  ASSERT_EQ(inProcess.size(), 3u);
  EXPECT_EQ(inProcess[0], "W1AW>APRS:!4903.50N/07201.75W-First frame");

  SimProcess pty;
  ASSERT_TRUE(pty.Start({SimProgram(), "--linger", "3", (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(FramesSeen("pty", pty.link), inProcess) << "over " << pty.link;

  SimProcess tcp;
  ASSERT_TRUE(tcp.Start({SimProgram(), "--linger", "3", "--tcp", "0", (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(tcp.link.rfind("tcp:127.0.0.1:", 0), 0u);
  EXPECT_EQ(FramesSeen("tcp", tcp.link), inProcess) << "over " << tcp.link;
}

TEST_F(LinkE2e, TheOperatorSeesTheDeviceGoAway) {
  // The simulator ends right after its capture, as a pulled USB adapter would.
  SimProcess pty;
  ASSERT_TRUE(pty.Start({SimProgram(), "--linger", "0", (dir_ / "traffic.cap").string()}));
  const fs::path home = dir_ / "gone";
  e2e::MakeConfiguredHome(home, 40, 75, 512);
  std::ofstream(dir_ / "gone.vs") << "wait 12\nscreen " << (dir_ / "gone.txt").string() << "\nquit\n";
  const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() + " --script " +
                          (dir_ / "gone.vs").string() + " --tnc " + pty.link + " --tnc-log " + (dir_ / "gone.log").string() + " > " + (dir_ / "gone.out").string() +
                          " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::ReadText(dir_ / "gone.out");
  const std::string screen = e2e::ReadText(dir_ / "gone.txt");
  EXPECT_NE(screen.find("TNC link lost"), std::string::npos) << screen << e2e::ReadText(dir_ / "gone.log");
}

}  // namespace
}  // namespace velk
