/*
 * Checks how a grid locator in a received line becomes a position text, a kind and a comment. The
 * reader is told the column before the mark that opens the locator, and it shifts the result a
 * little by the letters of the call, so stations in one square do not all land on one point. The
 * tests fix exact texts for given calls, then check that the shift never leaves the square for a
 * spread of unusual calls.
 */
#include "decode/GridSquare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../decode/DecodeTestStation.h"
#include "app/Station.h"

namespace velk {
namespace {

TEST(GridSquareTest, ReadsLocators) {
  struct Row {
    const char* name;
    int gridInTo;
    std::string line;
    int q;
    std::string call10;
    std::string posText;
    int kind;
    std::string comment;
    int qAfter;
  };
  // The locator starts two columns after q: with q 10 the bracket is in column 11 and the locator
  // in 12, and with q 4 the > is in column 5. The same FM18LV gives 3853.5 for N1XY but 3853.6 for
  // ABCD, because the call shifts it. After ^, A gives 100 (10 x 10) and 3 gives 90 watts (3 x 3 x
  // 10).
  const std::vector<Row> rows = {
      {"6-character", 0, "N1XY>VELK:[FM18LV]comment", 10, "N1XY      ", "/3853.5 N/07700.4 W", 8, "?comment", 10},
      {"lower case", 0, "N1XY>VELK:[fm18lv]", 10, "N1XY      ", "/3853.5 N/07700.4 W", 8, "?", 10},
      {"4-character", 0, "N1XY>VELK:[FM18]x", 10, "N1XY      ", "/3810.  N/07652.  W", 128, "qx", 10},
      {"meteor scatter", 0, "N1XY>VELK:[FM18LV]^A3", 10, "N1XY      ", "/3853.5 N/07700.4 W", 8,
       "?100/090 watts Meteor Scatter!", 10},
      {"meteor scatter after 2 characters", 0, "N1XY>VELK:[FM18LV]ab^Z9", 10, "N1XY      ", "/3853.5 N/07700.4 W",
       8, "?350/810 watts Meteor Scatter!", 10},
      {"meteor scatter codes out of range", 0, "N1XY>VELK:[FM18LV]^~0", 10, "N1XY      ",
       "/3853.5 N/07700.4 W", 8, "?000/000 watts Meteor Scatter!", 10},
      {"find command", 0, "[FM18LV]", 0, "ABCD", "/3853.6 N/07702.5 W", 8, "?", 0},
      {"square not digits", 0, "N1XY>VELK:[FMAALV]", 10, "N1XY      ", "", 8, "c", 10},
      {"field out of range", 0, "N1XY>VELK:[zz99zz]", 10, "N1XY      ", "", 8, "c", 10},
      {"cut short", 0, "N1XY>VELK:[FM", 10, "N1XY      ", "", 128, "c", 10},
      {"nothing after q", 0, "N1XY>VELK:", 10, "N1XY      ", "", 128, "c", 10},
      {"in the destination", -1, "N1XY>FM18LV:hi", 4, "N1XY      ", "/3853.5 N/07700.4 W", 8, "?hi", 4},
  };
  for (const Row& row : rows) {
    int q = row.q;
    const GridResult r = ReadGridSquare(row.line, q, row.call10, row.gridInTo != 0 ? GridPlace::DestinationToo : GridPlace::InfoField);
    EXPECT_EQ(r.posText, row.posText) << row.name;
    EXPECT_EQ(r.comment, row.comment) << row.name;
    // The kind is compared only where a position was found, so the number in the other rows has no
    // effect.
    if (!row.posText.empty()) {
      EXPECT_EQ(r.kind, row.kind) << row.name;
    }
    EXPECT_EQ(q, row.qAfter) << row.name;
  }
}

// A four-character locator places the station inside its own square,
// whatever the callsign that spreads it (FN20: 40N to 41N, 76W to 74W).
TEST(GridSquareTest, FourCharacterLocatorsStayInsideTheirSquare) {
  for (const char* call : {"N1XY      ", "W1AW      ", "ZZ9ZZZ    ", "0000      ", "AB        ", "K2ABC-15  "}) {
    int q = 10;
    const GridResult r = ReadGridSquare("N1XY>VELK:[FN20]", q, call, GridPlace::InfoField);
    ASSERT_EQ(r.posText.size(), 19u) << call;
    const double lat = std::stoi(r.posText.substr(1, 2)) + std::stoi(r.posText.substr(3, 2)) / 60.0;
    const double lon = std::stoi(r.posText.substr(10, 3)) + std::stoi(r.posText.substr(13, 2)) / 60.0;
    EXPECT_GE(lat, 40) << call << r.posText;
    EXPECT_LT(lat, 41) << call << r.posText;
    // The bounds are uneven on purpose of the grid: a square owns its south and west edges, so 40
    // N and 76 W belong to it while 41 N and 74 W belong to its neighbours.
    EXPECT_GT(lon, 74) << call << r.posText;
    EXPECT_LE(lon, 76) << call << r.posText;
  }
}

TEST(GridSquareTest, FindCommandCentresOnTheSubsquare) {
  // "ABCD" spreads by (65+66-110)/2400 north and (67+68-110)/1200 west:
  // FM18LV then lies at 38.89375 N, 77.0425 W.
  int q = 0;
  const GridResult r = ReadGridSquare("[FM18LV]", q, "ABCD", GridPlace::InfoField);
  EXPECT_EQ(r.posText, "/3853.6 N/07702.5 W");
}

}  // namespace
}  // namespace velk
