// The transmit scheduler over simulated hours: the decaying intervals and
// their ceilings, the midnight re-arm, forced transmissions through the XMT
// menu, the status line, the channel load and the answers to queries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TrafficTestStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "traffic/Packets.h"
#include "traffic/Transmit.h"

namespace velk {
namespace {

using testing::TrafficTest;

// Runs the transmit scheduler on a manual clock and checks what reaches the simulated TNC and how
// the intervals and due times move. A test makes something due by setting its time one second into
// the past, then calls its sender, the whole TransmitService or the XMT menu, and reads back
// frames, intervals and screen rows. Table tests call SetUp() again for each row, which attaches a
// new simulator but keeps the same Station, so fields that SetUp() does not write carry over and
// are reset by hand. MessageScheduleTest adds queued message lines to the same fixture.
class TransmitTest : public TrafficTest {
 protected:
  // Housekeeping passes every 5 s until `seconds` have passed; returns the
  // interval of each position report sent, in order.
  std::vector<double> RunPasses(double seconds) {
    std::vector<double> intervals;
    // The end is a time and not a number of passes, because a send may move the clock too.
    const MonoTime end = s.Mono() + seconds;
    while (s.Mono() < end) {
      const std::size_t before = sim_->Frames().size();
      TransmitService(s);
      for (std::size_t i = before; i < sim_->Frames().size(); ++i) {
        // The interval is read after the send, so it is the new one. The standard beacon text also
        // starts with "@" and would match here, so a test that counts reports must keep the beacon
        // quiet.
        if (sim_->Frames()[i].find(":@") != std::string::npos) intervals.push_back(s.cfg.positInterval);
      }
      s.manualClock.Advance(5);
    }
    return intervals;
  }
  // Counts over all frames since the simulator was attached, whether or not NewFrames() has
  // already returned them.
  int CountFrames(const std::string& text) {
    int n = 0;
    for (const std::string& f : sim_->Frames()) n += f.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(TransmitTest, PositionIntervalDecaysToTheCeilingOverHours) {
  s.cfg.amtorMode = -1;  // no beacon: its command-mode excursion would take time of its own
  s.traffic.positNext = s.Mono() - 1;
  // The first report starts at 8, and each unchanged one doubles the interval and adds 2: 8, 18,
  // 38 and so on to 638. The next step would be 1278 and is cut to 1200. The tenth report comes
  // after about 3656 s, well inside the three hours.
  const std::vector<double> expected = {8, 18, 38, 78, 158, 318, 638, 1200, 1200, 1200};
  const std::vector<double> intervals = RunPasses(3 * 3600);
  ASSERT_GE(intervals.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(intervals[i], expected[i]) << "report " << i;
}

TEST_F(TransmitTest, IntervalCeilings) {
  struct Row {
    const char* name;
    double maxInterval;
    std::vector<double> beacon;  // beaconInterval after each send, from 120
    std::vector<double> posit;   // positInterval after each unchanged report, from 8
  };
  // Both intervals grow by doubling plus 2, but the beacon's ceiling is twice maxInterval. With
  // 1200, 1950 would become 3902 and stops at 2400. With 600, the beacon's 974 would become 1950
  // and stops at 1200, while the report's 318 would become 638 and stops at 600.
  const Row rows[] = {
      {"default ceiling", 1200, {242, 486, 974, 1950, 2400, 2400}, {18, 38, 78, 158, 318, 638, 1200, 1200}},
      {"ceiling 600: the beacon still reaches twice it", 600, {242, 486, 974, 1200, 1200},
       {18, 38, 78, 158, 318, 600, 600}},
  };
  for (const Row& row : rows) {
    SetUp();
    s.cfg.maxInterval = row.maxInterval;
    s.cfg.beaconInterval = 120;
    for (std::size_t i = 0; i < row.beacon.size(); ++i) {
      s.traffic.beaconNext = s.Mono() - 1;
      SendBeacon(s);
      EXPECT_EQ(s.cfg.beaconInterval, row.beacon[i]) << row.name << ", beacon " << i;
      EXPECT_NEAR(s.traffic.beaconNext - s.Mono(), row.beacon[i], 1e-6) << row.name;
    }
    s.cfg.positInterval = 8;
    // Makes the first report count as unchanged, so the series starts with 18 and not with a
    // restart at 8.
    s.traffic.lastPosit = BuildPosit(s);
    for (std::size_t i = 0; i < row.posit.size(); ++i) {
      s.traffic.positNext = s.Mono() - 1;
      SendPosit(s);
      EXPECT_EQ(s.cfg.positInterval, row.posit[i]) << row.name << ", report " << i;
    }
  }
}

TEST_F(TransmitTest, WhatCountsAsAChangedPosition) {
  struct Row {
    const char* name;
    const char* before;  // the last packet sent
    int fixedRate, ownGps;
    double interval;     // positInterval afterwards, from 38
    bool beaconCommand;  // a "BT" command waits for the next beacon
  };
  // The packet the station should build: ownStamp from the set-up followed by kOwnTail.
  const std::string now = "@211430z3859.11N/07629.15W-000/000Home";
  // The first seven characters, type and stamp digits, do not count as a change, but the eighth
  // does: "z" against "/" restarts the interval. From 38, an unchanged report gives 2 * 38 + 2 =
  // 78 and a changed one 8, or 540 with a fixed rate or own GPS.
  const Row rows[] = {
      {"first report after start", "", 0, 0, 8, true},
      {"only the time stamp differs", "@010000z3859.11N/07629.15W-000/000Home", 0, 0, 78, false},
      {"type character differs too", "!010000z3859.11N/07629.15W-000/000Home", 0, 0, 78, false},
      {"local stamp before, UTC now", "@010000/3859.11N/07629.15W-000/000Home", 0, 0, 8, true},
      {"new course", "@211430z3859.11N/07629.15W-090/010Home", 0, 0, 8, true},
      {"moved", "@211430z3859.12N/07629.15W-000/000Home", 0, 0, 8, true},
      {"new comment", "@211430z3859.11N/07629.15W-000/000Away", 0, 0, 8, true},
      {"fixed rate restarts at the period", "", -1, 0, 540, true},
      {"own GPS restarts at the period", "", 0, -1, 540, true},
  };
  for (const Row& row : rows) {
    SetUp();
    s.cfg.positInterval = 38;
    s.cfg.fixedRate = row.fixedRate;
    s.cfg.ownGps1 = row.ownGps;
    s.traffic.lastPosit = row.before;
    // SetUp() does not clear this text, so a command left by the previous row would spoil the rows
    // that expect none.
    s.traffic.tncBeaconText.clear();
    s.traffic.positNext = s.Mono() - 1;
    SendPosit(s);
    EXPECT_EQ(s.traffic.lastPosit, now) << row.name;
    EXPECT_EQ(s.cfg.positInterval, row.interval) << row.name;
    // The command carries the packet with its type character replaced by "/". It stays here until
    // a beacon takes it along.
    EXPECT_EQ(s.traffic.tncBeaconText, row.beaconCommand ? "BT /" + now.substr(1) : "") << row.name;
    EXPECT_EQ(NewFrames(), std::vector<std::string>{"N0CALL>VELK,RELAY:" + now}) << row.name;
  }
}

TEST_F(TransmitTest, PositionPeriodAboveTheCeilingIsUsedOnce) {
  // Nothing was sent before, so the first report counts as changed and takes the period as it is,
  // 1500, although the ceiling is 1200.
  s.cfg.fixedRate = -1;
  s.cfg.positPeriod = 1500;
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);
  EXPECT_EQ(s.cfg.positInterval, 1500);
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);
  EXPECT_EQ(s.cfg.positInterval, 1200) << "the unchanged repetition is held to the ceiling";
}

TEST_F(TransmitTest, UnsetOwnPositionSendsNothingButKeepsTime) {
  // All-zero coordinates mean that no position has been set. The due time still moves 8 s ahead,
  // so the report does not remain overdue.
  SetOwnTail("0000.00N/00000.00W/NewUser");
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_EQ(s.cfg.positInterval, 8);
  EXPECT_NEAR(s.traffic.positNext - s.Mono(), 8, 1e-6);
}

TEST_F(TransmitTest, SlaveStationSendsNoBeaconOrPosition) {
  s.tables.stationMode = -1;
  // Both are overdue, so the silence can only come from the station mode.
  s.traffic.beaconNext = s.traffic.positNext = s.Mono() - 1;
  TransmitService(s);
  EXPECT_TRUE(NewFrames().empty());
}

TEST_F(TransmitTest, BeaconGoesThroughCommandModeWithTheWaitingBeaconCommand) {
  s.traffic.tncBeaconText = "BT /211430z3859.11N/07629.15W-000/000Home";
  // Differs from the default path on purpose, to show that the beacon's own UN command also brings
  // this field up to date.
  s.cfg.tncPath = " VIA WIDE";
  s.traffic.beaconNext = s.Mono() - 1;
  SendBeacon(s);
  // One excursion does everything: command mode is entered once, the waiting BT command and the
  // path are set, and "conv" comes before the text. Sent earlier, the text would be taken for a
  // command.
  EXPECT_EQ(NewBytes(),
            "\x03\rMYCALL N0CALL\rD\rBT /211430z3859.11N/07629.15W-000/000Home\rUN VELK VIA RELAY\rconv\r"
            "@010000/Hello from here\r");
  EXPECT_EQ(sim_->Parameter("BTEXT"), "/211430z3859.11N/07629.15W-000/000Home");
  EXPECT_EQ(s.traffic.tncBeaconText, "");
  EXPECT_EQ(s.cfg.tncPath, " VIA RELAY") << "the beacon sets the default path itself";
  EXPECT_EQ(NewFrames(), std::vector<std::string>{"N0CALL>VELK,RELAY:@010000/Hello from here"});
  EXPECT_NE(Mid(s.screen.TextRow(1), 60, 20), Pad(" TNC not responding ", 20));
}

TEST_F(TransmitTest, SpaceModeBeaconGoesStraightOut) {
  // In space mode the stamp "@010000/" is dropped and no command-mode bytes are sent.
  s.cfg.spaceMode = -1;
  s.traffic.beaconNext = s.Mono() - 1;
  SendBeacon(s);
  EXPECT_EQ(NewBytes(), "Hello from here\r");
}

TEST_F(TransmitTest, MidnightLeavesTheScheduleAlone) {
  // The due times are on the monotonic clock: the wall clock passing
  // midnight neither rearms them nor makes them due.
  s.manualClock.Set(WallFromCivil({2025, 3, 14, 23, 59, 55}));
  s.cfg.positInterval = 318;
  s.traffic.lastPosit = BuildPosit(s);
  const MonoTime due = s.Mono() + 30;
  s.traffic.positNext = due;
  // Keeps the beacon away during the test, as its text would be counted by the ":@" searches too.
  s.traffic.beaconNext = s.Mono() + 900;
  TransmitService(s);
  s.manualClock.Advance(10);  // 00:00:05 of the next day
  TransmitService(s);
  EXPECT_EQ(s.traffic.positNext, due) << "midnight changed the due time";
  EXPECT_EQ(CountFrames(":@"), 0) << "a report went out before it was due";
  // With the 10 s before, this makes 31 s, one past the due time. The unchanged report then raises
  // the interval from 318 to 638, which the last check relies on.
  s.manualClock.Advance(21);
  TransmitService(s);
  EXPECT_EQ(CountFrames(":@"), 1) << "the report due after midnight did not go out";
  EXPECT_GT(s.traffic.positNext, s.Mono() + 318) << "the next report is scheduled after it";
}

TEST_F(TransmitTest, PeriodicOffYetTheXmtMenuSends) {
  s.cfg.xmtEnabled = 0;
  // Both stay overdue for the whole minute, so only the switched-off transmitter holds them back.
  s.traffic.beaconNext = s.traffic.positNext = s.Mono() - 1;
  RunPasses(60);
  EXPECT_TRUE(NewFrames().empty());

  s.keys.Push("P");
  XmtMenu(s);
  EXPECT_EQ(NewFrames(), std::vector<std::string>{"N0CALL>VELK,RELAY:@211430z3859.11N/07629.15W-000/000Home"});
  EXPECT_EQ(s.core.cmdKey, "") << "the force ends with the command";
}

TEST_F(TransmitTest, XmtMenuForcesWithoutTouchingTheSchedule) {
  s.cfg.positInterval = 158;
  s.traffic.lastPosit = BuildPosit(s);
  const MonoTime positDue = s.Mono() + 100;
  s.traffic.positNext = positDue;
  s.keys.Push("P");
  XmtMenu(s);
  // The stamp in the search text tells the report from the beacon, which carries 010000.
  EXPECT_EQ(CountFrames(":@211430z"), 1);
  EXPECT_EQ(s.cfg.positInterval, 158);
  EXPECT_EQ(s.traffic.positNext, positDue) << "the periodic report still comes at its old time";

  s.cfg.beaconInterval = 486;
  const MonoTime beaconDue = s.Mono() + 500;
  s.traffic.beaconNext = beaconDue;
  // The menu refuses a second command within 8 s of the last one.
  s.manualClock.Advance(20);
  s.keys.Push("B");
  XmtMenu(s);
  EXPECT_EQ(CountFrames(":@010000/Hello"), 1);
  EXPECT_EQ(s.cfg.beaconInterval, 486);
  EXPECT_EQ(s.traffic.beaconNext, beaconDue);
}

TEST_F(TransmitTest, XmtMenuRateLimit) {
  struct Row {
    const char* name;
    double gapSeconds;
    bool sent;
    const char* notice;
  };
  // The notice gives 8 less the seconds passed: 3 s leaves 5, and 8 s leaves 0 but is still
  // refused, so the gap has to be longer than 8 s.
  const Row rows[] = {
      {"8 s apart is refused", 8, false,
       " XMT aborted.  You are transmitting too rapidly.  (Wait 0 secs)..."},
      {"3 s apart asks for 5 more", 3, false,
       " XMT aborted.  You are transmitting too rapidly.  (Wait 5 secs)..."},
      {"9 s apart goes out", 9, true, ""},
  };
  for (const Row& row : rows) {
    SetUp();
    // The previous row's menu time survives SetUp() and could make this first command be refused.
    s.traffic.lastXmtMenuTime = MonoTime{};
    s.keys.Push("P");
    XmtMenu(s);
    ASSERT_EQ(NewFrames().size(), 1u) << row.name;
    const MonoTime lastMenu = s.traffic.lastXmtMenuTime;
    // The gap is measured from the time the menu stored, since the command itself may have taken
    // time.
    s.manualClock.AdvanceTo(lastMenu + row.gapSeconds);
    s.keys.Push("P");
    XmtMenu(s);
    EXPECT_EQ(NewFrames().size(), row.sent ? 1u : 0u) << row.name;
    if (!row.sent) {
      EXPECT_EQ(RTrim(s.screen.TextRow(s.core.textRows - 1)), row.notice) << row.name;
      EXPECT_EQ(s.traffic.lastXmtMenuTime, lastMenu) << row.name << ": a refusal does not renew the time";
    }
  }
}

TEST_F(TransmitTest, OnlyTheFirstOwnObjectIsServed) {
  s.tables.positCount = 3;
  // The "!" in column 18 marks an ordinary position, while "+" marks a live object of this
  // station. That makes record 2 the first one to be served, and record 3 has to wait although it
  // is just as overdue.
  s.tables.Posits[1].record = ReadPositRecord(Pad("W1AW      010000 !010000z4142.00N/07243.00W-", 80));
  s.tables.Posits[2].record = ReadPositRecord(Pad("FIELD DAY 010000 +211430z3859.11N/07629.15W/object", 80));
  s.tables.Posits[3].record = ReadPositRecord(Pad("SECOND    010000 +211430z3859.11N/07629.15W/other", 80));
  for (int i = 1; i <= 3; ++i) {
    s.tables.Posits[i].objPeriod = 5;
    s.tables.Posits[i].objNext = s.Mono() - 1;
  }
  std::vector<double> periods;
  // These passes cover 7500 s. With each period 1.5 times the last plus 2, the ceiling is reached
  // at the 13th send, after roughly 3430 s.
  for (int pass = 0; pass < 1500; ++pass) {
    const std::size_t before = sim_->Frames().size();
    SendObjects(s);
    if (sim_->Frames().size() > before) periods.push_back(s.tables.Posits[2].objPeriod);
    s.manualClock.Advance(5);
  }
  EXPECT_EQ(CountFrames("SECOND"), 0);
  EXPECT_EQ(CountFrames("W1AW"), 0);
  EXPECT_EQ(sim_->Frames().front(), "N0CALL>VELK,RELAY:FIELD DAY*211430z3859.11N/07629.15W/object");
  // From 5: 5 * 1.5 + 2 = 9.5, then 9.5 * 1.5 + 2 = 16.25, and so on.
  const std::vector<double> expected = {9.5, 16.25, 26.375, 41.5625};
  ASSERT_GE(periods.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(periods[i], expected[i], 1e-9) << i;
  EXPECT_EQ(periods.back(), 1200) << "the ceiling";
  EXPECT_EQ(s.traffic.objectActive, -1);
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[2].record), 11, 6), "211430") << "the record shows the last transmission";
}

TEST_F(TransmitTest, UplinksOffServesNoObject) {
  s.cfg.uplinksEnabled = 0;
  s.tables.positCount = 1;
  s.tables.Posits[1].record = ReadPositRecord(Pad("FIELD DAY 010000 +211430z3859.11N/07629.15W/object", 80));
  SendObjects(s);
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_EQ(s.traffic.objectActive, 0);
}

class MessageScheduleTest : public TransmitTest {
 protected:
  // Slots count from 1. The line starts overdue and with period 8, the value from which the
  // expected series are worked out.
  void AddLine(const std::string& line) {
    TrafficState& t = s.traffic;
    ++t.outCount;
    t.outMsg[t.outCount] = line;
    t.msgNext[t.outCount] = s.Mono() - 1;
    t.msgPeriod[t.outCount] = 8;
  }
};

TEST_F(MessageScheduleTest, OneLinePerAddresseeWithDecay) {
  AddLine("To WB4APR   :first    {1");
  AddLine("To WB4APR   :second   {2");
  // The "*ACK*" at the start of the text is what marks a line as acknowledged.
  AddLine("To KB3XYZ   :*ACK* ed {3");
  std::vector<double> periods;
  for (int pass = 0; pass < 40; ++pass) {
    const std::size_t before = sim_->Frames().size();
    SendMessages(s, "");
    if (sim_->Frames().size() > before) periods.push_back(s.traffic.msgPeriod[1]);
    s.manualClock.Advance(5);
  }
  EXPECT_EQ(CountFrames("second"), 0) << "only the oldest line per addressee is in flight";
  EXPECT_EQ(CountFrames("KB3XYZ"), 0) << "acknowledged lines rest";
  EXPECT_EQ(sim_->Frames().front(), "N0CALL>VELK,RELAY:WB4APR   :first    {1");
  // Same growth as for objects, but from 8: 8 * 1.5 + 2 = 14, then 23, 36.5 and 56.75.
  const std::vector<double> expected = {14, 23, 36.5, 56.75};
  ASSERT_GE(periods.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(periods[i], expected[i]) << i;
  EXPECT_EQ(s.traffic.msgPending, -1);
}

TEST_F(MessageScheduleTest, XmtKindsSplitMessagesAndBulletins) {
  struct Row {
    const char* name;
    const char* key;
    std::vector<std::string> frames;
  };
  const Row rows[] = {
      {"M sends messages only", "M", {"N0CALL>VELK,RELAY:WB4APR   :hello    {1"}},
      {"U sends bulletins only", "U", {"N0CALL>VELK,RELAY:BLN1     :Net at 8{2"}},
  };
  for (const Row& row : rows) {
    SetUp();
    // SetUp() leaves the queue as it was, so the lines of the previous row have to be dropped
    // before new ones are added.
    s.traffic.outCount = 0;
    s.traffic.lastXmtMenuTime = MonoTime{};
    AddLine("To WB4APR   :hello    {1");
    AddLine("To BLN1     :Net at 8{2");
    // Neither line is due for 500 s, so a frame can only come from the forced command.
    s.traffic.msgNext[1] = s.traffic.msgNext[2] = s.Mono() + 500;
    s.keys.Push(row.key);
    XmtMenu(s);
    EXPECT_EQ(NewFrames(), row.frames) << row.name;
    EXPECT_EQ(s.traffic.msgPeriod[1], 8) << row.name << ": forced lines keep their period";
  }
}

TEST(TimeToGo, TwoCharactersAtMost) {
  struct Row {
    double left;
    const char* text;
  };
  // Below a minute whole seconds are shown, below ten minutes whole minutes with "m", both rounded
  // down, and from 600 s on ">9". Overdue times appear as seconds without a sign and stop at 99.
  const Row rows[] = {{0, "0"},     {0.9, "0"},    {59.9, "59"}, {-5, "5"},    {60, "1m"},
                      {125, "2m"},  {599, "9m"},   {600, ">9"},  {5000, ">9"}, {-300, "99"}};
  for (const Row& row : rows) EXPECT_EQ(TimeToGo(MonoTime{1000 + row.left}, MonoTime{1000}), row.text) << row.left;
}

TEST_F(TransmitTest, StatusLineShowsTheTimesLeft) {
  s.traffic.beaconNext = s.Mono() + 125;
  s.traffic.positNext = s.Mono() + 30;
  s.traffic.objectActive = -1;
  s.traffic.objectNextAny = s.Mono() + 700;
  ShowTransmitStatus(s);
  // Every entry keeps its own columns: without an object the O field is left blank and M stays in
  // place, as the second check shows.
  EXPECT_EQ(Mid(s.screen.TextRow(1), 52, 29), "At 1430  ToGo:B2m P30 O>9    ");

  s.cfg.xmtEnabled = 0;
  s.cfg.pcClockZulu = -1;
  s.traffic.objectActive = 0;
  s.traffic.outCount = 1;
  s.traffic.msgPending = -1;
  s.traffic.msgNextAny = s.Mono() + 14;
  ShowTransmitStatus(s);
  EXPECT_EQ(Mid(s.screen.TextRow(1), 52, 29), "At 1430z OFF! B2m P30     M14");

  s.tables.trackPosit = 3;
  ShowTransmitStatus(s);
  EXPECT_EQ(Mid(s.screen.TextRow(1), 23, 23), " AUTO-TRACK MODE IS ON ");
}

// A link that only receives (a network feed logged in without a passcode).
class ReceiveOnlyPort : public SerialPort {
 public:
  std::size_t BytesWaiting() override { return 0; }
  std::string ReadAll() override { return ""; }
  bool Write(std::string_view) override { return false; }
  std::string Describe() const override { return "feed, receive only"; }
  bool CanTransmit() const override { return false; }
};

TEST_F(TransmitTest, AReceiveOnlyLinkShowsTransmittingOff) {
  s.traffic.beaconNext = s.Mono() + 125;
  s.traffic.positNext = s.Mono() + 30;
  // This replaces and destroys the simulator, so sim_, NewBytes() and NewFrames() must not be used
  // after it.
  s.radio.port = std::make_unique<ReceiveOnlyPort>();
  ShowTransmitStatus(s);
  EXPECT_EQ(Mid(s.screen.TextRow(1), 52, 29), "At 1430  OFF! B2m P30        ");
}

TEST_F(TransmitTest, QueryGoesOutTwiceEvenWithTransmittingOff) {
  s.cfg.xmtEnabled = 0;
  // No TransmitService pass is needed for a queued query. The third pass shows that it ends after
  // two transmissions.
  QueueQuery(s, "?VELK? 38.98,-76.483, 50");
  for (int pass = 0; pass < 3; ++pass) {
    ShowTransmitStatus(s);
    s.manualClock.Advance(5);
  }
  EXPECT_EQ(NewFrames(), (std::vector<std::string>{"N0CALL>VELK,RELAY:?VELK? 38.98,-76.483, 50",
                                                   "N0CALL>VELK,RELAY:?VELK? 38.98,-76.483, 50"}));
}

TEST_F(TransmitTest, ChannelLoad) {
  struct Row {
    const char* name;
    double seconds;
    long lines;
    const char* shown;  // bottom row from column 56, "" for nothing
  };
  // The load counts two seconds per line: 4 lines in 20 s are 40%, and 80 in 16 s are 1000%, which
  // just fills the 25 columns. At 30% nothing is shown, nor after 700 s, however many lines came
  // in.
  const Row rows[] = {
      {"quiet channel shows nothing", 20, 3, ""},
      {"busy channel", 20, 4, " Channel Load is at 40%"},
      {"very busy, cut to 25", 16, 80, " Channel Load is at 1000%"},
      {"after a long gap nothing", 700, 3000, ""},
  };
  for (const Row& row : rows) {
    SetUp();
    // The screen is not cleared by SetUp(), so the notice of the previous row would otherwise
    // still be there.
    s.screen.Print(s.core.textRows, 1, std::string(80, ' '), 15, 0);
    s.traffic.channelLoadTime = s.Mono();
    s.manualClock.Advance(row.seconds);
    s.tnc.packetCount = row.lines;
    ChannelLoad(s);
    EXPECT_EQ(RTrim(Mid(s.screen.TextRow(s.core.textRows), 56, 25)), row.shown) << row.name;
    // Count and time restart even when nothing is shown, so each measurement covers only the time
    // since the last call.
    EXPECT_EQ(s.tnc.packetCount, 0) << row.name;
    EXPECT_EQ(s.traffic.channelLoadTime, s.Mono()) << row.name;
  }
}

TEST_F(TransmitTest, ChannelLoadNeverWritesOverTheBottomRowTexts) {
  const std::string foot = Pad(" HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ", 80);
  s.screen.Print(s.core.textRows, 1, foot, 15, 0);
  s.traffic.channelLoadTime = s.Mono();
  s.manualClock.Advance(20);
  // Ten lines in 20 s are 100%, enough for a notice, so only the text already in the row keeps it
  // away.
  s.tnc.packetCount = 10;
  ChannelLoad(s);
  EXPECT_EQ(s.screen.TextRow(s.core.textRows), foot);
  // An earlier notice of its own is brought up to date.
  s.screen.Print(s.core.textRows, 1, Pad(std::string(55, ' ') + " Channel Load is at 40%", 80), 15, 0);
  s.manualClock.Advance(20);
  s.tnc.packetCount = 10;
  ChannelLoad(s);
  EXPECT_EQ(RTrim(Mid(s.screen.TextRow(s.core.textRows), 56, 25)), " Channel Load is at 100%");
}

TEST_F(TransmitTest, QueriesBringTheOwnTransmissionsForward) {
  struct Row {
    const char* name;
    const char* line;  // monitored line, the header ends at its first ":"
    QuerySpread spread;
    bool answered;
    bool spread60;     // the answer is spread over a random minute
  };
  const Row rows[] = {
      {"general query, no area", "W1AW>VELK:?VELK?", QuerySpread::General, true, true},
      {"directed query answers at once", "W1AW>VELK:N0CALL   :?APRS?", QuerySpread::Directed, true, false},
      {"area around the own station", "W1AW>VELK:?VELK? 38.98,-76.483, 50", QuerySpread::General, true, true},
      {"small area answers at once", "W1AW>VELK:?VELK? 38.98,-76.483, 5", QuerySpread::General, true, false},
      {"area elsewhere is not answered", "W1AW>VELK:?VELK? 41.70,-72.716, 50", QuerySpread::General, false,
       false},
  };
  for (const Row& row : rows) {
    SetUp();
    // The cosine of latitude 39. The map centre counts west longitude as positive, while the
    // queries write it as negative.
    s.map.cosLat = 0.78;
    s.map.mapCentreLat = 39;
    s.map.mapCentreLon = 76.5;
    const MonoTime now = s.Mono();
    // Far enough ahead that any answer, even one spread over the full minute, brings these times
    // forward.
    s.traffic.positNext = s.traffic.beaconNext = now + 900;
    s.tables.positCount = 2;
    s.tables.Posits[1].objNext = now + 5;
    s.tables.Posits[2].objNext = now + 900;
    s.traffic.outCount = 1;
    s.traffic.msgNext[1] = now + 900;
    // Passes the position of the header's colon counted from 1, for example 10 in
    // "W1AW>VELK:?VELK?".
    AnswerQuery(s, row.spread, row.line, static_cast<int>(std::string(row.line).find(':')) + 1);
    if (!row.answered) {
      EXPECT_EQ(s.traffic.positNext, now + 900) << row.name;
      continue;
    }
    // The delay is random, so it is read back from the report's due time, and the other times are
    // checked relative to it.
    const double spread = s.traffic.positNext - now;
    if (row.spread60) {
      EXPECT_GE(spread, 0) << row.name;
      EXPECT_LT(spread, 60) << row.name;
    } else {
      EXPECT_EQ(spread, 0) << row.name;
    }
    EXPECT_EQ(s.traffic.beaconNext, now + spread + 8) << row.name;
    EXPECT_EQ(s.tables.Posits[1].objNext, now + 5) << row.name << ": an object due sooner keeps its time";
    // The answers are staggered: the beacon follows the report by 8 s, this object and the message
    // line by 14 s.
    EXPECT_EQ(s.tables.Posits[2].objNext, now + spread + 12 + 2) << row.name;
    EXPECT_EQ(s.traffic.msgNext[1], now + spread + 12 + 2) << row.name;
  }
}

}  // namespace
}  // namespace velk
