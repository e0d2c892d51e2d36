// The links served while a prompt waits: reports go into the tables and the
// packet log at once, while the prompt is still up; messages and every later
// line of their senders, and stations that would push an old one out of a
// full table, wait whole for the main loop; the screen catches up once the
// prompt has closed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RunStation.h"
#include "app/TncInput.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "intake/Intake.h"
#include "prompts/Prompts.h"
#include "stations/Tables.h"

namespace velk {
namespace {

std::string Status(const std::string& call, int n) { return call + ">APRS:>Status number " + std::to_string(n); }
std::string Position(const std::string& call, int minutes) {
  return call + ">APRS:!4903." + std::to_string(10 + minutes) + "N/07201.75W-Test";
}

// Each wait of the prompt lets a little time pass and the next lines arrive;
// once all have come, `during` looks at the station and the operator answers.
class LinesWhileWaiting : public Waiter {
 public:
  LinesWhileWaiting(Station& s, MemorySerial& tnc, std::vector<std::string> lines, std::function<void()> during)
      : s_(s), tnc_(tnc), lines_(std::move(lines)), during_(std::move(during)) {}
  void WaitUntil(MonoTime deadline) override {
    s_.manualClock.AdvanceTo(std::min(deadline, s_.Mono() + 0.1));
    if (next_ < lines_.size()) {
      for (int n = 0; n < 50 && next_ < lines_.size(); ++n) tnc_.Feed(lines_[next_++] + "\r");
      return;
    }
    // One more turn takes the last line before the station is looked at.
    if (!looked_ && ++idle_ > 1) {
      looked_ = true;
      during_();
      s_.keys.Push("\r");
    }
  }

 private:
  Station& s_;
  MemorySerial& tnc_;
  std::vector<std::string> lines_;
  std::function<void()> during_;
  std::size_t next_ = 0;
  int idle_ = 0;
  bool looked_ = false;
};

class IntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SizeTables(s.tables, 200);
    s.cfg.tncPortOn = -1;
    s.cfg.linkKind = "TNC";
    auto port = std::make_unique<MemorySerial>();
    port->SetUp(true);
    tnc = port.get();
    s.radio.port = std::move(port);
  }
  // A menu waits while `lines` come; `during` runs before it is answered.
  void BehindAMenu(const std::vector<std::string>& lines, const std::function<void()>& during) {
    LinesWhileWaiting waiter(s, *tnc, lines, during);
    s.waiter = &waiter;
    EXPECT_EQ(MenuPrompt(s, "CONTROLS: Alarm, Log"), "");
    s.waiter = &s.jumpWaiter;
  }
  // Main loop turns until the held lines are done.
  void BackInTheLoop() {
    for (int turns = 0; turns < 100 && (s.intake.pending || !s.tnc.heldLines.empty()); ++turns) LoopTurn(s);
  }
  bool Logged(const std::string& text) const {
    for (int i = 1; i <= s.tables.allCount; ++i) {
      if (s.tables.AllLog[static_cast<std::size_t>(i)].find(text) != std::string::npos) return true;
    }
    return false;
  }

  Station s;
  MemorySerial* tnc = nullptr;
};

TEST_F(IntakeTest, ReportsReachTheTablesAndTheLogWhileThePromptWaits) {
  struct Row {
    const char* name;
    std::string line;
    std::string call;  // the station the tables hold while the prompt is up
    bool posit;        // with a position
    std::string logged;  // in the packet log while the prompt is up
  };
  const Row rows[] = {
      {"station text", Status("K1ABC", 1), "K1ABC", false, "Status number 1"},
      {"position report", Position("K2ABC", 1), "K2ABC", true, "Test"},
      {"object", "K3ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>Object here", "LEADER", true, "Object here"},
      {"third-party report", "K4ABC>APRS,WIDE1-1:}K5ABC>APRS,TCPIP,K4ABC*:>Relayed text", "K5ABC", false,
       "Relayed text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bool held = true, found = false, logged = false;
    BehindAMenu({r.line}, [&] {
      held = !s.tnc.heldLines.empty();
      found = r.posit ? FindPosit(s.tables, Call10(r.call)).has_value() : FindBeacon(s.tables, Call10(r.call)).has_value();
      logged = Logged(r.logged);
    });
    EXPECT_FALSE(held) << "the line was kept for later instead of being taken in";
    EXPECT_TRUE(found) << r.call << " was not in the tables while the prompt waited";
    EXPECT_TRUE(logged) << "the packet log did not have the line while the prompt waited";
    BackInTheLoop();
    EXPECT_FALSE(s.intake.pending) << "the screen did not catch up once the prompt had closed";
  }
}

TEST_F(IntakeTest, WhatTheLinesBehindAPromptLeaveIsWhatTheLineLoopLeaves) {
  // Moves of one station and texts of others: the tables, the packet log and
  // the track history end as they do when the same lines come with no
  // prompt up (the track history once the prompt has closed).
  const std::vector<std::string> lines = {Position("K2ABC", 1), Status("K1ABC", 1), Position("K2ABC", 20),
                                          Status("K1ABC", 2),   Position("K3ABC", 5), Position("K2ABC", 40)};
  Station plain;
  SizeTables(plain.tables, 200);
  for (const std::string& line : lines) ProcessTncLine(plain, line);
  std::string newestDuring;
  BehindAMenu(lines, [&] {
    const std::optional<int> at = FindPosit(s.tables, Call10("K2ABC"));
    ASSERT_TRUE(at);
    newestDuring = WritePositRecord(s.tables.Posits[static_cast<std::size_t>(*at)].record);
  });
  EXPECT_NE(newestDuring.find("4903.50N"), std::string::npos) << "the newest position was not in the table";
  BackInTheLoop();
  ASSERT_EQ(s.tables.positCount, plain.tables.positCount);
  for (int i = 1; i <= s.tables.positCount; ++i) {
    // The time stamps aside (columns 11-17: the clocks differ).
    EXPECT_EQ(Left(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(i)].record), 10) + Mid(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(i)].record), 18),
              Left(WritePositRecord(plain.tables.Posits[static_cast<std::size_t>(i)].record), 10) + Mid(WritePositRecord(plain.tables.Posits[static_cast<std::size_t>(i)].record), 18));
  }
  ASSERT_EQ(s.tables.allCount, plain.tables.allCount);
  for (int i = 1; i <= s.tables.allCount; ++i) {
    EXPECT_EQ(Mid(s.tables.AllLog[static_cast<std::size_t>(i)], 18), Mid(plain.tables.AllLog[static_cast<std::size_t>(i)], 18));
  }
  ASSERT_EQ(s.tables.trackCount, plain.tables.trackCount) << "moves missing from the track history";
  for (int i = 1; i <= s.tables.trackCount; ++i) {
    EXPECT_EQ(Mid(s.tables.TrackHistory[static_cast<std::size_t>(i)], 18), Mid(plain.tables.TrackHistory[static_cast<std::size_t>(i)], 18));
  }
}

TEST_F(IntakeTest, MessagesAndTheirSendersLaterLinesWaitWholeInOrder) {
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0OWN"), "221100 "));
  const std::string message = "W3XYZ>APRS::N0OWN    :Hello there{3";
  std::vector<std::string> heldDuring;
  bool otherFound = false, senderFound = true;
  // The sender hears no ack and sends it again (once over a digipeater).
  const std::string repeat = "W3XYZ>APRS,WIDE1-1*::N0OWN    :Hello there{3";
  BehindAMenu({message, Position("W3XYZ", 1), repeat, Position("K2ABC", 1), message}, [&] {
    heldDuring.assign(s.tnc.heldLines.begin(), s.tnc.heldLines.end());
    otherFound = FindPosit(s.tables, Call10("K2ABC")).has_value();
    senderFound = FindPosit(s.tables, Call10("W3XYZ")).has_value();
  });
  // The message is answered when the prompt has closed, once; the sender's
  // position after it waits with it, so its packets stay in order.
  ASSERT_EQ(heldDuring.size(), 2u);
  EXPECT_EQ(heldDuring[0], message);
  EXPECT_EQ(heldDuring[1], Position("W3XYZ", 1));
  EXPECT_FALSE(senderFound);
  EXPECT_TRUE(otherFound) << "another station's report waited for nothing";
  EXPECT_EQ(s.intake.retriesBehindPrompts, 2u) << "the repeats are that message again";
  tnc->ClearWritten();
  BackInTheLoop();
  EXPECT_TRUE(FindPosit(s.tables, Call10("W3XYZ")));
  EXPECT_NE(s.traffic.inMsg[1].find("Hello there"), std::string::npos) << s.traffic.inMsg[1];
  std::size_t acks = 0;
  for (std::size_t at = tnc->Written().find(":ack3"); at != std::string::npos; at = tnc->Written().find(":ack3", at + 1)) ++acks;
  EXPECT_EQ(acks, 1u) << "one answer for the message and its repeats:\n" << tnc->Written();
}

TEST_F(IntakeTest, NoEntryMovesWhileThePromptWaits) {
  // A full table: a new station would push the oldest out and every index
  // after it down, under the feet of the code that waits with an index.
  SizeTables(s.tables, 5);
  int stations = 0;
  while (s.tables.positCount + 1 < s.tables.maxPosits && s.tables.beaconCount + 1 < s.tables.maxBeacons) {
    const std::string call = "K" + std::to_string(++stations) + "OLD";
    s.tables.curPosit = AddPosit(s, Call10(call));
    AddBeacon(s, Call10(call));
  }
  const std::string first = Left(WritePositRecord(s.tables.Posits[1].record), 10);
  std::string atOneDuring;
  bool heldDuring = false;
  BehindAMenu({Position("K9NEW", 1)}, [&] {
    atOneDuring = Left(WritePositRecord(s.tables.Posits[1].record), 10);
    heldDuring = s.tnc.heldLines.size() == 1;
  });
  EXPECT_EQ(atOneDuring, first);
  EXPECT_TRUE(heldDuring) << "the new station should wait whole for the main loop";
  BackInTheLoop();
  EXPECT_TRUE(FindPosit(s.tables, Call10("K9NEW"))) << "the new station is taken in once the prompt has closed";
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(IntakeTest, LinesHeldWholeAreTakenASliceATurnOnceThePromptCloses) {
  // Every sender new to a full table: each waits whole; the main loop then
  // takes them a slice a turn, so keys are answered meanwhile.
  SizeTables(s.tables, 5);
  while (s.tables.beaconCount + 1 < s.tables.maxBeacons) AddBeacon(s, Call10("K" + std::to_string(s.tables.beaconCount) + "OLD"));
  std::vector<std::string> lines;
  for (int n = 0; n < 1200; ++n) lines.push_back(Status("W" + std::to_string(n) + "NEW", n));
  std::size_t heldDuring = 0;
  BehindAMenu(lines, [&] { heldDuring = s.tnc.heldLines.size(); });
  EXPECT_EQ(heldDuring, lines.size());
  int turns = 0;
  for (; turns < 100 && !s.tnc.heldLines.empty(); ++turns) LoopTurn(s);
  EXPECT_GE(turns, static_cast<int>(lines.size() / kHeldLinesPerTurn)) << "not taken a slice a turn";
  EXPECT_TRUE(s.tnc.heldLines.empty());
}

}  // namespace
}  // namespace velk
