// Today's traffic as it is heard: overlays and DAO on every position form,
// objects on every table, positions that are no positions (0/0, beyond the
// pole, a course past the circle), the network's paths, locators, short
// calls and long item names. Lines are built with the encoder of the
// protocol (tests/support) where a value matters, written out where the
// layout is the point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DecodeTestStation.h"
#include "TrafficEncoder.h"
#include "core/Basic.h"
#include "core/PositRecord.h"
#include "app/Station.h"
#include "decode/Header.h"
#include "decode/ReportForms.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::BeaconText;
using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

constexpr double kMinute = 1.0 / 60;

class TodaysTrafficTest : public ::testing::Test {
 protected:
  TodaysTrafficTest() { Prepare(s); }
  static void Prepare(Station& t) {
    PrepareDecodeStation(t);
    // Destinations of today name the program: the forms pass the filter anyway.
    t.cfg.otherFilter = -1;
  }
  Station s;
};

// The older position forms ("!", "/...z", "@...z", "/.../") with an overlay
// in the table place are placed as "=" and "@...h" are, shown with the
// alternate table.
TEST_F(TodaysTrafficTest, OverlaysOnEveryPositionForm) {
  struct Row {
    const char* name;
    std::string info;
  };
  const std::vector<Row> rows = {
      {"! digit overlay", "!4903.50N507201.75W#PHG5132 digi"},
      {"! letter overlay", "!4903.50NS07201.75W#"},
      {"/...z", "/092345z4903.50NA07201.75W&Gateway"},
      {"@...z", "@092345z4903.50N107201.75W#"},
      {"/.../", "/092345/4903.50NR07201.75W#"},
      {"@.../", "@092345/4903.50N907201.75W#"},
      {"= as before", "=4903.50N507201.75W#"},
      {"@...h as before", "@092345h4903.50N507201.75W#"},
  };
  for (const Row& row : rows) {
    Station t;
    Prepare(t);
    Feed(t, "N0DIG>APRS,WIDE2-1:" + row.info);
    const std::string record = PositOf(t, "N0DIG");
    ASSERT_FALSE(record.empty()) << row.name;
    const PositRecord read = ReadPositRecord(record);
    EXPECT_EQ(read.symbolTable, '\\') << row.name;
    EXPECT_EQ(read.symbolCode, Mid(row.info, row.info[0] == '!' || row.info[0] == '=' ? 20 : 27, 1)[0]) << row.name;
    EXPECT_NEAR(read.lat, 49 + 3.5 * kMinute, 1e-6) << row.name;
    EXPECT_NEAR(read.lon, 72 + 1.75 * kMinute, 1e-6) << row.name;
  }
  // The older forms keep their record byte for byte.
  Feed(s, "N0OLD>APRS:/092345z4903.50N/07201.75W>090/036Moving");
  EXPECT_EQ(PositOf(s, "N0OLD"), Pad("N0OLD     221107 /092345z4903.50N/07201.75W>090/036Moving", 80));
  Feed(s, "N0OLE>APRS:!4903.50N\\07201.75W-Home");
  EXPECT_EQ(PositOf(s, "N0OLE"), Pad("N0OLE     221107 !******/4903.50N\\07201.75W-Home", 80));
}

// "!DAO!" adds its third decimal after every position form and leaves the comment.
TEST_F(TodaysTrafficTest, DaoAfterEveryPositionForm) {
  const std::vector<std::string> prefixes = {"!", "=", "/092345z", "@092345z", "/092345/", "@092345/", "@092345h"};
  for (const std::string& prefix : prefixes) {
    const std::string info = prefix + "4903.50S/07201.75E-Test!W37!";
    const DecodedReport r = DecodeReportForm("APRS", info);
    ASSERT_EQ(r.form, ReportForm::Position) << info;
    EXPECT_NEAR(r.position.lat, -(49 + 3.503 * kMinute), 1e-9) << info;
    EXPECT_NEAR(r.position.lon, -(72 + 1.757 * kMinute), 1e-9) << info;
    EXPECT_EQ(r.position.courseText + r.position.comment, "Test") << info;
    Station t;
    Prepare(t);
    Feed(t, "N0DAO>APRS:" + info);
    const std::string record = PositOf(t, "N0DAO");
    ASSERT_FALSE(record.empty()) << info;
    EXPECT_EQ(RTrim(Mid(record, 45)), "Test") << info;
  }
  // Mic-E carries it in its comment as well.
  encode::Report mic;
  mic.lat = 33 + 25.647 * kMinute;
  mic.lon = -(72 + 45.502 * kMinute);
  mic.dao = true;
  mic.comment = "Hi";
  const DecodedReport r =
      DecodeReportForm(encode::MicEDestination(mic.lat, mic.lon, 7, false, 0, true), encode::MicEInfo(mic));
  ASSERT_EQ(r.form, ReportForm::Position);
  EXPECT_NEAR(r.position.lat, mic.lat, 1e-9);
  EXPECT_NEAR(r.position.lon, -mic.lon, 1e-9);
  EXPECT_EQ(r.position.comment, "Off duty Hi");
}

// A GPS without a fix sends 0/0: no form stores it.
TEST_F(TodaysTrafficTest, NoZeroZeroPosition) {
  encode::Report zero;
  zero.lat = 0;
  zero.lon = 0;
  const std::vector<std::string> lines = {
      "N0GPS>APRS:!0000.00N/00000.00E-No fix",
      "N0GPS>APRS:=0000.00N/00000.00W-No fix",
      "N0GPS>APRS:=0000.00S/00000.00E-No fix",
      "N0GPS>APRS:@092345z0000.00N/00000.00W>",
      "N0GPS>APRS:/092345/0000.00N/00000.00W>",
      "N0GPS>APRS:@092345h0000.00N/00000.00W>",
      "N0GPS>APRS:!" + encode::CompressedBody(zero),
      "N0GPS>APRS:@092345z" + encode::CompressedBody(zero),
      "N0GPS>" + encode::MicEDestination(0, 0, 7, false) + ":" + encode::MicEInfo(zero),
      "N0GPS>APRS:;NOFIX    *092345z0000.00N/00000.00W>",
      "N0GPS>APRS:)NOFIX!0000.00N/00000.00W>",
      "N0GPS>BEACON:Tracker !0000.00N/00000.00W>",
  };
  for (const std::string& line : lines) {
    Station t;
    Prepare(t);
    Feed(t, line);
    EXPECT_EQ(t.tables.positCount, 0) << line;
    EXPECT_TRUE(PositOf(t, "N0GPS").empty()) << line;
    EXPECT_TRUE(PositOf(t, "NOFIX").empty()) << line;
    EXPECT_NE(BeaconText(t, "N0GPS"), "") << line;
  }
}

// Course and speed bytes that cannot be one are not read as one; a Mic-E
// latitude beyond the pole is no position.
TEST_F(TodaysTrafficTest, OutOfRangeCourseSpeedAndLatitude) {
  // The station's own compressed form: the course and speed bytes are six
  // bits each; one beyond that gave a course of 826 and a speed of 620.
  Feed(s, std::string("N0CMP-9>QGA321:\x1c") + "arK\x82Z~");
  const PositRecord read = ReadPositRecord(PositOf(s, "N0CMP-9"));
  ASSERT_FALSE(PositOf(s, "N0CMP-9").empty());
  EXPECT_FALSE(read.course.has_value());
  EXPECT_FALSE(read.speed.has_value());
  // In range it is read as before.
  Feed(s, std::string("N0CMP-8>QGA321:\x1c") + "arKPmd");
  EXPECT_TRUE(ReadPositRecord(PositOf(s, "N0CMP-8")).course.has_value());

  // Mic-E: destination digits of 95 and 90 degrees 30 minutes.
  for (const std::string destination : {"Y5PPPP", "Y0SPPP", "Y5ZZZZ"}) {
    Station t;
    Prepare(t);
    Feed(t, "N0MIC>" + destination + ":`dINl@O>/");
    EXPECT_EQ(t.tables.positCount, 0) << destination;
    EXPECT_EQ(DecodeReportForm(destination, "`dINl@O>/").form, ReportForm::Invalid) << destination;
  }
  // The precision extension does not carry a point past the pole either.
  for (const std::string info : {"=9000.00N/07201.75W-!W9 !", "=4903.50N/18000.00W-!W 9!"}) {
    EXPECT_EQ(DecodeReportForm("APRS", info).form, ReportForm::Invalid) << info;
  }
  EXPECT_EQ(DecodeReportForm("Y0PPPP", "`dINl@O>/!W9 !").form, ReportForm::Invalid);
  // A Mic-E course past the circle is no course; the position stands.
  const DecodedReport r = DecodeReportForm("S32U6T", std::string("`dIN") + "\x6c)b" + ">/");
  ASSERT_EQ(r.form, ReportForm::Position);
  EXPECT_FALSE(r.position.course.has_value());
}

// After the network's markers come the trace of servers and hex addresses:
// not calls, and no reason to call the header bad.
TEST_F(TodaysTrafficTest, PathElementsAfterTheNetworkMarkers) {
  const std::vector<std::string> headers = {
      "N0NET>APRS,TCPIP*,qAC,T2NUERNBERG:",
      "N0NET>APRS,TCPIP*,qAC,FIRST-SERVER-NAME:",
      "N0NET>APRS,WIDE1-1,qAR,N0GATE-10:",
      "N0NET>APRS,qAS,4A3B2C1D:",
      "N0NET>APRS,qAO,0123456789ABCDEF:",
      "N0NET>APRS,TCPIP*,qAI,N0GATE,T2SYDNEY,T2ROMANIA:",
  };
  for (const std::string& header : headers) {
    const PacketHeader h = ParseHeader(header + "=4903.50N/07201.75W-", false);
    EXPECT_TRUE(h.wellFormed) << header;
    Station t;
    Prepare(t);
    Feed(t, header + "=4903.50N/07201.75W-");
    EXPECT_FALSE(PositOf(t, "N0NET").empty()) << header;
  }
  // Before the marker, a call is still a call.
  EXPECT_FALSE(ParseHeader("N0NET>APRS,FIRST-SERVER-NAME,qAC,X:>x", false).wellFormed);
  EXPECT_FALSE(ParseHeader("N0NET>APRS,WI DE,qAC,X:>x", false).wellFormed);
  // A stray character after the marker still makes the header bad: it would
  // read as another element of the path.
  EXPECT_FALSE(ParseHeader("N0NET>APRS,qAC,T2 X:>x", false).wellFormed);
}

// The locator status places the station whatever the destination, and the
// bracketed locator beacon places it too.
TEST_F(TodaysTrafficTest, LocatorStatusAndBeacon) {
  const std::vector<std::string> destinations = {"APRS", "APZVLK", "APDR16", "BEACON", "ID", "GPSLK", "S32U6T",
                                                 "VELK", "CQ", "WIDE"};
  for (const std::string& destination : destinations) {
    for (const std::string info : {">IO91SX/G Club station", ">IO91SX/G", "[IO91SX]Club station", "[IO91]Club"}) {
      Station t;
      Prepare(t);
      // Heard before with a plain status: a known station, too.
      Feed(t, "G4ABC>APRS:>Club station");
      Feed(t, "G4ABC>" + destination + ",WIDE2-1:" + info);
      const std::string record = PositOf(t, "G4ABC");
      ASSERT_FALSE(record.empty()) << destination << " " << info;
      const PositRecord read = ReadPositRecord(record);
      EXPECT_GT(read.lat, 51.0) << destination << " " << info;
      EXPECT_LT(read.lat, 52.0) << destination << " " << info;
      EXPECT_GT(read.lon, 0.0) << destination << " " << info;
      EXPECT_LT(read.lon, 2.0) << destination << " " << info;
    }
  }
}

// Calls of 1 to 9 characters are valid sources; an item name longer than 9
// characters makes the report text only and never places its sender.
TEST_F(TodaysTrafficTest, ShortSourcesAndLongItemNames) {
  for (const std::string source : {"K", "K1", "K1A", "KA1ABCDEF", "K1-9", "K-1"}) {
    Station t;
    Prepare(t);
    Feed(t, source + ">APRS,WIDE2-1:=4903.50N/07201.75W-Short");
    EXPECT_FALSE(PositOf(t, source).empty()) << source;
    EXPECT_TRUE(ParseHeader(source + ">APRS:x", false).valid) << source;
  }
  for (const std::string info : {")LONGITEMNAME!4903.50N/07201.75WA", ")ABCDEFGHIJ!4903.50N/07201.75WA",
                                 ")ABCDEFGHIJ_4903.50N/07201.75WA", ")AB!4903.50N/07201.75WA"}) {
    Station t;
    Prepare(t);
    Feed(t, "N0ITM>APRS:" + info);
    EXPECT_EQ(t.tables.positCount, 0) << info;
    EXPECT_EQ(BeaconText(t, "N0ITM"), info) << info;
  }
  // A name of 3 to 9 characters is an item.
  Feed(s, "N0ITM>APRS:)ABCDEFGHI!4903.50N/07201.75WA");
  EXPECT_FALSE(PositOf(s, "ABCDEFGHI").empty());
  EXPECT_TRUE(PositOf(s, "N0ITM").empty());
}

// Objects and items on the alternate table or with an overlay are placed as
// those on the primary table are.
TEST_F(TodaysTrafficTest, ObjectsOnEveryTable) {
  encode::Report compressed;
  compressed.lat = 49.5;
  compressed.lon = -72.75;
  compressed.symbol = '#';
  struct Row {
    const char* name;
    std::string info;
    std::string key;
    char table;
  };
  std::vector<Row> rows = {
      {"object, alternate table", ";LEADER   *092345z4903.50N\\07201.75W>", "LEADER", '\\'},
      {"object, overlay letter", ";DIGI-W   *092345z4903.50NS07201.75W#", "DIGI-W", '\\'},
      {"object, overlay digit", ";DIGI-5   *092345z4903.50N507201.75W#", "DIGI-5", '\\'},
      {"item, alternate table", ")AID\\1!4903.50N\\07201.75WA", "AID\\1", '\\'},
      {"item, overlay", ")GATE!4903.50NT07201.75W&", "GATE", '\\'},
  };
  for (const char table : {'\\', 'S', '5'}) {
    compressed.table = table;
    rows.push_back({"compressed object", ";CMP-" + std::string(1, table) + "    *092345z" +
                                             encode::CompressedBody(compressed),
                    "CMP-" + std::string(1, table), '\\'});
    rows.push_back({"compressed item", ")CMPI" + std::string(1, table) + "!" + encode::CompressedBody(compressed),
                    "CMPI" + std::string(1, table), '\\'});
  }
  for (const Row& row : rows) {
    Station t;
    Prepare(t);
    Feed(t, "N0OBJ>APRS,WIDE2-1:" + row.info);
    const std::string record = PositOf(t, row.key);
    ASSERT_FALSE(record.empty()) << row.name << " " << row.info;
    EXPECT_EQ(ReadPositRecord(record).symbolTable, row.table) << row.name;
    EXPECT_TRUE(PositOf(t, "N0OBJ").empty()) << row.name;
  }
  // The older object form (no ";") on the alternate table is still not relabelled.
  Feed(s, "N0OBJ>VELK:LEADER   *092345z4903.50N\\07201.75W>");
  EXPECT_TRUE(PositOf(s, "LEADER").empty());
}

// The tenth character of a report of today's forms is a byte of its
// position or comment: a "*" or "_" there is no object mark.
TEST_F(TodaysTrafficTest, TheTenthCharacterOfAPositionIsNoObjectMark) {
  const std::vector<std::string> infos = {
      "@031201zd_Xxjtak'>{@Ccmp",  // a compressed latitude byte
      "@031201z/*Xxjtak'>{@Ccmp",
      "!/5L!!<*e_>7P[Compressed",  // a compressed longitude byte
      "`dINl@O>/*Mic-E comment",   // a Mic-E comment
      "`dINl@O>/_Mic-E comment",
  };
  for (const std::string& info : infos) {
    Station t;
    Prepare(t);
    Feed(t, "N0TEN>S32U6T,WIDE2-1:" + info);
    EXPECT_FALSE(PositOf(t, "N0TEN").empty()) << info;
    EXPECT_NE(t.core.statusLabel, "Kld:") << info;
  }
}

// Compressed positions are rounded to the hundredth of a minute, not cut.
TEST_F(TodaysTrafficTest, CompressedPositionsAreRounded) {
  encode::Report r;
  r.lat = 49 + 30.4996 * kMinute;
  r.lon = -(72 + 45.0096 * kMinute);
  r.symbol = '>';
  const DecodedReport d = DecodeReportForm("APRS", "!" + encode::CompressedBody(r));
  ASSERT_EQ(d.form, ReportForm::Position);
  EXPECT_EQ(d.position.latText, "4930.50N");
  EXPECT_EQ(d.position.lonText, "07245.01W");
  r.lat = -(12 + 59.9996 * kMinute);
  const DecodedReport carried = DecodeReportForm("APRS", "!" + encode::CompressedBody(r));
  EXPECT_EQ(carried.position.latText, "1300.00S");
}

}  // namespace
}  // namespace velk
