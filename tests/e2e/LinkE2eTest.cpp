// The same traffic reaches the station alike whether the simulated TNC runs
// inside the program, as its own program on a pseudo-terminal (the real
// serial path), behind a TCP bridge, as a KISS TNC on either, or as a server
// of the network; and every TCP link that drops comes back set up again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

const char* kCapture =
    // Twelve seconds leave a slow start on a busy machine time to bring the
    // link up and set up the TNC, whose replies would scroll VIEW.
    "# three frames, after the station has started and set up its TNC\n"
    "+12 W1AW>APRS:!4903.50N/07201.75W-First frame\n"
    "+0.2 K2XYZ>APRS:>Second frame, a status\n"
    "+0.2 N3ABC>APRS,RELAY*:!4000.00N/07500.00W>Third frame\n";

using e2e::SimProcess;

class LinkE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-link-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "traffic.cap") << kCapture;
    std::ofstream(dir_ / "run.vs") << "wait 16\nkey V\nwait 1\nscreen " << (dir_ / "view.txt").string() << "\nquit\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The frames the VIEW screen shows after a run over `link`.
  std::vector<std::string> FramesSeen(const std::string& name, const std::string& link) {
    const fs::path home = dir_ / name;
    e2e::MakeConfiguredHome(home, 40, 75, 512);
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() +
                            " --script " + (dir_ / "run.vs").string() + " --tnc " + link + " --tnc-log " +
                            (dir_ / (name + ".log")).string() + " > " + (dir_ / (name + ".out")).string() + " 2>&1";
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

  // A run of `seconds` over `link` while the simulator behind it is stopped
  // and started again on the same port; what the station wrote, as logged.
  std::string LogAcrossARestart(const std::string& name, const std::vector<std::string>& simArgs) {
    std::vector<std::string> args = simArgs;
    SimProcess first;
    EXPECT_TRUE(first.Start(args));
    const std::string link = first.link;
    const std::string port = link.substr(link.rfind(':') + 1);
    const fs::path home = dir_ / name;
    e2e::MakeConfiguredHome(home, 40, 75, 512);
    std::ofstream(dir_ / (name + ".vs")) << "wait 20\nquit\n";
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() + " --script " +
                            (dir_ / (name + ".vs")).string() + " --tnc " + link + " --tnc-log " +
                            (dir_ / (name + ".log")).string() + " > " + (dir_ / (name + ".out")).string() + " 2>&1";
    int rc = -1;
    std::thread station([&] { rc = std::system(cmd.c_str()); });
    // Give the station time to connect and set up, then take the far side
    // away and bring it back where it was.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    kill(first.pid, SIGTERM);
    waitpid(first.pid, nullptr, 0);
    first.pid = -1;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (std::string& a : args) {
      if (a == "0") a = port;
    }
    SimProcess second;
    EXPECT_TRUE(second.Start(args));
    station.join();
    EXPECT_EQ(rc, 0) << e2e::ReadText(dir_ / (name + ".out"));
    return e2e::ReadText(dir_ / (name + ".log"));
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  std::string SimProgram() const { return (fs::path(VELK_BINARY).parent_path() / "velk_simtnc").string(); }

  fs::path dir_;
};

TEST_F(LinkE2e, PseudoTerminalAndTcpBridgeGiveWhatTheInProcessTncGives) {
  const std::vector<std::string> inProcess = FramesSeen("inprocess", "sim:" + (dir_ / "traffic.cap").string());
  ASSERT_EQ(inProcess.size(), 3u);
  EXPECT_EQ(inProcess[0], "W1AW>APRS:!4903.50N/07201.75W-First frame");

  SimProcess pty;
  ASSERT_TRUE(pty.Start({SimProgram(), "--linger", "6", (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(FramesSeen("pty", pty.link), inProcess) << "over " << pty.link;

  SimProcess tcp;
  ASSERT_TRUE(tcp.Start({SimProgram(), "--linger", "6", "--tcp", "0", (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(tcp.link.rfind("tcp:127.0.0.1:", 0), 0u);
  EXPECT_EQ(FramesSeen("tcp", tcp.link), inProcess) << "over " << tcp.link;
}

TEST_F(LinkE2e, KissTncsGiveWhatTheTextTncGives) {
  const std::vector<std::string> inProcess = FramesSeen("inprocess", "sim:" + (dir_ / "traffic.cap").string());
  ASSERT_EQ(inProcess.size(), 3u);

  SimProcess pty;
  ASSERT_TRUE(pty.Start({SimProgram(), "--linger", "6", "--kiss", (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(pty.link.rfind("kiss:/dev/", 0), 0u) << pty.link;
  EXPECT_EQ(FramesSeen("kiss", pty.link), inProcess) << "over " << pty.link;
  EXPECT_NE(e2e::ReadText(dir_ / "kiss.log").find("[kiss parameters] TXDELAY 30"), std::string::npos);

  SimProcess tcp;
  ASSERT_TRUE(tcp.Start({SimProgram(), "--linger", "6", "--kiss", "--tcp", "0", (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(tcp.link.rfind("kiss-tcp:127.0.0.1:", 0), 0u) << tcp.link;
  EXPECT_EQ(FramesSeen("kisstcp", tcp.link), inProcess) << "over " << tcp.link;
}

TEST_F(LinkE2e, ANetworkFeedGivesWhatTheTextTncGives) {
  const std::vector<std::string> inProcess = FramesSeen("inprocess", "sim:" + (dir_ / "traffic.cap").string());
  ASSERT_EQ(inProcess.size(), 3u);
  SimProcess feed;
  ASSERT_TRUE(feed.Start({SimProgram(), "--linger", "6", "--log", (dir_ / "server.log").string(), "--feed", "0",
                          (dir_ / "traffic.cap").string()}));
  EXPECT_EQ(feed.link.rfind("net:127.0.0.1:", 0), 0u) << feed.link;
  EXPECT_EQ(FramesSeen("feed", feed.link + ":12345"), inProcess) << "over " << feed.link;
  const std::string log = e2e::ReadText(dir_ / "feed.log");
  EXPECT_NE(log.find("[login] user N0TEST pass ***** vers VELK "), std::string::npos) << log;
  EXPECT_EQ(log.find("12345"), std::string::npos) << "the passcode is never logged";
  EXPECT_NE(e2e::ReadText(dir_ / "server.log").find("login: N0TEST with passcode"), std::string::npos);
}

TEST_F(LinkE2e, ATcpBridgeThatRestartsIsSetUpAgain) {
  const std::string log =
      LogAcrossARestart("bridge", {SimProgram(), "--linger", "60", "--tcp", "0", (dir_ / "traffic.cap").string()});
  EXPECT_GE(Count(log, "MYCALL N0TEST"), 2) << log;
}

TEST_F(LinkE2e, AKissTncThatRestartsGetsItsParametersAndSetUpAgain) {
  const std::string log = LogAcrossARestart(
      "kissback", {SimProgram(), "--linger", "60", "--kiss", "--tcp", "0", (dir_ / "traffic.cap").string()});
  EXPECT_GE(Count(log, "[kiss parameters]"), 2) << log;
  EXPECT_GE(Count(log, "MYCALL N0TEST"), 2) << log;
}

TEST_F(LinkE2e, AFeedServerThatRestartsGetsTheLoginAgain) {
  const std::string log =
      LogAcrossARestart("feedback", {SimProgram(), "--linger", "60", "--feed", "0", (dir_ / "traffic.cap").string()});
  EXPECT_GE(Count(log, "[login] user N0TEST pass -1"), 2) << log;
}

TEST_F(LinkE2e, TheOperatorSeesTheLinkGoAway) {
  // The simulator ends right after its capture, as a bridge switched off
  // would. (A pseudo-terminal that goes away gives its name to the next one
  // made on the machine, which the station, retrying the name, would take
  // from another test running meanwhile.)
  SimProcess pty;
  ASSERT_TRUE(pty.Start({SimProgram(), "--linger", "0", "--tcp", "0", (dir_ / "traffic.cap").string()}));
  const fs::path home = dir_ / "gone";
  e2e::MakeConfiguredHome(home, 40, 75, 512);
  std::ofstream(dir_ / "gone.vs") << "wait 22\nscreen " << (dir_ / "gone.txt").string() << "\nquit\n";
  const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() + " --script " +
                          (dir_ / "gone.vs").string() + " --tnc " + pty.link + " --tnc-log " + (dir_ / "gone.log").string() +
                          " > " + (dir_ / "gone.out").string() +
                          " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::ReadText(dir_ / "gone.out");
  const std::string screen = e2e::ReadText(dir_ / "gone.txt");
  EXPECT_NE(screen.find("TNC link lost"), std::string::npos) << screen << e2e::ReadText(dir_ / "gone.log");
}

}  // namespace
}  // namespace velk
