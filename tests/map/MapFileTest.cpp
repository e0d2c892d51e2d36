// The map list and map file text formats: decoding of both point encodings,
// the head lines, labels, limits and damaged files, and the encoders as
// exact inverses.
#include "core/MapFile.h"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace {

std::string Head(std::string_view encodingLine) {
  return std::string("45.5 , reference latitude\r\n") + "100, reference longitude\r\n" +
         "50, units per degree\r\n0\r\n0\r\n0\r\n0\r\n" + std::string(encodingLine) + "\r\n";
}

TEST(MapFileCompressed, PointCharactersDecode) {
  struct Row {
    const char* name;
    std::string line;
    std::optional<MapPoint> expected;
  };
  // The valid rows fit x = (c1 - 27) * 16 + (c3 - 27) / 8 and y = (c2 - 27) * 8 + (c3 - 27) % 8.
  // For "ABC" the codes less 27 are 38, 39 and 40, so x is 608 + 5 and y is 312 + 0. A blank as
  // the third character leaves 5, so "AB " has x 608 + 0 and y 312 + 5.
  const Row rows[] = {
      // The three formulas (decode, encoder, span 0..3663) agree on 613; 653
      // would need the first character to be "C".
      {"ABC example", "ABC", MapPoint{613, 312}},
      {"lowest codes", std::string(3, '\x1b'), MapPoint{0, 0}},
      {"highest canonical", "\xff\xff\x9a", MapPoint{3663, 1831}},
      {"blank is a valid character", "AB ", MapPoint{608, 317}},
      {"code below 27", "AB\x1a", std::nullopt},
      {"two characters", "AB", std::nullopt},
      {"four characters", "ABCD", std::nullopt},
  };
  for (const Row& row : rows) {
    // Comparing whole optionals covers both outcomes: a refused line must give nullopt, not a
    // default point that could pass for real data.
    EXPECT_EQ(DecodeCompressedPoint(row.line), row.expected) << row.name;
  }
}

TEST(MapFileCompressed, EncoderInvertsEveryPoint) {
  // The steps 7 and 5 share no factor with 16 and 8, so the samples still meet every value the
  // third character can carry. Column 0 is not sampled; in a point list x = 0 marks a separator.
  for (int x = 1; x <= kCompressedMaxX; x += 7) {
    for (int y = 0; y <= kCompressedMaxY; y += 5) {
      MapPoint p{x, y};
      auto back = DecodeCompressedPoint(EncodeCompressedPoint(p));
      ASSERT_TRUE(back.has_value()) << x << "," << y;
      ASSERT_EQ(*back, p) << x << "," << y;
    }
  }
  EXPECT_EQ(EncodeCompressedPoint({613, 312}), "ABC");
}

TEST(MapFileDecode, CompressedFileWithSeparatorsAndLabels) {
  // In a compressed file a separator begins with a blank and takes the next line as its code: "
  // 0,0" and "11 coast" become the point {0, 11}, the text after the number being dropped. " 0,-1"
  // with its code line ends the points, and labels follow.
  std::string text = Head("Compressed") + " 0,0\r\n11 coast\r\nABC\r\nAB \r\n 0,0\r\n6\r\n"
                     "ABC\r\n 0,-1\r\n0\r\nDenver,39.74,104.99,64\r\n"
                     "\"Quoted, name\",1,2,3, trailing text\r\n";
  MapFileDecode d = DecodeMapFile(text);
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(d.problems.empty()) << d.problems.front().what;
  EXPECT_DOUBLE_EQ(d.map.refLat, 45.5);
  EXPECT_DOUBLE_EQ(d.map.refLon, 100);
  EXPECT_DOUBLE_EQ(d.map.scale, 50);
  // The blank before the comma is gone but the one after it stays, which lets a comment be written
  // back unchanged.
  EXPECT_EQ(d.map.headComments[0], " reference latitude");
  EXPECT_EQ(d.map.encoding, PointEncoding::Compressed);
  const std::vector<MapPoint> expected = {{0, 11}, {613, 312}, {608, 317}, {0, 6},
                                          {613, 312}, {0, 0}};
  EXPECT_EQ(d.map.points, expected);
  ASSERT_EQ(d.map.labels.size(), 2u);
  EXPECT_EQ(d.map.labels[0], (MapLabel{"Denver", 39.74, 104.99, 64}));
  // The quotes let a name hold a comma without shifting the number fields, and the text behind the
  // third number does not disturb the range.
  EXPECT_EQ(d.map.labels[1].name, "Quoted, name");
  EXPECT_DOUBLE_EQ(d.map.labels[1].maxRange, 3);
}

TEST(MapFileDecode, PlainFileScalesYByTheScreenMode) {
  std::string text = Head("Plain points") + "0,0\n3\n10,100\n20,-35.5\n0,-1\n0\nX,1,2,4\n";
  // The second argument scales plain Y values only: 100 * 0.5714286 is 57.14 and gives 57, and
  // -35.5 gives -20.29 and so -20. The separator code 3 stays 3, because it is a code and not a
  // position.
  MapFileDecode d = DecodeMapFile(text, 0.5714286);
  EXPECT_TRUE(d.problems.empty());
  EXPECT_EQ(d.map.encoding, PointEncoding::Plain);
  const std::vector<MapPoint> expected = {{0, 3}, {10, 57}, {20, -20}, {0, 0}};
  EXPECT_EQ(d.map.points, expected);
  ASSERT_EQ(d.map.labels.size(), 1u);
  EXPECT_EQ(d.map.labels[0].name, "X");
}

TEST(MapFileDecode, DamagedLinesAreSkippedAndReported) {
  struct Row {
    const char* name;
    std::string body;
    std::string encoding;
    std::vector<MapPoint> points;
    std::size_t labels;
    // Only the first problem is compared. It is a line number of the whole file, so it is 8 more
    // than the line's place in the body.
    int problemLine;  // 0: no problem expected
  };
  // A damaged line is dropped and reading goes on behind it, so good points on both sides survive.
  // A separator without its code line is reported at its own line, while an unreadable code counts
  // as 0 and leaves {0, 0}. In a plain file x = 0 is taken by separators, so "0,7" cannot be a
  // point.
  const Row rows[] = {
      {"compressed line of wrong length", " 0,0\n3\nABCD\nABC\n", "Compressed",
       {{0, 3}, {613, 312}}, 0, 11},
      {"compressed separator without blank is a point", "0,0\n", "Compressed",
       {*DecodeCompressedPoint("0,0")}, 0, 0},
      {"plain point without Y", "0,0\n3\n17\n5,5\n", "Plain", {{0, 3}, {5, 5}}, 0, 11},
      {"plain X of zero with other Y", "0,7\n5,5\n", "Plain", {{5, 5}}, 0, 9},
      {"plain X past 16 bits", "40000,1\n", "Plain", {}, 0, 9},
      {"label without range", "0,-1\n0\nA,1,2\nB,1,2,3\n", "Plain", {{0, 0}}, 1, 11},
      {"file ends after separator", "0,0\n", "Plain", {}, 0, 9},
      {"code line not a number", "0,0\nriver\n4,4\n", "Plain", {{0, 0}, {4, 4}}, 0, 10},
  };
  for (const Row& row : rows) {
    MapFileDecode d = DecodeMapFile(Head(row.encoding) + row.body);
    EXPECT_EQ(d.map.points, row.points) << row.name;
    EXPECT_EQ(d.map.labels.size(), row.labels) << row.name;
    if (row.problemLine == 0) {
      EXPECT_TRUE(d.problems.empty()) << row.name;
    } else {
      ASSERT_FALSE(d.problems.empty()) << row.name;
      EXPECT_EQ(d.problems.front().line, row.problemLine) << row.name;
    }
  }
}

TEST(MapFileDecode, ShortHeadIsReportedNotFatal) {
  MapFileDecode d = DecodeMapFile("12.5\n-3\n");
  EXPECT_DOUBLE_EQ(d.map.refLat, 12.5);
  EXPECT_DOUBLE_EQ(d.map.refLon, -3);
  EXPECT_TRUE(d.map.points.empty());
  // All the missing head lines together make one problem, not one for each, and the numbers read
  // before the end are kept.
  ASSERT_EQ(d.problems.size(), 1u);
  EXPECT_TRUE(DecodeMapFile("").map.points.empty());
}

TEST(MapFileDecode, SlotLimitsTruncateAndSay) {
  std::string text = Head("Compressed") + " 0,0\n1\n";
  // The separator takes a slot as well, so the points pass the limit by more than five. The end
  // separator comes after the overflow and must still be recognised, or the labels below it would
  // not be read.
  for (int i = 0; i < kMaxMapPoints + 5; ++i) text += "ABC\n";
  text += " 0,-1\n0\n";
  for (int i = 0; i < kMaxMapLabels + 3; ++i) text += "L,1,1,1\n";
  MapFileDecode d = DecodeMapFile(text);
  EXPECT_EQ(static_cast<int>(d.map.points.size()), kMaxMapPoints);
  EXPECT_TRUE(d.truncatedPoints);
  EXPECT_EQ(static_cast<int>(d.map.labels.size()), kMaxMapLabels);
  EXPECT_TRUE(d.truncatedLabels);
}

TEST(MapFileEncode, RoundTripsBothEncodings) {
  for (PointEncoding encoding : {PointEncoding::Compressed, PointEncoding::Plain}) {
    MapFileData map;
    map.refLat = 49.5;
    map.refLon = 125.25;
    map.scale = 36;
    // One comment for each of the seven number lines; the eighth head line names the encoding and
    // has none.
    map.headComments = {" lat", " lon", " scale", "", "", "", ""};
    map.encoding = encoding;
    // The list holds both ends of the compressed range next to separators, and it closes with {0,
    // 0}. Since there are labels, the encoder would otherwise add that end point and the decoded
    // list would be one longer.
    map.points = {{0, 11}, {1, 0}, {3663, 1831}, {0, 8}, {20, 30}, {21, 31}, {0, 0}};
    map.labels = {{"Vancouver", 49.25, 123.125, 256}, {"$/9Home", 50, 120, 8}};
    MapFileEncode e = EncodeMapFile(map);
    ASSERT_TRUE(e.error.empty()) << e.error;
    MapFileDecode d = DecodeMapFile(e.text);
    EXPECT_TRUE(d.problems.empty());
    EXPECT_EQ(d.map.points, map.points);
    EXPECT_EQ(d.map.labels, map.labels);
    EXPECT_EQ(d.map.headComments, map.headComments);
    EXPECT_DOUBLE_EQ(d.map.refLon, map.refLon);
    // Equal values could still be written in another form, so the text is compared too: decoding
    // and encoding again must settle at once.
    EXPECT_EQ(EncodeMapFile(d.map).text, e.text) << "second pass changed the bytes";
  }
}

TEST(MapFileEncode, RefusesWhatTheFormatCannotCarry) {
  struct Row {
    const char* name;
    PointEncoding encoding;
    MapPoint point;
  };
  // Each bad point lies just outside what its encoding holds: compressed ends at 3663 and 1831,
  // and plain X at 32767. Negative values are refused as well, not wrapped round.
  const Row rows[] = {
      {"compressed X too large", PointEncoding::Compressed, {3664, 0}},
      {"compressed negative Y", PointEncoding::Compressed, {5, -1}},
      {"compressed Y too large", PointEncoding::Compressed, {5, 1832}},
      {"plain X past 16 bits", PointEncoding::Plain, {32768, 0}},
      {"plain negative X", PointEncoding::Plain, {-4, 0}},
  };
  for (const Row& row : rows) {
    MapFileData map;
    map.encoding = row.encoding;
    map.points = {{0, 3}, row.point};
    EXPECT_FALSE(EncodeMapFile(map).error.empty()) << row.name;
  }
  MapFileData big;
  // One point over the slot limit is an error here, whereas the decoder cuts the list and sets a
  // flag.
  big.points.assign(kMaxMapPoints + 1, MapPoint{1, 1});
  EXPECT_FALSE(EncodeMapFile(big).error.empty());
}

TEST(MapFileEncode, LabelsGetTheEndSeparatorAndCleanNames) {
  MapFileData map;
  // There is no closing {0, 0}, so the encoder has to supply it before the labels.
  map.points = {{0, 3}, {5, 5}};
  // The literals are split because a hex escape takes in all hex digits that follow: "\x82al" in
  // one piece would read the "a" as part of the number.
  map.labels = {{"Washington, D.C.\"", 38.9, 77.03, 512}, {"Montr\x82" "al\x7f", 45.5, 73.6, 4096}};
  MapFileDecode d = DecodeMapFile(EncodeMapFile(map).text);
  const std::vector<MapPoint> expected = {{0, 3}, {5, 5}, {0, 0}};
  EXPECT_EQ(d.map.points, expected);
  ASSERT_EQ(d.map.labels.size(), 2u);
  EXPECT_EQ(d.map.labels[0].name, "Washington");
  EXPECT_EQ(d.map.labels[1].name, "Montr\x82" "al") << "code page letters are kept, control bytes are not";
}

TEST(MapFileHeadLine, NumberAndComment) {
  struct Row {
    const char* name;
    const char* line;
    double value;
    const char* comment;
  };
  // A comma or a blank may end the number, and that one character belongs to neither part. Without
  // a number the value is 0 and the whole line becomes the comment, so no text is lost.
  const Row rows[] = {
      {"comma separator", "39.5,DEFAULT", 39.5, "DEFAULT"},
      {"blank separator", " -104 west", -104, "west"},
      {"number alone", "8192", 8192, ""},
      {"exponent", "1E+03 x", 1000, "x"},
      {"no number", "abc", 0, "abc"},
      {"empty", "", 0, ""},
  };
  for (const Row& row : rows) {
    HeadLine h = ParseHeadLine(row.line);
    EXPECT_DOUBLE_EQ(h.value, row.value) << row.name;
    EXPECT_EQ(h.comment, row.comment) << row.name;
  }
}

TEST(MapListDecode, HeadRulesAndEntries) {
  std::string text =
      "39.5,Latitude of the DEFAULT view\r\n"
      "104.9,longitude\r\n"
      "3000,range\r\n"
      "0,!VELK1<aBfbYX's>SOjRkvXY\r\n"
      "free text line\r\n"
      "* BEGIN *\r\n"
      "WORLD.MAP,0,0,8192, the world\r\n"
      "*COMMENT,1,1,1\r\n"
      "\r\n"
      "CO.MAP  ,39,105.5,300\r\n"
      "BAD.MAP,1\r\n";
  MapListDecode d = DecodeMapList(text);
  const MapList& l = d.list;
  EXPECT_DOUBLE_EQ(l.defaultLat, 39.5);
  EXPECT_DOUBLE_EQ(l.defaultLon, 104.9);
  // The range is brought down to a power of two, here from 3000 to 2048.
  EXPECT_DOUBLE_EQ(l.defaultRange, 2048);
  EXPECT_TRUE(l.newUserHint);
  EXPECT_EQ(l.ssidSymbols, "aBfbYX's>SOjRkvXY");
  ASSERT_EQ(l.preamble.size(), 1u);
  ASSERT_EQ(l.entries.size(), 2u);
  // Names are padded with blanks to twelve characters, whatever padding the file has, so names are
  // compared with the blanks included.
  EXPECT_EQ(l.entries[0], (MapListEntry{"WORLD.MAP   ", 0, 0, 8192, " the world"}));
  EXPECT_EQ(l.entries[1], (MapListEntry{"CO.MAP      ", 39, 105.5, 300, ""}));
  // The "*" line and the blank line are passed over without a problem, but they still count as
  // lines, which puts the bad entry at 11.
  ASSERT_EQ(d.problems.size(), 1u);
  EXPECT_EQ(d.problems[0].line, 11);
  EXPECT_FALSE(l.tooMany);
}

TEST(MapListDecode, HeadVariants) {
  struct Row {
    const char* name;
    std::string first;
    std::string fourth;
    std::string range;
    bool hint;
    std::string symbols;
    double roundedRange;
  };
  // The place of DEFAULT is counted within the comment: at its first character it gives no hint,
  // at the fifteenth it does. The symbols need seventeen characters behind the "<"; fifteen give
  // none at all, not a shorter set. A range of zero or below has no power of two and falls back to
  // 8192.
  const Row rows[] = {
      {"DEFAULT early", "1,DEFAULT view", "0", "4096", false, "", 4096},
      {"DEFAULT at 15", "1,12345678901234DEFAULT", "0", "5000", true, "", 4096},
      {"symbols too short", "1", "0,!VELK1<aBfbYX's>SOjRkv", "1", false, "", 1},
      {"symbols exact", "1", "0,!VELK1<12345678901234567", "0.3", false,
       "12345678901234567", 0.25},
      {"range zero", "1", "0", "0", false, "", 8192},
      {"range negative", "1", "0", "-5", false, "", 8192},
  };
  for (const Row& row : rows) {
    std::string text = row.first + "\n0\n" + row.range + "\n" + row.fourth + "\n* BEGIN *\n";
    MapList l = DecodeMapList(text).list;
    EXPECT_EQ(l.newUserHint, row.hint) << row.name;
    EXPECT_EQ(l.ssidSymbols, row.symbols) << row.name;
    EXPECT_DOUBLE_EQ(l.defaultRange, row.roundedRange) << row.name;
  }
}

TEST(MapListDecode, EntryLimits) {
  struct Row {
    int written;
    std::size_t kept;
    bool tooMany;
  };
  // The flag and the storage limit are two different bounds: at 168 entries tooMany is set though
  // nothing is lost yet, and from 171 on the surplus is dropped.
  const Row rows[] = {{167, 167, false}, {168, 168, true}, {175, 170, true}};
  for (const Row& row : rows) {
    std::string text = "0\n0\n8192\n0\n* BEGIN *\n";
    for (int i = 0; i < row.written; ++i) text += "M" + std::to_string(i) + ".MAP,1,2,3\n";
    MapListDecode d = DecodeMapList(text);
    EXPECT_EQ(d.list.entries.size(), row.kept) << row.written;
    EXPECT_EQ(d.list.tooMany, row.tooMany) << row.written;
  }
  // Entries start only behind the begin line, so without it the list stays empty and the decoder
  // has to say so.
  MapListDecode none = DecodeMapList("0\n0\n8192\n0\nno begin line\n");
  EXPECT_TRUE(none.list.entries.empty());
  EXPECT_FALSE(none.problems.empty());
}

TEST(MapListEncode, RoundTripAndRefusals) {
  MapList list;
  list.defaultLat = 15;
  list.defaultLon = 0;
  list.defaultRange = 8192;
  list.headComments = {" DEFAULT latitude", " longitude", " range", " unused"};
  list.preamble = {"Generated maps"};
  // The names are already padded to twelve characters; shorter ones would come back padded and
  // fail the comparison.
  list.entries = {{"WORLD.MAP   ", 0, 0, 8192, " world"}, {"US-CO.MAP   ", 39, 105.5, 300, ""}};
  MapFileEncode e = EncodeMapList(list);
  ASSERT_TRUE(e.error.empty());
  MapList back = DecodeMapList(e.text).list;
  EXPECT_EQ(back.entries, list.entries);
  EXPECT_EQ(back.headComments, list.headComments);
  EXPECT_EQ(back.preamble, list.preamble);
  EXPECT_EQ(EncodeMapList(back).text, e.text);

  // Each of these names would not survive the file: a comma ends the name field, a leading "*"
  // turns the entry into a skipped line, thirteen characters do not fit into twelve, and an empty
  // name leaves nothing to load.
  for (const char* bad : {"A,B.MAP", "*HIDDEN.MAP", "THIRTEEN.MAPS", ""}) {
    MapList l = list;
    l.entries[0].name = bad;
    EXPECT_FALSE(EncodeMapList(l).error.empty()) << bad;
  }
  MapList full = list;
  full.entries.assign(kMaxMapListEntries + 1, list.entries[0]);
  EXPECT_FALSE(EncodeMapList(full).error.empty());
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(MapFileJudge, EachDamageHasItsReasonAndABadHeadDrawsNothing) {
  const std::string head = " 60,lat\r\n 100,lon\r\n 100,scale\r\n0\r\n0\r\n0\r\n0\r\n";
  const std::string body = " 0,0\r\n 11\r\n1000,1000\r\n2000,1000\r\n 0,-1\r\n 0\r\nTown,40,75,8192\r\n";
  struct Row {
    const char* name;
    std::string text;
    MapDamage damage;
    const char* reason;  // the start of it
    // Whether points remain after both calls. A bad or cut head leaves none, since without a
    // usable reference or scale they have no place, while damage further down keeps the readable
    // ones.
    bool keepsPoints;
  };
  const Row rows[] = {
      {"whole", head + "Plain\r\n" + body, MapDamage::None, "", true},
      {"empty", "", MapDamage::Empty, "empty file", false},
      {"blank lines only", "\r\n \r\n", MapDamage::Empty, "empty file", false},
      {"cut in the head", " 60,lat\r\n 10", MapDamage::Truncated, "truncated inside its head lines", false},
      {"cut in a point", head + "Plain\r\n 0,0\r\n 11\r\n1000,1000\r\n20", MapDamage::Truncated, "truncated at line 12", true},
      {"cut after a separator", head + "Plain\r\n 0,0\r\n 11\r\n1000,1000\r\n 0,0\r\n", MapDamage::Truncated,
       "truncated at line 12", true},
      {"no scale", " 60,lat\r\n 100,lon\r\n scale\r\n0\r\n0\r\n0\r\n0\r\nPlain\r\n" + body, MapDamage::BadHeader,
       "bad header: line 3 holds no number", false},
      {"latitude off the globe", " 95,lat\r\n 100,lon\r\n 100,scale\r\n0\r\n0\r\n0\r\n0\r\nPlain\r\n" + body,
       MapDamage::BadHeader, "bad header: reference latitude 95", false},
      {"unknown encoding", head + "Packed\r\n" + body, MapDamage::BadHeader, "bad header: line 8", false},
      {"bad lines inside", head + "Plain\r\n 0,0\r\n 11\r\nxx\r\n1000,1000\r\nyy\r\n2000,1000\r\n", MapDamage::BadLines,
       "2 unreadable lines, first at line 11", true},
  };
  for (const Row& r : rows) {
    MapFileDecode d = DecodeMapFile(r.text);
    // The verdict takes the raw text as well as the decoded result.
    const MapFileVerdict v = JudgeMapFile(r.text, d);
    EXPECT_EQ(v.damage, r.damage) << r.name << ": " << v.reason;
    // Only the start of the reason is fixed, so its wording can go on with details without
    // breaking the table.
    EXPECT_TRUE(v.reason.starts_with(r.reason)) << r.name << ": " << v.reason;
    EXPECT_EQ(!d.map.points.empty(), r.keepsPoints) << r.name;
  }
  // More points than a slot holds: the first ones are kept.
  std::string huge = head + "Plain\r\n 0,0\r\n 11\r\n";
  for (int i = 0; i < kMaxMapPoints + 10; ++i) huge += "1000,1000\r\n";
  MapFileDecode d = DecodeMapFile(huge);
  const MapFileVerdict v = JudgeMapFile(huge, d);
  EXPECT_EQ(v.damage, MapDamage::TooManyPoints) << v.reason;
  EXPECT_EQ(static_cast<int>(d.map.points.size()), kMaxMapPoints);
}

}  // namespace
}  // namespace velk
