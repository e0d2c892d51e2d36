/*
 * Feeds bytes from a simulated TNC into a station and checks what reading, decoding and opening
 * ports leave behind. Some tests put text into FedPort, call TncInput and compare the view ring,
 * the packet count, the receive time or the bottom screen row; others call ProcessTncLine,
 * ShowPacketLine, PostDecodedPositions or OpenPortsAtStart directly. Time stands on a manual
 * clock, and a wait moves it: ArrivalWaiter either delivers a queued arrival or jumps to the
 * deadline. A test can therefore tell from the clock whether a read waited. Port and waiter must
 * be attached to the station before input is read.
 */
#include "app/RunStation.h"
#include "app/TncInput.h"

#include "app/ApplyPacket.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Station.h"
#include "stations/Tables.h"
#include "tnc/Ports.h"
#include "TncTestDoubles.h"

namespace velk {
namespace {

using testing::ArrivalWaiter;
using testing::FedPort;

constexpr double kStart = 5000;

class TncInputTest : public ::testing::Test {
 protected:
  // The station owns the port, so the raw pointer is taken before the move. Both `port` and the
  // reference inside the waiter are valid only until s.radio.port is reset; a test that resets it
  // must not touch them afterwards.
  TncInputTest() {
    s.manualClock.Set(kStart);
    auto owned = std::make_unique<FedPort>();
    port = owned.get();
    s.radio.port = std::move(owned);
    waiter = std::make_unique<ArrivalWaiter>(s.manualClock, *port);
    s.waiter = waiter.get();
  }
  // The lines received so far, oldest first, as the view ring holds them.
  std::vector<std::string> RingLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < kViewRingSlots; ++i) {
      // viewIndex is the slot written next, so a full ring has its oldest line there. In a ring
      // not yet full the slots from viewIndex on are still empty and are skipped: after three
      // lines the walk passes slots 3 to 12 and then yields 0, 1 and 2.
      const std::string& slot = s.tnc.viewRing[static_cast<std::size_t>((s.tnc.viewIndex + i) % kViewRingSlots)];
      if (!slot.empty()) lines.push_back(slot);
    }
    return lines;
  }
  std::string BottomRow() const { return s.screen.TextRow(s.core.textRows); }

  Station s;
  FedPort* port = nullptr;
  std::unique_ptr<ArrivalWaiter> waiter;
};

TEST_F(TncInputTest, SplitAtEveryByteProcessesTheSameLines) {
  const std::string input = "N0CALL>VELK:!4903.50N/07201.75W-Hi\r\nW1AW-9>BEACON,RELAY*:beacon text\r\nK2XY>ID:x\r";
  const std::vector<std::string> expected = {"N0CALL>VELK:!4903.50N/07201.75W-Hi", "W1AW-9>BEACON,RELAY*:beacon text",
                                             "K2XY>ID:x"};
  // Both ends count: split 0 starts with nothing received, and split input.size() has everything
  // at once with an empty second part. The splits between CR and LF check that a line feed
  // arriving late does not become a line of its own.
  for (std::size_t split = 0; split <= input.size(); ++split) {
    Station fresh;
    fresh.manualClock.Set(kStart);
    auto owned = std::make_unique<FedPort>();
    FedPort& p = *owned;
    fresh.radio.port = std::move(owned);
    ArrivalWaiter w(fresh.manualClock, p);
    fresh.waiter = &w;
    // The rest comes 0.2 s later, well inside the read's time-out.
    p.rx = input.substr(0, split);
    w.At(kStart + 0.2, input.substr(split));
    TncInput(fresh);
    // A wait inside TncInput would have popped the arrival. If it is still queued the read never
    // waited, so the remaining bytes are handed over here and a second call reads them.
    if (!w.arrivals.empty()) {  // the first part held only whole lines
      p.rx += w.arrivals.front().bytes;
      w.arrivals.clear();
      TncInput(fresh);
    }
    // Three lines do not wrap the ring, so slots 0 to viewIndex - 1 are already in order.
    std::vector<std::string> lines(fresh.tnc.viewRing.begin(), fresh.tnc.viewRing.begin() + fresh.tnc.viewIndex);
    EXPECT_EQ(lines, expected) << "split at byte " << split;
    EXPECT_EQ(fresh.tnc.packetCount, 3) << "split at byte " << split;
    EXPECT_TRUE(fresh.radio.rxBuffer.Held().empty()) << "split at byte " << split;
  }
}

TEST_F(TncInputTest, EveryCompleteLineIsHandledInOneCall) {
  port->rx = "K1AAA>VELK:one\rK1BBB>VELK:two\rK1CCC>VELK:thr";
  // The third line is cut in the middle, so the call has to wait for its end. The receive time
  // must then be that of the arrival, 0.5 s after the start, and not the time at which the call
  // began.
  waiter->At(kStart + 0.5, "ee\r");
  TncInput(s);
  EXPECT_EQ(RingLines(), (std::vector<std::string>{"K1AAA>VELK:one", "K1BBB>VELK:two", "K1CCC>VELK:three"}));
  EXPECT_EQ(s.tnc.packetCount, 3);
  EXPECT_DOUBLE_EQ(s.core.lastRxTime.seconds, kStart + 0.5);
}

TEST_F(TncInputTest, TheLineFeedAfterTheLastLineCostsNoWait) {
  port->rx = "K1ABC>VELK:one\r\n";
  TncInput(s);
  EXPECT_EQ(RingLines(), std::vector<std::string>{"K1ABC>VELK:one"});
  EXPECT_EQ(s.tnc.packetCount, 1);
  // An unmoved clock proves that there was no wait: with no arrival queued, ArrivalWaiter would
  // have jumped to the read's deadline.
  EXPECT_DOUBLE_EQ(s.manualClock.WallSeconds(), kStart);
  // The next line drops it.
  port->rx = "K1ABC>VELK:two\r";
  TncInput(s);
  EXPECT_EQ(RingLines(), (std::vector<std::string>{"K1ABC>VELK:one", "K1ABC>VELK:two"}));
}

TEST_F(TncInputTest, APartialLineIsProcessedAfterTheTimeOut) {
  port->rx = "K1ABC>VELK:no return";
  TncInput(s);
  EXPECT_EQ(RingLines(), std::vector<std::string>{"K1ABC>VELK:no return"});
  EXPECT_EQ(s.tnc.packetCount, 1);
  // Nothing arrives, so the waiter jumps to the deadline one second after the start. The
  // unfinished line is then handled like a whole one and must leave the buffer, or the next bytes
  // would be joined to it.
  EXPECT_DOUBLE_EQ(s.core.lastRxTime.seconds, kStart + 1);
  EXPECT_TRUE(s.radio.rxBuffer.Held().empty());
}

TEST_F(TncInputTest, ClearsTheFlagsOfThePreviousLine) {
  // Both values differ from their idle states, 0 and -1, so the checks below can pass only if
  // TncInput resets them.
  s.tnc.vtgMerged = -1;
  s.tnc.flushFixStation = 4;
  s.core.statusLabel = "VLK:";
  // A line without a frame header: the decoder drops it and sets no flag of its own.
  port->rx = "no frame header in this line\r";
  TncInput(s);
  EXPECT_EQ(s.tnc.vtgMerged, 0);
  EXPECT_EQ(s.tnc.flushFixStation, -1);
}

TEST_F(TncInputTest, ThirteenLinesWrapTheViewRing) {
  for (int i = 1; i <= 14; ++i) port->rx += "K1ABC>VELK:line " + std::to_string(i) + "\r";
  TncInput(s);
  EXPECT_EQ(s.tnc.packetCount, 14);
  // Line 14 overwrote the oldest slot, so slot 0 holds it and slot 1 (the
  // next to be written) holds line 2, now the oldest.
  EXPECT_EQ(s.tnc.viewRing[0], "K1ABC>VELK:line 14");
  // The ring has 13 slots, so after 14 lines the index stands at 14 - 13 = 1.
  EXPECT_EQ(s.tnc.viewIndex, 1);
  const std::vector<std::string> lines = RingLines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines.front(), "K1ABC>VELK:line 2");
  EXPECT_EQ(lines.back(), "K1ABC>VELK:line 14");
}

// A navigation receiver's burst names a waypoint: its report is handled as
// the next line, after the packet that opened the burst.
TEST_F(TncInputTest, ASecondLineSplitOffIsProcessedNext) {
  s.cfg.arnavMode = -1;
  // The burst must be waiting in the port before ProcessTncLine is called, because the waypoint is
  // read from there. "N 42 3015" becomes 4230.15N and "W 071 1512" becomes 07115.12W; the name
  // loses its leading W and keeps a trailing blank before the ">".
  port->rx = "WHOME  N 42 3015 W 071 1512\r\n";
  ProcessTncLine(s, "K1NAV-9>VELK:\x02");
  EXPECT_EQ(RingLines(), (std::vector<std::string>{"K1NAV-9>VELK:\x02", "HOME >VELK:!4230.15N/07115.12WoWayPoint"}));
  // The waypoint's line is the station's own, not a frame heard on the air.
  EXPECT_EQ(s.tnc.packetCount, 1);
}

// The channel load counts what was heard on the air, not the TNC's answers
// to the station's own commands.
TEST_F(TncInputTest, OnlyMonitoredFramesCountAsPackets) {
  struct Row {
    const char* line;
    int counted;
  };
  // A ">" alone does not make a frame: the fifth row has one at its end and still counts as an
  // answer from the TNC.
  const Row rows[] = {
      {"cmd:", 0},
      {"UNPROTO was APRS VIA WIDE2-2", 0},
      {"UNPROTO  APRS VIA WIDE2-2", 0},
      {"BTEXT was !3900.00N/10500.00W-", 0},
      {"cmd:UNPROTO APRS VIA RELAY>", 0},
      {"K1ABC>APRS,WIDE1-1*:!3900.00N/10500.00W-", 1},
      {"K1ABC-9>APRS <UI>:hello", 1},
  };
  for (const Row& row : rows) {
    s.tnc.packetCount = 0;
    ProcessTncLine(s, row.line);
    EXPECT_EQ(s.tnc.packetCount, row.counted) << row.line;
  }
}

TEST_F(TncInputTest, NoPortNoWork) {
  s.radio.port.reset();
  TncInput(s);
  EXPECT_EQ(s.tnc.packetCount, 0);
  // Without a port the call returns at once, and the clock has not moved.
  EXPECT_DOUBLE_EQ(s.manualClock.WallSeconds(), kStart);
}

TEST_F(TncInputTest, BottomRowShowsThePacketFromColumnSix) {
  const std::string longText(100, 'x');
  struct Row {
    const char* name;
    std::string received;  // one line from the TNC
    std::string expected;  // the whole bottom row afterwards
  };
  // Each expected row is 80 characters wide. For the hello packet that is 5 + 16 + 59; for the
  // long text it is 5 + 74 + 1. "K1ABC>VELK:x" has exactly 12 characters and so marks the upper
  // end of what is not shown.
  const Row rows[] = {
      {"a packet", "K1ABC>VELK:hello\r", std::string(5, ' ') + "K1ABC>VELK:hello" + std::string(59, ' ')},
      {"cut after 74 characters, column 80 stays blank", longText + "\r", std::string(5, ' ') + std::string(74, 'x') + " "},
      {"a TNC prompt glued to the front goes", "cmd:K1ABC>VELK:hello\r",
       std::string(5, ' ') + "K1ABC>VELK:hello" + std::string(59, ' ')},
      {"mailbox output and repeated prompts go", "pms:cmd:cmd:K1ABC>VELK:hello\r",
       std::string(5, ' ') + "K1ABC>VELK:hello" + std::string(59, ' ')},
      {"12 characters or fewer are not shown", "K1ABC>VELK:x\r", std::string(80, ' ')},
  };
  for (const Row& row : rows) {
    // The row is wiped first, since a packet too short to be shown would otherwise leave the
    // previous case's text standing.
    s.screen.Print(s.core.textRows, 1, std::string(80, ' '), 15, 0);
    port->rx = row.received;
    TncInput(s);
    EXPECT_EQ(BottomRow().substr(5), row.expected.substr(5)) << row.name;  // columns 1-5 hold the status label
  }
}

TEST_F(TncInputTest, PacketLineRules) {
  const std::string before = "BEFORE" + std::string(74, '.');
  struct Row {
    const char* name;
    int column;
    std::string text;
    int junkFilter, hookedLine, bordersOn;
    std::string screenMode;
    std::string expected;
  };
  // In the second case four characters at column 2 replace columns 2 to 5, so the B of BEFORE and
  // everything from column 6 on survive. In "\x01x" the escape ends before the x, which is no hex
  // digit, so the text holds one control character and a letter.
  const Row rows[] = {
      {"column 6 blanks the row first", 6, "PKT", 0, -1, 0, "MAP", std::string(5, ' ') + "PKT" + std::string(72, ' ')},
      {"column 2 writes over what is there", 2, "Hrd:", 0, -1, 0, "MAP", "BHrd:" + before.substr(5)},
      {"junk filter hides control characters", 6, "K1ABC>VELK:\x01x", -1, -1, 0, "MAP",
       std::string(5, ' ') + "Embedded Ctrl-Chars.  Packet not displayed" + std::string(33, ' ')},
      {"junk filter lets clean text through", 6, "PKT", -1, -1, 0, "MAP", std::string(5, ' ') + "PKT" + std::string(72, ' ')},
      {"nothing while a line is hooked", 6, "PKT", 0, 3, 0, "MAP", before},
      {"nothing in VIEW mode", 6, "PKT", 0, -1, 0, "VIEW", before},
      {"nothing while the borders are shown", 6, "PKT", 0, -1, -1, "MAP", before},
  };
  for (const Row& row : rows) {
    s.screen.Print(s.core.textRows, 1, before, 15, 0);
    s.cfg.junkFilter = row.junkFilter;
    s.core.hookedLine = row.hookedLine;
    s.map.bordersOn = row.bordersOn;
    s.core.screenMode = ScreenModeNamed(row.screenMode);
    ShowPacketLine(s, row.column, row.text);
    EXPECT_EQ(BottomRow(), row.expected) << row.name;
  }
}

// A position record of `call` at latitude `lat` (DDMM.mm).
std::string PositAt(const char* call, const char* lat) {
  std::string record = NewPositRecord(Call10(call), "221000 ");
  SetField(record, PositLayout::lat, lat);
  return record;
}

// Up to three positions can be due after one line: a displaced record, a waiting record completed
// by a course line, and the packet's own report. Each gets its own latitude (4000, 4100, 4200), so
// the track shows which were posted and in what order.
TEST_F(TncInputTest, PostsTheDecodedPositionsInOrder) {
  struct Row {
    const char* name;
    bool flush, merged, report;
    int decodedPosit;
    std::vector<std::string> expectedTrack;  // the latitudes appended, in order
  };
  const Row rows[] = {
      {"all three, oldest first", true, true, true, 1, {"4000.00", "4100.00", "4200.00"}},
      {"a displaced record does not hide the packet's own report", true, false, true, 1, {"4000.00", "4200.00"}},
      {"course line completed the waiting record", false, true, false, 1, {"4100.00"}},
      {"the report needs the station the decoder left", false, false, true, -1, {}},
      {"nothing pending", false, false, false, 1, {}},
  };
  for (const Row& row : rows) {
    Station t;
    // The two stations take indices 1 and 2. The displaced record and the report belong to station
    // 1, the waiting record to station 2.
    AddPosit(t, Call10("K1AAA"));
    AddPosit(t, Call10("K1BBB"));
    ASSERT_EQ(t.tables.positCount, 2);
    if (row.flush) {
      t.tnc.flushFixStation = 1;
      t.tnc.flushFixRec = PositAt("K1AAA", "4000.00");
    }
    if (row.merged) {
      t.tnc.vtgMerged = -1;
      t.tables.pendingFixStation = 2;
      t.tnc.pendingFixRec = PositAt("K1BBB", "4100.00");
      t.position.fixPending = -1;
      // Any set time will do; it only has to be there so that the check below can see it cleared.
      t.core.pendingFixTime = MonoTime{1234};
    }
    AppliedPacket applied;
    if (row.report) applied.positRecord = PositAt("K1AAA", "4200.00");

    PostDecodedPositions(t, row.decodedPosit, applied);

    std::vector<std::string> track;
    for (int i = 1; i <= t.tables.trackCount; ++i) {
      track.push_back(FieldText(t.tables.TrackHistory[static_cast<std::size_t>(i)], PositLayout::lat));
    }
    EXPECT_EQ(track, row.expectedTrack) << row.name;
    EXPECT_EQ(t.tnc.flushFixStation, -1) << row.name;
    if (row.merged) {
      EXPECT_EQ(t.tables.pendingFixStation, -1) << row.name;
      EXPECT_EQ(t.position.fixPending, 0) << row.name;
      EXPECT_FALSE(t.core.pendingFixTime) << row.name;
      EXPECT_EQ(FieldText(WritePositRecord(t.tables.Posits[2].record), PositLayout::lat), "4100.00") << row.name;
    }
    if (row.report && row.decodedPosit == 1) {
      // Station 1 may get two positions in one call. Posting 4000.00 after 4200.00 would leave the
      // older one in the table, which is why the order matters.
      EXPECT_EQ(FieldText(WritePositRecord(t.tables.Posits[1].record), PositLayout::lat), "4200.00") << row.name << ": the newest report wins";
    }
  }
}

TEST_F(TncInputTest, OpenPortsKeepsTheGivenPortAndMakesTransmitsDue) {
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM1:";
  s.cfg.pointerOn = -1;
  s.cfg.port2Name = "NONE";
  s.map.mapCentreLat = 45.5;
  s.map.mapCentreLon = 122.6;
  s.map.viewRange = 64;
  OpenPortsAtStart(s);
  EXPECT_DOUBLE_EQ(s.map.homeView.lat, 45.5);
  EXPECT_DOUBLE_EQ(s.map.homeView.lon, 122.6);
  EXPECT_DOUBLE_EQ(s.map.homeView.range, 64);
  EXPECT_EQ(s.radio.port.get(), port);
  EXPECT_EQ(s.pointerPort, nullptr);
  // Two seconds after the TNC was initialised.
  EXPECT_EQ(s.traffic.beaconNext, s.Mono() + 2);
  EXPECT_EQ(s.traffic.positNext, s.Mono() + 2);
}

TEST_F(TncInputTest, OpenPortsReportsAPortNameItCannotUse) {
  s.radio.port.reset();
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM9:";
  s.cfg.soundOff = -1;
  s.core.errFileName = "MAPLIST.VLK";
  OpenPortsAtStart(s);
  EXPECT_EQ(s.radio.port, nullptr);
  EXPECT_NE(s.screen.TextRow(1).find("COM9:-BadName"), std::string::npos) << s.screen.TextRow(1);
  // The name set above must survive: a bad port name is reported on the screen without replacing
  // the file name held for errors. The transmit times are set in spite of the failure.
  EXPECT_EQ(s.core.errFileName, "MAPLIST.VLK");
  EXPECT_DOUBLE_EQ(s.traffic.beaconNext.seconds, kStart + 2);
}

TEST_F(TncInputTest, NoTncOverridesTheConfiguredPort) {
  s.radio.port.reset();
  // noTnc wins although the configuration still has the port switched on and named.
  s.tnc.noTnc = true;
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM1:";
  OpenPortsAtStart(s);
  EXPECT_EQ(s.radio.port, nullptr) << "the configured port was opened";
}

TEST_F(TncInputTest, OpenPortsOpensNothingWithoutATncPort) {
  s.radio.port.reset();
  s.cfg.tncPortOn = 0;
  s.cfg.tncPortName = "NONE";
  OpenPortsAtStart(s);
  EXPECT_EQ(s.radio.port, nullptr);
  EXPECT_DOUBLE_EQ(s.traffic.beaconNext.seconds, kStart + 2);
}

}  // namespace
}  // namespace velk
