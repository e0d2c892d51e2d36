// The digipeater path of the own packets: changed only when the next packet
// needs another one, with the exact TNC commands; named paths of message
// lines; reading and setting the default path through the TNC.
#include <gtest/gtest.h>

#include "PromptWatcher.h"
#include "TrafficTestStation.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"

namespace velk {
namespace {

using testing::TrafficTest;

// Exercises how the station switches the TNC between digipeater paths, comparing the exact bytes
// sent and the frames that result. s.cfg.tncPath holds the path the station believes is set, while
// the simulator holds the real one, and a switch is sent only when the wanted path differs from
// that belief. Set-up adds one usable named path, "WI", and one empty record to the base station.
// The later tests drive the operator's dialogue, where keys are queued beforehand or typed by a
// watcher during the wait.
class PathsTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    s.cfg.pathNames[0] = Pad("WI VIA WIDE2-2", 64);
    s.cfg.pathNames[1] = Pad("* empty", 64);
  }
  // Slots count from 1, so the counter is raised before the line is stored. The line is overdue by
  // one second, and the next SendMessages may take it.
  void AddLine(const std::string& line) {
    TrafficState& t = s.traffic;
    ++t.outCount;
    t.outMsg[t.outCount] = line;
    t.msgNext[t.outCount] = s.Mono() - 1;
    t.msgPeriod[t.outCount] = 8;
  }
};

TEST_F(PathsTest, SetPathChangesTheTncOnlyWhenNeeded) {
  // A send 60 s ago keeps the wait for the previous packet out of this test.
  s.traffic.lastSendTime = s.Mono() - 60;
  SetPath(s, " VIA RELAY");
  EXPECT_EQ(NewBytes(), "") << "the TNC holds this path already";

  SetPath(s, " VIA WIDE2-2");
  EXPECT_EQ(NewBytes(), "\x03UN VELK VIA WIDE2-2\rconv\r");
  EXPECT_EQ(s.cfg.tncPath, " VIA WIDE2-2");
  EXPECT_EQ(sim_->UnprotoText(), "VELK VIA WIDE2-2");
  EXPECT_FALSE(sim_->CommandMode());
  EXPECT_EQ(s.radio.port->BytesWaiting(), 0u) << "the TNC's answers are discarded";

  // For an empty path the whole command comes from unprotoCmd, with no VIA part added.
  s.tnc.unprotoCmd = "UN ALTNET";
  SetPath(s, "");
  EXPECT_EQ(NewBytes(), "\x03UN ALTNET\rconv\r") << "no path at all";
}

TEST_F(PathsTest, PathChangeWaitsForTheLastPacket) {
  // With the last packet only 1 s old, SetPath itself has to let more than 4 s pass. The manual
  // clock moves during that wait, so the test takes no real time.
  s.traffic.lastSendTime = s.Mono() - 1;
  const MonoTime start = s.Mono();
  SetPath(s, " VIA WIDE2-2");
  EXPECT_GT(s.Mono() - start, 4) << "more than 5 s after the packet before the break";
  EXPECT_EQ(Mid(s.screen.TextRow(1), 60, 20), std::string(20, ' ')) << "the notice is cleared again";
}

TEST_F(PathsTest, MessageOverANamedPathSwitchesThereAndBack) {
  // Set-up already sent a UN command, so every search of the log has to start behind it.
  const std::size_t setUpLog = sim_->Log().size();
  s.traffic.lastSendTime = s.Mono() - 60;
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);
  s.manualClock.Advance(10);
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);
  EXPECT_EQ(sim_->Log().find("cmd: UN", setUpLog), std::string::npos) << "two reports in a row change nothing";

  // The leading "WI " selects the path from pathNames and does not go on the air: the frame text
  // starts at the addressee.
  AddLine("WI WB4APR   :hello    {1");
  s.manualClock.Advance(10);
  SendMessages(s, "");
  s.manualClock.Advance(10);
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);

  const std::string log = sim_->Log().substr(setUpLog);
  const std::size_t toWide = log.find("cmd: UN VELK VIA WIDE2-2");
  const std::size_t message = log.find("tx: N0CALL>VELK,WIDE2-2:WB4APR   :hello    {1");
  const std::size_t back = log.find("cmd: UN VELK VIA RELAY");
  // These must be fatal checks: npos is the largest size_t, so a missing switch back would still
  // satisfy the "less than" comparison below.
  ASSERT_NE(toWide, std::string::npos) << log;
  ASSERT_NE(message, std::string::npos) << log;
  ASSERT_NE(back, std::string::npos) << log;
  EXPECT_LT(toWide, message);
  EXPECT_LT(message, back);
  EXPECT_EQ(sim_->Frames().back().substr(0, 18), "N0CALL>VELK,RELAY:");
}

TEST_F(PathsTest, UnknownRouteKeepsTheTncPath) {
  s.cfg.tncPath = " VIA WIDE";
  EXPECT_FALSE(UseNamedPath(s, "XY "));
  EXPECT_FALSE(UseNamedPath(s, "* ")) << "an empty record is no path";
  EXPECT_EQ(NewBytes(), "");
  EXPECT_EQ(s.cfg.tncPath, " VIA WIDE");
}

TEST(PathFromUnprotoAnswer, PathStartsAtTheBlankBeforeVia) {
  struct Row {
    const char* answer;
    const char* path;
  };
  // The position of the blank before VIA decides. In "UNPROTO VELK VIA RELAY" it is character 13
  // and the path counts; after the shorter "CQ" it is character 11 and the answer is empty. Case
  // does not matter, and the path is returned as the TNC wrote it.
  const Row rows[] = {
      {"UNPROTO VELK VIA RELAY", " VIA RELAY"},
      {"UNPROTO VELK VIA RELAY,WIDE", " VIA RELAY,WIDE"},
      {"UNPROTO ALTNET via wide2-2", " via wide2-2"},
      {"UNPROTO VELK", ""},
      {"UNPROTO CQ VIA RELAY", ""},  // too early for a path
      {"", ""},
      {"VIA", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(PathFromUnprotoAnswer(row.answer), row.path) << row.answer;
}

TEST_F(PathsTest, OperatorSetsTheDefaultPathThroughTheTnc) {
  struct Row {
    const char* name;
    const char* typed;
    const char* command;  // what the TNC is sent for the new path, "" none
    const char* unprotoPath;
  };
  const Row rows[] = {
      {"a digipeater list", "RELAY,WIDE\r", "UN VELK VIA RELAY,WIDE\r", " VIA RELAY,WIDE"},
      {"NONE sets the bare destination", "none\r", "UN VELK\r", ""},
      {"empty answer keeps the path", "\r", "", " VIA RELAY"},
  };
  for (const Row& row : rows) {
    SetUp();
    sim_->Write("\x03UN VELK VIA RELAY\rconv\r");
    sim_->ReadAll();
    s.cfg.unprotoPath = " VIA RELAY";
    // Called only to move the mark past the bytes written by hand above, so that the next call
    // returns just what the dialogue sends.
    NewBytes();
    s.keys.PushText(row.typed);
    EnterUnprotoPath(s);
    const std::string bytes = NewBytes();
    EXPECT_EQ(bytes.substr(0, 5), "\x03UN \r") << row.name;
    if (*row.command) {
      EXPECT_NE(bytes.find(row.command), std::string::npos) << row.name << ": " << bytes;
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "conv\r") << row.name;
    EXPECT_EQ(s.cfg.unprotoPath, row.unprotoPath) << row.name;
    EXPECT_EQ(s.cfg.tncPath, " VIA RELAY") << row.name << ": the next packet sets the new path once more";
    EXPECT_FALSE(sim_->CommandMode()) << row.name;
  }
}

TEST_F(PathsTest, TheCurrentPathStaysInSightWhileTheNewOneIsAsked) {
  sim_->Write("\x03UN VELK VIA RELAY\rconv\r");
  sim_->ReadAll();
  s.cfg.unprotoPath = " VIA RELAY";
  const int rows = s.core.textRows;
  std::string bottom, prompt;
  testing::PromptWatcher watcher(s.manualClock, s.keys, [&] {
    // Returning false keeps the watcher looking at later waits. Both rows are copied before Enter
    // is typed, because the answer clears the bottom one.
    if (s.screen.TextRow(rows - 1).find("Enter a new path") == std::string::npos) return false;
    prompt = s.screen.TextRow(rows - 1);
    bottom = s.screen.TextRow(rows);
    s.keys.PushText("\r");
    return true;
  });
  // The watcher is local to this test while the station lives on in the fixture, so the old waiter
  // must be put back.
  Waiter* before = s.waiter;
  s.waiter = &watcher;
  EnterUnprotoPath(s);
  s.waiter = before;
  EXPECT_EQ(RTrim(bottom), " Current digipeater path is VIA RELAY");
  EXPECT_EQ(Left(prompt, 26), "Enter a new path, or NONE?");
  EXPECT_EQ(RTrim(s.screen.TextRow(rows)), "") << "the bottom row is cleared after the answer";
}

}  // namespace
}  // namespace velk
