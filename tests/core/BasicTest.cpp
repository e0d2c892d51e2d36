/*
 * Checks the BASIC-style helpers for text columns, numbers and comma-separated file lines against
 * tables of inputs and expected results. Text positions count from 1, and positions outside a
 * string give blanks, empty text or clipping rather than errors. The number tests pair the readers
 * with the writers: Val must read back what Str prints, within the seven digits that single
 * precision shows. The line tests do the same for files, where ItemReader takes items in the order
 * DataLine and PrintLine wrote them and reports a failed read through ok().
 */
#include "core/Basic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velk {
namespace {

TEST(BasicText, MidLeftRightStayInsideTheString) {
  struct Row {
    const char* name;
    std::string got;
    std::string expected;
  };
  // A start below 1 is moved to column 1 and the count stays whole, so Mid("ABC", -5, 2) still
  // gives two characters. Negative counts act as zero. Pad cuts as well as fills, so its result
  // has exactly the width asked for.
  const Row rows[] = {
      {"mid inside", Mid("ABCDEF", 2, 3), "BCD"},
      {"mid to end", Mid("ABCDEF", 4), "DEF"},
      {"mid count past end", Mid("ABCDEF", 5, 10), "EF"},
      {"mid start past end", Mid("ABC", 4, 1), ""},
      {"mid start far past end", Mid("ABC", 1000, 1), ""},
      {"mid start 0 taken as 1", Mid("ABC", 0, 2), "AB"},
      {"mid negative start", Mid("ABC", -5, 2), "AB"},
      {"mid zero count", Mid("ABC", 1, 0), ""},
      {"mid negative count", Mid("ABC", 1, -1), ""},
      {"mid of empty", Mid("", 1, 1), ""},
      {"left", Left("ABC", 2), "AB"},
      {"left past end", Left("ABC", 9), "ABC"},
      {"left negative", Left("ABC", -1), ""},
      {"right", Right("ABC", 2), "BC"},
      {"right past end", Right("ABC", 9), "ABC"},
      {"right zero", Right("ABC", 0), ""},
      {"pad short", Pad("AB", 4), "AB  "},
      {"pad long", Pad("ABCDEF", 4), "ABCD"},
      {"pad zero", Pad("AB", 0), ""},
      {"pad negative", Pad("AB", -3), ""},
      {"rtrim", RTrim("  AB  "), "  AB"},
      {"ltrim", LTrim("  AB  "), "AB  "},
      {"rtrim all blank", RTrim("   "), ""},
      {"upper", Upper("ab1/z"), "AB1/Z"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

// The view of a field is the record's own characters, with Mid's bounds.
TEST(BasicText, MidViewSeesTheFieldInPlace) {
  // The record has to be a named string that outlives the views, since a view into a temporary
  // would dangle. It is 17 characters long, so column 18 is the first one past the end.
  const std::string record = "W1AW      312359z";
  EXPECT_EQ(MidView(record, 11, 7), "312359z");
  // Equal addresses prove that nothing was copied: column 11 lies at offset 10.
  EXPECT_EQ(MidView(record, 11, 7).data(), record.data() + 10);
  EXPECT_EQ(MidView(record, 0, 4), "W1AW");
  EXPECT_TRUE(MidView(record, 18, 3).empty());
  EXPECT_TRUE(MidView(record, 1, 0).empty());
}

// Callers can test a column without checking the length first, but they can't tell a missing
// column from a real blank.
TEST(BasicText, ColGivesBlankOutsideTheString) {
  EXPECT_EQ(Col("ABC", 1), 'A');
  EXPECT_EQ(Col("ABC", 3), 'C');
  EXPECT_EQ(Col("ABC", 4), ' ');
  EXPECT_EQ(Col("ABC", 0), ' ');
  EXPECT_EQ(Col("ABC", -7), ' ');
  EXPECT_EQ(Col("", 1), ' ');
}

TEST(BasicText, SetMidKeepsTheLengthAndClips) {
  struct Row {
    const char* name;
    int position;
    const char* text;
    const char* expected;
  };
  // Text that starts before column 1 loses the characters that fall outside, unlike Mid, which
  // moves its start. At position 0 the "x" of "xy" lands on column 0 and is dropped, and the "y"
  // goes into column 1.
  const Row rows[] = {
      {"inside", 2, "xy", "AxyDE"},
      {"at start", 1, "x", "xBCDE"},
      {"runs past end", 4, "xyz", "ABCxy"},
      {"starts past end", 6, "x", "ABCDE"},
      {"starts before column 1", 0, "xy", "yBCDE"},
      {"far before", -10, "xy", "ABCDE"},
      {"empty text", 2, "", "ABCDE"},
  };
  for (const auto& r : rows) {
    // SetMid changes the string in place, so every row needs a new one.
    std::string s = "ABCDE";
    SetMid(s, r.position, r.text);
    EXPECT_EQ(s, r.expected) << r.name;
  }
}

TEST(BasicText, InstrFindsFromStart) {
  struct Row {
    const char* name;
    int start;
    const char* s;
    const char* what;
    int expected;
  };
  // The result counts from the beginning of the string, not from the start position: searching
  // "ABCABC" from 3 finds "BC" at 5. Zero means not found. An empty search text is found at the
  // start position itself, provided that lies inside the string.
  const Row rows[] = {
      {"first", 1, "ABCABC", "BC", 2},
      {"from later start", 3, "ABCABC", "BC", 5},
      {"absent", 1, "ABC", "X", 0},
      {"start past end", 4, "ABC", "C", 0},
      {"start below 1", -3, "ABC", "A", 1},
      {"empty what", 2, "ABC", "", 2},
      {"empty what past end", 4, "ABC", "", 0},
      {"empty string", 1, "", "A", 0},
      {"longer than string", 1, "AB", "ABC", 0},
  };
  for (const auto& r : rows) EXPECT_EQ(Instr(r.start, r.s, r.what), r.expected) << r.name;
  // Without a start the search begins at column 1.
  EXPECT_EQ(Instr("N0CALL>APRS:", ">"), 7);
}

TEST(BasicNumbers, ValReadsTheNumberAtTheStart) {
  struct Row {
    const char* name;
    const char* input;
    double expected;
  };
  // Blanks are skipped even between digits, so "1 2 3" is 123, and reading stops at the first
  // character that can't belong to the number. Hex values that fit 16 bits are signed: &HFFFF is
  // 65535 - 65536 = -1, while &H10000 needs a 17th bit and stays 65536. An exponent out of range
  // gives 0 and not infinity.
  const Row rows[] = {
      {"empty", "", 0},
      {"blanks only", "   ", 0},
      {"integer", "1200", 1200},
      {"leading blanks", "   42", 42},
      {"leading tab", "\t7", 7},
      {"negative", "-3.5", -3.5},
      {"plus sign", "+7", 7},
      {"point first", ".5", 0.5},
      {"negative point first", "-.25", -0.25},
      {"trailing point", "5.", 5},
      {"blanks inside", "1 2 3", 123},
      {"blank after sign", "- 5", -5},
      {"blank in fraction", "1. 5", 1.5},
      {"text after", "12abc", 12},
      {"position text", "4250.12N", 4250.12},
      {"comma ends", "1,000", 1},
      {"no number", "abc", 0},
      {"double sign", "--5", 0},
      {"point only", ".", 0},
      {"sign only", "-", 0},
      {"exponent E", "1E3", 1000},
      {"exponent lower e", "2.5e-1", 0.25},
      {"exponent D", "1D2", 100},
      {"exponent plus", "1E+2", 100},
      {"exponent without digits", "1E", 1},
      {"exponent sign without digits", "1e+", 1},
      {"exponent leading zeros", "1E0002", 100},
      {"huge exponent", "9E999", 0},
      {"tiny exponent", "9E-999", 0},
      {"hex", "&H1F", 31},
      {"hex lower", "&hff", 255},
      {"hex 16 bit negative", "&HFFFF", -1},
      {"hex 32 bit", "&H10000", 65536},
      {"octal", "&O17", 15},
      {"octal short form", "&17", 15},
      {"ampersand alone", "&", 0},
      {"course text", "090/045", 90},
      {"zero padded", "007", 7},
      {"stars", "******", 0},
  };
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(Val(r.input), r.expected) << r.name << " [" << r.input << "]";
}

TEST(BasicNumbers, IntCintAndSingle) {
  struct Row {
    const char* name;
    double x;
    double intExpected;
    long cintExpected;
  };
  // Int goes down to the next whole number, so -2.4 becomes -3. Cint goes to the nearest one and
  // settles a tie on the even neighbour: 2.5 gives 2 but 3.5 gives 4.
  const Row rows[] = {
      {"positive fraction", 2.4, 2, 2},
      {"above half", 2.6, 2, 3},
      {"half to even down", 2.5, 2, 2},
      {"half to even up", 3.5, 3, 4},
      {"negative half to even", -2.5, -3, -2},
      {"negative half up", -3.5, -4, -4},
      {"minus a half", -0.5, -1, 0},
      {"negative fraction", -2.4, -3, -2},
      {"whole", 7, 7, 7},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Int(r.x), r.intExpected) << r.name;
    EXPECT_EQ(Cint(r.x), r.cintExpected) << r.name;
  }
  // Converting NaN or an oversized double straight to long is undefined in C++, so Cint has to
  // catch these cases before it converts.
  EXPECT_EQ(Cint(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Cint(1e300), std::numeric_limits<long>::max());
  EXPECT_EQ(Cint(-1e300), std::numeric_limits<long>::min());
  EXPECT_EQ(Single(0.1), static_cast<double>(0.1f));
  // 16777217 is 2^24 + 1, one bit more than a float's significand holds, so it falls back to 2^24.
  EXPECT_EQ(Single(16777217), 16777216);
  EXPECT_TRUE(std::isfinite(Single(1e300)));
}

TEST(BasicNumbers, StrIsThePrintForm) {
  struct Row {
    const char* name;
    double x;
    const char* expected;
  };
  // A blank stands where the minus sign would be. The value becomes a float first and is then
  // shown with seven digits: 4250.123456 is held as about 4250.1235 and prints as 4250.124, where
  // the double alone would give 4250.123. Small numbers stay in fixed form only while seven
  // decimals can hold them, so .0001 is fixed but 1/300 needs an exponent.
  const Row rows[] = {
      {"zero", 0, " 0"},
      {"negative zero", -0.0, " 0"},
      {"one", 1, " 1"},
      {"minus one", -1, "-1"},
      {"whole number", 1200, " 1200"},
      {"half", 0.5, " .5"},
      {"negative quarter", -0.25, "-.25"},
      {"tenth (not exact in binary)", 0.1, " .1"},
      {"one point one", 1.1, " 1.1"},
      {"third", 1.0 / 3, " .3333333"},
      {"two thirds rounds", 2.0 / 3, " .6666667"},
      {"pi", 3.14159265358979, " 3.141593"},
      {"mixed", 123.456, " 123.456"},
      {"seven digits", 1234567, " 1234567"},
      {"largest fixed", 9999999, " 9999999"},
      {"seven digit half rounds to even", 1234567.5, " 1234568"},
      {"fraction with seven digits", 100000.5, " 100000.5"},
      {"ten million", 1e7, " 1E+07"},
      {"eight digits rounded", 12345678, " 1.234568E+07"},
      {"negative large", -123456789, "-1.234568E+08"},
      {"two to 24 plus one", 16777217, " 1.677722E+07"},
      {"large power", 1e38, " 1E+38"},
      {"thousandth", 0.001, " .001"},
      {"ten thousandth", 0.0001, " .0001"},
      {"seven decimals fixed", 1e-7, " .0000001"},
      {"eight decimals go to exponent", 1.5e-7, " 1.5E-07"},
      {"smaller", 1e-8, " 1E-08"},
      {"small with many digits", 1.0 / 300, " 3.333333E-03"},
      {"negative small", -2.5e-9, "-2.5E-09"},
      {"latitude minutes", 4250.12, " 4250.12"},
      {"single precision rounds to seven digits", 4250.123456, " 4250.124"},
      {"beyond single range clamps", 1e300, " 3.402823E+38"},
  };
  for (const auto& r : rows) EXPECT_EQ(Str(r.x), r.expected) << r.name;
  EXPECT_EQ(Str(std::numeric_limits<double>::quiet_NaN()), " 0");
}

// PrintNum adds a blank after the Str form, and WriteNum drops the blank in front. 1200 comes out
// as " 1200 " from the first and "1200" from the second.
TEST(BasicNumbers, PrintAndWriteForms) {
  EXPECT_EQ(PrintNum(1200), " 1200 ");
  EXPECT_EQ(PrintNum(-5), "-5 ");
  EXPECT_EQ(PrintNum(0.5), " .5 ");
  EXPECT_EQ(WriteNum(1200), "1200");
  EXPECT_EQ(WriteNum(-0.25), "-.25");
  EXPECT_EQ(WriteNum(0), "0");
  EXPECT_EQ(WriteNum(1e7), "1E+07");
}

TEST(BasicNumbers, PlainDigitsReadExactlyAsTheFullReading) {
  // A field of digits to its end is read by a short path; a letter after it
  // takes the full one. Both must give the very same double.
  const char* fields[] = {"0",     "7",         "44.35",          "3944.35",         "10459.42",
                          ".01",   "59.99",     "0.1",            "123456789012345", "1234567.89012345",
                          "99.995", "00000.001", "0.000000000001", "9.87654321",      "1e"};
  for (const char* field : fields) {
    const std::string plain = field;
    // EXPECT_EQ is deliberate here: EXPECT_DOUBLE_EQ accepts values a few units apart in the last
    // place and would hide a difference between the two paths.
    EXPECT_EQ(Val(plain), Val(plain + "N")) << plain;
  }
}

TEST(BasicNumbers, StrReadsBackThroughVal) {
  const double values[] = {0, 1, -1, 0.5, -0.25, 1200, 1.0 / 3, 12345678, 1.5e-7, 4250.12, -118.5, 1e38};
  for (double v : values) {
    // The first trip through text may lose digits, but a second one must change nothing more.
    // Otherwise a value would drift each time it was saved and loaded.
    EXPECT_EQ(Single(Val(Str(v))), Single(Val(Str(Single(Val(Str(v))))))) << v;
    // The tolerance is relative because Str keeps seven significant digits, whatever the size. For
    // 0 it is 0, so zero has to come back exactly.
    EXPECT_NEAR(Val(Str(v)), v, std::fabs(v) * 1e-6) << v;
  }
}

TEST(BasicLines, DataAndPrintLines) {
  // DataLine puts commas between its items and quotes around text. PrintLine adds neither, and its
  // numbers are kept apart only by their own blanks.
  EXPECT_EQ(DataLine().Text("COM1:").Text("TNC").Line(), "\"COM1:\",\"TNC\"");
  EXPECT_EQ(DataLine().Num(-1).Text("9600").Num(0.5).Line(), "-1,\"9600\",.5");
  EXPECT_EQ(DataLine().Num(1200).Line(), "1200");
  EXPECT_EQ(DataLine().Text("").Line(), "\"\"");
  // A quote inside a text would end the item early when read back.
  EXPECT_EQ(DataLine().Text("say \"hi\"").Line(), "\"say 'hi'\"");
  EXPECT_EQ(PrintLine().Num(1200).Text(", Maximum time period between packets").Line(),
            " 1200 , Maximum time period between packets");
  EXPECT_EQ(PrintLine().Text("p,").Num(5).Num(-2).Line(), "p, 5 -2 ");
  // Whole numbers keep every digit where the number form would round them.
  EXPECT_EQ(DataLine().Num(0).Whole(12345678).Whole(-60).Line(), "0,12345678,-60");
  EXPECT_EQ(PrintLine().Whole(12345678).Whole(-1).Line(), " 12345678 -1 ");
}

TEST(BasicLines, ItemReaderReadsWhatTheWritersWrite) {
  const std::string file = DataLine().Text("COM1:").Text("a, b").Num(-1).Line() + "\r\n" +
                           PrintLine().Num(1200).Text(", Maximum").Line() + "\r\n" +
                           "N0CALL    141530 !4250.12N/07100.00W>000/000 text, with comma\r\n";
  // The reads must follow the order of the writes, as the file holds no names for its items. The
  // comma that opens ", Maximum" ends the 1200 in front of it, so the next text begins at the
  // word. The last record contains a comma of its own and has to be taken with WholeLine.
  ItemReader in(file);
  EXPECT_EQ(in.Text(), "COM1:");
  EXPECT_EQ(in.Text(), "a, b");
  EXPECT_EQ(in.Num(), -1);
  EXPECT_EQ(in.Num(), 1200);
  EXPECT_EQ(in.Text(), "Maximum");
  EXPECT_EQ(in.WholeLine(), "N0CALL    141530 !4250.12N/07100.00W>000/000 text, with comma");
  EXPECT_TRUE(in.ok());
  // Reaching the end is not a failure yet; ok() turns false only with the read after it.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Text(), "");
  EXPECT_FALSE(in.ok());
}

TEST(BasicLines, ItemReaderItems) {
  struct Row {
    const char* name;
    const char* input;
    std::vector<std::string> expected;
  };
  // A quote matters only as the first character of an item, where it protects commas and outer
  // blanks up to the closing quote or the end of the line. Two commas in a row hold an empty item,
  // but blank lines hold none.
  const Row rows[] = {
      {"commas", "a,b,c", {"a", "b", "c"}},
      {"line ends", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"blanks dropped", "  a  ,  b c  ", {"a", "b c"}},
      {"empty item between commas", "a,,b", {"a", "", "b"}},
      {"quoted with comma", "\"x, y\",z", {"x, y", "z"}},
      {"quoted keeps blanks", "\" x \"", {" x "}},
      {"text after closing quote dropped", "\"x\"junk,y", {"x", "y"}},
      {"unclosed quote ends at line end", "\"abc\ndef", {"abc", "def"}},
      {"blank lines skipped", "a\n\n\nb", {"a", "b"}},
      {"quote inside unquoted text kept", "a\"b,c", {"a\"b", "c"}},
  };
  for (const auto& r : rows) {
    ItemReader in(r.input);
    for (const auto& e : r.expected) EXPECT_EQ(in.Text(), e) << r.name;
    EXPECT_TRUE(in.ok()) << r.name;
    // One read more than expected must fail, which proves that the input held no further items.
    in.Text();
    EXPECT_FALSE(in.ok()) << r.name << ": reading past the end";
  }
}

TEST(BasicLines, ItemReaderNumbers) {
  struct Row {
    const char* name;
    const char* input;
    std::vector<double> expected;
    bool ok;
  };
  // Blanks separate numbers here, so " 5  -2 " is two items, although Val reads across blanks. Num
  // is also stricter than Val about what follows: "12x" fails, where Val would stop at 12. A
  // number too large for single precision fails and gives 0, while one too small is simply 0 and
  // leaves ok() true.
  const Row rows[] = {
      {"data line", "-1,0,8192", {-1, 0, 8192}, true},
      {"printed numbers", " 5  -2 \r\n .5 ", {5, -2, 0.5}, true},
      {"printed then comma", " 1200 , 3", {1200, 3}, true},
      {"empty item is zero", "1,,2", {1, 0, 2}, true},
      {"exponent", "1E+07", {1e7}, true},
      {"hex", "&H10", {16}, true},
      {"not a number", "abc", {0}, false},
      {"number with junk", "12x", {0}, false},
      {"sign only", "-", {0}, false},
      {"beyond the range of any number", "1E+999", {0}, false},
      {"beyond single precision", "1E+39", {0}, false},
      {"negative beyond single precision", "-4E38", {0}, false},
      {"largest single", "3.4E+38", {3.4e38}, true},
      {"too small to hold reads as 0", "1E-999", {0}, true},
  };
  for (const auto& r : rows) {
    ItemReader in(r.input);
    for (double e : r.expected) EXPECT_DOUBLE_EQ(in.Num(), e) << r.name;
    EXPECT_EQ(in.ok(), r.ok) << r.name;
  }
}

TEST(BasicLines, WholeLineTakesTheRestOfTheLine) {
  ItemReader in("first,rest of line\r\n\r\nlast");
  EXPECT_EQ(in.Text(), "first");
  EXPECT_EQ(in.WholeLine(), "rest of line");
  // Text would skip this line, but WholeLine must return it, or the records after it would move up
  // by one.
  EXPECT_EQ(in.WholeLine(), "");  // an empty line is a line
  EXPECT_EQ(in.WholeLine(), "last");
  EXPECT_TRUE(in.ok());
  // The text is the same as for the empty line above, so only ok() tells the end of the file from
  // a blank record.
  EXPECT_EQ(in.WholeLine(), "");
  EXPECT_FALSE(in.ok());
}

}  // namespace
}  // namespace velk
