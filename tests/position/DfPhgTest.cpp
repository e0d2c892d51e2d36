/*
 * Checks how typed antenna and direction-finding answers end up in fixed columns of an 80-column
 * position record. A test queues the typed text in the station's keys, the entry routine takes its
 * answers from that queue and rewrites the record, and the checks read the result back by column.
 * Rows that share a station also share its queue, so a key left over from one row would answer a
 * question in the next. The three-hour test also stores the record in Posits[0], where the hourly
 * pass works on it.
 */
#include "position/DfPhg.h"
#include "satellite/SatTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Basic.h"
#include "core/Station.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// The digits follow the square root of the power, the doublings of the height above 10 ft, the
// gain in dB and the direction in steps of 45 degrees. So 50 W gives 7, 40 ft gives 2 (10 to 20 to
// 40), 6 dB stays 6 and 90 degrees gives 2, hence 7262. The limits keep each digit between 0 and
// 9, so the field cannot change its width.
TEST(DfPhgTest, AnswersBecomeDigits) {
  struct Row {
    const char* name;
    PhgAnswers answers;
    PhgMode mode;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"50 W, 40 ft, 6 dB, 90 degrees", {50, 40, 6, 90}, PhgMode::Own, "7262"},
      {"the defaults", {}, PhgMode::Own, "3130"},
      {"height 0 and below", {10, 0, 3, 0}, PhgMode::Own, "3030"},
      {"a height under 10 ft is height 0, not a minus sign", {10, 5, 3, 0}, PhgMode::Own, "3030"},
      {"every digit stops at 9", {1e9, 1e9, 50, 1e9}, PhgMode::Own, "9999"},
      {"a negative power counts as 1", {-4, 20, 3, 0}, PhgMode::Own, "1130"},
      {"a gain below 1 dB is 0", {10, 20, 0.5, 0}, PhgMode::Own, "3100"},
      {"north is direction 8", {10, 20, 3, 360}, PhgMode::Own, "3138"},
      {"a direction below 1 is omni", {10, 20, 3, -90}, PhgMode::Own, "3130"},
      {"omni DF: the strength is the digit", {5, 20, 3, 0}, PhgMode::OmniDf, "5130"},
      {"omni DF: below 0 is 0", {-3, 20, 3, 0}, PhgMode::OmniDf, "0130"},
      {"omni DF: above 9 is 9", {12.7, 20, 3, 0}, PhgMode::OmniDf, "9130"},
  };
  for (const Row& row : rows) EXPECT_EQ(PhgDigits(row.answers, row.mode), row.expected) << row.name;
}

// call10 + rxStamp + stamp + position + symbol + what follows from column 45.
std::string Record(char symbol, std::string_view from45) {
  // The parts take 10, 7, 8 and 18 columns, which puts the symbol in column 44. A part of another
  // length would shift the columns the tests read.
  return Pad(Call10("N0OWN") + "221100 " + "@221100z" + "3853.00N/07700.00W" + symbol + std::string(from45), 80);
}

// The field is 8 columns wide, 45 to 52. An existing field of that width is overwritten, while a
// plain comment moves right by 8. Course and speed look just like the numbers of an area object,
// so the symbol in column 44 has to tell them apart.
TEST(DfPhgTest, FieldGoesInFrontOfTheComment) {
  struct Row {
    const char* name;
    std::string record;
    PhgMode mode;
    std::string expected45;
  };
  const std::vector<Row> rows = {
      {"a comment moves to column 53", Record('-', "Hello there"), PhgMode::Own, "PHG7262/Hello there"},
      {"an old PHG is replaced in place", Record('-', "PHG3130/Hello"), PhgMode::Own, "PHG7262/Hello"},
      {"a DFS field is replaced in place", Record('\\', "DFS5130/Hello"), PhgMode::OmniDf, "DFS7262/Hello"},
      {"course and speed are replaced in place", Record('>', "090/010/Hello"), PhgMode::Own, "PHG7262/Hello"},
      {"an area object is left alone", Record('l', "105/210/area"), PhgMode::Own, "105/210/area"},
  };
  for (const Row& row : rows) {
    std::string record = row.record;
    WritePhgField(record, "7262", row.mode);
    EXPECT_EQ(RTrim(Mid(record, 45)), row.expected45) << row.name;
    EXPECT_EQ(Mid(record, 1, 44), Mid(row.record, 1, 44)) << row.name;
    EXPECT_EQ(record.size(), 80u) << row.name;
  }
}

TEST(DfPhgTest, OwnPhgEntryAsksAndWrites) {
  struct Row {
    const char* name;
    std::string typed;
    std::string expected45;
  };
  // A blank answer and a wrong one differ: Enter alone keeps the default (3130), while text that
  // is not a number is read as 0 and gives the digit 0.
  const std::vector<Row> rows = {
      {"all answered", "50\r40\r6\r90\r", "PHG7262/Hello"},
      {"all empty keeps the defaults", "\r\r\r\r", "PHG3130/Hello"},
      {"not numbers count as 0", "x\rx\rx\rx\r", "PHG0000/Hello"},
  };
  for (const Row& row : rows) {
    Station s;
    s.screen.SetFonts(ScreenFonts{});
    std::string record = Record('-', "Hello");
    s.keys.PushText(row.typed);
    PhgEntry(s, 1, record);
    EXPECT_EQ(RTrim(Mid(record, 45)), row.expected45) << row.name;
    EXPECT_TRUE(s.keys.Empty()) << row.name << ": every question asked once";
  }
}

class DfEntryFixture : public ::testing::Test {
 protected:
  // Tests with several rows call this again by hand to set the clock and the own record back. It
  // leaves beamSetTime alone, so a test whose rows set that time must reset it too.
  void SetUp() override {
    s.screen.SetFonts(ScreenFonts{});
    s.manualClock.Set(40000);
    s.tables.Posits[0].record = ReadPositRecord(Record('\\', "Hello"));
    s.cfg.positInterval = 600;
    s.traffic.positNext = s.Mono() + 600;
  }
  Station s;
};

TEST_F(DfEntryFixture, BearingQualityLifeAndFrequency) {
  struct Row {
    const char* name;
    std::string typed;
    std::string expected52;  // columns 52-68
    std::string expected70;  // from column 70
    bool temporary;
  };
  // Bearing and frequency end with Enter, but quality and T or P are single keys. In the first row
  // 370 becomes 010, the key 5 becomes 905, T makes the bearing temporary and 146.52 is the
  // frequency. The last Enter in the rows without a frequency answers that question with nothing.
  const std::vector<Row> rows = {
      {"370 is 010, quality key 5", "370\r5T146.52\r", "/010/905/BRG/QAL/", " on 146.52", true},
      {"Enter means quality 8 and temporary", "45\r\r\r\r", "/045/908/BRG/QAL/", "", true},
      {"quality 9 is no quality", "200\r9P\r", "/200/000/BRG/QAL/", "", false},
      {"p keeps the bearing", "360\r1p\r", "/360/901/BRG/QAL/", "", false},
      {"a negative bearing comes round", "-10\r3t\r", "/350/903/BRG/QAL/", "", true},
  };
  for (const Row& row : rows) {
    SetUp();
    s.tables.beamSetTime.reset();
    std::string record = Record('-', "Hello");
    s.keys.PushText(row.typed);
    EXPECT_EQ(DfEntry(s, record), DfAnswer::BearingSet) << row.name << ": the position should go out soon";
    EXPECT_EQ(Col(record, 44), '\\') << row.name;
    EXPECT_EQ(Mid(record, 52, 17), row.expected52) << row.name;
    EXPECT_EQ(RTrim(Mid(record, 70)), row.expected70) << row.name;
    EXPECT_EQ(record.size(), 80u) << row.name;
    EXPECT_EQ(s.tables.beamSetTime.has_value(), row.temporary) << row.name;
    EXPECT_TRUE(s.keys.Empty()) << row.name;
  }
}

TEST_F(DfEntryFixture, CancelledEntriesChangeNothing) {
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"empty answer", "\r"},
      {"not a number", "north\r"},
      {"a bearing of 00 is 000, which ends it", "00\r"},
  };
  for (const auto& [name, typed] : rows) {
    SetUp();
    std::string record = Record('-', "Hello");
    const std::string before = record;
    s.keys.PushText(typed);
    EXPECT_EQ(DfEntry(s, record), DfAnswer::Unchanged) << name;
    EXPECT_EQ(record, before) << name;
    EXPECT_FALSE(s.tables.beamSetTime) << name;
  }
}

TEST_F(DfEntryFixture, OmniReportWritesTheSignalStrength) {
  std::string record = Record('\\', "Hello");
  // A single 0 as the bearing leads to the omni report, whereas 00 ends the entry. Then 7 is the
  // strength, 40 ft gives the height digit 2, and two empty answers keep gain 3 and direction 0,
  // which makes 7230.
  s.keys.PushText("0\r7\r40\r\r\r");
  EXPECT_EQ(DfEntry(s, record), DfAnswer::OmniReport);
  EXPECT_EQ(Mid(record, 45, 16), "DFS7230/       /");
  EXPECT_FALSE(s.tables.beamSetTime);
}

TEST(DfPhgTest, BearingTexts) {
  struct Row {
    double bearing;
    std::string expected;
  };
  // Whole turns are added or taken off and the fraction is dropped, so 725.5 becomes 005. 360
  // stays 360 and 720 becomes 360, because 000 is kept for an answer of 0.
  const std::vector<Row> rows = {{370, "010"}, {361, "001"}, {360, "360"}, {720, "360"}, {725.5, "005"},
                                 {0, "000"},   {45.9, "045"}, {-10, "350"}, {-370, "350"}};
  for (const Row& row : rows) EXPECT_EQ(BearingText(row.bearing), row.expected) << row.bearing;
}

TEST_F(DfEntryFixture, TemporaryBearingIsCancelledAfterThreeHours) {
  struct Row {
    const char* name;
    std::string typed;
    bool cancelled;
  };
  const std::vector<Row> rows = {
      {"temporary", "90\r8T\r", true},
      {"Enter is temporary", "90\r8\r\r", true},
      {"permanent", "90\r8P\r", false},
  };
  for (const Row& row : rows) {
    SetUp();
    s.tables.beamSetTime.reset();
    std::string own = WritePositRecord(s.tables.Posits[0].record);
    s.keys.PushText(row.typed);
    DfEntry(s, own);
    s.tables.Posits[0].record = ReadPositRecord(own);
    const std::string entered = own;
    const auto ownText = [this] { return WritePositRecord(s.tables.Posits[0].record); };

    // The hourly pass one minute before the three hours are up keeps it.
    s.manualClock.Advance(10800 - 60);
    HourTick(s);
    EXPECT_EQ(Mid(ownText(), 45), Mid(entered, 45)) << row.name << ": still inside 3 hours";

    // The clock now stands 60 seconds past the three hours, so this pass must cancel a temporary
    // bearing and still leave a permanent one.
    s.manualClock.Advance(120);
    HourTick(s);
    if (row.cancelled) {
      EXPECT_EQ(RTrim(Mid(ownText(), 45)), "Beam heading canceled after 3 hours") << row.name;
      EXPECT_FALSE(s.tables.beamSetTime) << row.name;
    } else {
      EXPECT_EQ(Mid(ownText(), 45), Mid(entered, 45)) << row.name;
    }
  }
}

TEST(DfPhgTest, BeamHeadingTakesAzimuthAndElevation) {
  struct Row {
    const char* name;
    std::string typed;
    double az, el;
  };
  // Each half of the answer stands alone: a missing half keeps the station's starting value,
  // azimuth 180 or elevation 16.
  const std::vector<Row> rows = {
      {"both", "200,30\r", 200, 30},
      {"blanks around them", " 45 , 5 \r", 45, 5},
      {"azimuth only", "90\r", 90, 16},
      {"elevation only", ",40\r", 180, 40},
      {"empty keeps both", "\r", 180, 16},
  };
  for (const Row& row : rows) {
    Station s;
    s.screen.SetFonts(ScreenFonts{});
    s.keys.PushText(row.typed);
    BeamHeading(s);
    EXPECT_EQ(s.cfg.beamAz, row.az) << row.name;
    EXPECT_EQ(s.cfg.beamEl, row.el) << row.name;
  }
}

}  // namespace
}  // namespace velk
