// The station with a radio TNC and a network feed at once: a message both
// links bring is stored and acked once, the way it came first; own packets
// go to both links once each, messages where their addressee was heard; the
// gateway passes what the radio hears to the feed and counts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessageTestStation.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "app/TncInput.h"
#include "tnc/FeedLink.h"
#include "traffic/Gateway.h"
#include "traffic/Packets.h"
#include "traffic/Transmit.h"

namespace velk {
namespace {

class TwoLinksTest : public testing::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    s.links = LinkTraffic{};
    auto wire = std::make_unique<MemorySerial>();
    wire_ = wire.get();
    s.feed.port = std::make_unique<FeedLink>(std::move(wire), &s.manualClock, "12345",
                                             [] { return FeedIdentity{"N0CALL", std::nullopt, std::nullopt, 50, ""}; },
                                             "0.4");
    s.feed.port->ReadAll();
    wire_->Feed("# logresp N0CALL verified, server T2TEST\r\n");
    s.feed.port->ReadAll();
    ASSERT_TRUE(s.feed.CanTransmit());
    wire_->ClearWritten();
  }
  void TearDown() override { s.feed.port.reset(); }

  // The lines written to the server since the last call.
  std::vector<std::string> ServerLines() {
    std::vector<std::string> lines;
    const std::string& all = wire_->Written();
    for (std::size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(all.substr(start, end - start));
    }
    wire_->ClearWritten();
    return lines;
  }
  void FeedVia(const std::string& line, LinkKind via) {
    s.core.statusLabel = "Hrd:";
    ProcessTncLine(s, line, via);
  }

  MemorySerial* wire_ = nullptr;
};

TEST_F(TwoLinksTest, AMessageOnBothLinksIsStoredAndAckedOnceTheWayItCameFirst) {
  struct Row {
    const char* name;
    LinkKind first;
    std::vector<std::string> radioAcks;
    std::vector<std::string> networkAcks;
  };
  const Row rows[] = {
      {"radio first", LinkKind::Radio, {"W3XYZ    :ack1"}, {}},
      {"network first", LinkKind::Feed, {}, {"N0CALL>VELK,TCPIP*:W3XYZ    :ack1"}},
  };
  for (const Row& row : rows) {
    SetUp();
    const LinkKind second = row.first == LinkKind::Radio ? LinkKind::Feed : LinkKind::Radio;
    FeedVia(row.first == LinkKind::Radio ? "W3XYZ>VELK,WIDE1-1*:N0CALL   :hi{1" : "W3XYZ>VELK,TCPIP*,qAC,T2X:N0CALL   :hi{1",
            row.first);
    s.manualClock.Advance(5);
    FeedVia(second == LinkKind::Radio ? "W3XYZ>VELK,WIDE1-1*:N0CALL   :hi{1" : "W3XYZ>VELK,TCPIP*,qAC,T2X:N0CALL   :hi{1",
            second);
    EXPECT_EQ(s.traffic.inCount, 1) << row.name;
    EXPECT_EQ(SentTexts(), row.radioAcks) << row.name;
    EXPECT_EQ(ServerLines(), row.networkAcks) << row.name;
    EXPECT_EQ(s.links.duplicatesDropped, 1) << row.name;
  }
}

TEST_F(TwoLinksTest, OwnPacketsGoToBothLinksOnceAndMessagesWhereTheAddresseeWasHeard) {
  s.traffic.positNext = s.Mono() - 1;
  SendPosit(s);
  EXPECT_EQ(NewFrames().size(), 1u);
  const std::vector<std::string> posit = ServerLines();
  ASSERT_EQ(posit.size(), 1u);
  EXPECT_EQ(posit[0].rfind("N0CALL>VELK,TCPIP*:", 0), 0u) << posit[0];

  FeedVia("K1RF>APRS,WIDE1-1*:>on the radio", LinkKind::Radio);
  FeedVia("K1NET>APRS,TCPIP*,qAC,T2X:>on the net", LinkKind::Feed);
  NewFrames();
  ServerLines();
  struct Row {
    const char* addressee;
    bool radio;
    bool network;
  };
  for (const Row& row : {Row{"K1RF", true, false}, Row{"K1NET", false, true}, Row{"K1NONE", true, true}}) {
    s.traffic = TrafficState{};
    AddOwnLine("To " + Pad(row.addressee, 9) + ":hello{1");
    SendMessages(s, "");
    EXPECT_EQ(!NewFrames().empty(), row.radio) << row.addressee;
    EXPECT_EQ(!ServerLines().empty(), row.network) << row.addressee;
  }
}

TEST_F(TwoLinksTest, TheGatewayPassesRadioPacketsAndCountsThem) {
  FeedVia("K1RF>APRS,WIDE1-1*:>not gated yet", LinkKind::Radio);
  EXPECT_TRUE(ServerLines().empty()) << "the gateway is off by default";
  s.cfg.igate = true;
  FeedVia("K1RF>APRS,WIDE1-1*:>gated", LinkKind::Radio);
  FeedVia("K1RF>APRS,WIDE1*,WIDE2-1:>gated", LinkKind::Radio);  // the digipeater's copy
  FeedVia("K1RF>APRS,NOGATE:>kept", LinkKind::Radio);
  FeedVia("K9NET>APRS,TCPIP*,qAC,T2X:>the feed's own", LinkKind::Feed);
  EXPECT_EQ(ServerLines(), std::vector<std::string>{"K1RF>APRS,WIDE1-1*,qAR,N0CALL:>gated"});
  EXPECT_EQ(s.links.gate.toNetwork, 1);
  // A message from the network for the radio's station goes on the radio,
  // one every 5 s, through the gateway's own destination and path.
  FeedVia("W9NET>APRS,TCPIP*,qAC,T2X::K1RF     :hello{3", LinkKind::Feed);
  FeedVia("W9NET>APRS,TCPIP*,qAC,T2X:!4300.00N/07500.00W-pos", LinkKind::Feed);
  NewFrames();
  ServiceGateway(s);
  EXPECT_EQ(NewFrames(), std::vector<std::string>{"N0CALL>APZVLK,WIDE1-1:}W9NET>APRS,TCPIP,N0CALL*::K1RF     :hello{3"});
  ServiceGateway(s);
  EXPECT_TRUE(NewFrames().empty()) << "not within 5 s";
  s.manualClock.Advance(5);
  ServiceGateway(s);
  EXPECT_EQ(NewFrames(), std::vector<std::string>{"N0CALL>APZVLK,WIDE1-1:}W9NET>APRS,TCPIP,N0CALL*:!4300.00N/07500.00W-pos"});
  EXPECT_EQ(RTrim(s.screen.TextRow(1).substr(59)), " Gated 1>NET 2>RF");
  // The TNC is put back to the station's own destination and path.
  EXPECT_EQ(sim_->UnprotoText(), "VELK VIA RELAY");
}

TEST_F(TwoLinksTest, AGatewayWithoutAVerifiedLoginStaysOffAndSaysSo) {
  s.tnc.igateForRun = true;
  wire_->SetUp(false);
  s.feed.port->ReadAll();
  wire_->SetUp(true);
  s.feed.port->ReadAll();  // logged in again; the server has not answered
  wire_->Feed("# logresp N0CALL unverified, server T2TEST\r\n");
  s.feed.port->ReadAll();
  ServerLines();
  FeedVia("K1RF>APRS,WIDE1-1*:>heard", LinkKind::Radio);
  EXPECT_TRUE(ServerLines().empty());
  ServiceGateway(s);
  EXPECT_EQ(RTrim(s.screen.TextRow(1).substr(59)), " Gate off:unverified");
}

}  // namespace
}  // namespace velk
