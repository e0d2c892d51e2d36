// The texts of the own packets, byte for byte, and what the beacon editor
// writes into the own records.
#include <gtest/gtest.h>

#include "core/Basic.h"
#include "stations/Stamps.h"
#include "core/Station.h"
#include "platform/Clock.h"
#include "traffic/Packets.h"
#include "TrafficTestStation.h"

namespace velk {
namespace {

using testing::kOwnTail;
using testing::TrafficTest;

// Checks the packet texts and the stamps, then SendLine and the beacon editor that feeds them.
// BuildPosit sends the own record from column 18 to its last character, and first renews the
// stamps unless the station moves without "(auto)" or shows a weather symbol. The speed stands in
// columns 49 to 51, where "PHG5130" would read as 130 if it were not told apart. Packets with a
// time depend on stamps prepared beforehand, so a change of clock or settings needs MakeStamps
// before BuildPosit.
TEST_F(TrafficTest, PositionPacketIsTheTailOfTheOwnRecord) {
  struct Row {
    const char* name;
    const char* tail;  // WritePositRecord(Posits[0].record) from column 26
    int gridMode;
    const char* packet;
    const char* stampCols;  // WritePositRecord(Posits[0].record) columns 11-25 afterwards
  };
  const Row rows[] = {
      {"standing still: fresh stamp", "3859.11N/07629.15W-000/000Home", 0,
       "@211430z3859.11N/07629.15W-000/000Home", "211430 @211430z"},
      {"moving at 30 knots keeps its stamp", "3859.11N/07629.15W>090/030Driving", 0,
       "@010000/3859.11N/07629.15W>090/030Driving", "010000 @010000/"},
      {"(auto) refreshes even when moving", "3859.11N/07629.15W>090/030GPS (auto)", 0,
       "@211430z3859.11N/07629.15W>090/030GPS (auto)", "211430 @211430z"},
      {"weather station keeps its stamp", "3859.11N/07629.15W_000/000wx", 0,
       "@010000/3859.11N/07629.15W_000/000wx", "010000 @010000/"},
      {"W symbol keeps its stamp", "3859.11N/07629.15WW000/000wx", 0,
       "@010000/3859.11N/07629.15WW000/000wx", "010000 @010000/"},
      {"power-height-gain is no speed", "3859.11N/07629.15W-PHG5130/Home", 0,
       "@211430z3859.11N/07629.15W-PHG5130/Home", "211430 @211430z"},
      {"a % in the speed reads as none", "3859.11N/07629.15W>090/%%0x", 0,
       "@211430z3859.11N/07629.15W>090/%%0x", "211430 @211430z"},
      {"trailing blanks are not sent", "3859.11N/07629.15W-000/000", 0,
       "@211430z3859.11N/07629.15W-000/000", "211430 @211430z"},
  };
  for (const Row& row : rows) {
    SetOwnTail(row.tail);
    s.cfg.gridMode = row.gridMode;
    EXPECT_EQ(BuildPosit(s), row.packet) << row.name;
    // The new stamp has to be written back into the record, not only placed in the packet.
    EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[0].record), 11, 15), row.stampCols) << row.name;
  }
}

TEST_F(TrafficTest, GridModePositionIsTheLocatorAndTheBeaconText) {
  s.cfg.gridMode = -1;
  // In grid mode columns 18 to 25 hold the locator instead of a time. The packet is made of these
  // columns and the comment from column 45 on; the latitude, longitude and symbol between them are
  // left out.
  s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL    010000 @FM18lv]3859.11N/07629.15W-On the air", 80));
  EXPECT_EQ(BuildPosit(s), "@FM18lv]On the air");
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[0].record), 11, 6), "010000") << "grid mode never refreshes the stamp";
}

TEST_F(TrafficTest, StampsFollowTheZuluAndHfSettings) {
  struct Row {
    const char* name;
    int zulu, hf;
    const char* packetStart;
  };
  const Row rows[] = {
      {"local time", 0, 0, "@011430/"},
      {"PC clock on UTC", -1, 0, "@011430z"},
      {"HF mode converts local to UTC", 0, -1, "@011930z"},
  };
  for (const Row& row : rows) {
    s.cfg.pcClockZulu = row.zulu;
    s.cfg.hfMode = row.hf;
    s.cfg.timeZone = -5;
    // The clock counts seconds from 1970, so this is 14:30 on day 01. With a time zone of -5, HF
    // mode adds five hours and gives 1930z; a clock already on UTC keeps 1430 and only takes the
    // z.
    s.manualClock.Set(14 * 3600 + 30 * 60);  // 01-01-1970 14:30
    MakeStamps(s);
    SetOwnTail(kOwnTail);
    EXPECT_EQ(Left(BuildPosit(s), 8), row.packetStart) << row.name;
  }
}

TEST_F(TrafficTest, BeaconPacketAndTncBeaconCommand) {
  EXPECT_EQ(BuildBeacon(s.tables, s.cfg), "@010000/Hello from here");
  s.cfg.spaceMode = -1;
  EXPECT_EQ(BuildBeacon(s.tables, s.cfg), "Hello from here") << "space mode sends the text alone";
  // The command puts a slash in place of the leading @ and leaves the rest of the packet alone.
  EXPECT_EQ(TncBeaconCommand("@211430z3859.11N/07629.15W-000/000Home"), "BT /211430z3859.11N/07629.15W-000/000Home");
}

TEST(PacketTexts, OtherPacketsHaveTheirOnAirForms) {
  const std::string object = Pad("FIELD DAY 211430 +211430z3859.11N/07629.15W/object", 80);
  std::string killed = object;
  // Index 17 is column 18, the type character; ObjectPacket sends a live '+' as '*' but passes '_'
  // on.
  killed[17] = '_';
  struct Row {
    const char* name;
    std::string actual;
    const char* expected;
  };
  // An addressee is filled with blanks to nine characters before the colon, and the message number
  // follows the brace. In the area query latitude and longitude fill six and seven columns, with a
  // blank in place of a plus sign. The longitude changes its sign, since the station counts west
  // as positive: 76.48333 is sent as -76.483 and -18.42 as 18.42.
  const Row rows[] = {
      {"live object", ObjectPacket(object), "FIELD DAY*211430z3859.11N/07629.15W/object"},
      {"object being killed", ObjectPacket(killed), "FIELD DAY_211430z3859.11N/07629.15W/object"},
      {"message", MessagePacket("WB4APR", "Hi there", '3'), "WB4APR   :Hi there{3"},
      {"message text cut at 67", MessagePacket("N1", std::string(70, 'x'), '9'),
       "N1       :xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx{9"},
      {"bulletin", MessagePacket("BLN1", "Net at 8", '4'), "BLN1     :Net at 8{4"},
      {"acknowledgement", AnswerPacket("WB4APR-9", Answer::Ack, "3"), "WB4APR-9 :ack3"},
      {"ack of a message without number", AnswerPacket("WB4APR", Answer::Ack, ""), "WB4APR   :ack"},
      {"rejection", AnswerPacket("WB4APR", Answer::Reject, "7"), "WB4APR   :rej7"},
      {"area query", AreaQueryPacket(38.98333, 76.48333, 50), "?VELK? 38.98,-76.483, 50"},
      {"area query east of Greenwich", AreaQueryPacket(-33.9, -18.42, 100), "?VELK?-33.9 , 18.42 , 100"},
      {"area query at latitude 0 keeps its columns", AreaQueryPacket(0, -5, 8), "?VELK? 0    , 5     , 8"},
      {"directed query", DirectedQueryPacket("KB3XYZ"), "KB3XYZ   :?VELK?"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

TEST_F(TrafficTest, TestPacketCarriesThePath) {
  EXPECT_EQ(TestPacket(s.cfg), "Ping! (test pkt VIA RELAY");
  // An empty path must take the word VIA away with it.
  s.cfg.unprotoPath = "";
  EXPECT_EQ(TestPacket(s.cfg), "Ping! (test pkt");
}

TEST_F(TrafficTest, SendLineWritesOneLineAndSignals) {
  s.manualClock.Set(500);
  const MonoTime before = s.Mono();
  SendLine(s, "hello");
  EXPECT_EQ(NewBytes(), "hello\r");
  EXPECT_EQ(NewFrames(), std::vector<std::string>{"N0CALL>VELK,RELAY:hello"});
  EXPECT_EQ(Mid(s.screen.TextRow(1), 60, 20), Pad(" Sending to TNC ", 20));
  ASSERT_EQ(s.recordingSpeaker.notes.size(), 1u);
  EXPECT_EQ(s.recordingSpeaker.notes[0].frequencyHz, 3000);
  // The time of sending is noted after the pause, so it equals the clock on return and not the
  // moment the line went out.
  EXPECT_EQ(s.traffic.lastSendTime, s.Mono());
  EXPECT_GT(s.Mono(), before) << "the pause after the line";

  s.cfg.soundOff = -1;
  SendLine(s, "quiet");
  EXPECT_EQ(s.recordingSpeaker.notes.size(), 1u) << "no tone with sound off";
}

TEST_F(TrafficTest, BeaconEditorWritesTheOwnRecords) {
  struct Row {
    const char* name;
    const char* typed;
    int gridMode;
    const char* beaconFrom18;  // WriteBeaconRecord(Beacons[0].record) columns 18.. trimmed afterwards
    bool restarted;
  };
  const Row rows[] = {
      {"new text", "QRV on 146.52\r", 0, "@211430zQRV on 146.52", true},
      {"NONE in any case clears the text", "none\r", 0, "@211430z", true},
      {"empty answer keeps everything", "\r", 0, "@010000/Hello from here", false},
  };
  for (const Row& row : rows) {
    // Run again for each row, because an accepted text changes the record, the interval and the
    // log. The row with the empty answer needs the first text back.
    SetUp();
    s.cfg.beaconInterval = 974;
    s.traffic.beaconNext = MonoTime{99999};
    const int logged = s.tables.allCount;
    s.keys.PushText(row.typed);
    EditBeaconText(s);
    EXPECT_EQ(RTrim(Mid(WriteBeaconRecord(s.tables.Beacons[0].record), 18)), row.beaconFrom18) << row.name;
    EXPECT_EQ(WriteBeaconRecord(s.tables.Beacons[0].record).size(), 150u) << row.name;
    // An accepted answer, NONE included, sets the interval to 8 and makes the beacon due at once,
    // so that the change goes out soon. An empty answer must leave the schedule alone.
    EXPECT_EQ(s.cfg.beaconInterval, row.restarted ? 8 : 974) << row.name;
    EXPECT_EQ(s.traffic.beaconNext, row.restarted ? s.Mono() : MonoTime{99999}) << row.name;
    EXPECT_EQ(s.tables.allCount - logged, row.restarted ? 1 : 0) << row.name;
    if (row.restarted) {
      EXPECT_EQ(Left(WriteBeaconRecord(s.tables.Beacons[0].record), 17), "N0CALL    211430 ") << row.name;
    }
  }
}

TEST_F(TrafficTest, BeaconEditorInGridModeFeedsThePositionPacket) {
  s.cfg.gridMode = -1;
  s.tables.Beacons[0].record = ReadBeaconRecord(Pad("N0CALL    010000 @FM18lv]old", 150));
  // BuildPosit takes its text from the position record, so in grid mode the editor has to write
  // the new text there as well as in the beacon record. Both start with "old", which would show a
  // record that was missed.
  s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL    010000 @FM18lv]3859.11N/07629.15W-old", 80));
  s.keys.PushText("Field day\r");
  EditBeaconText(s);
  EXPECT_EQ(RTrim(Mid(WriteBeaconRecord(s.tables.Beacons[0].record), 18)), "@FM18lv]Field day") << "the locator form stays";
  EXPECT_EQ(BuildPosit(s), "@FM18lv]Field day");
}

}  // namespace
}  // namespace velk
