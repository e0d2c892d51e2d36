// Applying packet values to the station: what each kind of packet changes in
// the tables and leaves for the line loop, with the packets built as values
// (no line is decoded here).
#include "app/ApplyPacket.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../decode/DecodeTestStation.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "decode/DecodeLine.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::BeaconText;
using testing::PositOf;
using testing::PrepareDecodeStation;

Frame FrameOf(const std::string& line) {
  Frame f;
  f.header = ParseHeader(line, false);
  f.call10 = Pad(f.header.source, 10);
  f.line = line;
  f.rawHeader = line.substr(0, static_cast<std::size_t>(f.header.headerEnd));
  f.heardDirect = true;
  return f;
}

Packet PacketOf(const std::string& line, PacketBody body) {
  Packet p;
  p.line = line;
  p.frame = FrameOf(line);
  p.subject = p.frame->call10;
  p.body = std::move(body);
  p.labelShown = true;
  return p;
}

Report TextReport(const std::string& text) {
  Report r;
  r.text = text;
  return r;
}

TEST(ApplyPacket, WhatEachPacketChanges) {
  const std::string record = Pad("N0CALL    221107 !******/4903.50N/07201.75W-Hello", 80);
  struct Row {
    const char* name;
    std::function<Packet()> packet;
    std::string label;
    int beacons;         // entries besides the own one
    std::string text;    // N0CALL's text afterwards
    bool positToPost;    // a record is left for the line loop
  };
  const std::vector<Row> rows = {
      {"station text", [] { return PacketOf("N0CALL>VELK:>status", TextReport(">status")); }, "New:", 1, ">status",
       false},
      {"position of a new station: its comment becomes its text",
       [&] {
         Report r = TextReport("!4903.50N/07201.75W-Hello");
         r.position = PositionPost{record, "", "Hello", false, 0, {}};
         return PacketOf("N0CALL>VELK:!4903.50N/07201.75W-Hello", r);
       },
       "New:", 1, "Hello", true},
      {"a dropped packet changes nothing",
       [] {
         Packet p;
         p.line = "N0CALL>VELK,GATE:x";
         p.body = Dropped{DropReason::Gated};
         p.labelShown = true;
         return p;
       },
       "GFL*", 0, "", false},
      {"a destination not taken still records nothing",
       [] { return PacketOf("N0CALL>XYZZY:status", Dropped{DropReason::NotAccepted}); }, "To?", 0, "", false},
      {"a query is answered before the sender is recorded",
       [] { return PacketOf("N0CALL>VELK:?VELK?", Query{Query::Kind::General, "N0CALL>VELK:?VELK?", 12}); }, "VLK",
       0, "", false},
      {"the kill of an object never heard",
       [] {
         Packet p = PacketOf("N0CALL>VELK:GHOST    _221030z4903.50N/07201.75W-gone", TextReport("-221030z"));
         p.object = true;
         p.killed = true;
         p.subject = "GHOST     ";
         return p;
       },
       "Kld:", 0, "", false},
  };
  for (const Row& row : rows) {
    Station s;
    PrepareDecodeStation(s);
    s.core.statusLabel = "Hrd:";
    const AppliedPacket applied = ApplyPacket(s, row.packet());
    EXPECT_EQ(s.core.statusLabel, row.label) << row.name;
    EXPECT_EQ(s.tables.beaconCount, row.beacons) << row.name;
    EXPECT_EQ(BeaconText(s, "N0CALL"), row.text) << row.name;
    EXPECT_EQ(applied.positRecord.has_value(), row.positToPost) << row.name;
    if (row.positToPost) {
      EXPECT_EQ(*applied.positRecord, record) << row.name;
      EXPECT_FALSE(PositOf(s, "N0CALL").empty()) << row.name << ": the station has its entry, posted by the line loop";
    }
    EXPECT_EQ(s.tables.positCount, row.positToPost ? 1 : 0) << row.name;
  }
}

// The older compressed report carries no symbol: the station's own one (by
// its SSID, once it has a position) goes into the text and the record.
TEST(ApplyPacket, TheStationsOwnSymbolFillsAnOlderCompressedReport) {
  Station s;
  PrepareDecodeStation(s);
  const Packet p = DecodeLine("N0CALL-9>QGA321:\x1c" "arKPmd", testing::TestContext());
  const auto& report = std::get<Report>(p.body);
  ASSERT_TRUE(report.stationSymbol && report.position);
  // Unknown station: the dot stays.
  EXPECT_EQ(Col(*ApplyPacket(s, p).positRecord, 44), '.');
  // Known, with a position: its SSID's symbol.
  AddPosit(s, Call10("N0CALL-9"));
  EXPECT_EQ(Col(*ApplyPacket(s, p).positRecord, 44), '>');
}

// What a report carries beyond its record's columns stays with the station:
// the altitude (also past column 80), the overlay character, the extra
// precision and the weather values. A later report without them clears them.
TEST(ApplyPacket, TheEntryKeepsWhatTheReportCarried) {
  struct Row {
    const char* name;
    std::string line;
    std::string station;  // the entry's key
    std::optional<int> altitude;
    char overlay;
    char daoDatum;        // 0: none
    std::optional<int> temperature;
    std::optional<int> windSpeed;
  };
  const std::string longComment(40, 'c');
  const Row rows[] = {
      {"altitude in the comment", "N1ALT>APRS:!4903.50N/07201.75W>going up/A=001234", "N1ALT", 1234, 0, 0, {}, {}},
      {"negative altitude", "N1NEG>APRS:!4903.50N/07201.75W>/A=-00012 low", "N1NEG", -12, 0, 0, {}, {}},
      {"overlay digit", "N2OVL>APRS:!4903.50N507201.75W#digi", "N2OVL", {}, '5', 0, {}, {}},
      {"overlay letter, time-stamped", "N2LET>APRS:@092345z4903.50NS07201.75W#digi", "N2LET", {}, 'S', 0, {}, {}},
      {"extra precision", "N3DAO>APRS:!4903.50N/07201.75W>!W12!precise", "N3DAO", {}, 0, 'W', {}, {}},
      {"weather station", "N4WX>APRS:@092345z4903.50N/07201.75W_180/010g015t068r001p011P010h50b10130", "N4WX", {}, 0,
       0, 68, 10},
      {"altitude past column 80, older form", "N5OLD>APRS:>here !4903.50N/07201.75W>" + longComment + "/A=000777",
       "N5OLD", 777, 0, 0, {}, {}},
      {"object of today's layout", "N6OBJ>APRS:;MARKER   *092345z4903.50N\\07201.75W;/A=000500", "MARKER", 500, 0, 0,
       {}, {}},
      {"nothing carried", "N7NONE>APRS:!4903.50N/07201.75W>plain", "N7NONE", {}, 0, 0, {}, {}},
  };
  for (const Row& r : rows) {
    Station s;
    PrepareDecodeStation(s);
    testing::Feed(s, r.line);
    const std::optional<int> i = FindPosit(s.tables, Call10(r.station));
    ASSERT_TRUE(i) << r.name;
    const CarriedValues& v = s.tables.Posits[static_cast<std::size_t>(*i)].carried;
    EXPECT_EQ(v.altitudeFeet, r.altitude) << r.name;
    EXPECT_EQ(v.overlay, r.overlay) << r.name;
    EXPECT_EQ(v.dao ? v.dao->datum : 0, r.daoDatum) << r.name;
    EXPECT_EQ(v.weather.temperature, r.temperature) << r.name;
    EXPECT_EQ(v.weather.windSpeed, r.windSpeed) << r.name;
  }

  Station s;
  PrepareDecodeStation(s);
  testing::Feed(s, "N1ALT>APRS:!4903.50N/07201.75W>going up/A=001234");
  testing::Feed(s, "N1ALT>APRS:!4903.50N/07201.75W>going up");
  const int i = FindPosit(s.tables, Call10("N1ALT")).value_or(-1);
  ASSERT_GT(i, 0);
  EXPECT_FALSE(s.tables.Posits[static_cast<std::size_t>(i)].carried.altitudeFeet) << "the newer report has none";
}

}  // namespace
}  // namespace velk
