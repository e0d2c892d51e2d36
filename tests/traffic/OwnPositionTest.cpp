// The position editor and the own position entry, driven by typed keys on the
// manual clock; every edited record is checked column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TableChanges.h"
#include "DryWaiter.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "platform/Waiter.h"
#include "stations/Tables.h"
#include "traffic/OwnPosition.h"
#include "traffic/SymbolSelect.h"

namespace velk {
namespace {

// Runs the position editor, the latitude and longitude entry and the own position command against
// a queue of typed answers, then compares the records they leave. SetUp fixes the stamps, the
// cursor position offered as the default and the own record in Posits[0]. EditPosition works on a
// record handed to it, EnterLatLon returns a text or nothing, and EnterOwnPosition asks for the
// position first and the editor's fields after it, and stores the result only on a yes.
class OwnPositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.waiter = &waiter;
    s.manualClock.Set(40000);
    s.tables.rxStamp = "211430 ";
    s.tables.ownStamp = "@211430z";
    s.tables.stampNow = "211430";
    s.map.cursorText = "3900.00N/07700.00W";
    s.tables.Posits[0].record = ReadPositRecord(Own("3859.11N/07629.15W-000/000/Home"));
  }
  // The head is 25 characters, so the tail starts in column 26, the symbol falls in column 44 and
  // the course in column 45. Its old stamps of 010000 differ from the station's 211430, which
  // shows whether an edit renewed or kept them.
  static std::string Own(const std::string& tail) { return Pad("N0CALL    010000 @010000/" + tail, 80); }
  // Each answer is typed and ended with Enter; menu keys are single keys.
  void Type(const std::vector<std::string>& answers) {
    // Adds to the queue without clearing it, so two calls can feed one run. Loops over rows have
    // to clear the queue themselves.
    for (const std::string& a : answers) s.keys.PushText(a);
  }

  Station s;
  // Must stay below s: its initialiser uses the clock and the key queue inside s, and members are
  // built in order of declaration.
  DryWaiter waiter{s.manualClock, s.keys};
};

// Answers of the editor after the symbol menu: course, speed, comment, time, confirm.
std::vector<std::string> Editor(const std::string& symbolKeys, const std::string& course, const std::string& speed,
                                const std::string& comment, const std::string& time, const std::string& confirm) {
  // The symbol keys go in bare because the menus act on single keys. An Enter added to "MJ" would
  // answer the course question and shift the later answers by one. An empty answer becomes Enter
  // alone, which keeps the old value, or for the time takes the present one.
  return {symbolKeys, course + "\r", speed + "\r", comment + "\r", time + "\r", confirm + "\r"};
}

TEST_F(OwnPositionTest, EditPositionWritesEachField) {
  struct Row {
    const char* name;
    std::string tail;  // record from column 26
    std::vector<std::string> keys;
    std::string expected;  // record from column 11
  };
  // A comment starts in column 45, or in column 53 when "ccc/sss/" stands before it. Typing speed
  // 12 over "Home sweet home" in column 45 therefore writes "000/012/" and moves the old comment
  // to 53, while a typed PHG comment goes back to 45 and replaces course and speed. The answer S
  // keeps columns 18 to 25, but the receive stamp in column 11 is renewed all the same.
  const std::vector<Row> rows = {
      {"all kept", "3859.11N/07629.15W-000/000/Home", Editor("\r", "", "", "", "", "Y"),
       "211430 @211430z3859.11N/07629.15W-000/000/Home"},
      {"course 5 and speed 12", "3859.11N/07629.15W-000/000/Home", Editor("\r", "5", "12", "", "", "Y"),
       "211430 @211430z3859.11N/07629.15W-005/012/Home"},
      {"a new comment after course and speed", "3859.11N/07629.15W-090/010/Home",
       Editor("\r", "", "", "Mobile now", "S", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Mobile now"},
      {"without course: comment at 45", "3859.11N/07629.15W-Home sweet home",
       Editor("\r", "", "", "Away", "S", "Y"), "211430 @010000/3859.11N/07629.15W-Away"},
      {"a speed moves the old comment to 53", "3859.11N/07629.15W-Home sweet home",
       Editor("\r", "", "12", "", "S", "Y"), "211430 @010000/3859.11N/07629.15W-000/012/Home sweet home"},
      {"a course moves a new comment to 53", "3859.11N/07629.15W-Home", Editor("\r", "270", "", "Going", "S", "Y"),
       "211430 @010000/3859.11N/07629.15W-270/000/Going"},
      {"a PHG comment starts at 45", "3859.11N/07629.15W-000/000/Home",
       Editor("\r", "", "", "PHG5130 Home", "S", "Y"), "211430 @010000/3859.11N/07629.15W-PHG5130 Home"},
      {"time 221430 keeps the zone", "3859.11N/07629.15W-000/000/Home", Editor("\r", "", "", "", "221430", "Y"),
       "211430 @221430/3859.11N/07629.15W-000/000/Home"},
      {"time with zulu", "3859.11N/07629.15W-000/000/Home", Editor("\r", "", "", "", "211430z", "Y"),
       "211430 @211430z3859.11N/07629.15W-000/000/Home"},
      {"time s is same", "3859.11N/07629.15W-000/000/Home", Editor("\r", "", "", "", "s", "Y"),
       "211430 @010000/3859.11N/07629.15W-000/000/Home"},
      {"symbol from the menus", "3859.11N/07629.15W-000/000/Home", Editor("MJ", "", "", "", "S", "Y"),
       "211430 @010000/3859.11N/07629.15W^000/000/Home"},
      {"lower-case y confirms", "3859.11N/07629.15W-000/000/Home", Editor("\r", "", "", "", "S", "y"),
       "211430 @010000/3859.11N/07629.15W-000/000/Home"},
  };
  for (const Row& row : rows) {
    s.keys.Clear();
    std::string record = Own(row.tail);
    Type(row.keys);
    EXPECT_EQ(EditPosition(s, record), Confirmed::Yes) << row.name;
    // Comparing all 80 columns also catches remains of a longer old comment, as when "Away"
    // replaces "Home sweet home".
    EXPECT_EQ(record, Pad("N0CALL    " + row.expected, 80)) << row.name;
    EXPECT_TRUE(s.keys.Empty()) << row.name;
  }
}

// Answers that are no course, speed or time are refused with the notice and
// the field keeps its old value.
TEST_F(OwnPositionTest, EditPositionRefusesFieldsThatAreNotInFormat) {
  struct Row {
    const char* name;
    std::vector<std::string> keys;
    std::string expected;  // record from column 11
  };
  // Each row has one bad answer and just one answer per question, so a refused field is not asked
  // again; the editor moves on. A time needs six digits, day, hour and minute, and a refused one
  // leaves the old stamp instead of taking the present time.
  const std::vector<Row> rows = {
      {"course with a unit", Editor("\r", "270deg", "", "", "S", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
      {"course past 360", Editor("\r", "400", "", "", "S", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
      {"speed with a unit", Editor("\r", "", "45mph", "", "S", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
      {"time with a colon", Editor("\r", "", "", "", "14:30", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
      {"time as a word", Editor("\r", "", "", "", "now", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
      {"time without the day", Editor("\r", "", "", "", "1430", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
      {"hour 25", Editor("\r", "", "", "", "212530", "Y"), "211430 @010000/3859.11N/07629.15W-090/010/Home"},
  };
  for (const Row& row : rows) {
    s.keys.Clear();
    s.recordingSpeaker.bells = 0;
    std::string record = Own("3859.11N/07629.15W-090/010/Home");
    Type(row.keys);
    EXPECT_EQ(EditPosition(s, record), Confirmed::Yes) << row.name;
    EXPECT_EQ(record, Pad("N0CALL    " + row.expected, 80)) << row.name;
    EXPECT_EQ(s.recordingSpeaker.bells, 1) << row.name;
  }
}

// A bearing entered in the editor: the course and speed offered, the
// bearing, the comment, and the frequency after it.
TEST_F(OwnPositionTest, EditPositionWritesADirectionFinderReport) {
  struct Row {
    const char* name;
    std::string tail;
    std::string keys;
    std::string expected44;  // record from column 44
  };
  // The bearing adds "bbb/nnn/" after course and speed, so the comment starts in column 61. The
  // frequency is asked before the comment but written behind it as " on 146.52". In the last row
  // the comment is kept by Enter, and its old " on 146.52" has to give way to " on 147.00" rather
  // than stay in front of it.
  const std::vector<Row> rows = {
      {"a new DF with a frequency", "3859.11N/07629.15W-NewUser", "D\r\r10\r5T146.52\rfox hunt\rS\rY\r",
       "\\000/000/010/905/fox hunt on 146.52"},
      {"the old comment kept, no frequency", "3859.11N/07629.15W-NewUser", "D\r\r10\r5T\r\rS\rY\r",
       "\\000/000/010/905/NewUser"},
      {"a DF again keeps its comment and takes the new frequency",
       "3859.11N/07629.15W\\000/000/010/905/fox hunt on 146.52", "\r\r\r20\r5T147.00\r\rS\rY\r",
       "\\000/000/020/905/fox hunt on 147.00"},
  };
  for (const Row& row : rows) {
    s.keys.Clear();
    std::string record = Own(row.tail);
    s.keys.PushText(row.keys);
    EXPECT_EQ(EditPosition(s, record), Confirmed::Yes) << row.name;
    EXPECT_EQ(RTrim(Mid(record, 44)), row.expected44) << row.name;
    EXPECT_TRUE(s.keys.Empty()) << row.name;
  }
}

TEST_F(OwnPositionTest, EditPositionAsksUntilYesOrNo) {
  const std::string original = Own("3859.11N/07629.15W-000/000/Home");
  std::string record = original;
  Type(Editor("\r", "5", "", "", "", "N"));
  EXPECT_EQ(EditPosition(s, record), Confirmed::No);
  // The typed course 5 must not reach the caller's record when the answer is no.
  EXPECT_EQ(record, original);

  // The first five answers fill the fields; "maybe" and the bare Enter are then both refused at
  // the question, one bell each, before Y is taken. Enter alone is no consent here, though it is
  // accepted in the fields.
  Type({"\r", "5\r", "\r", "\r", "\r", "maybe\r", "\r", "Y\r"});
  EXPECT_EQ(EditPosition(s, record), Confirmed::Yes);
  EXPECT_EQ(Mid(record, 45, 4), "005/");
  EXPECT_EQ(s.recordingSpeaker.bells, 2);

  // When the run ends at the question, nothing is taken.
  record = original;
  Type({"\r", "5\r", "\r", "\r", "\r"});
  EXPECT_EQ(EditPosition(s, record), Confirmed::No);
  EXPECT_EQ(record, original);
}

TEST_F(OwnPositionTest, CommentColumnAndDefaults) {
  struct Row {
    const char* name;
    std::string tail;
    int column;
    std::string course, speed;
  };
  // The column is 53 for a course and speed, but also for PHG, Pwr and the direction finder
  // symbol, where none is found and both read "000". A speed of "%%%" reads "000" too, while the
  // course 090 beside it stays valid.
  const std::vector<Row> rows = {
      {"course and speed", "3859.11N/07629.15W>090/045/x", 53, "090", "045"},
      {"no course", "3859.11N/07629.15W-Home", 45, "000", "000"},
      {"PHG", "3859.11N/07629.15W-PHG5130", 53, "000", "000"},
      {"Pwr", "3859.11N/07629.15W-Pwr 50W", 53, "000", "000"},
      {"direction finder", "3859.11N/07629.15W\\Home", 53, "000", "000"},
      {"percent in the speed", "3859.11N/07629.15W>090/%%%/x", 53, "090", "000"},
      {"short record", "38", 45, "000", "000"},
  };
  for (const Row& row : rows) {
    // Left without padding on purpose for the last row: its record ends at column 27, before the
    // symbol, and the readers must still give their defaults.
    const std::string record = "N0CALL    010000 @010000/" + row.tail;
    EXPECT_EQ(CommentColumn(record), row.column) << row.name;
    EXPECT_EQ(CurrentCourse(record), row.course) << row.name;
    EXPECT_EQ(CurrentSpeed(record), row.speed) << row.name;
  }
}

TEST_F(OwnPositionTest, EnterLatLonOverwritesAndChecksTheFormat) {
  struct Row {
    const char* name;
    std::vector<std::string> keys;
    std::string expected;
    int bells;
  };
  // The format is judged only after both answers, so a bad latitude is still followed by the
  // longitude question, and a refusal asks for both again. The refused text does not become the
  // new default: two Enters after "38.9852N" give the cursor position back. Minutes must stay
  // below 60, and the limits of 90 and 180 degrees are themselves allowed.
  const std::vector<Row> rows = {
      {"both kept", {"\r", "\r"}, "3900.00N/07700.00W", 0},
      {"latitude typed", {"3859.11N\r", "\r"}, "3859.11N/07700.00W", 0},
      {"short latitude is padded with zeros", {"38\r", "\r"}, "3800.00N/07700.00W", 0},
      {"lower case raised", {"\r", "12200.50e\r"}, "3900.00N/12200.50E", 0},
      {"southern latitude", {"3352.00s\r", "\r"}, "3352.00S/07700.00W", 0},
      {"missing leading zero refused", {"\r", "7629.15W\r", "\r", "07629.15W\r"}, "3900.00N/07629.15W", 1},
      {"too long refused", {"3859.115N\r", "\r", "3859.11N\r", "\r"}, "3859.11N/07700.00W", 1},
      {"decimal degrees refused", {"38.9852N\r", "076.4858W\r", "\r", "\r"}, "3900.00N/07700.00W", 1},
      {"minutes of 60 refused", {"3860.00N\r", "\r", "\r", "\r"}, "3900.00N/07700.00W", 1},
      {"latitude past 90 refused", {"9100.00N\r", "\r", "\r", "\r"}, "3900.00N/07700.00W", 1},
      {"longitude past 180 refused", {"\r", "18100.00W\r", "\r", "\r"}, "3900.00N/07700.00W", 1},
      {"a hemisphere letter that is none", {"3900.00X\r", "\r", "\r", "\r"}, "3900.00N/07700.00W", 1},
      {"letters among the digits", {"39O0.00N\r", "\r", "\r", "\r"}, "3900.00N/07700.00W", 1},
      {"exactly 90 and 180 taken", {"9000.00S\r", "18000.00E\r"}, "9000.00S/18000.00E", 0},
  };
  for (const Row& row : rows) {
    s.keys.Clear();
    s.recordingSpeaker.bells = 0;
    Type(row.keys);
    const std::optional<std::string> text = EnterLatLon(s, s.map.cursorText);
    // Stops the test here, because reading an empty optional below would be undefined behaviour.
    ASSERT_TRUE(text.has_value()) << row.name;
    EXPECT_EQ(*text, row.expected) << row.name;
    EXPECT_EQ(s.recordingSpeaker.bells, row.bells) << row.name;
  }
}

// Keeps the prompt line as it stood at every wait.
class PromptWatcher : public Waiter {
 public:
  explicit PromptWatcher(Station& s) : s_(s) {}
  void WaitUntil(MonoTime deadline) override {
    // The row is read before the clock moves, while the notice is still on the screen.
    rows.push_back(s_.screen.TextRow(s_.core.textRows - 1));
    // A wait with no keys left means that nothing more will be typed. Reporting this as a wish to
    // quit ends the prompt instead of leaving it to ask for ever.
    if (s_.keys.Empty()) dry_ = true;
    // Moving the manual clock straight to the deadline lets the two seconds pass without any real
    // delay.
    s_.manualClock.AdvanceTo(deadline);
  }
  bool QuitRequested() const override { return dry_; }
  std::vector<std::string> rows;

 private:
  Station& s_;
  bool dry_ = false;
};

TEST_F(OwnPositionTest, EnterLatLonShowsTheBadFormatNoticeForTwoSeconds) {
  PromptWatcher watcher(s);
  s.waiter = &watcher;
  Type({"\r", "7629.15W\r"});
  const MonoTime start = s.Mono();
  EXPECT_FALSE(EnterLatLon(s, s.map.cursorText).has_value());  // the run ended while asking again
  ASSERT_FALSE(watcher.rows.empty());
  // The keys are already queued, so the first wait is the one that holds the notice.
  EXPECT_EQ(RTrim(watcher.rows.front()), "BAD FORMAT! Pse include leading zeros...");
  EXPECT_GE(s.Mono() - start, 2);
  EXPECT_EQ(s.recordingSpeaker.bells, 1);
}

TEST_F(OwnPositionTest, MyPositionPostsTheOwnRecordAndSchedulesIt) {
  // Values that the command has to replace: an accepted position drops the interval to 5 and makes
  // the next packet due at once.
  s.cfg.positInterval = 600;
  s.traffic.positNext = MonoTime{99999};
  Type({"3859.11N\r", "07629.15W\r"});
  Type(Editor("\r", "", "", "Home", "", "Y"));
  EnterOwnPosition(s);
  const std::string& own = WritePositRecord(s.tables.Posits[0].record);
  EXPECT_EQ(Left(own, 10), "N0CALL    ");
  EXPECT_EQ(Mid(own, 11, 7), "211430 ");
  EXPECT_EQ(Col(own, 18), '@');  // the editor leaves the own type alone
  EXPECT_EQ(Mid(own, 19, 7), "211430z");
  EXPECT_EQ(Mid(own, 26, 18), "3859.11N/07629.15W");
  EXPECT_EQ(Col(own, 44), '-');
  EXPECT_EQ(Mid(own, 45, 8), "000/000/");
  EXPECT_EQ(RTrim(Mid(own, 53)), "Home");
  EXPECT_EQ(own.size(), 80u);
  EXPECT_EQ(s.cfg.positInterval, 5);
  EXPECT_EQ(s.traffic.positNext, s.Mono());
  // 59.11 minutes are 0.98517 degrees, so the latitude is 38.98517. The tolerance of 0.0001 is
  // smaller than one step of the last digit typed, 0.01 minute or 0.00017 degrees.
  EXPECT_NEAR(s.cfg.ownLat, 38 + 59.11 / 60, 1e-4);
  EXPECT_NEAR(s.cfg.ownLon, 76 + 29.15 / 60, 1e-4);
}

TEST_F(OwnPositionTest, MyPositionKeepsTheSymbolTableAndDropsARefusal) {
  s.tables.Posits[0].record = ReadPositRecord(Own("3859.11N\\07629.15W#000/000/Digi"));
  Type({"\r", "\r"});
  Type(Editor("\r", "", "", "", "S", "Y"));
  EnterOwnPosition(s);
  // The backslash in column 34 stands between latitude and longitude and names the symbol table.
  // The cursor text has a slash there, which must not replace it.
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[0].record), 26, 19), "3900.00N\\07700.00W#");

  const std::string before = WritePositRecord(s.tables.Posits[0].record);
  s.cfg.positInterval = 600;
  // A latitude unlike the stored one, so that a position taken in spite of the N would show in the
  // record.
  Type({"3000.00N\r", "\r"});
  Type(Editor("\r", "", "", "", "S", "N"));
  EnterOwnPosition(s);
  EXPECT_EQ(WritePositRecord(s.tables.Posits[0].record), before);
  EXPECT_EQ(s.cfg.positInterval, 600);
}

}  // namespace
}  // namespace velk
