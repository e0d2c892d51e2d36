// Nothing heard is lost by the real program over its real links: a burst
// far larger than any buffer of the station, a link that never ends its
// lines, a bridge that drops the station and takes it back at once, the
// prompts around every beacon, and the signals that end a headless station.
// The far side is played here (a TCP peer) or by velk_simtnc.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"
#include "platform/Serial.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The real program started in the background, headless, on a link.
class StationProcess {
 public:
  bool Start(const std::vector<std::string>& args, const fs::path& output) {
    pid_ = fork();
    if (pid_ == 0) {
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      const int none = ::open("/dev/null", O_RDONLY);
      dup2(none, 0);
      // Under AddressSanitizer freed memory waits in a quarantine of a few
      // hundred MB before it is reused: a bound would not show through it.
      std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
      asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
      ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid_ > 0;
  }
  // The exit status once it ended, -1 when it did not within `timeout`.
  int Wait(std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
  void Signal(int number) const { ::kill(pid_, number); }
  // The resident memory in kB, from the system's view of the process.
  long ResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }
  ~StationProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

// The far side of a TCP link: for each connection it accepts, `serve` runs
// with the connection's descriptor (blocking), on a thread of its own.
class TcpPeer {
 public:
  using Serve = std::function<void(int fd, int connection)>;
  explicit TcpPeer(Serve serve) : listener_(TcpListener::Listen(0)), serve_(std::move(serve)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~TcpPeer() {
    stop_ = true;
    thread_.join();
  }
  int Port() const { return listener_->Port(); }
  int Connections() const { return connections_; }
  bool Stopping() const { return stop_; }

  // Writes every byte on a blocking descriptor; false when the station went away.
  static bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Reads (and drops) what the station writes until it hangs up or the
  // peer is stopping.
  void Drain(int fd) const {
    FdStream stream(::dup(fd));
    while (!stop_ && !stream.PeerClosed()) stream.Read(0.2);
  }

 private:
  void Run() {
    while (!stop_) {
      std::unique_ptr<FdStream> station = listener_->Accept(0.2);
      if (!station) continue;
      const int fd = station->Fd();
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      serve_(fd, ++connections_);
    }
  }

  std::unique_ptr<TcpListener> listener_;
  Serve serve_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

class NothingLostE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-lost-e2e-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    e2e::MakeConfiguredHome(dir_ / "home", 40, 75, 512);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The station on `link`, with a TNC log; extra arguments follow.
  bool StartStation(StationProcess& station, const std::string& link, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {VELK_BINARY, "--headless", "--home", (dir_ / "home").string(), "--tnc", link,
                                     "--tnc-log", (dir_ / "tnc.log").string()};
    // A feed alone: the radio the home configures (COM1:) stays closed.
    if (link.rfind("net:", 0) == 0) args.insert(args.end(), {"--tnc", "none"});
    args.insert(args.end(), extra.begin(), extra.end());
    return station.Start(args, dir_ / "out.txt");
  }

  // Every line of the station's packet log files.
  std::string LoggedText() const {
    std::string all;
    if (!fs::exists(dir_ / "home" / "LOGS")) return all;
    for (const auto& entry : fs::directory_iterator(dir_ / "home" / "LOGS")) all += e2e::ReadText(entry.path());
    return all;
  }

  std::string Output() const { return e2e::ReadText(dir_ / "out.txt"); }

  fs::path dir_;
};

// True once no byte of the local TCP connections to or from `port` waits
// in a queue of the system: everything the peer sent was taken and read.
bool QueuesEmpty(int port, std::chrono::seconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    bool found = false, waiting = false;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
      std::ifstream in(table);
      std::string line;
      std::getline(in, line);  // the column heads
      while (std::getline(in, line)) {
        // "sl local_address rem_address st tx_queue:rx_queue ..." with ports in hex.
        char local[64] = {}, remote[64] = {};
        unsigned state = 0;
        unsigned long txQueue = 0, rxQueue = 0;
        if (std::sscanf(line.c_str(), " %*d: %63s %63s %x %lx:%lx", local, remote, &state, &txQueue, &rxQueue) != 5) continue;
        auto portOf = [](const char* address) {
          const char* colon = std::strrchr(address, ':');
          return colon ? static_cast<int>(std::strtol(colon + 1, nullptr, 16)) : -1;
        };
        if (state != 1) continue;  // established connections only
        if (portOf(local) != port && portOf(remote) != port) continue;
        found = true;
        if (txQueue != 0 || rxQueue != 0) waiting = true;
      }
    }
    if (found && !waiting) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Distinct texts from a few hundred senders, as a busy feed brings them.
std::string BurstLine(int i) {
  char line[128];
  std::snprintf(line, sizeof line, "K%dB-%d>APRS,TCPIP*,qAC,T2TEST:>burst line %05d of a busy hour on the network",
                i % 600, i % 15, i);
  return line;
}

TEST_F(NothingLostE2e, ABurstOverTcpIsDecodedWholeLineByLine) {
  constexpr int kLines = 40000;
  struct Row {
    const char* name;
    const char* scheme;
    const char* lineEnd;
  };
  for (const Row& row : {Row{"text TNC bridge", "tcp:", "\r"}, Row{"network feed", "net:", "\r\n"}}) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_ / "home");
    e2e::MakeConfiguredHome(dir_ / "home", 40, 75, 512);
    std::atomic<bool> sent{false};
    TcpPeer peer([&](int fd, int connection) {
      if (connection > 1) return;
      std::string all;
      for (int i = 0; i < kLines; ++i) all += BurstLine(i) + row.lineEnd;
      // All at once: the station reads as fast as it decodes, and the
      // rest waits in the system's buffers on both sides.
      sent = TcpPeer::WriteAll(fd, all);
      peer.Drain(fd);
    });
    StationProcess station;
    ASSERT_TRUE(StartStation(station, row.scheme + std::string("127.0.0.1:") + std::to_string(peer.Port())));
    for (int waited = 0; waited < 600 && !sent; ++waited) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(sent) << "the station never took the whole burst\n" << Output();
    // The last write still lies in the buffers on both sides: wait until the
    // station has read all of it (on a loaded machine that is not a fixed
    // moment), then give its last pass a moment to decode what it read.
    ASSERT_TRUE(QueuesEmpty(peer.Port(), 120s)) << "the station stopped reading the burst\n" << Output();
    std::this_thread::sleep_for(1s);
    station.Signal(SIGTERM);
    ASSERT_EQ(station.Wait(60s), 0) << Output();

    const std::string logged = LoggedText();
    std::set<int> heard;
    for (std::size_t at = logged.find(">burst line "); at != std::string::npos; at = logged.find(">burst line ", at + 1)) {
      heard.insert(std::stoi(logged.substr(at + 12, 5)));
    }
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(kLines)) << "lines missing from the packet log";
    EXPECT_EQ(logged.find("lines dropped"), std::string::npos);
    EXPECT_EQ(e2e::ReadText(dir_ / "tnc.log").find("[dropped]"), std::string::npos);
  }
}

TEST_F(NothingLostE2e, ALinkWithoutLineEndsHoldsAtMostALineAndDropsItWhole) {
  struct Row {
    const char* name;
    const char* scheme;
  };
  for (const Row& row : {Row{"text TNC bridge", "tcp:"}, Row{"network feed", "net:"}}) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_ / "home");
    e2e::MakeConfiguredHome(dir_ / "home", 40, 75, 512);
    std::atomic<int> phase{0};  // 1: the flood is going, 2: it is over and a frame followed
    TcpPeer peer([&](int fd, int connection) {
      if (connection > 1) return;
      TcpPeer::WriteAll(fd, "K0BEF>APRS:>before the flood\r\n");
      phase = 1;
      // 300 MB without a line end, the start of it looking like a frame.
      const std::string chunk = "K0BAD>APRS:>" + std::string(1 << 20, 'x');
      for (int i = 0; i < 300 && !peer.Stopping(); ++i) {
        if (!TcpPeer::WriteAll(fd, chunk)) return;
      }
      TcpPeer::WriteAll(fd, "\r\nK0AFT>APRS:>after the flood\r\n");
      phase = 2;
      peer.Drain(fd);
    });
    StationProcess station;
    ASSERT_TRUE(StartStation(station, row.scheme + std::string("127.0.0.1:") + std::to_string(peer.Port())));
    for (int waited = 0; waited < 300 && phase == 0; ++waited) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1s);
    const long before = station.ResidentKb();
    long most = before;
    for (int waited = 0; waited < 1200 && phase != 2; ++waited) {
      std::this_thread::sleep_for(100ms);
      most = std::max(most, station.ResidentKb());
    }
    ASSERT_EQ(phase, 2) << "the station stopped reading the flood\n" << Output();
    // The end of the flood is still in the buffers for a moment.
    for (int waited = 0; waited < 300 && e2e::ReadText(dir_ / "tnc.log").find("[dropped]") == std::string::npos;
         ++waited) {
      std::this_thread::sleep_for(100ms);
      most = std::max(most, station.ResidentKb());
    }
    std::this_thread::sleep_for(1s);
    station.Signal(SIGTERM);
    ASSERT_EQ(station.Wait(60s), 0) << Output();
    // The flood is 300 MB; the station held a line's worth of it.
    EXPECT_LT(most - before, 64 * 1024) << "resident kB grew from " << before << " to " << most;
    const std::string logged = LoggedText();
    EXPECT_NE(logged.find(">before the flood"), std::string::npos) << logged;
    EXPECT_NE(logged.find(">after the flood"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("K0BAD"), std::string::npos) << "nothing of the dropped line is decoded";
    EXPECT_NE(e2e::ReadText(dir_ / "tnc.log").find("[dropped] 1 received line "), std::string::npos)
        << e2e::ReadText(dir_ / "tnc.log");
  }
}

// What the station wrote on a descriptor, read until it has been quiet for
// `quietSeconds` or the text holds `until`.
std::string ReadUntil(int fd, const std::string& until, double quietSeconds) {
  FdStream stream(::dup(fd));
  std::string got;
  for (std::string more; got.find(until) == std::string::npos && !(more = stream.Read(quietSeconds)).empty();) got += more;
  return got;
}

TEST_F(NothingLostE2e, ABridgeThatDropsAndTakesTheStationBackAtOnceGetsTheSetUpAgain) {
  // The bridge hangs up on the first connection as soon as it is made, while
  // the station is sending the set-up, and accepts the next one at once, as
  // a serial-to-network bridge that serves one client at a time does.
  std::string secondSetUp;
  TcpPeer peer([&](int fd, int connection) {
    if (connection == 1) return;
    if (connection == 2) {
      secondSetUp = ReadUntil(fd, "MONITOR ON", 8);
      for (int i = 0; i < 10 && !peer.Stopping(); ++i) {
        TcpPeer::WriteAll(fd, "K0BAK>APRS:>after the reconnect " + std::to_string(i) + "\r");
        std::this_thread::sleep_for(500ms);
      }
    }
    peer.Drain(fd);
  });
  std::ofstream(dir_ / "run.vs") << "wait 14\nscreen " << (dir_ / "screen.txt").string() << "\nquit\n";
  StationProcess station;
  ASSERT_TRUE(StartStation(station, "tcp:127.0.0.1:" + std::to_string(peer.Port()),
                           {"--script", (dir_ / "run.vs").string()}));
  ASSERT_EQ(station.Wait(60s), 0) << Output();
  EXPECT_GE(peer.Connections(), 2);
  // The init file's lines, which only the set-up sends (a beacon sends MYCALL too).
  EXPECT_NE(secondSetUp.find("MONITOR ON"), std::string::npos) << "the new connection got no set-up: " << secondSetUp;
  const std::string screen = e2e::ReadText(dir_ / "screen.txt");
  EXPECT_EQ(screen.find("link lost"), std::string::npos) << screen;
  EXPECT_NE(screen.find("K0BAK"), std::string::npos) << screen;
}

TEST_F(NothingLostE2e, AFeedThatDropsAndTakesTheStationBackAtOnceGetsTheLoginAgain) {
  std::string secondLogin;
  TcpPeer peer([&](int fd, int connection) {
    const std::string login = ReadUntil(fd, "\n", 8);
    if (connection == 2) secondLogin = login;
    if (connection == 1) return;  // hangs up after the login
    peer.Drain(fd);
  });
  std::ofstream(dir_ / "run.vs") << "wait 8\nquit\n";
  StationProcess station;
  ASSERT_TRUE(StartStation(station, "net:127.0.0.1:" + std::to_string(peer.Port()),
                           {"--script", (dir_ / "run.vs").string()}));
  ASSERT_EQ(station.Wait(60s), 0) << Output();
  EXPECT_NE(secondLogin.find("user N0TEST pass -1"), std::string::npos) << "the new connection got no login";
}


// Frames every 50 ms while the station sends its first beacons: the TNC's
// prompts come with no line end between them and the next frame runs into
// them. No frame is lost, on a text TNC, a KISS TNC or the feed; on the last
// two the beacon goes out without a trip through command mode.
TEST_F(NothingLostE2e, NoFrameIsLostAroundABeacon) {
  constexpr int kFrames = 400;
  {
    std::ofstream capture(dir_ / "busy.cap");
    capture << "+2 K0AA>APRS:>busy channel 000\n";
    for (int i = 1; i < kFrames; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "+0.05 K0A%c>APRS:>busy channel %03d\n", 'A' + i % 26, i);
      capture << line;
    }
  }
  struct Row {
    const char* name;
    std::vector<std::string> simArgs;
    std::string linkSuffix;
    bool commandMode;
  };
  const std::string sim = (fs::path(VELK_BINARY).parent_path() / "velk_simtnc").string();
  const std::string capture = (dir_ / "busy.cap").string();
  const std::string simLog = (dir_ / "sim.log").string();
  const std::vector<Row> rows = {
      // Over a bridge rather than a pseudo-terminal: the bridge holds what
      // the TNC printed before the station came, where a pseudo-terminal's
      // opening would flush it, and no frame of the count is lost that way.
      {"text TNC behind a TCP bridge", {sim, "--linger", "30", "--log", simLog, "--tcp", "0", capture}, "", true},
      {"KISS TNC over TCP", {sim, "--linger", "30", "--log", simLog, "--kiss", "--tcp", "0", capture}, "", false},
      {"network feed", {sim, "--linger", "30", "--log", simLog, "--feed", "0", capture}, ":12345", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_ / "home");
    e2e::MakeConfiguredHome(dir_ / "home", 40, 75, 512);
    e2e::SimProcess simulator;
    ASSERT_TRUE(simulator.Start(row.simArgs));
    StationProcess station;
    ASSERT_TRUE(StartStation(station, simulator.link + row.linkSuffix));
    std::this_thread::sleep_for(27s);
    station.Signal(SIGTERM);
    ASSERT_EQ(station.Wait(60s), 0) << Output();
    const std::string logged = LoggedText();
    std::vector<int> missing;
    for (int i = 0; i < kFrames; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, ">busy channel %03d", i);
      if (logged.find(text) == std::string::npos) missing.push_back(i);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " frames lost, the first " << (missing.empty() ? -1 : missing[0]);
    const std::string sent = e2e::ReadText(simLog);
    EXPECT_NE(sent.find("N0TEST>"), std::string::npos) << "no beacon went out:\n" << sent;
    // The beacon's trip through command mode ends the connection with "D".
    const std::string wire = e2e::ReadText(dir_ / "tnc.log");
    EXPECT_EQ(wire.find("\nD^M\n") != std::string::npos, row.commandMode) << wire;
  }
}

TEST_F(NothingLostE2e, HangUpAndInterruptEndTheStationAsTerminateDoes) {
  TcpPeer peer([&](int fd, int) {
    TcpPeer::WriteAll(fd, "K0SIG>APRS:>heard before the signal\r\n");
    peer.Drain(fd);
  });
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    fs::remove(dir_ / "home" / "BAKS" / "BACKUP.TRK");
    StationProcess station;
    ASSERT_TRUE(StartStation(station, "net:127.0.0.1:" + std::to_string(peer.Port())));
    std::this_thread::sleep_for(4s);
    station.Signal(number);
    EXPECT_EQ(station.Wait(60s), 0) << Output();
    const std::string backup = e2e::ReadText(dir_ / "home" / "BAKS" / "BACKUP.TRK");
    EXPECT_NE(backup.find("K0SIG"), std::string::npos) << "no backup with what was heard";
  }
}

}  // namespace
}  // namespace velk
