// The weather list on the character grid: only the stations that sent
// weather, each value in its column and units, blank where a report did not
// carry it, paged as the other lists.
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::PositAt;

class WeatherList : public testing::ListStation {
 protected:
  // A station and what its report put after the symbol (the wind in the course columns).
  void AddStation(const std::string& call, const std::string& position, const std::string& tail,
                  const std::string& heard = "141530 ") {
    const int i = AddPosit(s, Call10(call));
    std::string record = PositAt(call, heard, position);
    SetField(record, PositLayout::course, Left(tail, 7));
    SetField(record, PositLayout::comment, Mid(tail, 8));
    s.tables.Posits[static_cast<std::size_t>(i)].record = ReadPositRecord(record);
    // What the decoder keeps of such a report.
    s.tables.Posits[static_cast<std::size_t>(i)].carried = CarriedOf(ReadPositRecord(record));
  }
};

TEST_F(WeatherList, ShowsEachValueInItsColumnAndUnits) {
  AddStation("N0WX-13", "3901.00N/10500.00W_", "220/004g012t077r010p035P120h50b10132");
  AddStation("N0CAR", "3902.00N/10500.00W>", "090/030 on the road");
  AddStation("N0COLD", "3903.00N/10500.00W_", "000/000t-05h00");
  AddStation("N0PART", "3904.00N/10500.00W_", ".../...t050");
  ShowWeatherList(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Weather);
  EXPECT_EQ(RTrim(Row(4)), "STATION   HEARD  WIND       GUST   TEMP      1h   24h  midn HUM  PRESSURE");
  EXPECT_EQ(RTrim(Row(5)), "--------- ------ ---------- ------ --------- ---- ---- ---- ---- ---------");
  EXPECT_EQ(RTrim(Row(6)), "N0WX-13   141530 220 4mph   12mph  77F 25C   0.10 0.35 1.20 50%  1013.2hPa");
  EXPECT_EQ(RTrim(Row(7)), "N0COLD    141530 0 0mph            -5F -21C                 100%");
  EXPECT_EQ(RTrim(Row(8)), "N0PART    141530                   50F 10C");
  EXPECT_EQ(RTrim(Row(9)), "") << "the car sent no weather";
}

// While a feed runs beside the radio, the last three columns say where each
// station was last heard; the value columns stay where they are.
TEST_F(WeatherList, SaysWhereEachStationWasLastHeardWhileAFeedRuns) {
  AddStation("N0WX-13", "3901.00N/10500.00W_", "220/004g012t077r010p035P120h50b10132");
  AddStation("N0NET", "3903.00N/10500.00W_", "000/000t-05h00");
  s.links.heard.Note("N0WX-13", LinkKind::Radio, 0, 1000);
  s.links.heard.Note("N0NET", LinkKind::Feed, 0, 1000);
  s.feed.port = std::make_unique<MemorySerial>();
  ShowWeatherList(s);
  EXPECT_EQ(Mid(Row(4), 78, 3), "VIA");
  EXPECT_EQ(Row(6), Pad("N0WX-13   141530 220 4mph   12mph  77F 25C   0.10 0.35 1.20 50%  1013.2hPa", 77) + "RF ");
  EXPECT_EQ(Mid(Row(7), 78, 3), "NET");
}

// A station that sends its weather without a position has only its text:
// it is listed from that text, and a station with both is one line, with
// whichever of the two was heard last.
TEST_F(WeatherList, StationsThatSendWeatherWithoutAPosition) {
  struct Posit {
    std::string call, position, tail, heard;
  };
  struct Text {
    std::string call, heard, text;
  };
  struct Case {
    std::string name;
    std::vector<Posit> posits;
    std::vector<Text> texts;
    std::vector<std::string> lines;  // the list's lines, in order
    std::vector<int> entries;        // the Posits index under each line, -1 none
  };
  const std::string full = "_10090556c220s004g005t077r000p000P000h50b09900wRSW";
  const std::string fullLine = "220 4mph   5mph   77F 25C   0.00 0.00 0.00 50%  990.0hPa";
  const std::vector<Case> cases = {
      {"only the text", {}, {{"N0PL", "141600 ", full}}, {"N0PL      141600 " + fullLine}, {-1}},
      {"some fields, missing ones as dots",
       {},
       {{"N0PL", "141600 ", "_10090556c...s...g...t-05h00"}},
       {"N0PL      141600                   -5F -21C                 100%"},
       {-1}},
      {"the text heard after the position",
       {{"N0WX", "3901.00N/10500.00W_", "100/002t050", "141530 "}},
       {{"N0WX", "141600 ", full}},
       {"N0WX      141600 " + fullLine},
       {1}},
      {"the position heard after the text",
       {{"N0WX", "3901.00N/10500.00W_", "100/002t050", "141630 "}},
       {{"N0WX", "141600 ", full}},
       {"N0WX      141630 100 2mph          50F 10C"},
       {1}},
      {"a position without weather, the weather in the text",
       {{"N0HOME", "3901.00N/10500.00W-", "home", "141530 "}},
       {{"N0HOME", "141600 ", full}},
       {"N0HOME    141600 " + fullLine},
       {1}},
      {"after the stations with a position",
       {{"N0WX", "3901.00N/10500.00W_", "100/002t050", "141530 "}},
       {{"N0PL", "141600 ", full}},
       {"N0WX      141530 100 2mph          50F 10C", "N0PL      141600 " + fullLine},
       {1, -1}},
      {"texts that are no weather",
       {},
       {{"N0ST", "141600 ", ">status text"},
        {"N0US", "141600 ", "_1009055 c220s004"},
        {"N0NO", "141600 ", "_10090556 no fields"},
        {"N0SH", "141600 ", "_1009"}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    ClearAll(s);
    for (const Posit& p : c.posits) AddStation(p.call, p.position, p.tail, p.heard);
    for (const Text& x : c.texts) {
      const std::optional<int> found = FindBeacon(s.tables, Call10(x.call));
      const int b = found ? *found : AddBeacon(s, Call10(x.call));
      s.tables.Beacons[static_cast<std::size_t>(b)].record = NewBeacon(Call10(x.call), x.heard, x.text);
    }
    ShowWeatherList(s);
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(RTrim(Row(kFirstListRow + static_cast<int>(k))), c.lines[k]) << c.name;
    }
    if (c.lines.empty()) {
      EXPECT_EQ(RTrim(Row(kFirstListRow)), "No station has sent weather yet.") << c.name;
    } else {
      EXPECT_EQ(RTrim(Row(kFirstListRow + static_cast<int>(c.lines.size()))), "") << c.name << ": one line each";
    }
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
      ShowWeatherList(s);
      CursorToRow(static_cast<int>(k));
      EXPECT_EQ(WeatherEntryUnderCursor(s), c.entries[k]) << c.name << ", line " << k;
    }
  }
}

TEST_F(WeatherList, NoWeatherYetSaysSo) {
  AddStation("N0CAR", "3902.00N/10500.00W>", "090/030 on the road");
  ShowWeatherList(s);
  EXPECT_EQ(RTrim(Row(6)), "No station has sent weather yet.");
}

TEST_F(WeatherList, PagesAsTheOtherLists) {
  for (int i = 1; i <= 40; ++i) {
    AddStation("WX" + std::to_string(i), "39" + Right("0" + std::to_string(i % 60), 2) + ".00N/10500.00W_",
               "220/004t0" + Right("0" + std::to_string(i), 2));
  }
  AddStation("N0CAR", "3902.00N/10500.00W>", "090/030");
  ShowWeatherList(s);
  EXPECT_EQ(RTrim(Mid(Row(5), 63)), "-- -----Pg 1 of 3");
  EXPECT_EQ(Left(Row(6), 4), "WX1 ");
  EXPECT_EQ(Left(Row(22), 5), "WX17 ");
  ASSERT_TRUE(PageKey(s, ExtendedKey(scan::PgDn)));
  EXPECT_EQ(RTrim(Mid(Row(5), 63)), "-- -----Pg 2 of 3");
  EXPECT_EQ(Left(Row(6), 5), "WX17 ");
  ASSERT_TRUE(PageKey(s, ExtendedKey(scan::PgDn)));
  EXPECT_EQ(Left(Row(6), 5), "WX33 ");
  EXPECT_EQ(Left(Row(13), 5), "WX40 ");
  EXPECT_EQ(RTrim(Row(14)), "");
  ASSERT_TRUE(PageKey(s, ExtendedKey(scan::PgUp)));
  ASSERT_TRUE(PageKey(s, ExtendedKey(scan::PgUp)));
  ASSERT_TRUE(PageKey(s, ExtendedKey(scan::PgUp)));
  EXPECT_EQ(Left(Row(6), 4), "WX1 ") << "a page key before the first page shows the first";
}

// Enter on a line: that station is hooked and shown on the map; the rows
// above the first line and below the last are no station.
TEST_F(WeatherList, EnterHooksTheStationOnTheMap) {
  AddStation("N0WX", "3901.00N/10500.00W_", "220/004t050");
  AddStation("N0CAR", "3902.00N/10500.00W>", "090/030");
  AddStation("N0WX2", "3903.00N/10500.00W_", "100/002t060");
  ShowWeatherList(s);
  EXPECT_EQ(WeatherEntryUnderCursor(s), -1) << "the cursor starts above the first line";
  CursorToRow(1);
  EXPECT_EQ(WeatherEntryUnderCursor(s), 3) << "the second line is the third entry";
  CursorToRow(0);
  EXPECT_EQ(WeatherEntryUnderCursor(s), -1) << "below the last line";
  ShowWeatherList(s);
  CursorToRow(1);
  ListEnter(s);
  EXPECT_EQ(s.core.hookedLine, 3);
  EXPECT_EQ(s.tables.curPosit, 3);
}

}  // namespace
}  // namespace velk
