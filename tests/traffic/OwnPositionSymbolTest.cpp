// The symbol menus and the area entry of the position editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DryWaiter.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "platform/Waiter.h"
#include "stations/Tables.h"
#include "traffic/OwnPosition.h"
#include "traffic/SymbolSelect.h"

namespace velk {
namespace {

// Drives the symbol menus and the area questions with queued keys instead of a person at the
// keyboard. SetUp fixes the clock, the stamps and the map centre, and Type loads the answers for
// one run. SelectSymbol, AreaExtent and AreaEntry are checked on their own first, then
// EditPosition with the area questions inside it. Record columns count from 1, with the symbol in
// column 44 and the area code in columns 45 to 51.
class SymbolSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.waiter = &waiter;
    s.manualClock.Set(40000);
    s.tables.rxStamp = "211430 ";
    s.tables.ownStamp = "@211430z";
    // An area is measured from this centre to the cursor. Longitudes count positive to the west,
    // so a cursor at 77 lies west of the centre and one at 75 east of it.
    s.map.mapCentreLat = 38;
    s.map.mapCentreLon = 76;
  }
  void Type(const std::string& keys) {
    waiter.Reset();
    s.keys.Clear();
    s.keys.PushText(keys);
  }

  Station s;
  DryWaiter waiter{s.manualClock, s.keys};
};

TEST_F(SymbolSelectTest, MenusGiveTheirCodes) {
  struct Row {
    const char* name;
    std::string keys;
    char expected;  // starting from the symbol 'x'
  };
  const std::vector<Row> rows = {
      {"empty keeps the current symbol", "\r", 'x'},
      {"unknown first key keeps it", "Q", 'x'},
      {"direction finder", "D", '\\'},
      {"fire", "F", ':'},
      {"L", "L", 'L'},
      {"lower case is raised", "f", ':'},
      {"buildings hospital", "BH", 'h'},
      {"buildings qth", "BQ", '-'},
      {"buildings without a choice keeps the symbol", "B\r", 'x'},
      {"special buoy", "SB", 'N'},
      {"special without a choice gives the dot", "S\r", '.'},
      {"objects area", "OA", 'l'},
      {"objects digit", "O7", '7'},
      {"objects hump", "OH", ')'},
      {"mobiles jet", "MJ", '^'},
      {"mobiles air", "MA", '\''},
      {"mobiles unknown gives the dot", "MZ", '.'},
      {"vehicles car", "MVC", '>'},
      {"vehicles without a choice", "MV\r", '.'},
      {"vehicle letter", "MVLC", 'C'},
      {"vehicle letter out of range", "MVLK", '.'},
      {"packet digi", "PD", '#'},
      {"packet dx cluster", "PX", '%'},
      {"weather nws", "WN", 'W'},
      {"weather station", "WW", '_'},
      {"weather without a choice", "W\r", 'W'},
      {"precip rain", "WPR", '"'},
      {"precip shower", "WP'", 'I'},
      {"precip sleet", "WPE", 'e'},
      {"precip without a choice", "WP\r", 'W'},
      {"storms tornado", "WSN", 't'},
      {"visibility smoke", "WVK", 'E'},
      {"visibility sunny", "WVS", '$'},
  };
  for (const Row& row : rows) {
    Type(row.keys);
    EXPECT_EQ(SelectSymbol(s, 'x'), row.expected) << row.name;
    // A menu path must take exactly its own keys. One left over here would answer the next
    // question when the editor runs the same menus.
    EXPECT_TRUE(s.keys.Empty()) << row.name;
  }
}

TEST_F(SymbolSelectTest, AreaExtentCode) {
  struct Row {
    const char* name;
    double degrees;
    int expected;
  };
  // The rows fit the whole part of sqrt(1500 * |degrees| + 1), held at 99: one degree gives
  // sqrt(1501) = 38.7 and so 38, and 3/1500 gives sqrt(4) = 2.
  const std::vector<Row> rows = {
      {"no extent", 0, 1},
      {"one degree", 1, 38},
      {"negative difference", -1, 38},
      {"just below 2", 3.0 / 1500 - 1e-9, 1},
      {"exactly 2", 3.0 / 1500, 2},
      {"largest uncut", (98.0 * 98 - 1) / 1500, 98},
      {"cut at 99", 20, 99},
  };
  for (const Row& row : rows) EXPECT_EQ(AreaExtent(row.degrees), row.expected) << row.name;
}

TEST_F(SymbolSelectTest, AreaEntryCodesShapeSizeAndColour) {
  struct Row {
    const char* name;
    double cursorLat, cursorLon;
    std::string keys;
    std::string expected;  // columns 45-51
    int bells;
  };
  // The code is a shape digit, two digits of height, the colour and two digits of width. In the
  // first row a box is 4, plus 5 when filled, so 9; one degree of latitude gives 38, the colour is
  // 12, and 1.5 degrees of longitude give 47. A colour below 10 is written with a slash, as in /7,
  // and Enter alone gives 5. A line has no fill question; its digit, 1 or 6, tells the direction.
  const std::vector<Row> rows = {
      {"box one degree high, filled, bright colour", 39, 77.5, "BY12\r", "9381247", 0},
      {"circle not filled, default colour", 38.5, 75.5, "CN\r", "027/527", 0},
      {"triangle filled, dim colour", 37, 76, "Ty3\r", "838/301", 0},
      {"line to the east", 39, 75, "L7\r", "138/738", 0},
      {"line to the west is reversed", 39, 77, "L7\r", "638/738", 0},
      {"wrong shape key asks again", 39, 77, "XB\r\r", "438/538", 1},
      {"colour out of range asks again", 39, 77, "BN16\r9\r", "438/938", 1},
      {"too large is cut with a warning", 50, 76, "BN\r", "499/501", 1},
  };
  for (const Row& row : rows) {
    s.map.cursorLat = row.cursorLat;
    s.map.cursorLon = row.cursorLon;
    s.recordingSpeaker.bells = 0;
    std::string record = Pad("AREA      211430 +211430z3859.11N/07629.15Wlobject", 80);
    Type(row.keys);
    EXPECT_TRUE(AreaEntry(s, record)) << row.name;
    EXPECT_EQ(Mid(record, 45, 7), row.expected) << row.name;
    EXPECT_EQ(s.recordingSpeaker.bells, row.bells) << row.name;
    EXPECT_EQ(record.size(), 80u) << row.name;
  }
}

TEST_F(SymbolSelectTest, AreaInTheEditorAndAnAreaGivenUp) {
  s.map.cursorLat = 39;
  s.map.cursorLon = 77.5;
  std::string record = Pad("AREA      201000 +201000z3859.11N/07629.15W/Storm", 80);
  // Symbol: OBJECTs, Area; box, filled, colour 12; comment kept; time now; yes.
  Type("OABY12\r\r\rY\r");
  ASSERT_EQ(EditPosition(s, record), Confirmed::Yes);
  // The seven code columns and a blank push the kept comment from column 45 to column 53.
  EXPECT_EQ(record, Pad("AREA      211430 +211430z3859.11N/07629.15Wl9381247 Storm", 80));

  // No shape: the area is given up, the record keeps its symbol and no
  // course or speed is asked.
  record = Pad("AREA      201000 +201000z3859.11N/07629.15W/Storm", 80);
  // After OA the three Enters answer the shape, the comment and the time. A course or speed
  // question would use up keys meant for the later ones.
  Type("OA\r\r\rY\r");
  ASSERT_EQ(EditPosition(s, record), Confirmed::Yes);
  EXPECT_EQ(record, Pad("AREA      211430 +211430z3859.11N/07629.15W/Storm", 80));
}

}  // namespace
}  // namespace velk
