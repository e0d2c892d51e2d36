// Today's report forms on the POSITIONS list: each monitored line fed as the
// TNC delivers it, then its row read off the screen column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../decode/DecodeTestStation.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "lists/Lists.h"

namespace velk {
namespace {

// Expected text of one row, cut at fixed columns. Text after the symbol starts at column 45
// whether or not it is a course and speed, so a short comment such as "Home" is expected in
// courseSpeed and leaves comment empty.
struct ListRow {
  const char* name;
  std::string line;      // as monitored
  std::string call;      // columns 1-9 (the station or the object's name)
  std::string received;  // 11-16
  std::string type;      // 18
  std::string stamp;     // 19-25: the packet's own stamp and its zone
  std::string lat;       // 26-33
  std::string table;     // 34
  std::string lon;       // 35-43
  std::string symbol;    // 44
  std::string courseSpeed;  // 45-51
  std::string comment;   // 52-80, trailing blanks removed
};

// The row of the positions list that shows `call`, "" when none does.
std::string ListRowOf(Station& s, const std::string& call) {
  ShowPositions(s);
  // Only the 17 entry rows of the page on show are searched, which is enough for the few stations
  // these tests feed.
  for (int row = 6; row <= 22; ++row) {
    const std::string text = s.screen.TextRow(row);
    // The whole nine column field is compared, so a call can't match a longer one that begins with
    // it.
    if (Left(text, 9) == Pad(call, 9)) return text;
  }
  return "";
}

TEST(NewFormsOnTheList, EachFormFillsItsColumns) {
  const std::string mice = "`dINl@O>/\"3r}Hi";
  const std::vector<ListRow> rows = {
      {"= north west", "N0ABC>APRS,WIDE1-1,WIDE2-1:=4903.50N/07201.75W-Home", "N0ABC", "221107", "!", "******/",
       "4903.50N", "/", "07201.75W", "-", "Home", ""},
      {"= south east, course and speed", "VK2XY-9>APDW16:=3351.20S/15112.50E>090/036Moving", "VK2XY-9", "221107",
       "!", "******/", "3351.20S", "/", "15112.50E", ">", "090/036", "Moving"},
      {"@ zulu stamp", "G4ABC>APRS:@221030z5130.00N/00007.50W-London", "G4ABC", "221107", "@", "221030z",
       "5130.00N", "/", "00007.50W", "-", "London", ""},
      {"@ HHMMSSh stamp", "JA1XYZ>APRS:@092345h3541.00N/13945.00E>Tokyo", "JA1XYZ", "221107", "@", "092345h",
       "3541.00N", "/", "13945.00E", ">", "Tokyo", ""},
      {"ambiguity keeps its blanks", "CE3ABC>APRS:!332 .  S/0704 .  W-", "CE3ABC", "221107", "!", "******/",
       "332 .  S", "/", "0704 .  W", "-", "", ""},
      {"DAO leaves the comment", "W1DAO>APRS:=4903.50N/07201.75W-Test !W37!", "W1DAO", "221107", "!", "******/",
       "4903.50N", "/", "07201.75W", "-", "Test", ""},
      {"Mic-E", "W2MIC>S32U6T:" + mice, "W2MIC", "221107", "!", "******/", "3325.64N", "/", "07245.50W", ">",
       "251/003", " 0ft 0m Returning Hi"},  // its "3r}" is an altitude of 0 m, shown first
      {"compressed", "W3CMP>APRS:!/5L!!<*e7>7P[Comment", "W3CMP", "221107", "!", "******/", "4930.00N", "/",
       "07245.00W", ">", "088/036", "Comment"},
      {"compressed overlay", "W3OVL>APRS:=a5L!!<*e7#   Digi", "W3OVL", "221107", "!", "******/", "4930.00N", "\\",
       "07245.00W", "#", "Digi", ""},
      {"weather", "W4WX>APRS:@221100z3940.20N/10506.60W_277/009g016t043r000p000h43b10142", "W4WX", "221107", "@",
       "221100z", "3940.20N", "/", "10506.60W", "_", "277/009", "g016t043r000p000h43b10142"},
  };
  for (const ListRow& row : rows) {
    Station s;
    testing::PrepareDecodeStation(s);
    s.cfg.otherFilter = -1;
    testing::Feed(s, row.line);
    const std::string text = ListRowOf(s, row.call);
    ASSERT_FALSE(text.empty()) << row.name;
    EXPECT_EQ(Mid(text, 11, 6), row.received) << row.name;
    EXPECT_EQ(Mid(text, 18, 1), row.type) << row.name;
    EXPECT_EQ(Mid(text, 19, 7), row.stamp) << row.name;
    EXPECT_EQ(Mid(text, 26, 8), row.lat) << row.name;
    EXPECT_EQ(Mid(text, 34, 1), row.table) << row.name;
    EXPECT_EQ(Mid(text, 35, 9), row.lon) << row.name;
    EXPECT_EQ(Mid(text, 44, 1), row.symbol) << row.name;
    EXPECT_EQ(RTrim(Mid(text, 45, 7)), row.courseSpeed) << row.name;
    EXPECT_EQ(RTrim(Mid(text, 52)), row.comment) << row.name;
  }
}

// Objects and items, live and killed: the row carries the object's name, and
// a kill marks the row of the object placed before.
TEST(NewFormsOnTheList, ObjectsAndItemsLiveAndKilled) {
  Station s;
  testing::PrepareDecodeStation(s);
  s.cfg.otherFilter = -1;
  testing::Feed(s, "N0OBJ>APRS,WIDE2-1:;FIELD DAY*221030z3945.00N/10500.00W/Club site");
  // An item is live with ! after its name where an object has *, and its name may be shorter than
  // nine characters; both must end up as * in column 18.
  testing::Feed(s, "N0OBJ>APRS,WIDE2-1:)AID1!3946.00S/10501.00E/First aid");
  // The search is by the object's name, since the sender N0OBJ does not head the row.
  std::string text = ListRowOf(s, "FIELD DAY");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(Mid(text, 18, 1), "*");
  EXPECT_EQ(Mid(text, 19, 7), "221030z");
  EXPECT_EQ(Mid(text, 26, 8), "3945.00N");
  EXPECT_EQ(Mid(text, 35, 9), "10500.00W");
  EXPECT_EQ(Mid(text, 44, 1), "/");
  text = ListRowOf(s, "AID1");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(Mid(text, 18, 1), "*");
  EXPECT_EQ(Mid(text, 26, 8), "3946.00S");
  EXPECT_EQ(Mid(text, 35, 9), "10501.00E");

  // The _ after the name marks the kill. It has to find the earlier row by name.
  testing::Feed(s, "N0OBJ>APRS,WIDE2-1:;FIELD DAY_221130z3945.00N/10500.00W/Closed");
  testing::Feed(s, "N0OBJ>APRS,WIDE2-1:)AID1_3946.00S/10501.00E/Closed");
  // ListRowOf returns the first match, so a kill added as a second row would still read * here and
  // fail.
  EXPECT_EQ(Mid(ListRowOf(s, "FIELD DAY"), 18, 1), "-");
  EXPECT_EQ(Mid(ListRowOf(s, "AID1"), 18, 1), "-");
}

}  // namespace
}  // namespace velk
