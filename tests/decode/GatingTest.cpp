// The gateway's rules, one table each: what a radio packet becomes on the
// network (or why it stays off it), which network lines go on the radio,
// and what counts as the same packet on both links.
#include <gtest/gtest.h>

#include "core/LinkTraffic.h"
#include "decode/Gating.h"

namespace velk {
namespace {

// Checks the gateway's decisions by running tables of monitored lines through them and comparing
// both the resulting text and the reason for a refusal. GateToNetwork works from a context that
// holds the own calls and what the radio can do, while GateToRadio also consults a HeardTable
// filled by hand. DuplicateKey reduces a line to what both links have in common; DuplicateWindow
// compares such keys with link and time, and RouteFor picks a link from the HeardTable. Times are
// passed in as plain seconds, so nothing here waits or depends on the real clock.
TEST(Gating, RadioPacketsGoToTheNetworkWithTheirPathAsHeard) {
  struct Row {
    const char* name;
    const char* heard;
    bool radioTransmits;
    const char* expected;  // nullptr: not gated
    // Compared for accepted rows too, where it has to be None, so a line that is gated but still
    // carries a refusal fails.
    GateRefusal why;
  };
  using G = GateRefusal;
  // An accepted line keeps its heard path, asterisk included, and gains a q construct and N0TEST:
  // W1AW>APRS:>status ends in qAR,N0TEST when the radio transmits and in qAO,N0TEST when it only
  // receives. The own call matches without regard to case but with its SSID, so n0test is refused
  // and N0TEST-9 passes. A third-party packet is judged by its inner header and loses the outer
  // K2GATE one; a second level of nesting is a bad header.
  const Row rows[] = {
      {"a path", "W1AW>APRS,WIDE1-1*,WIDE2-1:!4903.50N/07201.75W-hi", true,
       "W1AW>APRS,WIDE1-1*,WIDE2-1,qAR,N0TEST:!4903.50N/07201.75W-hi", G::None},
      {"no path", "W1AW>APRS:>status", true, "W1AW>APRS,qAR,N0TEST:>status", G::None},
      {"receive-only radio", "W1AW>APRS:>status", false, "W1AW>APRS,qAO,N0TEST:>status", G::None},
      {"a digipeater's call", "W1AW-9>APZ,K2DIG*,WIDE2-1:=x", true, "W1AW-9>APZ,K2DIG*,WIDE2-1,qAR,N0TEST:=x", G::None},
      {"TCPIP in the path", "W1AW>APRS,TCPIP*:>x", true, nullptr, G::NetworkPath},
      {"TCPXX in the path", "W1AW>APRS,TCPXX*:>x", true, nullptr, G::NetworkPath},
      {"NOGATE", "W1AW>APRS,NOGATE:>x", true, nullptr, G::NoGate},
      {"RFONLY", "W1AW>APRS,WIDE1-1*,RFONLY:>x", true, nullptr, G::RfOnly},
      {"a q construct", "W1AW>APRS,qAR,K2GATE:>x", true, nullptr, G::QConstruct},
      {"a generic query", "W1AW>APRS:?APRS?", true, nullptr, G::Query},
      {"own packet", "N0TEST>VELK,WIDE1-1*:!x", true, nullptr, G::OwnPacket},
      {"own packet, case aside", "n0test>VELK:!x", true, nullptr, G::OwnPacket},
      {"another SSID of the own call is another station", "N0TEST-9>VELK:!x", true, "N0TEST-9>VELK,qAR,N0TEST:!x",
       G::None},
      {"a bad header", "W1AW>APRS,WI DE:x", true, nullptr, G::BadHeader},
      {"a call too long", "TOOLONGCALL>APRS:x", true, nullptr, G::BadHeader},
      {"no information", "W1AW>APRS:", true, nullptr, G::Empty},
      {"third party, inner from the network", "K2GATE>APRS,WIDE1-1*:}W1AW>APRS,TCPIP,K2GATE*:>x", true, nullptr,
       G::ThirdPartyFromNetwork},
      {"third party, inner TCPXX", "K2GATE>APRS:}W1AW>APRS,TCPXX*,K2GATE*:>x", true, nullptr,
       G::ThirdPartyFromNetwork},
      {"third party from the radio is unwrapped", "K2GATE>APRS,WIDE1-1*:}W1AW>APRS,WIDE2-1:>inner", true,
       "W1AW>APRS,WIDE2-1,qAR,N0TEST:>inner", G::None},
      {"third party, inner NOGATE", "K2GATE>APRS:}W1AW>APRS,NOGATE:>inner", true, nullptr, G::NoGate},
      {"third party, inner query", "K2GATE>APRS:}W1AW>APRS:?APRS?", true, nullptr, G::Query},
      {"third party, inner own", "K2GATE>APRS:}N0TEST>APRS:>x", true, nullptr, G::OwnPacket},
      {"third party, inner bad", "K2GATE>APRS:}garbage", true, nullptr, G::BadHeader},
      {"third party twice", "K2GATE>APRS:}W1AW>APRS:}K3X>APRS:>x", true, nullptr, G::BadHeader},
      {"a control character", "W1AW>APRS:>a\rb", true, nullptr, G::BadHeader},
  };
  for (const Row& row : rows) {
    GateContext context;
    // Both calls are the same here, so these rows cannot tell which of them ends the path and
    // which one marks a packet as the station's own.
    context.ownCall = "N0TEST";
    context.loginCall = "N0TEST";
    context.radioTransmits = row.radioTransmits;
    const ToNetwork out = GateToNetwork(row.heard, context);
    EXPECT_EQ(out.why, row.why) << row.name << ": " << GateRefusalText(out.why);
    if (row.expected) {
      // The assertion has to come before the dereference below, since reading an empty optional is
      // undefined. It also ends the whole test, so the rows after a missing line are not tried.
      ASSERT_TRUE(out.line) << row.name;
      EXPECT_EQ(*out.line, row.expected) << row.name;
    } else {
      EXPECT_FALSE(out.line) << row.name << ": " << out.line.value_or("");
    }
  }
}

TEST(Gating, AnAeaTncsHeaderGoesToTheNetworkInTheUsualOrder) {
  GateContext context;
  context.ownCall = "N0TEST";
  context.loginCall = "N0TEST";
  context.aeaHops = true;
  // With aeaHops set the digipeaters stand between source and destination, each behind its own >,
  // so the last call, APRS, is the destination. The result has to be put back into source,
  // destination, path order.
  const ToNetwork out = GateToNetwork("W1AW>WIDE1-1*>APRS:>status", context);
  ASSERT_TRUE(out.line);
  EXPECT_EQ(*out.line, "W1AW>APRS,WIDE1-1*,qAR,N0TEST:>status");
  // The key needs the same flag to find the destination. Once it does, the AEA line equals the
  // ordinary one, although one path is WIDE1-1* and the other TCPIP*.
  EXPECT_EQ(DuplicateKey("W1AW>WIDE1-1*>APRS:>status", true), DuplicateKey("W1AW>APRS,TCPIP*:>status"));
}

TEST(Gating, NetworkMessagesGoOnTheRadioOnlyToStationsHeardThere) {
  const double now = 100000;
  // The third argument of Note is the number of digipeaters used and the last one the time heard
  // in seconds. An age of 31 * 60 is 1860 s, so K1OLD was last heard at 98140.
  HeardTable heard;
  heard.Note("K1RF", LinkKind::Radio, 0, now - 60);            // heard directly a minute ago
  heard.Note("K1HOP", LinkKind::Radio, 1, now - 60);           // over one digipeater
  heard.Note("K1FAR", LinkKind::Radio, 2, now - 60);           // over two
  heard.Note("K1OLD", LinkKind::Radio, 0, now - 31 * 60);      // heard 31 minutes ago
  heard.Note("K1NET", LinkKind::Feed, 0, now - 60);            // heard only on the network
  heard.Note("W9RF", LinkKind::Radio, 0, now - 60);            // a sender the radio hears itself
  struct Row {
    const char* name;
    const char* line;
    bool wanted;  // the sender's next position was asked for
    const char* expected;  // the third-party information, nullptr none
  };
  // The addressee field is nine characters padded with blanks, which is why K1RF is followed by
  // five of them and why the unpadded form is refused. In an accepted line the network path is
  // replaced by TCPIP,N0TEST*, and the information after the header is carried over unchanged. The
  // wanted flag lets through a position without an addressee, but not a status.
  const Row rows[] = {
      {"to a station heard directly", "W9NET>APRS,TCPIP*,qAC,T2X::K1RF     :hello{1",
       false, "}W9NET>APRS,TCPIP,N0TEST*::K1RF     :hello{1"},
      {"within the gate path's hop", "W9NET>APRS,TCPIP*,qAC,T2X::K1HOP    :hi", false,
       "}W9NET>APRS,TCPIP,N0TEST*::K1HOP    :hi"},
      {"beyond the gate path's hops", "W9NET>APRS,TCPIP*,qAC,T2X::K1FAR    :hi", false, nullptr},
      {"heard too long ago", "W9NET>APRS,TCPIP*::K1OLD    :hi", false, nullptr},
      {"heard only on the network", "W9NET>APRS,TCPIP*::K1NET    :hi", false, nullptr},
      {"never heard", "W9NET>APRS,TCPIP*::K1NONE   :hi", false, nullptr},
      {"to the own station", "W9NET>APRS,TCPIP*::N0TEST   :hi", false, nullptr},
      {"a sender the radio hears", "W9RF>APRS,TCPIP*::K1RF     :hi", false, nullptr},
      {"a sender with TCPXX", "W9NET>APRS,TCPXX*::K1RF     :hi", false, nullptr},
      {"a sender with NOGATE", "W9NET>APRS,NOGATE::K1RF     :hi", false, nullptr},
      {"a sender with RFONLY", "W9NET>APRS,RFONLY::K1RF     :hi", false, nullptr},
      {"not a message", "W9NET>APRS,TCPIP*:!4903.50N/07201.75W-pos", false, nullptr},
      {"a short addressee field", "W9NET>APRS,TCPIP*::K1RF:hi", false, nullptr},
      {"the sender's position after a message", "W9NET>APRS,TCPIP*,qAC,T2X:!4903.50N/07201.75W-pos", true,
       "}W9NET>APRS,TCPIP,N0TEST*:!4903.50N/07201.75W-pos"},
      {"the sender's status is no position", "W9NET>APRS,TCPIP*:>status", true, nullptr},
      {"the own call as sender", "N0TEST>APRS,TCPIP*::K1RF     :hi", false, nullptr},
  };
  for (const Row& row : rows) {
    // PathHops("WIDE1-1") is 1, the largest number of hops an addressee may be away: K1HOP at 1 is
    // reached, K1FAR at 2 is not.
    const ToRadio out = GateToRadio(row.line, heard, now, PathHops("WIDE1-1"), "N0TEST", row.wanted);
    if (row.expected) {
      ASSERT_TRUE(out.info) << row.name;
      EXPECT_EQ(*out.info, row.expected) << row.name;
      EXPECT_EQ(out.info->find("qA"), std::string::npos) << row.name << ": no q construct on the radio";
    } else {
      EXPECT_FALSE(out.info) << row.name << ": " << out.info.value_or("");
    }
  }
}

TEST(Gating, PathHopsAndDuplicateKeys) {
  struct HopRow {
    const char* path;
    int hops;
  };
  // For an alias the number after the dash is what counts, so WIDE2-2 alone gives 2 and
  // WIDE1-1,WIDE2-1 gives 1 + 1. A plain call such as K2DIG counts as one hop and an empty path as
  // none.
  for (const HopRow& row : {HopRow{"WIDE1-1", 1}, HopRow{"WIDE2-2", 2}, HopRow{"WIDE1-1,WIDE2-1", 2},
                            HopRow{"", 0}, HopRow{"K2DIG", 1}, HopRow{"WIDE1-1,K2DIG", 2}}) {
    EXPECT_EQ(PathHops(row.path), row.hops) << row.path;
  }
  // The path differs between the links; the packet does not.
  EXPECT_EQ(DuplicateKey("W1AW>APRS,WIDE1-1*:>x"), DuplicateKey("W1AW>APRS,TCPIP*,qAC,T2X:>x"));
  // Information and destination are both part of the key; a change in either makes another packet.
  EXPECT_NE(DuplicateKey("W1AW>APRS:>x"), DuplicateKey("W1AW>APRS:>y"));
  EXPECT_NE(DuplicateKey("W1AW>APRS:>x"), DuplicateKey("W1AW>APZ:>x"));
  // A TNC prompt has no packet header, so there is no key at all rather than an empty one that
  // other prompts would match.
  EXPECT_FALSE(DuplicateKey("cmd:"));
}

TEST(LinkTraffic, APacketOnBothLinksWithinThirtySecondsIsOneAndTheStationWasHeardOnBoth) {
  DuplicateWindow window;
  struct Row {
    const char* name;
    const char* key;
    LinkKind via;
    double wall;
    bool duplicate;
  };
  // The rows share one window and build on each other, so their order matters. Key B shows the
  // limit is inclusive: 1040 - 1010 is 30 s and still a duplicate, while for key C 1081 - 1050 is
  // 31 s and no longer one. The radio copy of A at 1006 is not a duplicate even though the feed
  // copy came at 1005, because the packet was first heard on the radio.
  const Row rows[] = {
      {"first on the radio", "A", LinkKind::Radio, 1000, false},
      {"the same on the feed 5 s later", "A", LinkKind::Feed, 1005, true},
      {"the radio's own repeat (a digipeater) is not this rule's", "A", LinkKind::Radio, 1006, false},
      {"first on the feed", "B", LinkKind::Feed, 1010, false},
      {"on the radio 30 s later", "B", LinkKind::Radio, 1040, true},
      {"on the feed 31 s after the last radio copy", "C", LinkKind::Feed, 1050, false},
      {"then on the radio 31 s later", "C", LinkKind::Radio, 1081, false},
  };
  for (const Row& row : rows) EXPECT_EQ(window.SeenOnOtherLink(row.key, row.via, row.wall), row.duplicate) << row.name;
  // Called only for its side effect: an entry at 5000 makes the earlier ones, the latest from
  // 1081, too old, and only this one is left.
  window.SeenOnOtherLink("later", LinkKind::Radio, 5000);
  EXPECT_EQ(window.Size(), 1u) << "the window forgets what is older than 30 s";

  HeardTable heard;
  // Noted in lower case and looked up in upper case, so the table must treat both spellings as one
  // station.
  heard.Note("w1aw", LinkKind::Radio, 0, 1000);
  EXPECT_EQ(heard.Find("W1AW")->last, HeardOn::Radio);
  heard.Note("W1AW", LinkKind::Feed, 0, 1002);
  // Both is set by an explicit call once a packet is known to have come over both links. It
  // describes the last packet only: the next Note, at 1100, turns it back to a single link.
  heard.NoteBoth("W1AW");
  EXPECT_EQ(heard.Find("W1AW")->last, HeardOn::Both);
  heard.Note("W1AW", LinkKind::Feed, 0, 1100);
  EXPECT_EQ(heard.Find("W1AW")->last, HeardOn::Network);
}

TEST(LinkTraffic, MessagesAreRoutedByWhereTheAddresseeWasHeard) {
  const double now = 10000;
  HeardTable heard;
  // 29 minutes is still recent and the 31 minutes of K1STALE are not, so the limit for the radio
  // lies between the two.
  heard.Note("K1RF", LinkKind::Radio, 0, now - 29 * 60);
  heard.Note("K1NET", LinkKind::Feed, 0, now - 10);
  heard.Note("K1BOTH", LinkKind::Radio, 0, now - 10);
  heard.Note("K1BOTH", LinkKind::Feed, 0, now - 10);
  heard.Note("K1STALE", LinkKind::Radio, 0, now - 31 * 60);
  heard.Note("K1STALE", LinkKind::Feed, 0, now - 31 * 60);
  struct Row {
    const char* call;
    Route route;
  };
  // Radio wins when both links are recent. A station never heard is tried on both links, but one
  // heard on both and gone stale goes to the network alone, so stale and unknown must stay
  // distinct cases.
  for (const Row& row : {Row{"K1RF", Route::Radio}, Row{"K1NET", Route::Network}, Row{"K1BOTH", Route::Radio},
                         Row{"K1NONE", Route::Both}, Row{"K1STALE", Route::Network}}) {
    EXPECT_EQ(RouteFor(heard, row.call, now), row.route) << row.call;
  }
}

}  // namespace
}  // namespace velk
