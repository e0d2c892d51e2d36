// The real program with a KISS TNC and a network feed at once, both played
// by velk_simtnc: the stations of both show in one picture, a packet both
// bring shows once, the receive gateway passes radio frames to the server
// byte for byte and leaves the exceptions alone, a network message for a
// station the radio hears goes on the radio once as third-party traffic
// with its sender's next position, and a wrong passcode keeps the feed from
// transmitting.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The radio: the gated frames, each exception, and a packet the feed brings too (last).
const char* kRadioCapture =
    "+12 K1RF>APRS:!4100.00N/07300.00W-Radio station\n"
    "+0.3 K2XYZ>APRS,WIDE1-1*,WIDE2-1:>Gated status\n"
    "+0.3 K3NET>APRS,TCPIP*:>from the net\n"
    "+0.3 K3NOG>APRS,NOGATE:>no gate\n"
    "+0.3 K3RFO>APRS,RFONLY:>rf only\n"
    "+0.3 K3QRY>APRS:?APRS?\n"
    "+0.3 K3TPN>APRS:}K3IN>APRS,TCPIP,K3TPN*:>inner from the net\n"
    "+0.3 K3TPR>APRS:}K3IR>APRS,WIDE1-1:>inner from the radio\n"
    "+0.3 K3TXX>APRS,TCPXX*:>from an unverified net station\n"
    "+0.3 K3TPX>APRS:}K3IX>APRS,TCPXX,K3TPX*:>inner from an unverified net station\n"
    "+1 W1AW>APRS,WIDE1-1*:!4003.50N/07401.75W-Both links\n";

const char* kFeedCapture =
    "+12 N5NET>APRS,TCPIP*,qAC,T2X:!4200.00N/07400.00W-Network station\n"
    "+3.2 W1AW>APRS,TCPIP*,qAC,T2X:!4003.50N/07401.75W-Both links\n";

// Sent by the server on cue, once the radio has been heard.
const char* kCue =
    "W9NET>APRS,TCPIP*,qAC,T2X::K1RF     :Hello radio{7\n"
    "W9NET>APRS,TCPIP*,qAC,T2X::K1NONE   :Never heard{8\n"
    "W8NET>APRS,TCPIP*,qAC,T2X:>just a status\n"
    "W9NET>APRS,TCPIP*,qAC,T2X:!4300.00N/07500.00W-Sender position\n"
    "W9NET>APRS,TCPIP*,qAC,T2X:!4300.10N/07500.00W-Sender moved\n";


std::vector<std::string> LinesWith(const std::string& text, const std::string& what) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(what) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

class TwoLinksE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-twolinks-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "radio.cap") << kRadioCapture;
    std::ofstream(dir_ / "feed.cap") << kFeedCapture;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  std::string Sim() const { return (fs::path(VELK_BINARY).parent_path() / "velk_simtnc").string(); }

  // Runs the station on both links with `passcode`; the cue goes to the
  // server `cueAfterSeconds` into the run.
  void Run(const std::string& name, const std::string& passcode, const std::string& script, double cueAfterSeconds) {
    e2e::SimProcess radio, feed;
    ASSERT_TRUE(radio.Start({Sim(), "--linger", "60", "--kiss", "--tcp", "0", "--log", (dir_ / (name + "-radio.log")).string(),
                             (dir_ / "radio.cap").string()}));
    ASSERT_TRUE(feed.Start({Sim(), "--linger", "60", "--feed", "0", "--passcode", "12345", "--log",
                            (dir_ / (name + "-server.log")).string(), "--cue", (dir_ / (name + ".cue")).string(),
                            (dir_ / "feed.cap").string()}));
    const fs::path home = dir_ / name;
    e2e::MakeConfiguredHome(home, 41, 74, 512);
    std::ofstream(dir_ / (name + ".vs")) << script;
    const std::string cmd = std::string(VELK_BINARY) + " --headless --home " + home.string() + " --script " +
                            (dir_ / (name + ".vs")).string() + " --tnc " + radio.link + " --tnc " + feed.link + ":" +
                            passcode + " --igate --tnc-log " + (dir_ / (name + ".log")).string() + " > " +
                            (dir_ / (name + ".out")).string() + " 2>&1";
    int rc = -1;
    std::thread station([&] { rc = std::system(cmd.c_str()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(cueAfterSeconds * 1000)));
    std::ofstream(dir_ / (name + ".cue")) << kCue;
    station.join();
    EXPECT_EQ(rc, 0) << e2e::ReadText(dir_ / (name + ".out"));
    radio.Stop();
    feed.Stop();
  }

  std::string Text(const std::string& file) const { return e2e::ReadText(dir_ / file); }

  fs::path dir_;
};

TEST_F(TwoLinksE2e, ARadioAndAFeedMakeOnePictureAndTheGatewayPassesWhatItShould) {
  const std::string screens = (dir_ / "both").string();
  Run("both", "12345",
      "wait 19\nkey V\nwait 1\nscreen " + screens + "-view.txt\nkey P\nwait 1\nscreen " + screens +
          "-posits.txt\nkey L\nwait 1\nscreen " + screens + "-latest.txt\nwait 21\nkey P\nwait 6\nscreen " + screens +
          "-end.txt\nquit\n",
      21);
  const std::string view = Text("both-view.txt");
  const std::string posits = Text("both-posits.txt");
  const std::string end = Text("both-end.txt");
  const std::string server = Text("both-server.log");
  const std::string radio = Text("both-radio.log");

  // One picture: the radio's station, the network's, and the one both
  // brought, shown once and marked as heard on both.
  EXPECT_EQ(LinesWith(view, "W1AW>").size(), 1u) << view;
  const auto row = [&](const std::string& call) {
    const std::vector<std::string> rows = LinesWith(posits, call + " ");
    return rows.empty() ? std::string() : rows.front();
  };
  EXPECT_NE(row("K1RF").find("RF "), std::string::npos) << posits;
  EXPECT_NE(row("N5NET").find("NET"), std::string::npos) << posits;
  EXPECT_NE(row("W1AW").find("R+N"), std::string::npos) << posits;

  // The gateway: radio frames byte for byte, the exceptions left alone.
  EXPECT_NE(server.find("login: N0TEST with passcode"), std::string::npos) << server;
  for (const char* gated : {"tx: K2XYZ>APRS,WIDE1-1*,WIDE2-1,qAR,N0TEST:>Gated status\n",
                            "tx: K1RF>APRS,qAR,N0TEST:!4100.00N/07300.00W-Radio station\n",
                            "tx: K3IR>APRS,WIDE1-1,qAR,N0TEST:>inner from the radio\n",
                            "tx: W1AW>APRS,WIDE1-1*,qAR,N0TEST:!4003.50N/07401.75W-Both links\n"}) {
    EXPECT_NE(server.find(gated), std::string::npos) << gated << server;
  }
  for (const char* kept : {"K3NET", "K3NOG", "K3RFO", "K3QRY", "K3IN", "K3TPN", "K3TXX", "K3IX", "K3TPX", "N5NET", "W9NET",
                           "qAR,N0TEST:}"}) {
    EXPECT_EQ(server.find(kept), std::string::npos) << kept << " must not be gated\n" << server;
  }
  // ... though the radio brought them (the statuses among them stand in the latest beacons).
  const std::string latest = Text("both-latest.txt");
  for (const char* exception : {"K3NET ", "K3NOG ", "K3RFO ", "K3TXX "}) {
    EXPECT_NE(latest.find(exception), std::string::npos) << exception << " never came on the radio\n" << latest;
  }
  // The own packets go to the network directly, never as gated ones.
  const std::vector<std::string> own = LinesWith(server, "tx: N0TEST>");
  EXPECT_FALSE(own.empty()) << server;
  for (const std::string& line : own) {
    EXPECT_NE(line.find(",TCPIP*:"), std::string::npos) << line;
    EXPECT_EQ(line.find("qAR"), std::string::npos) << line;
  }

  // The network message for the radio's station, once, then its sender's
  // next position, once; nothing else from the network.
  const std::vector<std::string> thirdParty = LinesWith(radio, ":}");
  ASSERT_EQ(thirdParty.size(), 2u) << radio;
  EXPECT_EQ(thirdParty[0], "tx: N0TEST>APZVLK,WIDE1-1:}W9NET>APRS,TCPIP,N0TEST*::K1RF     :Hello radio{7");
  EXPECT_EQ(thirdParty[1], "tx: N0TEST>APZVLK,WIDE1-1:}W9NET>APRS,TCPIP,N0TEST*:!4300.00N/07500.00W-Sender position");
  for (const char* never : {"K1NONE", "W8NET", "Sender moved", "N5NET", "qA"}) {
    for (const std::string& line : LinesWith(radio, "tx:")) EXPECT_EQ(line.find(never), std::string::npos) << line;
  }
  EXPECT_NE(end.find("RF:up NET:up GATE:on"), std::string::npos) << end;
}

TEST_F(TwoLinksE2e, AWrongPasscodeLeavesTransmitToTheNetworkOff) {
  const std::string screens = (dir_ / "wrong").string();
  Run("wrong", "99999", "wait 16\nkey P\nwait 6\nscreen " + screens + "-posits.txt\nquit\n", 5);
  const std::string server = Text("wrong-server.log");
  const std::string posits = Text("wrong-posits.txt");
  EXPECT_NE(server.find("login: N0TEST wrong passcode"), std::string::npos) << server;
  EXPECT_TRUE(LinesWith(server, "tx:").empty()) << "nothing sent, nothing gated:\n" << server;
  EXPECT_NE(posits.find("NET:rx,unverified GATE:off"), std::string::npos) << posits;
  // The radio still transmits.
  EXPECT_FALSE(LinesWith(Text("wrong-radio.log"), "tx: N0TEST>").empty());
}

}  // namespace
}  // namespace velk
