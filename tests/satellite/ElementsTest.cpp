/*
 * Checks orbital elements on their way from text into a SatElement and back to text.
 * ReadZodarBlocks and the pair TakeTwoLine1 and TakeTwoLine2 fill entries from two different
 * layouts, and UsableElements then tells whether an entry can be used for a pass. ZodarBlock
 * writes an entry that must read back with the same values. Further tests cover two-digit years,
 * the printed form of doubles and the default entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Basic.h"
#include "satellite/Elements.h"

namespace velk {
namespace {

// Test data: a ZODAR block made up for these tests from the MIR elements the
// station ships as its default, with the labels the station writes.
const char* kMirBlock =
    "Satellite:      MIR\r\n"
    "Catalog number: 16609\r\n"
    "Epoch time:     95247.2021912\r\n"
    "Element set:    414\r\n"
    "Inclination:    51.6459 deg\r\n"
    "RA of node:     122.0823 deg\r\n"
    "Eccentricity:   .0003414\r\n"
    "Arg of Perigee: 62.1935 deg\r\n"
    "Mean Anomaly:   297.9402 deg\r\n"
    "Mean Motion:    15.57354527 rev/day\r\n"
    "Decay Rate:     2.788E-05 rev/day^2\r\n"
    "Epoch Rev:      54524\r\n"
    "Checksum:        0\r\n"
    "\r\n";

// Values start at offset 16 of their line, behind a label padded to that width.
TEST(SatElements, ZodarBlockIsReadByPosition) {
  const auto blocks = ReadZodarBlocks(kMirBlock);
  ASSERT_EQ(blocks.size(), 1u);
  const SatElement& e = blocks[0];
  EXPECT_EQ(e.name, "MIR");
  EXPECT_EQ(e.catalog, "16609");
  // The epoch 95247.2021912 splits after two digits: 95 gives the year 1995 and 247.2021912 is the
  // day of the year with its fraction.
  EXPECT_EQ(e.epochYear, 1995);
  EXPECT_DOUBLE_EQ(e.epochDay, 247.2021912);
  EXPECT_EQ(e.elementSet, "414");
  // The comparison is exact, so the expected value has to be rounded to single precision like the
  // field. The plain double 51.6459 would differ in its last bits.
  EXPECT_EQ(e.inclination, Single(51.6459)) << "trailing words such as deg are ignored";
  EXPECT_EQ(e.node, Single(122.0823));
  EXPECT_EQ(e.eccentricity, Single(0.0003414));
  EXPECT_EQ(e.perigee, Single(62.1935));
  EXPECT_EQ(e.meanAnomaly, Single(297.9402));
  EXPECT_DOUBLE_EQ(e.meanMotion, 15.57354527) << "mean motion keeps double precision";
  EXPECT_DOUBLE_EQ(e.decay, 2.788E-05);
  EXPECT_EQ(e.epochRev, 54524);
}

TEST(SatElements, ZodarFieldsAndDamagedFiles) {
  struct Row {
    const char* name;
    std::string contents;
    std::size_t blocks;
    std::string firstName;
    std::string firstCatalog;
  };
  std::string block = kMirBlock;
  std::string lower = block;
  lower.replace(0, 10, "satellite:");
  std::string longName = block;
  // Offset 16 is where MIR stands. The blanks must go before the cut to 16 characters: cutting
  // first would leave only A VERY LONG SA.
  longName.replace(16, 3, "  A VERY LONG SATELLITE NAME  ");
  std::string paddedCatalog = block;
  paddedCatalog.replace(block.find("16609"), 5, "   1234567");
  // This keeps the first eleven lines and drops the revolution, checksum and blank lines. Such a
  // tail gives no entry at all, not a half-filled one.
  std::string cut = block.substr(0, block.find("Epoch Rev:"));
  const Row rows[] = {
      {"two blocks", block + block, 2, "MIR", "16609"},
      {"label in lower case", lower, 1, "MIR", "16609"},
      {"name trimmed and cut to 16", longName, 1, "A VERY LONG SATE", "16609"},
      {"catalog left-trimmed, 6 characters", paddedCatalog, 1, "MIR", "123456"},
      {"junk before the block", "garbage line\r\n:::\r\n" + block, 1, "MIR", "16609"},
      {"block cut short at the end", block + cut, 1, "MIR", "16609"},
      {"only a cut block", cut, 0, "", ""},
      {"empty file", "", 0, "", ""},
      {"LF line ends", "Satellite:      X\nCatalog number: 1\n\n\n\n\n\n\n\n\n\n\n\n", 1, "X", "1"},
  };
  for (const Row& r : rows) {
    const auto blocks = ReadZodarBlocks(r.contents);
    // A wrong count has to end the test here, because blocks[0] below would be out of range on an
    // empty result.
    ASSERT_EQ(blocks.size(), r.blocks) << r.name;
    if (r.blocks == 0) continue;
    EXPECT_EQ(blocks[0].name, r.firstName) << r.name;
    EXPECT_EQ(blocks[0].catalog, r.firstCatalog) << r.name;
  }
}

TEST(SatElements, DamagedNumbersLeaveAnEntryThePassSkips) {
  std::string block = kMirBlock;
  // The replacement is padded to the same 11 characters, so only the number is damaged and the
  // layout stays intact. The unreadable value becomes 0, and the block still yields an entry.
  block.replace(block.find("15.57354527"), 11, "fifteen    ");
  const auto blocks = ReadZodarBlocks(block);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].meanMotion, 0);
  EXPECT_FALSE(UsableElements(blocks[0]));
  SatElement ok = ReadZodarBlocks(kMirBlock)[0];
  EXPECT_TRUE(UsableElements(ok));
  // The entry passed just before and only this field changes, so the refusal is due to the
  // eccentricity. An ellipse needs a value below 1.
  ok.eccentricity = 1;
  EXPECT_FALSE(UsableElements(ok)) << "no ellipse";
}

TEST(SatElements, WrittenBlockReadsBackTheSameEntry) {
  SatElement e = ReadZodarBlocks(kMirBlock)[0];
  const std::string text = ZodarBlock(e);
  // The text differs from the block that was read: numbers carry a leading sign place and a
  // trailing blank, and the units are gone. A change in this spacing fails here even if the values
  // still read back.
  EXPECT_EQ(text,
            "Satellite:      MIR\r\n"
            "Catalog number: 16609\r\n"
            "Epoch time:     95247.2021912\r\n"
            "Element set:    414\r\n"
            "Inclination:     51.6459 \r\n"
            "RA of node:      122.0823 \r\n"
            "Eccentricity:    .0003414 \r\n"
            "Arg of Perigee:  62.1935 \r\n"
            "Mean Anomaly:    297.9402 \r\n"
            "Mean Motion:     15.57354527 \r\n"
            "Decay Rate:      2.788E-05 \r\n"
            "Epoch Rev:       54524 \r\n"
            "Checksum:        0\r\n"
            "\r\n");
  const auto back = ReadZodarBlocks(text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, e.name);
  EXPECT_EQ(back[0].epochYear, e.epochYear);
  EXPECT_DOUBLE_EQ(back[0].epochDay, e.epochDay);
  EXPECT_EQ(back[0].inclination, e.inclination);
  EXPECT_DOUBLE_EQ(back[0].meanMotion, e.meanMotion);
  EXPECT_DOUBLE_EQ(back[0].decay, e.decay);
  EXPECT_EQ(back[0].epochRev, e.epochRev);

  // A set of this century keeps its year through the file.
  e.epochYear = 2024;
  // Day 5.5 has fewer digits than 247, so this also checks that the day stays apart from the year
  // digits 24 in front of it.
  e.epochDay = 5.5;
  const auto modern = ReadZodarBlocks(ZodarBlock(e));
  ASSERT_EQ(modern.size(), 1u);
  EXPECT_EQ(modern[0].epochYear, 2024);
  EXPECT_DOUBLE_EQ(modern[0].epochDay, 5.5);
}

// Test data: a two-line set for catalog 16609 laid out in the NASA columns,
// with the values of the station's default MIR elements.
const char* kTle1 = "1 16609U 86017A   95247.20219120  .00002788  00000-0  42780-4 0  9995";
// The last number runs three fields together: 15.57354527 is the mean motion, 54524 the revolution
// and the final 4 a checksum. The eccentricity 0003414 has its decimal point left out and means
// 0.0003414.
const char* kTle2 = "2 16609  51.6459 122.0823 0003414  62.1935 297.9402 15.57354527545244";

TEST(SatElements, TwoLineColumns) {
  // Both calls fill the same entry: the first line brings the epoch and decay, the second the
  // angles, eccentricity, mean motion and revolution.
  SatElement e;
  TakeTwoLine1(e, kTle1);
  TakeTwoLine2(e, kTle2);
  EXPECT_EQ(e.epochYear, 1995);
  EXPECT_DOUBLE_EQ(e.epochDay, 247.2021912);
  EXPECT_DOUBLE_EQ(e.decay, 2.788E-05);
  EXPECT_EQ(e.inclination, Single(51.6459));
  EXPECT_EQ(e.node, Single(122.0823));
  EXPECT_EQ(e.eccentricity, Single(0.0003414));
  EXPECT_EQ(e.perigee, Single(62.1935));
  EXPECT_EQ(e.meanAnomaly, Single(297.9402));
  EXPECT_DOUBLE_EQ(e.meanMotion, 15.57354527);
  EXPECT_EQ(e.epochRev, 54524);

  // Short or empty lines are read without going past their end.
  SatElement shortOne;
  // This line ends before the epoch columns and the next holds just its line number, so the mean
  // motion stays 0 and the entry is unusable.
  TakeTwoLine1(shortOne, "1 16609U");
  TakeTwoLine2(shortOne, "2");
  EXPECT_EQ(shortOne.meanMotion, 0);
  EXPECT_FALSE(UsableElements(shortOne));
}

TEST(SatElements, EpochYearFromTwoDigits) {
  struct Row {
    int digits;
    double year;
  };
  // The century changes between 56 and 57: 57 to 99 belong to the 1900s, 0 to 56 to the 2000s.
  const Row rows[] = {{95, 1995}, {57, 1957}, {99, 1999}, {0, 2000}, {24, 2024}, {56, 2056}};
  for (const Row& r : rows) EXPECT_EQ(EpochYearFromTwoDigits(r.digits), r.year) << r.digits;
}

TEST(SatElements, DoublePrintForm) {
  struct Row {
    double x;
    const char* expected;
  };
  // A positive number or zero gets a blank where the minus would stand, and a fraction loses the
  // zero before its point, so 0.5 prints as " .5" and -0.25 as "-.25".
  const Row rows[] = {{15.57354527, " 15.57354527"}, {2.788E-05, " 2.788E-05"}, {0.5, " .5"},
                      {-0.25, "-.25"},               {247.2021912, " 247.2021912"}, {0, " 0"},
                      {-1.5E-07, "-1.5E-07"}};
  for (const Row& r : rows) EXPECT_EQ(StrDouble(r.x), r.expected) << r.x;
}

TEST(SatElements, DefaultsHoldMir) {
  SatelliteState sat;
  SetDefaultElements(sat);
  EXPECT_EQ(sat.satsLoaded, 1);
  EXPECT_EQ(sat.satsTracked, 3);
  // Entries are counted from 1, so the three tracked satellites sit at 1 to 3.
  EXPECT_EQ(sat.elements[1].name, "MIR");
  EXPECT_EQ(sat.elements[2].catalog, "20440");
  EXPECT_EQ(sat.elements[3].catalog, "21807");
  EXPECT_DOUBLE_EQ(sat.elements[1].meanMotion, 15.57354527);
}

}  // namespace
}  // namespace velk
