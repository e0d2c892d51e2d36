// What a report carries, shown as a user reads it: the altitude of every
// form in feet and metres on the positions list and the hooked station's
// lines, and the weather in units on the hooked lines. Lines of my own go
// through the station's input path, as the TNC delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../decode/DecodeTestStation.h"
#include "TrafficEncoder.h"
#include "core/Basic.h"
#include "lists/Lists.h"
#include "map/Hooked.h"
#include "stations/Tables.h"

namespace velk {
namespace {

class ShownValues : public ::testing::Test {
 protected:
  ShownValues() {
    testing::PrepareDecodeStation(s);
    s.cfg.otherFilter = -1;
  }
  // The positions list row of a station, columns 45-80.
  std::string ListTail(const std::string& call) {
    ShowPositions(s);
    for (int row = kFirstListRow; row <= kLastListRow; ++row) {
      const std::string text = s.screen.TextRow(row);
      if (RTrim(Left(text, 9)) == call) return RTrim(Mid(text, 45));
    }
    return "(not listed)";
  }
  // The rows above the hooked station's lines, top first.
  std::vector<std::string> HookedRows(const std::string& call) {
    s.core.screenMode = ScreenMode::Map;
    const int i = FindPosit(s.tables, Call10(call)).value_or(-1);
    EXPECT_GE(i, 0) << call;
    ShowHooked(s, i);
    const int rows = s.core.textRows;
    return {RTrim(s.screen.TextRow(rows - 5)), RTrim(s.screen.TextRow(rows - 4))};
  }
  Station s;
};

std::string MicE(int altitudeFeet) {
  encode::Report r;
  r.lat = 40.25;
  r.lon = -105.5;
  r.symbol = '>';
  r.altitudeFeet = altitudeFeet;
  r.comment = " on the road";
  return "N0MIC>" + encode::MicEDestination(r.lat, r.lon, 7, false) + ":" + encode::MicEInfo(r);
}

std::string Compressed(int altitudeFeet) {
  encode::Report r;
  r.lat = 51.5;
  r.lon = -0.12;
  r.symbol = '#';
  r.altitudeFeet = altitudeFeet;
  r.comment = " digi";
  return "N0CMP>APRS:!" + encode::CompressedBody(r);
}

TEST_F(ShownValues, AltitudeOfEveryFormOnThePositionsList) {
  struct Row {
    const char* name;
    std::string line;
    const char* call;
    const char* tail;  // columns 45-80 of its positions row
  };
  const Row rows[] = {
      {"/A= after course and speed", "N0CRS>APRS:!4903.50N/07201.75W>090/036/A=009581 Digi", "N0CRS",
       "090/036 9581ft 2920m Digi"},
      {"/A= first in the comment", "N0ALT>APRS:!4903.50N/07201.75W>/A=001234 car", "N0ALT", " 1234ft 376m car"},
      {"/A= below the sea", "N0LOW>APRS:=4903.50N/07201.75W>/A=-00120 boat", "N0LOW", " -120ft -37m boat"},
      {"/A= past the record's end",
       "N0FAR>APRS:!4903.50N/07201.75W>a comment long enough to push it out /A=004500", "N0FAR",
       " 4500ft 1372m a comment long enough"},
      {"Mic-E", MicE(5280), "N0MIC", "000/000 5279ft 1609m Off duty  on th"},
      {"compressed", Compressed(12000), "N0CMP", " 11999ft 3657m digi"},
      {"no altitude: as before", "N0NOA>APRS:!4903.50N/07201.75W>090/036 plain", "N0NOA", "090/036 plain"},
  };
  for (const Row& row : rows) testing::Feed(s, row.line);
  for (const Row& row : rows) EXPECT_EQ(ListTail(row.call), row.tail) << row.name;
}

TEST_F(ShownValues, AltitudeAndWeatherAboveTheHookedLines) {
  testing::Feed(s, "N0CRS>APRS:!4903.50N/07201.75W>090/036/A=009581 Digi");
  testing::Feed(s, "N0WX>APRS:@092345z4903.50N/07201.75W_220/004g012t077r010p035P120h50b10132wRSW");
  testing::Feed(s, "N0WXA>APRS:!4903.50N/07201.75W_000/000t-05h00/A=000300");
  testing::Feed(s, "N0NOA>APRS:!4903.50N/07201.75W>090/036 plain");
  struct Row {
    const char* call;
    std::vector<std::string> rows;  // rows - 5 and rows - 4
  };
  const Row rows[] = {
      {"N0CRS", {"", " Alt: 9581ft 2920m"}},
      {"N0WX",
       {" Wx: wind 220 4mph gust 12mph 77F 25C rain 0.10in/1h 0.35in/24h 1.20in/midnight",
        "      hum 50% 1013.2hPa"}},
      {"N0WXA", {"", " Alt: 300ft 91m   Wx: wind 0 0mph -5F -21C hum 100%"}},
      {"N0NOA", {"", ""}},  // and the rows of the station before are cleared
      {"N0WX",
       {" Wx: wind 220 4mph gust 12mph 77F 25C rain 0.10in/1h 0.35in/24h 1.20in/midnight",
        "      hum 50% 1013.2hPa"}},
      {"N0CRS", {"", " Alt: 9581ft 2920m"}},
  };
  for (const Row& row : rows) EXPECT_EQ(HookedRows(row.call), row.rows) << row.call;
}

}  // namespace
}  // namespace velk
