// Navigation-receiver bursts on the TNC line: the report they become, the
// records they may lack, and the waypoint that becomes a report of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../decode/DecodeTestStation.h"
#include "../tnc/TncTestDoubles.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "position/Arnav.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::FedPort;
using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

// Twelve characters long, which is why the tests below read the report from column 13, counting
// from 1.
const std::string kHeader = "K1NAV-9>GPS:";
const std::string kStx = "\x02";

// The station owns the port, and the fixture keeps a plain pointer to refill it. That pointer
// holds as long as s.radio.port is not replaced.
class ArnavTest : public ::testing::Test {
 protected:
  ArnavTest() {
    PrepareDecodeStation(s);
    s.cfg.arnavMode = -1;
    auto owned = std::make_unique<FedPort>();
    port = owned.get();
    s.radio.port = std::move(owned);
  }
  // Sends the packet that opens a burst with `burst` already waiting on the port.
  std::string Burst(const std::string& packet, const std::string& burst) {
    // The bytes must be waiting before ArnavBurst runs, since it reads the rest of the burst from
    // the port itself. The station is kept between calls, so values from one burst reach the next.
    port->rx = burst;
    s.tables.curPosit = FindPosit(s.tables, Call10("K1NAV-9")).value_or(-1);
    return kHeader + ArnavBurst(s, packet, static_cast<int>(kHeader.size())).report;
  }
  Station s;
  FedPort* port = nullptr;
};

TEST_F(ArnavTest, BurstBecomesAPositionReport) {
  struct Row {
    const char* name;
    std::string packet;
    std::string burst;
    std::string report;  // after the header
  };
  // Digits are regrouped, not converted: "AN 42 3015" becomes 4230.15N and "BW 071 1512" becomes
  // 07115.12W. C fills the first number after the symbol and D the second. Missing or unreadable
  // records leave zeros, and an altitude is padded to six digits, so 5280 gives A=005280.
  const Row rows[] = {
      {"A, B, C and D records", kHeader + kStx, "\nAN 42 3015\r\nBW 071 1512\r\nC123\r\nD045\r\n",
       "@221107z4230.15N/07115.12W'123/045/ARNAV/ARNAV data"},
      {"latitude inside the packet", kHeader + kStx + "AS 33 5201", "\nBE 151 1234\r\n",
       "@221107z3352.01S/15112.34E'000/000/ARNAV/ARNAV data"},
      {"a course with a dash", kHeader + kStx, "C---\r\nD-12\r\n",
       "@221107z0000.00N/00000.00W'000/000/ARNAV/ARNAV data"},
      {"altitude with every digit", kHeader + kStx, "C090\r\n@b 01234\r\n",
       "@221107z0000.00N/00000.00W'090/000/A=001234/ARNAV data"},
      {"altitude of a mile", kHeader + kStx, "@b 5280\r\n",
       "@221107z0000.00N/00000.00W'000/000/A=005280/ARNAV data"},
      {"short and unknown records change nothing", kHeader + kStx, "AN 4\r\nBW\r\nZ1234567\r\n",
       "@221107z0000.00N/00000.00W'000/000/ARNAV/ARNAV data"},
  };
  // Each row needs its own station, because values left by the previous row would fill in for its
  // missing records.
  for (const Row& r : rows) {
    Station fresh;
    PrepareDecodeStation(fresh);
    auto owned = std::make_unique<FedPort>();
    owned->rx = r.burst;
    fresh.radio.port = std::move(owned);
    fresh.tables.curPosit = FindPosit(fresh.tables, Call10("K1NAV-9")).value_or(-1);
    EXPECT_EQ(ArnavBurst(fresh, r.packet, static_cast<int>(kHeader.size())).report, r.report) << r.name;
    // Neither the port nor the receive buffer may keep a byte, or the remains would be read as the
    // next packet.
    EXPECT_EQ(fresh.radio.port->BytesWaiting(), 0u) << r.name;
    EXPECT_TRUE(fresh.radio.rxBuffer.Held().empty()) << r.name;
  }
}

TEST_F(ArnavTest, LastValuesCarryOverToTheNextBurst) {
  // Run for the values it leaves in the station; its report is covered above.
  Burst(kHeader + kStx, "AN 42 3015\r\nBW 071 1512\r\nC123\r\nD045\r\n");
  const std::string second = Burst(kHeader + kStx, "D010\r\n");
  EXPECT_EQ(Mid(second, 13), "@221107z4230.15N/07115.12W'123/010/ARNAV/ARNAV data");
  // The trace names just the record of the second burst, not those carried over.
  EXPECT_EQ(s.core.traceText, "Parsing these ARNAV ID's: D");
}

TEST_F(ArnavTest, WaypointBecomesTheNextLine) {
  const std::string w1 = "WHOME  N 42 3015 W 071 1512\r\n";
  const std::string w2 = "WCAMP  S 01 0203 E 004 0506\r\n";
  // The short record in the middle must neither become a waypoint nor stop the one after it. From
  // w2, "S 01 0203 E 004 0506" turns into 0102.03S/00405.06E.
  port->rx = w1 + "WTOOSHORT\r\n" + w2;
  s.tables.curPosit = FindPosit(s.tables, Call10("K1NAV-9")).value_or(-1);
  EXPECT_EQ(ArnavBurst(s, kHeader + kStx, static_cast<int>(kHeader.size())).waypointLine,
            "CAMP >VELK:!0102.03S/00405.06EoWayPoint")
      << "the last waypoint of a burst wins";
}

TEST_F(ArnavTest, BurstThroughTheLineLoopStoresTheSender) {
  // Filled before Feed, because the burst is read while its opening packet is being handled.
  port->rx = "BW 071 1512\r\nC123\r\nD045\r\nWHOME  N 42 3015 W 071 1512\r\n";
  Feed(s, kHeader + kStx + "AN 42 3015");
  const std::string rec = PositOf(s, "K1NAV-9");
  EXPECT_EQ(Mid(rec, 26, 26), "4230.15N/07115.12W'123/045") << rec;
  // The waypoint is stored under its own name, apart from the sender's record.
  const std::string waypoint = PositOf(s, "HOME");
  EXPECT_EQ(Mid(waypoint, 26, 19), "4230.15N/07115.12Wo") << waypoint;
}

TEST_F(ArnavTest, AReceiverThatNeverStopsDoesNotHoldTheStation) {
  std::string endless;
  // 500 records of six bytes make 3000 bytes waiting at once.
  for (int i = 0; i < 500; ++i) endless += "C123\r\n";
  Burst(kHeader + kStx, endless);
  EXPECT_EQ(port->rx.size(), 0u) << "what is left of the burst is discarded";
}

TEST_F(ArnavTest, BurstSplitInPiecesAssemblesTheSame) {
  const std::string burst = "\nAN 42 3015\r\nBW 071 1512\r\nC123\r\nD045\r\n";
  const std::string expected = kHeader + "@221107z4230.15N/07115.12W'123/045/ARNAV/ARNAV data";
  // Both pieces hold at least one byte at each cut. A cut of 2 leaves "\nA" on the port, so a
  // record is torn right after its first letter.
  for (std::size_t cut = 1; cut < burst.size(); ++cut) {
    Station t;
    PrepareDecodeStation(t);
    auto owned = std::make_unique<FedPort>();
    FedPort* fed = owned.get();
    t.radio.port = std::move(owned);
    testing::ArrivalWaiter arrivals(t.manualClock, *fed);
    t.waiter = &arrivals;
    // Arrival times count from the station's manual clock, so they are relative to this reading.
    const double start = t.manualClock.WallSeconds();
    // The first piece is there with the packet; the rest comes during the settling pause.
    fed->rx = burst.substr(0, cut);
    arrivals.At(start + 0.1, burst.substr(cut));
    // Bytes that come after the burst, within its closing pause, are dropped with it.
    arrivals.At(start + 60, "K9ZZZ>GPS:!4100.00N/07000.00W-\r");
    EXPECT_EQ(kHeader + ArnavBurst(t, kHeader + kStx, static_cast<int>(kHeader.size())).report, expected) << "cut at " << cut;
    // Two arrivals were scheduled and one remains: the second piece was taken, and the burst ended
    // before the line due at 60 seconds.
    EXPECT_EQ(arrivals.arrivals.size(), 1u) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace velk
