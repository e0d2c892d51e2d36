/*
 * Checks the drawing of map symbols, overlay characters and the filter banner, partly against
 * stored pictures and partly by reading single pixels or counting lit ones. The fixture holds one
 * Station per test, with blank fonts and a range at which the large box is drawn. Drawings add up
 * on its screen, so loops clear it before each new picture. DrawSymbol may write to the colour it
 * is given, so tests that care about that call it directly with a variable of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../platform/FramebufferTestArt.h"
#include "Golden.h"
#include "app/Station.h"
#include "map/SymbolChart.h"
#include "map/SymbolTable.h"
#include "map/Symbols.h"
#include "platform/Png.h"

namespace velk {
namespace {

// A screen for symbols: text cells stay blank so no font enters the picture.
class SymbolFixture : public ::testing::Test {
 public:
  // Range 128 matters for symbols whose size follows the range: the large box 'q' shrinks to a
  // single pixel at 64.
  void SetUp() override {
    s.screen.SetFonts(ScreenFonts{});
    s.map.viewRange = 128;
  }
  // The colour arrives by value, so a change made by DrawSymbol ends here and the caller does not
  // see it. Course and speed come before the position in DrawSymbol but after the colour here.
  void Draw(char symbol, double x, double y, int colour, double course = 0, double speed = 0,
            double width = 0) {
    DrawSymbol(s, symbol, course, speed, x, y, colour, width);
  }
  int At(int x, int y) const { return s.screen.Point(x, y); }
  Station s;
};

TEST_F(SymbolFixture, GoldenPictures) {
  struct Row {
    const char* name;
    std::function<void(SymbolFixture&)> draw;
  };
  const Row rows[] = {
      {"symbols_glyphs",
       [](SymbolFixture& f) {
         for (int i = 0; i < 10; ++i) f.Draw(static_cast<char>('0' + i), 20 + 20 * i, 20, 10 + i % 6);
         for (int i = 0; i < 10; ++i) f.Draw(static_cast<char>('A' + i), 20 + 20 * i, 50, 9 + i % 7);
         f.Draw('.', 20, 80, 15);
         f.Draw('*', 80, 80, 15);
         f.Draw(']', 140, 80, 14);
         f.Draw('}', 170, 80, 14);
       }},
      {"symbols_vehicles",
       [](SymbolFixture& f) {
         f.Draw('\'', 30, 30, 15, 0);
         f.Draw('\'', 70, 30, 15, 90);
         f.Draw('\'', 110, 30, 15, 400);
         f.Draw('^', 150, 30, 15, 45);
         const std::string vehicles = ">Pvafkj=bURXYs";
         // Seven symbols to a row, 40 pixels apart: index 7, the '=', wraps to x 30, y 120.
         for (std::size_t i = 0; i < vehicles.size(); ++i) {
           f.Draw(vehicles[i], 30 + 40 * static_cast<double>(i % 7), 80 + 40 * static_cast<double>(i / 7), 12);
         }
       }},
      {"symbols_weather",
       [](SymbolFixture& f) {
         f.Draw('"', 40, 40, 9);
         f.Draw('(', 120, 40, 15);
         f.Draw('T', 200, 40, 11);
         f.Draw('$', 280, 40, 14);
         f.Draw('p', 360, 40, 15);
         f.Draw('@', 440, 40, 12);
         f.Draw(':', 520, 40, 15);
         f.Draw('t', 40, 130, 7);
         f.Draw('w', 120, 130, 9);
         f.Draw('{', 200, 130, 7);
         f.Draw('e', 280, 130, 11);
         f.Draw('g', 360, 130, 12);
         f.Draw('<', 440, 130, 12);
         f.Draw('Q', 520, 130, 13);
         // Switches flags on with -1 and off with 0. J and C come last so that the symbols before
         // them are drawn with the flag off.
         f.s.cfg.weatherLetters = -1;
         f.Draw('J', 40, 220, 14);
         f.Draw('C', 120, 220, 14);
       }},
      {"symbols_areas",
       [](SymbolFixture& f) {
         // Shapes 0-9 in colour 12 (10 x 12 + t), the second point 30 right and 20 up.
         for (int t = 0; t < 10; ++t) {
           const double x = 40 + 60 * (t % 5);
           const double y = 60 + 80 * (t / 5);
           // For 'l' the course and speed arguments carry the y and x of the second point. With t
           // = 7 the point is (160, 140), the second one (190, 120), and colour 127 means colour
           // 12, shape 7.
           f.Draw('l', x, y, 120 + t, y - 20, x + 30);
         }
         // Colour 141 is colour 14 with shape 1; the last argument, 6, is the width of the
         // corridor.
         f.Draw('l', 400, 100, 141, 60, 460, 6);  // a line with its corridor
         f.Draw('l', 500, 60, 142, 120, 500, 4);  // a vertical corridor alone
       }},
      {"symbol_chart", [](SymbolFixture& f) { SymbolChart(f.s); }},
  };
  for (const Row& row : rows) {
    Station& s = this->s;
    s.screen.Cls();
    // The weather picture leaves this flag on, so it is put back before each row; otherwise later
    // pictures would depend on the order of the table.
    s.cfg.weatherLetters = 0;
    row.draw(*this);
    EXPECT_TRUE(MatchesGolden(s.screen, row.name)) << row.name;
  }
}

TEST_F(SymbolFixture, RotationPrefix) {
  struct Row {
    const char* name;
    double course;
    const char* expected;
  };
  // A half is rounded up, so 90.5 becomes 91. 360 is still accepted as a turn, while courses above
  // it or below zero fall back to no turn.
  const Row rows[] = {
      {"north", 0, "TA 0"},       {"east", 90, "TA-90"},   {"fraction", 90.5, "TA-91"},
      {"full turn", 360, "TA-360"}, {"beyond a turn", 400, "TA 0"}, {"negative", -10, "TA 0"},
  };
  for (const Row& r : rows) EXPECT_EQ(RotationPrefix(r.course), r.expected) << r.name;
}

TEST_F(SymbolFixture, DigitsAndLettersAreBlackOnTheirColour) {
  Draw('7', 100, 100, 10);
  // The box is not symmetric about the point: from (100, 100) it reaches 4 pixels left and up, but
  // 5 right and 3 down. Black reads as 0, like a cleared screen, so the corners are what prove
  // that the box was drawn.
  EXPECT_EQ(At(96, 96), 10) << "box corner";
  EXPECT_EQ(At(105, 103), 10) << "box corner";
  EXPECT_EQ(At(101, 97), 0) << "the 7's top bar is black";

  Draw('C', 200, 100, 13);
  EXPECT_EQ(At(196, 100), 13) << "disc";
  EXPECT_EQ(At(198, 97), 0) << "the C is black";

  s.cfg.weatherLetters = -1;
  s.screen.Cls();
  Draw('C', 200, 100, 13);
  EXPECT_EQ(testart::LitPixels(s.screen), 1) << "with weather letters a C is only its pixel";
  EXPECT_EQ(At(200, 100), 13);
}

TEST_F(SymbolFixture, SymbolsThatChangeTheCallersColour) {
  struct Row {
    const char* name;
    char symbol;
    int colour;
    int expected;
  };
  // Gray, colour 8, is the exception that the disc and the sun leave alone. For the area, 128 is
  // split into colour 12 and shape 8, and only the 12 is handed back.
  const Row rows[] = {
      {"disc turns red", 'M', 15, 12}, {"gray disc stays gray", 'M', 8, 8},
      {"sun turns yellow", '$', 15, 14}, {"gray sun stays gray", '$', 8, 8},
      {"partly cloudy", 'p', 9, 14},     {"area takes its colour", 'l', 128, 12},
      {"dot keeps its colour", '/', 9, 9},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    // A fresh copy for each row, since DrawSymbol overwrites it.
    int colour = r.colour;
    DrawSymbol(s, r.symbol, 0, 0, 300, 150, colour);
    EXPECT_EQ(colour, r.expected) << r.name;
  }
}

TEST_F(SymbolFixture, GrayDiscHasNoStripes) {
  int colour = 8;
  DrawSymbol(s, 'M', 0, 0, 300, 150, colour);
  // The 20 by 20 square around the point may hold only black and gray; a single stripe pixel in
  // another colour ends the test.
  for (int y = 140; y < 160; ++y)
    for (int x = 290; x < 310; ++x) {
      const int c = At(x, y);
      ASSERT_TRUE(c == 0 || c == 8) << "pixel (" << x << "," << y << ") is " << c;
    }
  s.screen.Cls();
  colour = 15;
  DrawSymbol(s, 'M', 0, 0, 300, 150, colour);
  EXPECT_EQ(At(296, 147), 10) << "the green stripe";
  EXPECT_EQ(At(295, 149), 14) << "the yellow stripe";
}

TEST_F(SymbolFixture, SizeScaledSymbolsFollowTheRange) {
  struct Row {
    const char* name;
    char symbol;
    double range;
    int lit;  // pixels drawn; 1 means only the centre pixel
    int leftX;  // the leftmost lit column, when more than the pixel is drawn
  };
  // The large box is not centred on its point: at x 300 it runs from 172 to 364, which is 128 to
  // the left and 64 to the right. A lit value of -1 means that the edges are measured instead of
  // the pixels counted.
  const Row rows[] = {
      {"large box hidden at 64", 'q', 64, 1, 300},
      {"large box at 128 is 192 wide", 'q', 128, -1, 300 - 128},
      {"small box hidden at 4", '?', 4, 1, 300},
      {"small box at 8", '?', 8, -1, 300 - 64},
      {"circle hidden at 256", 'c', 256, 1, 300},
      {"island hidden at 8", 'i', 8, 1, 300},
      {"milepost hidden at 64", 'm', 64, 1, 300},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    s.map.viewRange = r.range;
    Draw(r.symbol, 300, 150, 15);
    if (r.lit == 1) {
      EXPECT_EQ(testart::LitPixels(s.screen), 1) << r.name;
      continue;
    }
    // Both start outside the screen, so if nothing is drawn left stays 640 and the comparison
    // fails.
    int left = 640, right = -1;
    for (int x = 0; x < 640; ++x)
      for (int y = 0; y < 350; ++y)
        if (At(x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_EQ(left, r.leftX) << r.name;
    if (r.symbol == 'q') {
      EXPECT_EQ(right - left, 192) << r.name;
    }
  }
}

TEST_F(SymbolFixture, TintDrawsSizeScaledSymbolsInRed) {
  s.map.feat.tint = -1;
  s.map.viewRange = 128;
  Draw('q', 300, 150, 15);
  // The left edge of the box, at x 172, must be red although the caller asked for colour 15.
  EXPECT_EQ(At(300 - 128, 150), 4);
}

TEST_F(SymbolFixture, ShapelessCharactersMarkOnePixel) {
  for (char c : {'`', '|', ' ', '~'}) {
    s.screen.Cls();
    Draw(c, 50, 60, 9);
    EXPECT_EQ(testart::LitPixels(s.screen), 1) << "'" << c << "'";
    EXPECT_EQ(At(50, 60), 9) << "'" << c << "'";
  }
}

TEST_F(SymbolFixture, EverySymbolStaysNearItsPointAndOnScreenEdges) {
  // Every code drawn at the corners of the screen and far off it: nothing
  // crashes, and no fill runs away over the screen.
  for (int c = 33; c <= 125; ++c) {
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {639.0, 349.0}, {-5000.0, 9000.0}, {320.0, 175.0}}) {
      s.screen.Cls();
      int colour = 14;
      DrawSymbol(s, static_cast<char>(c), 0, 0, x, y, colour);
      EXPECT_LT(testart::LitPixels(s.screen), 4000) << "symbol " << static_cast<char>(c) << " at " << x << "," << y;
    }
  }
}

TEST_F(SymbolFixture, FlatAreaObjectsAreNotFilled) {
  // A triangle or circle with no inside would flood the whole map.
  int colour = 128;  // filled triangle
  // The second point equals the first, (300, 150), so the triangle has neither height nor width.
  DrawSymbol(s, 'l', 150, 300, 300, 150, colour);  // apex on the base line
  EXPECT_LT(testart::LitPixels(s.screen), 100);
  s.screen.Cls();
  colour = 125;  // filled circle
  DrawSymbol(s, 'l', 150, 300, 300, 150, colour);  // radius 0
  EXPECT_LT(testart::LitPixels(s.screen), 100);
}

TEST_F(SymbolFixture, FilledRedTriangleArea) {
  int colour = 128;
  // The apex lies 20 pixels right of the point, and the base runs twice that far, back from 340 to
  // 300.
  DrawSymbol(s, 'l', 100, 320, 300, 150, colour);  // apex (320, 100), base (340,150)-(300,150)
  EXPECT_EQ(colour, 12);
  EXPECT_EQ(At(320, 130), 12) << "inside is filled";
  EXPECT_EQ(At(320, 90), 0) << "above the apex";
}

TEST(SymbolShownTest, FiltersSortSymbolsIntoClasses) {
  struct Row {
    const char* name;
    char symbol;
    const char* filter;
    bool expected;
  };
  // A filter is either a class code or a single symbol. "DoL" and the empty filter yield false
  // even for a car, so false does not always mean hidden: the caller must deal with those two
  // itself.
  const Row rows[] = {
      {"car is mobile", '>', "DoM", true},
      {"jet is the last mobile", '^', "DoM", true},
      {"sun is not mobile", '$', "DoM", false},
      {"sun is weather", '$', "DoW", true},
      {"WX station is weather", '_', "DoW", true},
      {"NWS is weather", 'W', "DoW", true},
      {"code 23 is weather", static_cast<char>(23), "DoW", true},
      {"car is not weather", '>', "DoW", false},
      {"house is neither", '-', "DoM", false},
      {"one symbol passes itself", '-', "-", true},
      {"one symbol only", '>', "-", false},
      {"latest decided elsewhere", '>', "DoL", false},
      {"no filter decided elsewhere", '>', "", false},
  };
  for (const Row& r : rows) EXPECT_EQ(SymbolShown(r.symbol, r.filter), r.expected) << r.name;
}

TEST(SymbolShownTest, BannerNamesTheFilter) {
  struct Row {
    const char* filter;
    const char* text;
  };
  const Row rows[] = {
      {"DoL", "ONLY LATEST  (within 2 hrs)"},
      {"DoM", "    ONLY Mobile Symbols    "},
      {"DoW", "    ONLY WEATHER Symbols   "},
      {">", "Displaying Just     Symbols"},
  };
  for (const Row& r : rows) {
    Station s;
    s.map.plot.justFilter = r.filter;
    s.core.justOn = -1;
    JustBanner(s);
    // The banner text is 27 characters wide, padded with blanks. For a single symbol the text
    // leaves a gap of five blanks, and the symbol is drawn there as pixels, which is why this
    // comparison cannot see it.
    EXPECT_EQ(s.screen.TextRow(1).substr(17, 27), r.text) << r.filter;
    EXPECT_EQ(s.screen.Point(132, 5), 14) << r.filter << ": the box";
  }
  Station s;
  s.map.plot.justFilter = ">";
  s.core.justOn = -1;
  JustBanner(s);
  EXPECT_EQ(s.screen.Point(276, 8), 15) << "the symbol itself";
  Station none;
  JustBanner(none);
  EXPECT_EQ(testart::LitPixels(none.screen), 0);
  // Space keeps the filter's text but switches it off: no banner then.
  Station off;
  off.map.plot.justFilter = "DoM";
  // The text alone is not enough to show the banner; justOn must be set too.
  off.core.justOn = 0;
  JustBanner(off);
  EXPECT_EQ(testart::LitPixels(off.screen), 0) << "filter switched off";
}

TEST(SymbolTableTest, NamesFromTheMenus) {
  EXPECT_EQ(SymbolName('>'), "Car");
  EXPECT_EQ(SymbolName('_'), "WXstn");
  // A character without a menu name gives an empty string.
  EXPECT_EQ(SymbolName('`'), "");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Aircraft and jets are filled outlines turned to their course: on every
// course the fill covers about as much as it does heading north, instead
// of leaving an outline where the fill's start fell outside the shape.
TEST_F(SymbolFixture, TurnedAircraftAreFilledOnEveryCourse) {
  for (char symbol : {'\'', '^'}) {
    s.screen.Cls();
    Draw(symbol, 320, 175, 15, 0);
    const int north = testart::LitPixels(s.screen);
    // Stops the test here if nothing was drawn, because the bounds below would both be 0 and every
    // course would fail.
    ASSERT_GT(north, 0);
    for (int course = 0; course < 360; course += 5) {
      s.screen.Cls();
      Draw(symbol, 320, 175, 15, course);
      const int lit = testart::LitPixels(s.screen);
      // The bounds are whole numbers: if the northward picture had 100 pixels, they would be 75
      // and 133, and 76 to 132 would pass. The slack allows for edges that fall on different
      // pixels when turned.
      EXPECT_GT(lit, north * 3 / 4) << symbol << " on course " << course;
      EXPECT_LT(lit, north * 4 / 3) << symbol << " on course " << course << ": the fill ran out";
    }
  }
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The overlay character of the table place, drawn on the symbol: white on a
// small black box centred on the station's point, whatever lies under it.
TEST_F(SymbolFixture, OverlayCharactersAreDrawnOnTheSymbol) {
  struct Row {
    char overlay;
    std::vector<std::string> art;  // 7 x 9 around the point (18, 17)..(24, 25) with (21, 21) the centre
  };
  // In the art, C is the colour 12 laid down beforehand, F is white and a dot is black. The outer
  // ring must stay C, so the box is 5 by 7 pixels and the character inside it 3 by 5, from (20,
  // 19) to (22, 23).
  const Row rows[] = {
      {'S', {"CCCCCCC", "C.....C", "C..FF.C", "C.F...C", "C..F..C", "C...F.C", "C.FF..C", "C.....C", "CCCCCCC"}},
      {'5', {"CCCCCCC", "C.....C", "C.FFF.C", "C.F...C", "C.FFF.C", "C...F.C", "C.FFF.C", "C.....C", "CCCCCCC"}},
      {'W', {"CCCCCCC", "C.....C", "C.F.F.C", "C.F.F.C", "C.FFF.C", "C.FFF.C", "C.F.F.C", "C.....C", "CCCCCCC"}},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    s.screen.FillBox(18, 17, 24, 25, 12);  // a symbol's colour under it
    DrawOverlay(s.screen, r.overlay, 21, 21);
    EXPECT_TRUE(testart::RegionIs(s.screen, 18, 17, r.art)) << r.overlay;
  }
  // Every letter and digit has a picture of its own.
  std::vector<std::vector<std::string>> seen;
  for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    s.screen.Cls();
    DrawOverlay(s.screen, c, 21, 21);
    const std::vector<std::string> picture = testart::Region(s.screen, 18, 17, 7, 9);
    // On a cleared screen the black box adds no lit pixels, so this counts the white strokes
    // alone.
    EXPECT_GT(testart::LitPixels(s.screen), 2) << c;
    for (const auto& other : seen) EXPECT_NE(picture, other) << c << " looks like another character";
    seen.push_back(picture);
  }
  // The tables and anything that is no overlay draw nothing.
  for (char c : {'/', '\\', 'a', ' ', '\0', '#', '~'}) {
    s.screen.Cls();
    DrawOverlay(s.screen, c, 21, 21);
    EXPECT_EQ(testart::LitPixels(s.screen), 0) << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace velk
