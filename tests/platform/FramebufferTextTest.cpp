// Text on the screen: the character shadow the text screens are tested on,
// glyph pixels from the console fonts through the PC character set, the
// layouts of 25 and 43 rows, and the reader of the font files.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <iterator>

#include "platform/Font.h"
#include "platform/Framebuffer.h"

namespace velk {
namespace {

// Only trailing blanks go. The leading ones show the column the text starts in, and a row of 80
// blanks becomes an empty string.
std::string Rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(FramebufferText, ShadowRowsAndColumns) {
  struct Row {
    const char* name;
    int row, column;
    std::string text;
    std::vector<std::pair<int, std::string>> expected;  // row -> trimmed shadow text
  };
  // Rows and columns count from 1. "ABCD" at column 79 puts A and B in columns 79 and 80, and C
  // and D go on at column 1 of row 3. "abcd" at column -1 loses a and b, so c lands in column 1.
  // After row 25 there is nowhere to go on: Y is dropped and nothing scrolls, so row 24 stays
  // empty.
  const std::vector<Row> rows = {
      {"plain", 3, 5, "HELLO", {{3, "    HELLO"}}},
      {"runs on past column 80", 2, 79, "ABCD", {{2, std::string(78, ' ') + "AB"}, {3, "CD"}}},
      {"cut at the bottom", 25, 80, "XY", {{25, std::string(79, ' ') + "X"}, {24, ""}, {1, ""}}},
      {"below the last row ignored", 26, 1, "Z", {{25, ""}}},
      {"columns before 1 skipped", 1, -1, "abcd", {{1, "cd"}}},
      {"PC character-set bytes kept", 1, 1, "\xC9\xCD\xBB", {{1, "\xC9\xCD\xBB"}}},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    fb.Print(r.row, r.column, r.text, 15);
    for (const auto& [row, text] : r.expected) EXPECT_EQ(Rtrim(fb.TextRow(row)), text) << r.name << " row " << row;
    EXPECT_EQ(fb.TextRow(1).size(), 80u) << r.name;
  }
  Framebuffer fb;
  fb.Print(1, 1, "TOP", 15);
  fb.Print(25, 1, "BOTTOM", 15);
  const std::string dump = fb.TextDump();
  // Each row takes 80 characters and one byte more, 81 in all, so row 25 starts at offset 24 * 81
  // = 1944.
  EXPECT_EQ(dump.size(), 25u * 81u);
  EXPECT_EQ(dump.substr(0, 4), "TOP ");
  EXPECT_EQ(dump.substr(24 * 81, 6), "BOTTOM");
}

// Fixture for the tests that need real glyphs. The skip in SetUp keeps the test body from running
// when either font is absent, which is why the tests dereference cell14 and cell8 without a check
// of their own.
class FramebufferFont : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SystemScreenFonts().cell14 == nullptr || SystemScreenFonts().cell8 == nullptr)
      GTEST_SKIP() << "console fonts not installed in " << kConsoleFontDir;
  }
  // True when the cell at (row, column) shows exactly glyph `glyph` of `font`.
  static ::testing::AssertionResult CellShows(const Framebuffer& fb, int row, int column, const Font& font, int glyph,
                                              int fg, int bg) {
    const int h = fb.CellHeight();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool on = font.Row(glyph, y) & (0x80 >> x);
        // Cells count from 1 and pixels from 0: with 14-line cells, row 2, column 3 starts at
        // pixel (16, 14).
        const int px = fb.Point((column - 1) * 8 + x, (row - 1) * h + y);
        if (px != (on ? fg : bg))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of the cell is " << px;
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(FramebufferFont, EveryPcCharacterHasAGlyph) {
  for (const Font* font : {SystemScreenFonts().cell14.get(), SystemScreenFonts().cell8.get()})
    for (int b = 1; b < 256; ++b) EXPECT_GE(font->GlyphOfPcByte(static_cast<unsigned char>(b)), 0) << "byte " << b;
}

TEST_F(FramebufferFont, CellsShowTheirGlyphs) {
  const Font& f14 = *SystemScreenFonts().cell14;
  const Font& f8 = *SystemScreenFonts().cell8;
  struct Row {
    const char* name;
    unsigned char byte;
    std::uint32_t unicode;
  };
  // Each row pairs a PC byte with its Unicode character. The screen gets the byte while the
  // expected glyph is looked up by the Unicode value, so a wrong entry in the character-set
  // mapping shows as wrong pixels.
  const std::vector<Row> rows = {
      {"letter", 'A', 'A'}, {"e acute", 0x82, 0x00E9}, {"double box corner", 0xC9, 0x2554},
      {"full block", 0xDB, 0x2588}, {"degree sign", 0xF8, 0x00B0}, {"house", 0x7F, 0x2302},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    const char text[2] = {static_cast<char>(r.byte), 0};
    fb.Print(2, 3, text, 14, 1);
    EXPECT_TRUE(CellShows(fb, 2, 3, f14, f14.GlyphOf(r.unicode), 14, 1)) << r.name << " on 25 rows";
    // With 43 rows the cells are 8 lines high, 43 * 8 = 344 lines in all. Row 43, column 80 is the
    // last cell, pixels 632 to 639 by 336 to 343.
    ASSERT_TRUE(fb.SetTextRows(43));
    fb.Print(43, 80, text, 10, 0);
    EXPECT_TRUE(CellShows(fb, 43, 80, f8, f8.GlyphOf(r.unicode), 10, 0)) << r.name << " on 43 rows";
    Framebuffer low;
    ASSERT_TRUE(low.SetMode(VideoMode::Ega200x16));
    low.Print(25, 1, text, 15, 4);
    EXPECT_TRUE(CellShows(low, 25, 1, f8, f8.GlyphOf(r.unicode), 15, 4)) << r.name << " on 640 x 200";
  }
  Framebuffer fb;
  fb.Print(1, 1, "\xDB", 14);
  for (int y = 0; y < 14; ++y) EXPECT_EQ(fb.Point(3, y), 14) << "full block fills the cell, row " << y;
  EXPECT_NE(f14.GlyphOfPcByte(0x82), f14.GlyphOfPcByte('e'));
}

TEST(FramebufferText, MissingFontLeavesBlankCells) {
  Framebuffer fb;
  fb.SetFonts({});
  EXPECT_TRUE(fb.FontMissing());
  // A ground in colour 7 shows which pixels Print paints: the two cells must turn to background 2,
  // and the pixels just outside them must keep 7.
  fb.FillBox(0, 0, 100, 30, 7);
  fb.Print(1, 2, "AB", 15, 2);
  EXPECT_EQ(fb.TextRow(1).substr(0, 3), " AB");
  for (int y = 0; y < 14; ++y)
    for (int x = 8; x < 24; ++x) ASSERT_EQ(fb.Point(x, y), 2) << x << "," << y;
  EXPECT_EQ(fb.Point(7, 0), 7);
  EXPECT_EQ(fb.Point(24, 0), 7);
  EXPECT_EQ(fb.Point(8, 14), 7);

  Framebuffer loaded;
  loaded.SetFonts(LoadScreenFonts("/nonexistent-font-dir"));
  EXPECT_TRUE(loaded.FontMissing());
}

// Builds a PSF2 font in memory: a 32-byte header, two glyphs of 4 bytes and, on request, a 9-byte
// Unicode table, so 40 or 49 bytes. The reader test depends on this layout when it cuts the data
// at 40 and changes byte 16.
std::vector<std::uint8_t> Psf2(bool withTable) {
  std::vector<std::uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
  auto le32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  le32(0);                  // version
  le32(32);                 // header size
  le32(withTable ? 1 : 0);  // flags
  le32(2);                  // glyphs
  le32(4);                  // bytes per glyph
  le32(4);                  // height
  le32(8);                  // width
  b.insert(b.end(), {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
  if (withTable) {
    // In the table 0xFF ends the entry of a glyph, and 0xFE starts a sequence of characters that
    // together stand for that glyph.
    b.insert(b.end(), {'a', 0xFF});                          // glyph 0: "a"
    b.insert(b.end(), {0xE2, 0x95, 0x94, 0xFE, 'x', 'y', 0xFF});  // glyph 1: U+2554, then a sequence
  }
  return b;
}

TEST(FramebufferText, FontFileReader) {
  const auto withTable = Font::FromBytes(Psf2(true));
  ASSERT_TRUE(withTable.has_value());
  EXPECT_EQ(withTable->Height(), 4);
  EXPECT_EQ(withTable->GlyphCount(), 2);
  EXPECT_EQ(withTable->GlyphOf('a'), 0);
  EXPECT_EQ(withTable->GlyphOfPcByte(0xC9), 1);
  EXPECT_EQ(withTable->GlyphOf('x'), -1) << "characters of a sequence are not single characters";
  // Glyph 1 starts at the fifth glyph byte, so its row 2 is the seventh, 0x77. The next two reads
  // lie past the height and past the glyph count and give an empty row.
  EXPECT_EQ(withTable->Row(1, 2), 0x77);
  EXPECT_EQ(withTable->Row(1, 4), 0);
  EXPECT_EQ(withTable->Row(7, 0), 0);

  const auto noTable = Font::FromBytes(Psf2(false));
  ASSERT_TRUE(noTable.has_value());
  EXPECT_EQ(noTable->GlyphOfPcByte(1), 1) << "a font without a table is in PC order";
  EXPECT_EQ(noTable->GlyphOfPcByte('a'), -1) << "beyond the font's glyphs";

  // A PSF1 header (magic, mode, 2-byte glyphs) and 256 glyphs of 0x0F rows.
  std::vector<std::uint8_t> psf1(4 + 256 * 2, 0x0F);
  const std::uint8_t header[] = {0x36, 0x04, 0x00, 0x02};
  std::copy(std::begin(header), std::end(header), psf1.begin());
  const auto one = Font::FromBytes(psf1);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->GlyphCount(), 256);
  EXPECT_EQ(one->GlyphOfPcByte('A'), 'A');

  // Cut or damaged files are refused, never read past their end.
  const std::vector<std::uint8_t> good = Psf2(true);
  for (std::size_t n = 0; n < 40; ++n) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_FALSE(Font::FromBytes(cut).has_value()) << "cut at " << n;
  }
  // From 40 bytes on both glyphs are whole and only the table is incomplete. The result is not
  // looked at; the call just has to return.
  for (std::size_t n = 40; n < good.size(); ++n) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
    Font::FromBytes(cut);  // a cut table is read as far as it goes
  }
  std::vector<std::uint8_t> huge = Psf2(true);
  // Byte 16 is the low byte of the glyph count, after the magic and three 4-byte fields. The count
  // goes from 2 to 255, which would take 1020 glyph bytes where the file has 8.
  huge[16] = 0xFF;  // glyph count far beyond the file
  EXPECT_FALSE(Font::FromBytes(huge).has_value());
  EXPECT_FALSE(Font::Load("/nonexistent/font.psf.gz").has_value());
}

TEST(FramebufferText, RealFontFileCutAnywhere) {
  gzFile f = gzopen((std::string(kConsoleFontDir) + "/" + kFont14Name).c_str(), "rb");
  if (f == nullptr) GTEST_SKIP() << "console fonts not installed";
  std::vector<std::uint8_t> bytes(65536);
  const int n = gzread(f, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(f);
  // gzread returns -1 on an error, and a negative number passed to resize would turn into a huge
  // size, so this check has to come first.
  ASSERT_GT(n, 0);
  bytes.resize(n);
  for (std::size_t cut = 0; cut < bytes.size(); cut += 37) {
    std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + cut);
    const auto font = Font::FromBytes(part);
    if (font) {
      EXPECT_EQ(font->Height(), 14);
    }
  }
  EXPECT_TRUE(Font::FromBytes(bytes).has_value());
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Compares PrintRow with the same result built from Print: blank all 80 columns, then print the
// text cut to what fits. Both screens first get a row of # in other colours, so a cell that
// PrintRow leaves unpainted shows.
TEST(FramebufferPrintRow, ShowsWhatABlankedRowAndThenTheTextWould) {
  struct Row {
    const char* name;
    int column;
    std::string text;
  };
  const Row rows[] = {
      {"from column 1", 1, "N0CALL>VELK:!3944.35N/10459.42W-"},
      {"from column 6", 6, "hello"},
      {"cut at column 80", 75, "0123456789"},
      {"longer than the row", 1, std::string(100, 'x')},
      {"column past the row: blanks only", 81, "lost"},
      {"column before the row: blanks only", 0, "lost"},
  };
  for (const Row& r : rows) {
    Framebuffer printed, expected;
    for (Framebuffer* fb : {&printed, &expected}) fb->Print(25, 1, std::string(80, '#'), 7, 1);
    printed.PrintRow(25, r.column, r.text, 15, 0);
    expected.Print(25, 1, std::string(80, ' '), 15, 0);
    // From column 75 there is room for 81 - 75 = 6 characters, "012345". Columns outside 1 to 80
    // are left out here because Print would still show "ost" for column 0, where PrintRow must
    // show blanks only.
    if (r.column >= 1 && r.column <= 80)
      expected.Print(25, r.column, r.text.substr(0, static_cast<std::size_t>(81 - r.column)), 15, 0);
    EXPECT_EQ(printed.TextRow(25), expected.TextRow(25)) << r.name;
    EXPECT_EQ(printed.PagePixels(0), expected.PagePixels(0)) << r.name;
  }
}

}  // namespace
}  // namespace velk
