/*
 * Tests the step from a received packet to what the station stores and shows: position texts,
 * symbol choice, compressed reports, list rows and the scrolling packet view. Most station tests
 * build a Station, run PrepareDecodeStation on it and then either set fields such as curPosit,
 * curBeacon and screenMode or pass whole lines through Feed. Those current-row indexes are hidden
 * inputs of the functions under test, so they must be set before each call. Results are read back
 * from fixed record columns and from the screen's text rows.
 */
#include "decode/Report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DecodeTestStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "lists/StationLine.h"
#include "decode/ViewScreen.h"
#include "position/Nmea.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::Feed;
using testing::PrepareDecodeStation;

TEST(LatLonTextTest, WritesDegreesAndTwoMinuteDecimals) {
  struct Row {
    const char* name;
    double lat;
    double lon;
    std::string latText;
    std::string lonText;
  };
  // Longitudes count west as positive, so -72 gives "07200.00E", and zero takes N and W. Minutes
  // are cut, not rounded: 12.015625 degrees is 0.9375 minutes and gives "1200.93N". Rounding could
  // turn 59.999 into 60 minutes.
  const std::vector<Row> rows = {
      {"south half degree", -33.5, 0, "3330.00S", "00000.00W"},
      {"half a minute", 30.5 / 60, 0, "0030.50N", "00000.00W"},
      {"minutes below 1", 12.015625, 0, "1200.93N", "00000.00W"},
      {"minutes below 0.1", 0.07 / 60, 0.07 / 60, "0000.07N", "00000.07W"},
      {"whole negative degrees", -33, -72, "3300.00S", "07200.00E"},
      {"east longitude", 49 + 3.5 / 60, -(72 + 1.75 / 60), "4903.50N", "07201.75E"},
      {"three-digit longitude", 38.8920833, 177.0075, "3853.52N", "17700.45W"},
      {"minutes truncated, not rounded", 10 + 59.999 / 60, 0, "1059.99N", "00000.00W"},
      {"just below a whole degree", 10.99999999, 0, "1059.99N", "00000.00W"},
      {"degrees cut to their last digits", 123.5, 1234.5, "2330.00N", "23430.00W"},
  };
  for (const Row& row : rows) {
    const LatLonTexts texts = LatLonText(row.lat, row.lon);
    EXPECT_EQ(texts.latText, row.latText) << row.name;
    EXPECT_EQ(texts.lonText, row.lonText) << row.name;
  }
}

// The texts go into fixed columns, so even NaN or 1e30 must give exactly 8 and 9 characters with
// the latitude's point at index 4. The digits themselves are not checked.
TEST(LatLonTextTest, OddValuesStillGiveFullTexts) {
  for (double v : {1e30, -1e30, std::nan(""), 1e-30, -0.0}) {
    const LatLonTexts texts = LatLonText(v, v);
    EXPECT_EQ(texts.latText.size(), 8u) << v;
    EXPECT_EQ(texts.lonText.size(), 9u) << v;
    EXPECT_EQ(texts.latText[4], '.') << v;
  }
}

class NmeaSymbolTest : public ::testing::Test {
 protected:
  NmeaSymbolTest() { PrepareDecodeStation(s); }
  char SymbolOf(const std::string& call) {
    // NmeaSymbol takes no call; it reads the row that curPosit points at. A call without a row
    // gets one here, because -1 would only test the fallback.
    s.tables.curPosit = FindPosit(s.tables, Call10(call)).value_or(-1);
    if (s.tables.curPosit < 0) s.tables.curPosit = AddPosit(s, Call10(call));
    return NmeaSymbol(s);
  }
  Station s;
};

TEST_F(NmeaSymbolTest, SymbolBySsid) {
  struct Row {
    const char* name;
    std::string call;
    char symbol;
  };
  // The SSID counts characters from 1. SSID 0, a missing or non-numeric SSID and one past the end
  // of the symbol string fall back to '/'.
  const std::vector<Row> rows = {
      {"no SSID", "N0CALL", '/'},         {"SSID 1", "N0CALL-1", 'a'},  {"SSID 9", "N0CALL-9", '>'},
      {"SSID 15", "N0CALL-15", 'v'},      {"SSID 0", "N0CALL-0", '/'},  {"SSID past the string", "N0CAL-16", '/'},
      {"not a number", "N0CALL-X", '/'},
  };
  for (const Row& row : rows) EXPECT_EQ(SymbolOf(row.call), row.symbol) << row.name;

  // With 17 symbols, SSID 16 is inside the string and picks its 16th character, 'P'.
  s.map.ssidSymbols = "ABCDEFGHIJKLMNOPQ";
  EXPECT_EQ(SymbolOf("N0CALL-16"), 'P');
  // A symbol named in braces at the start of the station's text wins.
  const int added = AddBeacon(s, Call10("N0CALL-9"));
  EditBeaconRecordText(s.tables.Beacons[static_cast<std::size_t>(added)].record, [&](std::string& r) { SetMid(r, 18, "{k} on the road"); });
  // By SSID alone this call would now get 'I', the ninth character, so 'k' can only come from the
  // braces.
  EXPECT_EQ(SymbolOf("N0CALL-9"), 'k');
  // The own station keeps its own symbol.
  EditRecordText(s.tables.Posits[0].record, [&](std::string& r) { SetMid(r, 44, "y"); });
  // Row 0 is the own station and -1 means no current row, which gives the default '/'.
  s.tables.curPosit = 0;
  EXPECT_EQ(NmeaSymbol(s), 'y');
  s.tables.curPosit = -1;
  EXPECT_EQ(NmeaSymbol(s), '/');
}

TEST(CvelkTest, KnownStationGetsItsSsidSymbol) {
  Station s;
  PrepareDecodeStation(s);
  Feed(s, "N0CALL-9>VELK:>driving");
  // The literal is split because 'a' is a hex digit: written in one piece, "\x1ca" would be read
  // as a single escape.
  Feed(s, "N0CALL-9>QGA321:\x1c" "arKPmd");
  s.tables.curPosit = FindPosit(s.tables, Call10("N0CALL-9")).value_or(-1);
  // Rules out both -1 (not found) and 0 (own station), and stops the test before the index is used
  // below.
  ASSERT_GT(s.tables.curPosit, 0);
  // The first report finds no position record yet, so it shows a dot.
  EXPECT_EQ(Col(WritePositRecord(s.tables.Posits[s.tables.curPosit].record), 44), '.');
  Feed(s, "N0CALL-9>QGA321:\x1c" "arKPmd");
  EXPECT_EQ(Col(WritePositRecord(s.tables.Posits[s.tables.curPosit].record), 44), '>');
}

TEST(CvelkTest, SpeedTimesTenAndHighCourseBits) {
  // B4 = 'F' (6): course + 64, speed x 10; B5 = '@' (0) course 64; B6 = 'E' (5) speed 50.
  const std::string line = ExpandCompressedReport("N0CALL>QGA321:", "\x1c" "arKF@E", "QGA321", "@221107z");
  // A header of 14 characters, a stamp of 8 and a position of 18 put the closing W at column 40.
  // The dot is the symbol, followed by course and speed.
  EXPECT_EQ(Mid(line, 40, 9), "W.064/050");
}

TEST(ShowStationLineTest, WhereTheRecordGoes) {
  Station s;
  PrepareDecodeStation(s);
  const std::string record = Pad("N0CALL    221107 >status", 150);
  s.tables.curBeacon = 2;
  s.core.screenMode = ScreenMode::LatestBeacons;
  ShowStationLine(s, record, StationLineKind::Beacon);
  // With the page starting at 0, a beacon's row is its index plus 6, so index 2 lands on row 8.
  EXPECT_EQ(s.screen.TextRow(8), Left(record, 80));
  s.core.screenMode = ScreenMode::Map;
  ShowStationLine(s, record, StationLineKind::Beacon);
  EXPECT_EQ(s.screen.TextRow(s.core.textRows - 1), Pad(" Bcn:" + Left(record, 74), 80));
  // A row beyond the list page is not written.
  s.core.screenMode = ScreenMode::LatestBeacons;
  s.tables.curBeacon = 40;
  ShowStationLine(s, Pad("K1ABC", 150), StationLineKind::Beacon);
  for (int row = 1; row <= s.core.textRows; ++row) EXPECT_EQ(s.screen.TextRow(row).find("K1ABC"), std::string::npos);
}

TEST(ShowStationLineTest, MessageLinesAtTheBottomStayVisible) {
  Station s;
  PrepareDecodeStation(s);
  s.core.screenMode = ScreenMode::LatestBeacons;
  // Two incoming and one own line: the message block starts at rows - 4.
  s.traffic.inCount = 2;
  s.traffic.outCount = 1;
  const int firstMessageRow = s.core.textRows - 4;
  s.tables.beaconPageStart = 0;
  // Index plus 6 is exactly the first message row here, so the line must be dropped. One index
  // lower is the last row still free for the list.
  s.tables.curBeacon = firstMessageRow - 6;
  ShowStationLine(s, Pad("K1ABC", 150), StationLineKind::Beacon);
  EXPECT_EQ(s.screen.TextRow(firstMessageRow), Pad("", 80));
  s.tables.curBeacon = firstMessageRow - 7;
  ShowStationLine(s, Pad("W1AW", 150), StationLineKind::Beacon);
  EXPECT_EQ(RTrim(s.screen.TextRow(firstMessageRow - 1)), "W1AW");
}

TEST(ViewScreenTest, EnteringListsTheRingAndLinesScrollIn) {
  Station s;
  PrepareDecodeStation(s);
  for (int i = 0; i < 14; ++i) {
    // The index names the next slot to write, so once the ring is full it also names the oldest
    // line.
    s.tnc.viewRing[static_cast<std::size_t>(s.tnc.viewIndex)] = "LINE" + std::to_string(i);
    s.tnc.viewIndex = (s.tnc.viewIndex + 1) % kViewRingSlots;
  }
  s.core.fastOrbits = -1;
  ShowView(s, s.tnc);
  EXPECT_EQ(s.core.screenMode, ScreenMode::View);
  // The clear ends the fast orbit preview.
  EXPECT_EQ(s.core.fastOrbits, 0);
  const int rows = s.core.textRows;
  EXPECT_EQ(RTrim(s.screen.TextRow(rows)),
            " VIEW MODE!  Colors show results of VELK parsing.  CANCEL WITH ANY OTHER SCREEN.");
  // Oldest first: LINE0 was overwritten, LINE1 is the oldest kept.
  // The newest line stands above the prompt line.
  EXPECT_EQ(RTrim(s.screen.TextRow(rows - 15)), " *** LAST 12 packets in VIEW BUFFER:");
  EXPECT_EQ(RTrim(s.screen.TextRow(rows - 14)), " LINE1");
  EXPECT_EQ(RTrim(s.screen.TextRow(rows - 2)), " LINE13");

  // A line fed while the view is open enters at rows - 2 and pushes the earlier ones up by one
  // row.
  Feed(s, "N0CALL>VELK:>status text");
  EXPECT_EQ(RTrim(s.screen.TextRow(rows - 2)), " N0CALL>VELK:>status text");
  EXPECT_EQ(RTrim(s.screen.TextRow(rows - 3)), " LINE13");
  // The bottom row keeps the banner: packet lines are not shown there in VIEW.
  EXPECT_EQ(Left(s.screen.TextRow(rows), 11), " VIEW MODE!");
}

}  // namespace
}  // namespace velk
