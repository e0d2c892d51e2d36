/*
 * Feeds single monitor lines to the packet decoder and checks the result from two sides. Tests of
 * the pure side call DecodeLine with a DecodeContext and inspect the returned Packet: its frame,
 * its subject and the alternative held in its body. The other tests push lines through Feed into a
 * Station and then read the tables, status label, clock-driven times, recorded notes and screen
 * rows. Order matters there, since a line is judged against what earlier lines left in the same
 * Station. Record columns are counted from 1, and most expectations are tables of rows run by one
 * loop.
 */
#include "decode/DecodeLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <string>
#include <vector>

#include "DecodeTestStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::BeaconText;
using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

// Gives a test one prepared Station for sequences of lines that build on each other. Table-driven
// tests mostly make their own Station per row instead, so that a station heard in one row is not
// already known in the next.
class DecodeLineTest : public ::testing::Test {
 protected:
  DecodeLineTest() { PrepareDecodeStation(s); }
  Station s;
};

// --- Header and filters -----------------------------------------------------

TEST_F(DecodeLineTest, FiltersAndModesSetTheLabel) {
  // A row holds one line, the settings it is decoded under and the outcome. The label tells which
  // filter or mode took the line, and beaconsAfter tells whether its sender was recorded. A line
  // can be recognised and still leave no entry, as the own echo, the connect notice, the query and
  // the ping do.
  struct Row {
    const char* name;
    std::function<void(Station&)> setup;
    std::string line;
    std::string label;
    int beaconsAfter;  // entries in Beacons afterwards
  };
  // The longest line taken: 510 characters before the line end.
  const std::string longLine = "N0CALL>VELK:" + std::string(498, 'x');
  // Settings are switched on with -1. The limits are tested on both sides: "N0CALL>VELK:" has 12
  // characters, so 498 more make exactly 510 and pass, while the added "y" makes 511 and gives
  // "Long". Two characters after the colon are refused with "Hdr?" unless the grid square is
  // looked for in the destination, because then the text may be short.
  const std::vector<Row> rows = {
      {"plain text accepted", [](Station&) {}, "N0CALL>VELK:>status text", "New:", 1},
      // Calls of 1 to 9 characters are valid.
      {"source of 2 characters", [](Station&) {}, "AB>VELK:status text", "New:", 1},
      {"source of 1 character", [](Station&) {}, "A>VELK:status text", "New:", 1},
      {"empty source", [](Station&) {}, ">VELK:status text", "No>:", 0},
      {"source of 10 characters", [](Station&) {}, "ABCDEFGHIJ>VELK:status text", "No>:", 0},
      {"no greater-than", [](Station&) {}, "just some noise here", "No>:", 0},
      {"2 characters after the colon", [](Station&) {}, "N0CALL>VELK:ab", "Hdr?", 0},
      {"no colon", [](Station&) {}, "N0CALL>VELK,RELAY", "Hdr?", 0},
      {"short info with grid-in-destination", [](Station& t) { t.cfg.gridInToFilter = -1; },
       "N0CALL>VELK:ab", "New:", 1},
      {"longer than 510", [](Station&) {}, longLine + "y", "Long", 0},
      {"exactly 510", [](Station&) {}, longLine, "New:", 1},
      {"a frame of 256 bytes and 8 digipeaters",
       [](Station&) {},
       "N0CALL-15>APRS,WIDE1-1,WIDE2-2,K0ABC-10*,K0DEF-11*,K0GHI-12*,K0JKL-13*,K0MNO-14*,K0PQR-15*:>" +
           std::string(255, 's'),
       "New:", 1},
      {"direct only drops a digipeated packet", [](Station& t) { t.cfg.directOnly = -1; },
       "N0CALL>VELK,RELAY*:status text", "Via?", 0},
      {"direct only keeps a direct packet with a star in its text",
       [](Station& t) { t.cfg.directOnly = -1; }, "N0CALL>VELK:five * stars", "New:", 1},
      {"gateway filter", [](Station& t) { t.cfg.gateFilter = -1; }, "N0CALL>VELK,GATE:status text", "GFL*", 0},
      {"gateway filter off", [](Station&) {}, "N0CALL>VELK,GATE:status text", "New:", 1},
      {"other filter drops an unknown destination", [](Station& t) { t.cfg.otherFilter = -1; },
       "N0CALL>XYZZY:status text", "To?", 0},
      {"other filter keeps the protocol word", [](Station& t) { t.cfg.otherFilter = -1; },
       "N0CALL>VELK:status text", "New:", 1},
      {"other filter keeps a listed prefix", [](Station& t) { t.cfg.otherFilter = -1; },
       "N0CALL>WX:status text", "New:", 1},
      {"ignore mode drops ordinary traffic", [](Station& t) { t.cfg.ignoreMode = -1; t.cfg.otherFilter = -1; },
       "N0CALL>VELK:status text", "To?", 0},
      {"ignore mode keeps SPCL", [](Station& t) { t.cfg.ignoreMode = -1; t.cfg.otherFilter = -1; },
       "N0CALL>SPCL:status text", "New:", 1},
      {"ignore mode keeps an acknowledgement", [](Station& t) { t.cfg.ignoreMode = -1; t.cfg.otherFilter = -1; },
       "N0CALL>VELK:N0OWN    :ack5", "Msg:", 1},
      {"altnet keeps AL", [](Station& t) { t.cfg.altNetMode = -1; t.cfg.otherFilter = -1; },
       "N0CALL>ALTNET:status text", "New:", 1},
      {"altnet drops the rest", [](Station& t) { t.cfg.altNetMode = -1; t.cfg.otherFilter = -1; },
       "N0CALL>VELK:status text", "To?", 0},
      {"own echo", [](Station&) {}, "N0OWN>VELK,RELAY*:my beacon", "My:", 0},
      {"own call in master mode is a station", [](Station& t) { t.tables.stationMode = 1; },
       "N0OWN>VELK,RELAY*:my beacon", "New:", 1},
      {"mailbox and prompt prefixes", [](Station&) {}, "pms:cmd:cmd:N0CALL>VELK:>status", "New:", 1},
      {"connect notice", [](Station&) {}, "*** CONNECTED to N0CALL", "Hrd:", 0},
      {"query", [](Station&) {}, "N0CALL>VELK:?velk? all stations", "VLK", 0},
      {"ping", [](Station&) {}, "N0CALL>VELK:Ping! (test pkt VIA RELAY", "VLK", 0},
  };
  // setup runs after PrepareDecodeStation so that the row's change lies on top of the common
  // settings. None of these texts holds a position, so positCount must stay 0 whether the line is
  // taken or dropped.
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    row.setup(t);
    Feed(t, row.line);
    EXPECT_EQ(t.core.statusLabel, row.label) << row.name;
    EXPECT_EQ(t.tables.beaconCount, row.beaconsAfter) << row.name;
    EXPECT_EQ(t.tables.positCount, 0) << row.name;
  }
}

// Checks how the header is split when DecodeLine is called without a Station. The lengths are what
// later code uses to cut the line, so they are given as numbers and not derived from the text.
TEST(DecodeLine, TheFrameOfAnAcceptedPacket) {
  struct Row {
    const char* name;
    bool aea;
    std::string line;
    // Characters before the first greater-than, with a star counted in: "N0CALL*" gives 7,
    // although call10 is still "N0CALL" padded to ten.
    int sourceLength;
    // Length of the header with its closing colon, so the text starts right after it. For
    // "W1AW-9>BEACON,RELAY*,WIDE:" that is 6 + 1 + 6 + 1 + 6 + 1 + 4 + 1 = 26.
    int headerEnd;
    std::string call10;
    std::string destination;
  };
  // The AEA rows separate the hops with greater-than signs, so the destination is the last name,
  // VELK, and not RELAY. With a single hop both notations must give the same frame.
  const std::vector<Row> rows = {
      {"plain", false, "N0CALL>VELK:hello", 6, 12, "N0CALL    ", "VELK"},
      {"digipeaters", false, "W1AW-9>BEACON,RELAY*,WIDE:hello", 6, 26, "W1AW-9    ", "BEACON"},
      {"star before the greater-than", false, "N0CALL*>VELK:hello", 7, 13, "N0CALL    ", "VELK"},
      {"AEA hops", true, "N0CALL>RELAY>WIDE>VELK:hello", 6, 23, "N0CALL    ", "VELK"},
      {"AEA with one hop", true, "N0CALL>VELK:hello", 6, 12, "N0CALL    ", "VELK"},
  };
  // ASSERT_TRUE ends the test when there is no frame, because the lines below dereference it. The
  // other checks use EXPECT so that one wrong row does not hide the rest.
  for (const Row& row : rows) {
    DecodeContext ctx = testing::TestContext();
    ctx.filters.aeaHops = row.aea;
    const Packet p = DecodeLine(row.line, ctx);
    ASSERT_TRUE(p.frame.has_value()) << row.name;
    EXPECT_EQ(p.frame->header.sourceLength, row.sourceLength) << row.name;
    EXPECT_EQ(p.frame->header.headerEnd, row.headerEnd) << row.name;
    EXPECT_EQ(p.frame->call10, row.call10) << row.name;
    EXPECT_EQ(p.frame->header.destination, row.destination) << row.name;
    EXPECT_EQ(p.frame->rawHeader, row.line.substr(0, static_cast<std::size_t>(row.headerEnd))) << row.name;
    EXPECT_TRUE(std::holds_alternative<Report>(p.body)) << row.name;
  }
}

// The packet a line becomes, with no station behind the decoder.
TEST(DecodeLine, EachKindOfLineIsAPacketValue) {
  // The order must match the order of the alternatives in Packet's body, because the loop compares
  // these values with body.index(). An alternative inserted in the middle of the variant needs its
  // entry at the same place here, or the kinds after it are compared wrongly.
  enum Kind { kDropped, kTncText, kOwnEcho, kQuery, kSsidSymbols, kPing, kNavBlock, kMessage, kTelemetryFix, kNmea, kReport };
  struct Row {
    const char* name;
    std::string line;
    Kind kind;
    std::function<void(DecodeContext&)> setup;
    // Returning a text instead of a bool lets a failing row print what it found next to its name.
    std::function<std::string(const Packet&)> check;  // "" when the packet is right
  };
  // Placeholders for rows that need no special context, or whose kind alone is the whole
  // expectation.
  const auto none = [](DecodeContext&) {};
  const auto fine = [](const Packet&) { return std::string(); };
  // Builds a check for one drop reason. std::get throws when the body holds another alternative,
  // so this relies on the loop having asserted the kind first.
  const auto reason = [](DropReason expected) {
    return [expected](const Packet& p) {
      return std::get<Dropped>(p.body).reason == expected ? std::string() : "reason " + std::string(DropLabel(std::get<Dropped>(p.body).reason));
    };
  };
  // Builds a check for the whole position record, padded to its fixed 80 columns. The expected
  // text is captured by value because the returned check runs long after this call has ended.
  const auto record = [](std::string expected) {
    return [expected](const Packet& p) {
      const Report& r = std::get<Report>(p.body);
      if (!r.position) return std::string("no position");
      return r.position->record == Pad(expected, 80) ? std::string() : "record " + r.position->record;
    };
  };
  // The literals after \x1c and \x02 are split on purpose: a hex escape takes in all hex digits
  // that follow, so "\x1carKPmd" would swallow the "a" and "\x02AN" the "A". Rows that differ only
  // in setup, such as the two own-call lines, show that the context and not the text decides the
  // kind.
  const std::vector<Row> rows = {
      {"status", "N0CALL>VELK:>status text", kReport, none,
       [](const Packet& p) {
         // The leading ">" stays part of the report's text, and with no object in it the subject
         // is the sender's padded call.
         const Report& r = std::get<Report>(p.body);
         return r.text == ">status text" && !r.position && p.subject == "N0CALL    " ? "" : "text " + r.text;
       }},
      {"position", "N0CALL>VELK:!4903.50N/07201.75W-Hello", kReport, none,
       record("N0CALL    221107 !******/4903.50N/07201.75W-Hello")},
      {"position over too many digipeaters is text only", "N0CALL>VELK,RELAY,DIGI2*:!4903.50N/07201.75W-far",
       kReport, [](DecodeContext& c) { c.filters.hopFilter = true; },
       [](const Packet& p) { return std::get<Report>(p.body).position ? "a position" : ""; }},
      {"too long", "N0CALL>VELK:" + std::string(499, 'x'), kDropped, none, reason(DropReason::TooLong)},
      {"no source", ">VELK:status text", kDropped, none, reason(DropReason::NoSource)},
      {"digipeated while only direct ones are taken", "N0CALL>VELK,RELAY*:status", kDropped,
       [](DecodeContext& c) { c.filters.directOnly = true; }, reason(DropReason::NotDirect)},
      {"gateway", "N0CALL>VELK,GATE:status text", kDropped, [](DecodeContext& c) { c.filters.gateFilter = true; },
       reason(DropReason::Gated)},
      {"destination not taken", "N0CALL>XYZZY:status text", kDropped,
       [](DecodeContext& c) { c.filters.acceptAll = false; },
       [](const Packet& p) { return std::get<Dropped>(p.body).reason == DropReason::NotAccepted && p.frame ? "" : "no frame"; }},
      {"compressed with a short destination", "N0CALL>QGA:\x1c" "arKPmd", kDropped, none,
       reason(DropReason::ShortCompressed)},
      {"connect notice", "*** CONNECTED to N0CALL", kTncText, none, fine},
      {"own echo", "N0OWN>VELK,RELAY*:my beacon", kOwnEcho, none, fine},
      {"own call in master mode", "N0OWN>VELK,RELAY*:my beacon", kReport,
       [](DecodeContext& c) { c.ownFramesEcho = false; }, fine},
      {"general query", "N0CALL>VELK:?velk? all stations", kQuery, none,
       [](const Packet& p) { return std::get<Query>(p.body).kind == Query::Kind::General ? "" : "kind"; }},
      {"weather query", "N0CALL>VELK:?WX? anyone", kQuery, none,
       [](const Packet& p) { return std::get<Query>(p.body).kind == Query::Kind::Weather ? "" : "kind"; }},
      {"symbols of the SSIDs", "N0CALL>VELK:!VELK1<ABCDEFGHIJKLMNOPQ", kSsidSymbols, none,
       [](const Packet& p) { return std::get<SsidSymbols>(p.body).symbols == "ABCDEFGHIJKLMNOPQ" ? "" : "symbols"; }},
      {"ping", "N0CALL>VELK:Ping! (test", kPing, none, fine},
      {"navigation block", "K1NAV-9>VELK:\x02" "AN 42", kNavBlock, [](DecodeContext& c) { c.filters.navReceiver = true; },
       fine},
      {"message of today's form", "W3XYZ>APRS::N0OWN    :Hello{12", kMessage, none,
       [](const Packet& p) {
         // The text behind headerEnd has to begin with the addressee. Today's form has a second
         // colon in front of it, which must not be left there, so that both message forms read
         // alike from this point on.
         const Message& m = std::get<Message>(p.body);
         return Mid(m.line, m.headerEnd + 1) == "N0OWN    :Hello{12" && !m.ack ? "" : "line " + m.line;
       }},
      {"acknowledgement", "W3XYZ>VELK:N0OWN    :ack5", kMessage, none,
       [](const Packet& p) { return std::get<Message>(p.body).ack ? "" : "not an ack"; }},
      {"message in the destination field", "W3XYZ>N0OWN:direct text", kReport, none,
       [](const Packet& p) { return p.frame->addressedText == "W3XYZ    direct text" ? "" : "no addressed text"; }},
      {"satellite position", "N0SAT>VELK:GPS_LOC rest", kTelemetryFix, none, fine},
      {"NMEA sentence", "N0GPS>GPS:$GPRMC,180100,A,3942.50,N,10504.80,W,030,000,151226,,*06", kNmea, none,
       [](const Packet& p) { return std::get<NmeaSentence>(p.body).headerEnd == 10 ? "" : "header end"; }},
      {"bare course line of a waiting fix", "$GPVTG,045,T,,M,030,N,055,K*4C", kNmea,
       [](DecodeContext& c) { c.fixAwaitsCourse = true; },
       [](const Packet& p) { return std::get<NmeaSentence>(p.body).headerEnd == 0 && !p.frame ? "" : "framed"; }},
      {"telemetry values", "N0TEL>VELK:T#005,199,000,255,073,123,01101001", kReport, none,
       [](const Packet& p) { return std::get<Report>(p.body).telemetry ? "" : "not telemetry"; }},
      {"object is filed under its name", "N0CALL>VELK:OBJNAME  *221030z4903.50N/07201.75W-Obj", kReport, none,
       [](const Packet& p) {
         // An object changes the subject and not the sender: the packet is filed under OBJNAME
         // while frame->call10 still names N0CALL. Code that wants the transmitting station must
         // therefore not use subject.
         return p.object && !p.killed && p.subject == "OBJNAME   " && p.frame->call10 == "N0CALL    " ? "" : "subject " + p.subject;
       }},
      {"killed object", "N0CALL>APRS:;LEADER   _092345z4903.50N/07201.75W>088/036", kReport, none,
       [](const Packet& p) { return p.object && p.killed && p.subject == "LEADER    " ? "" : "subject " + p.subject; }},
      {"object named like a query is still an object", "N0CALL>APRS:;?WX? here*092345z4903.50N/07201.75W>088/036",
       kReport, none,
       [](const Packet& p) {
         // The name "?WX? here" contains the weather query, so this row fails if the query test is
         // made before the object is recognised.
         const Report& r = std::get<Report>(p.body);
         return p.object && p.subject == "?WX? here " && r.position ? "" : "subject " + p.subject;
       }},
      {"third party: the relay carries the packet of its source", "W0TP>APRS:}K1ZZZ>APRS,TCPIP,W0TP*:>inner", kReport,
       none,
       [](const Packet& p) {
         // The relay's own header goes to carriers and the frame describes the inner packet, so
         // K1ZZZ counts as the source. The raw header keeps a trace of the relay as the suffix "
         // via W0TP". The size is tested first because carriers[0] may not be read from an empty
         // list.
         if (p.carriers.size() != 1 || p.carriers[0].call10 != "W0TP      ") return std::string("carriers");
         return p.frame->call10 == "K1ZZZ     " && p.frame->rawHeader == "K1ZZZ>APRS,TCPIP,W0TP*: via W0TP"
                    ? std::string()
                    : "frame " + p.frame->rawHeader;
       }},
      {"older compressed report waits for the station's symbol", "N0CALL>QGA321:\x1c" "arKPmd", kReport, none,
       [](const Packet& p) {
         // The symbol is not known from the line alone, so a dot holds its place in the text and
         // in the record. symbolInText and symbolInRecord are offsets from 0 to these dots.
         // Whoever fills in the symbol has two places to change, and both offsets must stay right
         // if the layout changes.
         const Report& r = std::get<Report>(p.body);
         if (!r.stationSymbol || !r.position) return std::string("no station symbol");
         return r.text[r.symbolInText] == '.' && r.position->record[r.position->symbolInRecord] == '.'
                    ? std::string()
                    : "text " + r.text;
       }},
  };
  // hopFilter is cleared before setup runs, so that a row can switch it on again, as the row with
  // too many digipeaters does. ASSERT_EQ on the kind must come before check, which reads the body
  // as that alternative.
  for (const Row& row : rows) {
    DecodeContext ctx = testing::TestContext();
    ctx.filters.hopFilter = false;
    row.setup(ctx);
    const Packet p = DecodeLine(row.line, ctx);
    ASSERT_EQ(static_cast<int>(p.body.index()), row.kind) << row.name;
    EXPECT_EQ(row.check(p), "") << row.name;
  }
}

// A call with a stray character would be read back as other calls from the
// heard log: the whole header is bad and the packet is dropped.
TEST_F(DecodeLineTest, CallsOfTheHeaderAreWellFormed) {
  struct Row {
    std::string line;
    bool accepted;
  };
  // The rows come in near pairs. An SSID may have one or two characters, letters included: "-15"
  // and "-AB" pass, "-123" and a bare "-" do not. One star may end a path element, but two stars
  // or a star on the destination are refused. Blanks may pad the source at its end, but may not
  // stand inside a call, and an empty path element spoils the header.
  const Row rows[] = {
      {"AB,CD>VELK:>status text", false},
      {"N0CALL>VE,LK:>status text", true},  // a destination and one path element
      {"N0CALL>VELK,WIDE1-1,WIDE2-1:>status text", true},
      {"N0CALL-15>VELK,N0DIG-1*,WIDE2*:>status text", true},
      {"N0CALL>VELK,TCPIP*,qAR,W0GATE-10:>status text", true},
      {"N0CALL-AB>VELK:>status text", true},
      {"N0CALL>VELK <UI>:>status text", true},  // the TNC's frame-type note
      {"N0CALL>VELK,WIDE1-1 <UI R>:>status text", true},
      {"N0CA LL>VELK:>status text", false},
      {"CAMP >VELK:>status text", true},  // a source padded with blanks
      {"N0CALL>VE LK:>status text", false},
      {"N0CALL>VELK*:>status text", false},
      {"N0C-123>VELK:>status text", false},
      {"N0CALL->VELK:>status text", false},
      {"N0CALL>-1:>status text", false},
      {"N0CALL>VELK,WIDE1-1,,WIDE2-1:>status text", false},
      {"N0CALL>VELK,:>status text", false},
      {"N0CALL>VELK,WI/DE:>status text", false},
      {"N0CALL>VELK,ABCDEFGHIJ:>status text", false},
      {"N0CALL>VELK,WIDE1-1**:>status text", false},
      {"N0C.LL>VELK:>status text", false},
      {"N0CALL>VELK,RELAY*,AB,CD:>status text", true},  // two plain elements
      {"N0CALL>VELK,RE;AY:>status text", false},
  };
  // get_if gives null for any other alternative, so this can be asked of accepted packets too,
  // where std::get would throw.
  auto dropped = [](const Packet& p) {
    const auto* d = std::get_if<Dropped>(&p.body);
    return d != nullptr && d->reason == DropReason::BadHeader;
  };
  // A bad header leaves the packet without a frame. That differs from a destination that is not
  // taken, where the packet is dropped but keeps its frame.
  for (const Row& row : rows) {
    const Packet p = DecodeLine(row.line, testing::TestContext());
    EXPECT_EQ(dropped(p), !row.accepted) << row.line;
    EXPECT_EQ(p.frame.has_value(), row.accepted) << row.line;
  }
  // The AEA notation: the hops are separated by ">", the last one is the destination.
  for (const Row& row : {Row{"N0CALL>RELAY*>VELK:>status text", true}, Row{"N0CALL>RE,LAY>VELK:>status text", false},
                         Row{"N0CALL>RELAY>VELK*:>status text", false}}) {
    // With aeaHops set, a star is fine on a hop but not on the last name, which is the
    // destination. A comma inside a hop is a stray character here, although it separates path
    // elements in the usual notation.
    DecodeContext ctx = testing::TestContext();
    ctx.filters.aeaHops = true;
    EXPECT_EQ(dropped(DecodeLine(row.line, ctx)), !row.accepted) << row.line;
  }
}

// --- Heard stations and their paths -------------------------------------------

TEST_F(DecodeLineTest, HeaderRecordMarksThePath) {
  // The mark is column 1 of the stored header: a star for a station heard direct, a blank for one
  // digipeater and a dot for a path over the limit. It depends on earlier packets as well, hence a
  // list of lines.
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    char mark;
    bool pathTooLong;
  };
  // A star once earned survives a later digipeated packet, so a blank does not replace it, but the
  // dot does. One used digipeater is within the limit, two are over it, and an SSID on the
  // destination must not be counted as a hop.
  const std::vector<Row> rows = {
      {"direct", {"N0CALL>VELK:>status"}, '*', false},
      {"one digipeater", {"N0CALL>VELK,RELAY*:>status"}, ' ', false},
      {"direct mark stays on a digipeated packet", {"N0CALL>VELK:>one", "N0CALL>VELK,RELAY*:>two"}, '*', false},
      {"two digipeaters used", {"N0CALL>VELK,RELAY,DIGI2*:>status"}, '.', true},
      {"4-character destination, three digipeaters", {"N0CALL>TEST,DIG1,DIG2,DIG3*:>status"}, '.', true},
      {"destination with SSID and one digipeater", {"N0CALL>VELK-1,RELAY*:>status"}, ' ', false},
      {"destination with SSID and two digipeaters", {"N0CALL>VELK-1,RELAY,DIGI2*:>status"}, '.', true},
      {"too long replaces the direct mark", {"N0CALL>VELK:>one", "N0CALL>VELK,RELAY,DIGI2*:>two"}, '.', true},
  };
  // The lines of a row go to the same station in order. They share one source, so there is one
  // entry, Beacons[1], and its count in heard[1] equals the number of lines fed.
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    for (const std::string& line : row.lines) Feed(t, line);
    ASSERT_EQ(t.tables.beaconCount, 1) << row.name;
    const std::string& header = WriteHeaderRecord(t.tables.Beacons[1].header);
    EXPECT_EQ(header[0], row.mark) << row.name;
    // The stored header is that of the latest packet, colon included, behind the mark. The cut
    // uses the first colon, which ends the header in these rows.
    const std::string& last = row.lines.back();
    const std::string raw = last.substr(0, last.find(':') + 1);
    EXPECT_EQ(header, Pad(std::string(1, row.mark) + raw, 80)) << row.name;
    // Decoding the last line again without the station shows what the packet says by itself.
    // heardDirect is about this packet, unlike the mark: in the third row it is false while the
    // mark stays a star.
    DecodeContext ctx = testing::TestContext();
    ctx.filters.hopFilter = true;
    const Packet p = DecodeLine(last, ctx);
    ASSERT_TRUE(p.frame.has_value()) << row.name;
    EXPECT_EQ(p.frame->pathTooLong, row.pathTooLong) << row.name;
    EXPECT_EQ(p.frame->heardDirect, last.find('*') == std::string::npos) << row.name;
    EXPECT_EQ(t.tables.Beacons[1].heard[1], static_cast<int>(row.lines.size())) << row.name;
  }
}

// The path has two used digipeaters, so the position is refused although it is well formed. The
// station must still appear as heard, with its complete text.
TEST_F(DecodeLineTest, TooLongPathGivesNoPosition) {
  Feed(s, "N0CALL>VELK,RELAY,DIGI2*:@221030z4903.50N/07201.75W-far away");
  EXPECT_EQ(s.tables.positCount, 0);
  EXPECT_EQ(WriteHeaderRecord(s.tables.Beacons[1].header)[0], '.');
  // The text is still the station's text.
  EXPECT_EQ(BeaconText(s, "N0CALL"), "@221030z4903.50N/07201.75W-far away");
}

TEST_F(DecodeLineTest, ALongLineIsDecodedWhole) {
  // A position with a comment of 300 characters: the frame of today is
  // taken whole, not dropped at 128 characters.
  Feed(s, "N0CALL>APRS:!4903.50N/07201.75W-" + std::string(300, 'c'));
  EXPECT_EQ(s.tables.positCount, 1);
  EXPECT_EQ(s.tables.beaconCount, 1);
}

// 105 packets overrun the limit by six, so the count has to stick at 99 and neither grow to three
// digits nor start again.
TEST_F(DecodeLineTest, HeardCountStopsAt99) {
  for (int i = 0; i < 105; ++i) Feed(s, "N0CALL>VELK:>status");
  EXPECT_EQ(s.tables.Beacons[1].heard[1], 99);
}

// An identification from a station already known must not overwrite its status text or add a line
// to the log. It still counts as heard, and the header shows the ID packet's path behind the star
// earned by the first one.
TEST_F(DecodeLineTest, IdentificationOfAKnownStationChangesOnlyTheHeardLog) {
  Feed(s, "N0CALL>VELK:>status text");
  const std::string before = WriteBeaconRecord(s.tables.Beacons[1].record);
  Feed(s, "N0CALL>ID,RELAY*:N0CALL/R RELAY/D");
  EXPECT_EQ(s.core.statusLabel, "ID: ");
  EXPECT_EQ(WriteBeaconRecord(s.tables.Beacons[1].record), before);
  EXPECT_EQ(s.tables.allCount, 1);
  EXPECT_EQ(s.tables.Beacons[1].heard[1], 2);
  EXPECT_EQ(WriteHeaderRecord(s.tables.Beacons[1].header), Pad("*N0CALL>ID,RELAY*:", 80));
  // A station heard first by its identification goes on to be recorded.
  Feed(s, "K1ABC>ID:K1ABC/R");
  EXPECT_EQ(BeaconText(s, "K1ABC"), "K1ABC/R");
}

// --- Reports ------------------------------------------------------------------

TEST_F(DecodeLineTest, PositionReportsBuildTheRecord) {
  // The row gives both stored forms of one report, since the position record keeps the coordinates
  // and the Beacons text leaves them out.
  struct Row {
    const char* name;
    std::string line;
    std::string record;      // Posits entry, columns 1-80
    std::string beaconText;  // text of the new station's Beacons entry
  };
  // Columns 1-10 hold the padded call, 11-16 the receive time and 17 a blank, so the report starts
  // in column 18.
  const std::string head = "N0CALL    221107 ";
  const std::vector<Row> rows = {
      {"time-stamped", "N0CALL>VELK:@221030z4903.50N/07201.75W-Test comment",
       head + "@221030z4903.50N/07201.75W-Test comment", "@221030/Test comment"},
      {"time-stamped local, course and speed", "N0CALL>VELK:/221030/4903.50S\\07201.75E>090/036Moving on",
       head + "/221030/4903.50S\\07201.75E>090/036Moving on", "/221030/Moving on"},
      {"type Z, lower-case hemisphere", "N0CALL>VELK:Z221030z4903.50N/07201.75w_Wx 72F",
       head + "Z221030z4903.50N/07201.75w_Wx 72F", "Z221030/Wx 72F"},
      {"a bang as the stamp kind reads as untimed", "N0CALL>VELK:z221030!4903.50N/07201.75W_Wx 72F",
       head + "!******/4903.50N/07201.75W_Wx 72F", "Wx 72F"},
      {"untimed", "N0CALL>VELK:!4903.50N/07201.75W-Hello", head + "!******/4903.50N/07201.75W-Hello", "Hello"},
      {"untimed, a slash where a timed report has its speed", "N0CALL>VELK:!4903.50N/07201.75W-Net on 146/52 tonight",
       head + "!******/4903.50N/07201.75W-Net on 146/52 tonight", "Net on 146/52 tonight"},
      {"embedded in a beacon text", "N0CALL>BEACON:Club net !4903.50N/07201.75W-tonight",
       head + "!******/4903.50N/07201.75W-tonight", "tonight"},
      {"record cut at 80", "N0CALL>VELK:@221030z4903.50N/07201.75W-" + std::string(60, 'c'),
       Left(head + "@221030z4903.50N/07201.75W-" + std::string(60, 'c'), 80), "@221030/" + std::string(60, 'c')},
  };
  // A first position must enter the position table, the Beacons table, the log and the tracks
  // together, one entry in each. The log line has to equal the Beacons record exactly.
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, row.line);
    EXPECT_EQ(PositOf(t, "N0CALL"), Pad(row.record, 80)) << row.name;
    EXPECT_EQ(t.tables.positCount, 1) << row.name;
    EXPECT_EQ(BeaconText(t, "N0CALL"), row.beaconText) << row.name;
    ASSERT_EQ(t.tables.allCount, 1) << row.name;
    EXPECT_EQ(t.tables.AllLog[1], WriteBeaconRecord(t.tables.Beacons[1].record)) << row.name;
    EXPECT_EQ(t.core.statusLabel, "New:") << row.name;
    EXPECT_EQ(t.tables.trackCount, 1) << row.name;
  }
}

TEST_F(DecodeLineTest, TextsThatAreNoPosition) {
  struct Row {
    const char* name;
    std::string line;
  };
  // Each row spoils one thing the position parser asks for: the stamp kind, the table, the
  // hemisphere or the type character. The last two merely resemble a report.
  const std::vector<Row> rows = {
      {"wrong time-stamp kind", "N0CALL>VELK:@221030x4903.50N/07201.75W-Test"},
      {"wrong symbol table", "N0CALL>VELK:@221030z4903.50N|07201.75W-Test"},
      {"no hemisphere", "N0CALL>VELK:@221030z4903.50N/07201.75X-Test"},
      {"unknown type", "N0CALL>VELK:#221030z4903.50N/07201.75W-Test"},
      {"status text", "N0CALL>VELK:>Just a status"},
      {"bang without position", "N0CALL>VELK:Hello! Good evening"},
  };
  // A failed position is not an error, so the whole text is kept as a status. The number 12 is the
  // length of "N0CALL>VELK:", so a row with another header would need another offset.
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, row.line);
    EXPECT_EQ(t.tables.positCount, 0) << row.name;
    EXPECT_EQ(BeaconText(t, "N0CALL"), row.line.substr(12)) << row.name;
    EXPECT_EQ(t.core.statusLabel, "New:") << row.name;
  }
}

// The same text again updates the time in columns 11-16 and gives "BCN:" without a new log line,
// and a changed text gives "New:" and a second one. rxStamp is seven characters, the time and the
// blank of column 17.
TEST_F(DecodeLineTest, RepeatedTextOnlyRefreshesItsTime) {
  Feed(s, "N0CALL>VELK:>Same status");
  s.tables.rxStamp = "221109 ";
  Feed(s, "N0CALL>VELK:>Same status");
  EXPECT_EQ(s.core.statusLabel, "BCN:");
  EXPECT_EQ(s.tables.allCount, 1);
  EXPECT_EQ(Mid(WriteBeaconRecord(s.tables.Beacons[1].record), 11, 6), "221109");
  Feed(s, "N0CALL>VELK:>Other status");
  EXPECT_EQ(s.core.statusLabel, "New:");
  EXPECT_EQ(s.tables.allCount, 2);
  EXPECT_EQ(RTrim(Mid(s.tables.AllLog[2], 18)), ">Other status");
}

TEST_F(DecodeLineTest, TrailingBlanksDoNotMakeATextNew) {
  struct Row {
    const char* name;
    std::string line;
  };
  // Stored records are padded with blanks, so the end of the text cannot be told from the padding.
  // Without ignoring blanks in the comparison, the second row would count as new at every repeat.
  const std::vector<Row> rows = {
      {"plain status", "N0CALL>VELK:>Same status"},
      {"status ending in blanks", "N0CALL>VELK:>Same status  "},
  };
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, row.line);
    t.tables.rxStamp = "221109 ";
    Feed(t, row.line);
    EXPECT_EQ(t.core.statusLabel, "BCN:") << row.name;
    EXPECT_EQ(t.tables.allCount, 1) << row.name;
    EXPECT_EQ(Mid(WriteBeaconRecord(t.tables.Beacons[1].record), 11, 6), "221109") << row.name;
  }
  // A position whose comment ends in a blank still moves the text's time.
  s.tables.Beacons[1].record = ReadBeaconRecord(NewBeaconRecord(Call10("N0CALL"), "221107 ", "@221030/Test comment"));
  s.tables.beaconCount = 1;
  s.tables.stampNow = "221111";
  Feed(s, "N0CALL>VELK:@221031z4903.51N/07201.75W-Test comment ");
  EXPECT_EQ(Mid(WriteBeaconRecord(s.tables.Beacons[1].record), 11, 6), "221111");
}

// A position comment does not replace a different text that is already stored: ">On the air" stays
// and nothing is logged. "Add:" marks the first position of a known station and "Pos:" an update
// of it.
TEST_F(DecodeLineTest, PositionOfAKnownStationKeepsItsText) {
  Feed(s, "N0CALL>VELK:>On the air");
  s.tables.stampNow = "221111";
  Feed(s, "N0CALL>VELK:@221030z4903.50N/07201.75W-Test comment");
  EXPECT_EQ(s.core.statusLabel, "Add:");  // the position record is new
  EXPECT_EQ(BeaconText(s, "N0CALL"), ">On the air");
  EXPECT_EQ(s.tables.allCount, 1);
  // The same comment again moves only the receive time of the text.
  s.tables.Beacons[1].record = ReadBeaconRecord(NewBeaconRecord(Call10("N0CALL"), "221107 ", "@221030/Test comment"));
  Feed(s, "N0CALL>VELK:@221031z4903.51N/07201.75W-Test comment");
  EXPECT_EQ(s.core.statusLabel, "Pos:");
  EXPECT_EQ(Mid(WriteBeaconRecord(s.tables.Beacons[1].record), 11, 6), "221111");
  // The text keeps the stamp it was stored with, 221030, while the position record below takes the
  // new one, 221031. Only the receive time of the text has moved.
  EXPECT_EQ(RTrim(Mid(WriteBeaconRecord(s.tables.Beacons[1].record), 18)), "@221030/Test comment");
  EXPECT_EQ(Mid(PositOf(s, "N0CALL"), 19, 6), "221031");
}

TEST_F(DecodeLineTest, GridSquareReports) {
  struct Row {
    const char* name;
    int gridInTo;
    std::string line;
    std::string record;  // "" for no position
  };
  // N1XY is padded like any other call, so the report begins in column 18 here too.
  const std::string head = "N1XY      221107 ";
  // FM18LV covers 38 degrees 52.5 to 55 minutes north and 77 degrees 0 to 5 minutes west, and the
  // record's 3853.5 N and 07700.4 W lie inside it. The stamp columns hold eight characters of the
  // source text: "[FM18LV]" fills them, "[FM18]" lets in "Fo" from the comment, which is still
  // kept whole behind the symbol. A locator in brackets wins over the destination.
  const std::vector<Row> rows = {
      {"6-character", 0, "N1XY>VELK:[FM18LV]Grid comment", head + "[FM18LV]3853.5 N/07700.4 W?Grid comment"},
      {"6-character from the own-beacon form", 0, "N1XY>VELK:@FM18LV]Grid comment",
       head + "@FM18LV]3853.5 N/07700.4 W?Grid comment"},
      {"4-character", 0, "N1XY>VELK:[FM18]Four", head + "[FM18]Fo3810.  N/07652.  WqFour"},
      {"meteor scatter", 0, "N1XY>VELK:[FM18LV]^A3", head + "[FM18LV]3853.5 N/07700.4 W?100/090 watts Meteor Scatter!"},
      {"not a locator", 0, "N1XY>VELK:[FMAALV]Grid comment", ""},
      {"in the destination", -1, "N1XY>FM18LV:hello there", head + ">FM18LV:3853.5 N/07700.4 W?hello there"},
      {"bracketed while the destination is searched", -1, "N1XY>FM18LV:[FM18]Four",
       head + "[FM18]Fo3810.  N/07652.  WqFour"},
      {"destination that is no locator", -1, "N1XY>VELK:hello there", ""},
  };
  // PositOf gives an empty string for a station without a position, so that value is compared
  // unpadded.
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    t.cfg.gridInToFilter = row.gridInTo;
    Feed(t, row.line);
    EXPECT_EQ(PositOf(t, "N1XY"), row.record.empty() ? "" : Pad(row.record, 80)) << row.name;
  }
}

// The object's position is stored under its name and the sender keeps a separate entry under its
// call, without a position of its own.
TEST_F(DecodeLineTest, ObjectsAreRelabelled) {
  Feed(s, "N0CALL>VELK:OBJNAME  *221030z4903.50N/07201.75W-Obj comment");
  std::string expected = Pad("OBJNAME   221107 *221030z4903.50N/07201.75W-Obj comment", 80);
  // The label overwrites columns 77-80, the last four of the record, so a comment reaching that
  // far loses its end.
  SetMid(expected, 77, "<ALL");
  EXPECT_EQ(PositOf(s, "OBJNAME"), expected);
  // The originator keeps its own entry in Beacons under its own call.
  EXPECT_EQ(s.tables.beaconCount, 1);
  EXPECT_EQ(Left(WriteBeaconRecord(s.tables.Beacons[1].record), 10), "N0CALL    ");
  EXPECT_EQ(PositOf(s, "N0CALL"), "");

  // A kill keeps the object in the table: its type character in column 18 turns from "*" to "-",
  // the new stamp is taken over and the label stays.
  Feed(s, "N0CALL>VELK:OBJNAME  _221031z4903.50N/07201.75W-Obj comment");
  const std::string killed = PositOf(s, "OBJNAME");
  EXPECT_EQ(Mid(killed, 18, 7), "-221031");
  EXPECT_EQ(Mid(killed, 77, 4), "<ALL");

  // An object from the alternate table is not relabelled.
  Feed(s, "N0CALL>VELK:OTHEROBJ *221030z4903.50N\\07201.75W-Obj comment");
  EXPECT_EQ(PositOf(s, "OTHEROBJ"), "");
}

// A kill must not create the object it removes. From an unknown sender it leaves no station entry
// either, while a known sender's heard count still rises to 2.
TEST_F(DecodeLineTest, KillOfAnUnknownObject) {
  Feed(s, "N9NEW>VELK:GHOST    _221030z4903.50N/07201.75W-gone");
  EXPECT_EQ(s.core.statusLabel, "Kld:");
  EXPECT_EQ(s.tables.beaconCount, 0);
  EXPECT_EQ(s.tables.positCount, 0);
  // From a known station: the station is recorded, the object still is not.
  Feed(s, "N0CALL>VELK:>here");
  Feed(s, "N0CALL>VELK:GHOST    _221030z4903.50N/07201.75W-gone");
  EXPECT_EQ(s.core.statusLabel, "Kld:");
  EXPECT_EQ(s.tables.positCount, 0);
  EXPECT_EQ(s.tables.Beacons[1].heard[1], 2);
}

TEST_F(DecodeLineTest, CompressedReports) {
  struct Row {
    const char* name;
    std::string line;
    std::string record;
  };
  // The compressed form brings no time, so the record's stamp is made from the receive time,
  // 221107.
  const std::string head = "N0CALL    221107 @221107z";
  // Course and speed follow the symbol column as "245/036/", and then "VELKc" ends in column 57. A
  // comment starts in column 59, and the old-fix note is set ten columns further on, so it begins
  // with its blank in column 69. The dot in column 44 is the unfilled symbol.
  const std::vector<Row> rows = {
      {"north west, fresh", "N0CALL>QGA321:\x1c" "arKPmd", head + "4903.50N/07201.75W.245/036/VELKc"},
      {"south east, old fix", "N0CALL>1GA321:\x1c" "ArKPmd", head + "4903.50S/07201.75E.245/036/VELKc " + std::string(10, ' ') + " (old fix)"},
      {"with a comment", "N0CALL>QGA321:\x1c" "arKPmd*hello", head + "4903.50N/07201.75W.245/036/VELKc *hello"},
  };
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, row.line);
    EXPECT_EQ(PositOf(t, "N0CALL"), Pad(row.record, 80)) << row.name;
  }
}

TEST_F(DecodeLineTest, DeviceBeaconsAreConverted) {
  struct Row {
    const char* name;
    std::string line;
    std::string converted;
  };
  // Behind "VELK DE " stand six columns of call and one of SSID, so "W1AW  5" becomes W1AW-5. The
  // quote and comma stand for north and south, the round brackets for west and east. A bad stamp
  // turns the report into an untimed one, and a bad hemisphere code leaves the rest as plain text
  // without its "!". A line cut short must still give a result, with a blank for the absent SSID.
  const std::vector<Row> rows = {
      {"untimed", "VELK DE N0CALL9!4903.50'07201.75(-comment", "N0CALL-9>VELK:!4903.50N/07201.75W-comment"},
      {"time-stamped", "VELK DE N0CALL9/221030z4903.50,07201.75)-x", "N0CALL-9>VELK:@221030z4903.50S/07201.75E-x"},
      {"bad stamp", "VELK DE N0CALL9/22A030z4903.50'07201.75(-x", "N0CALL-9>VELK:!4903.50N/07201.75W-x"},
      {"short call", "VELK DE W1AW  5!4903.50'07201.75(-x", "W1AW-5>VELK:!4903.50N/07201.75W-x"},
      {"no position", "VELK DE N0CALL9 hello there", "N0CALL-9>VELK:hello there"},
      {"bad hemisphere code", "VELK DE N0CALL9!4903.50N07201.75(-x", "N0CALL-9>VELK:4903.50N07201.75(-x"},
      {"cut short", "VELK DE N0", "N0- >VELK:"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ConvertDeLine(row.line), row.converted) << row.name;
  }
  // The same line through Feed shows that the conversion happens on the normal path and that its
  // result is decoded like any other report. Columns 18-44 are stamp, position and symbol.
  Feed(s, "VELK DE N0CALL9!4903.50'07201.75(-comment");
  EXPECT_EQ(Mid(PositOf(s, "N0CALL-9"), 18, 27), "!******/4903.50N/07201.75W-");
}

// --- Special texts ----------------------------------------------------------------

TEST_F(DecodeLineTest, PingSoundsAtMostEvery15Seconds) {
  // One ping plays four notes. The size is asserted before notes[3] is read, since a shorter list
  // would make that access invalid.
  Feed(s, "N0CALL>VELK:Ping! (test pkt VIA RELAY");
  ASSERT_EQ(s.recordingSpeaker.notes.size(), 4u);
  EXPECT_EQ(s.recordingSpeaker.notes[3].frequencyHz, 3000);
  EXPECT_EQ(s.tables.beaconCount, 0);
  // The second ping comes at 10 seconds and is silent, the third at 20 seconds sounds. The
  // interval therefore runs from the last ping that sounded: counted from the silent one, only 10
  // seconds would have passed.
  s.manualClock.Advance(10);
  Feed(s, "N0CALL>VELK:Ping! (test pkt VIA RELAY");
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 4u);
  s.manualClock.Advance(10);
  Feed(s, "N0CALL>VELK:Ping! (test pkt VIA RELAY");
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 8u);
  s.cfg.soundOff = -1;
  // After 20 more seconds the interval is over, so it is soundOff alone that keeps this ping
  // silent.
  s.manualClock.Advance(20);
  Feed(s, "N0CALL>VELK:Ping! (test pkt VIA RELAY");
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 8u);
}

TEST_F(DecodeLineTest, WeatherQueryAndSymbolTable) {
  // A time far ahead, so that any change made by the query shows.
  s.traffic.positNext = MonoTime{99999};
  Feed(s, "N0CALL>VELK:?WX? anyone");
  EXPECT_EQ(s.traffic.positNext, MonoTime{99999});  // not a weather station
  // Posits[0] is the own position and column 44 its symbol. The underscore makes this a weather
  // station, which answers the query by moving its next position to a moment less than 30 seconds
  // away.
  EditRecordText(s.tables.Posits[0].record, [&](std::string& r) { SetMid(r, 44, "_"); });
  Feed(s, "N0CALL>VELK:?WX? anyone");
  EXPECT_GE(s.traffic.positNext, s.Mono());
  EXPECT_LT(s.traffic.positNext, s.Mono() + 30);

  // The prefix of 7 characters and 17 symbols make 24. The length has to match exactly, so the
  // longer line below must leave the stored table as it is.
  Feed(s, "N0CALL>VELK:!VELK1<ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(s.map.ssidSymbols, "ABCDEFGHIJKLMNOPQ");
  Feed(s, "N0CALL>VELK:!VELK1<ABCDEFGHIJKLMNOPQR");  // 25 characters: a text
  EXPECT_EQ(s.map.ssidSymbols, "ABCDEFGHIJKLMNOPQ");
}

// The heard time is set by the station named in the TNC path and must not move for other traffic.
// The clock is advanced in between, since otherwise a wrong update would write the same time and
// go unnoticed.
TEST_F(DecodeLineTest, SpaceStationHeard) {
  s.cfg.spaceMode = -1;
  s.cfg.tncPath = " VIA ARISS";
  Feed(s, "ARISS>VELK:>hello from orbit");
  const MonoTime heard = s.Mono();
  EXPECT_EQ(s.decode.spaceHeardTime, heard);
  s.manualClock.Advance(100);
  Feed(s, "N0CALL>VELK:>hello from the ground");
  EXPECT_EQ(s.decode.spaceHeardTime, heard);
}

// --- Own echo --------------------------------------------------------------------

TEST_F(DecodeLineTest, OwnEchoInAndOutOfSpaceMode) {
  // Outside space mode an echo over the same path gives its label and nothing else: no success
  // mark and no notes.
  Feed(s, "N0OWN>VELK,RS0ISS*:>my beacon");
  EXPECT_EQ(s.core.statusLabel, "My:");
  EXPECT_EQ(s.decode.successMark, 0);
  EXPECT_TRUE(s.recordingSpeaker.notes.empty());

  // In space mode the echo proves that the beacon got through. Both intervals are then raised to
  // maxInterval and both next times are set 1200 seconds ahead, so the station transmits less
  // often.
  s.cfg.spaceMode = -1;
  s.cfg.maxInterval = 1200;
  Feed(s, "N0OWN>VELK,RS0ISS*:>my beacon");
  EXPECT_EQ(s.core.statusLabel, "My:");
  EXPECT_EQ(s.decode.successMark, -1);
  EXPECT_EQ(s.decode.successTime, s.Mono());
  // The congratulation plays ten notes each time. The list is not cleared between lines, so the
  // second echo brings it to 20.
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 10u);
  EXPECT_EQ(s.cfg.beaconInterval, 1200);
  EXPECT_EQ(s.cfg.positInterval, 1200);
  EXPECT_EQ(s.traffic.beaconNext, s.Mono() + 1200);
  EXPECT_EQ(s.traffic.positNext, s.Mono() + 1200);
  EXPECT_NE(s.screen.TextRow(s.core.textRows - 2).find("CONGRATS!!!"), std::string::npos);
  // A second echo congratulates again and moves the time.
  s.manualClock.Advance(300);
  Feed(s, "N0OWN>VELK,RS0ISS*:>my beacon");
  EXPECT_EQ(s.decode.successTime, s.Mono());
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 20u);
  // None of the three echoes may enter the own call as a heard station.
  EXPECT_EQ(s.tables.beaconCount, 0);
}

// --- Screen -----------------------------------------------------------------------

TEST_F(DecodeLineTest, BottomRowShowsThePacketAndItsLabel) {
  Feed(s, "N0CALL>VELK:>status text");
  // The row is a blank, the status label and the line as received, padded to 80 columns so that
  // nothing of a longer earlier line remains.
  EXPECT_EQ(s.screen.TextRow(s.core.textRows), Pad(" New:N0CALL>VELK:>status text", 80));
}

}  // namespace
}  // namespace velk
