/*
 * Checks the seven-character code, course, speed and DF bearing that come out of fixed-column
 * position records. Record lays out a sample, PhgCode reads it together with a symbol, and
 * PlotPhgCode must reach the same code from the record alone. Further tests pass a symbol that
 * differs from the stored one and cut records short at each length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Basic.h"
#include "map/Plot.h"
#include "position/DfPhg.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// The parts before the symbol take 10 + 7 + 8 + 18 = 43 columns, so the symbol lands in column 44
// and the text starts in column 45. A part of another length would shift the fields behind it.
std::string Record(char symbol, std::string_view from45) {
  return Pad(Call10("W1AW") + "221100 " + "!221100z" + "4000.00N/10000.00W" + symbol + std::string(from45), 80);
}

TEST(PhgCodeTest, CodesCoursesAndDfFields) {
  struct Row {
    const char* name;
    std::string record;
    std::string code;
    double course, speed;
    // Course and speed texts stay three characters wide, so a speed of 1120 reads 120. Bearing and
    // quality are empty without a DF report and three blanks for an omni one.
    std::string courseText, speedText, bearingText, qualityText;
  };
  // In 1051120 the 1 stands where the slash would be and adds 1000 to the 120 behind it. The DF
  // rows keep seven characters before the first slash, which puts the bearing in columns 53 to 55
  // and the quality in 57 to 59.
  const std::vector<Row> rows = {
      {"course and speed", Record('>', "090/010/hi"), "PHG3020", 90, 10, "090", "010", "", ""},
      {"area colours above 9 ride on a 1", Record('l', "1051120"), "PHG3020", 105, 1120, "105", "120", "", ""},
      {"a % makes a value 0", Record('>', "0%0/055"), "PHG3020", 0, 55, "000", "055", "", ""},
      {"zero values read 000", Record('>', "  0/  0"), "PHG3020", 0, 0, "000", "000", "", ""},
      {"no course or speed", Record('-', "just a comment"), "PHG3130", 0, 0, "000", "000", "", ""},
      {"weather station with a course", Record('_', "220/004g005t077"), "PHG3130", 220, 4, "220", "004", "", ""},
      {"W symbol", Record('W', "comment"), "PHG3130", 0, 0, "000", "000", "", ""},
      {"a power field", Record('-', "Pwr5360 text"), "PHG5360", 0, 0, "000", "000", "", ""},
      {"the record's own PHG", Record('-', "PHG7262/text"), "PHG7262", 0, 0, "000", "000", "", ""},
      {"a weather station's own PHG", Record('_', "PHG2130/text"), "PHG2130", 0, 0, "000", "000", "", ""},
      {"a DF bearing", Record('\\', "comment/045/905/BRG/QAL/"), "PHG5230", 0, 0, "000", "000", "045", "905"},
      {"a DF bearing over a PHG", Record('\\', "PHG7262/045/908/BRG/QAL/"), "PHG5230", 0, 0, "000", "000", "045",
       "908"},
      {"an omni DF report", Record('\\', "DFS7230/       /"), "DFS7230", 0, 0, "000", "000", "   ", "   "},
      {"a short record", "W1AW", "PHG3130", 0, 0, "000", "000", "", ""},
  };
  for (const Row& row : rows) {
    const PhgFields f = PhgCode(row.record, Col(row.record, 44));
    EXPECT_EQ(f.code, row.code) << row.name;
    EXPECT_EQ(f.course, row.course) << row.name;
    EXPECT_EQ(f.speed, row.speed) << row.name;
    EXPECT_EQ(f.courseText, row.courseText) << row.name;
    EXPECT_EQ(f.speedText, row.speedText) << row.name;
    EXPECT_EQ(f.bearingText, row.bearingText) << row.name;
    EXPECT_EQ(f.qualityText, row.qualityText) << row.name;
    EXPECT_EQ(PlotPhgCode(row.record), row.code) << row.name << ": the plots use the same code";
  }
}

TEST(PhgCodeTest, SymbolGivenApartFromTheRecord) {
  // The position editor asks before it has written the new symbol.
  const std::string record = Record('-', "090/010");
  // Column 44 holds '-' in all three calls, so the differing codes come from the argument.
  EXPECT_EQ(PhgCode(record, '\\').code, "PHG5230");
  EXPECT_EQ(PhgCode(record, 'W').code, "PHG3130");
  EXPECT_EQ(PhgCode(record, '>').code, "PHG3020");
}

TEST(PhgCodeTest, EveryCutOfARecordGivesASevenCharacterCode) {
  // Received records can be short; every field read stays inside them.
  const std::vector<std::string> records = {Record('\\', "PHG7262/045/905/BRG/QAL/ on 146.52"),
                                            Record('-', "Pwr5360"), Record('>', "090/010")};
  for (const std::string& full : records) {
    for (std::size_t n = 0; n <= full.size(); ++n) {
      const std::string cut = full.substr(0, n);
      // Cuts shorter than 44 characters have lost their own symbol, so it is passed in to reach
      // the DF, plain and weather cases at each length.
      for (char symbol : {'\\', '-', '_'}) {
        const PhgFields f = PhgCode(cut, symbol);
        EXPECT_EQ(f.code.size(), 7u) << "cut at " << n << ", symbol " << symbol;
      }
    }
  }
}

}  // namespace
}  // namespace velk
