// The turtle drawing-string language: glyphs of the symbol set drawn as the
// symbols draw them, the move commands, prefixes, colour and rotation, and
// strings that are damaged.
#include <gtest/gtest.h>

#include <chrono>

#include "FramebufferTestArt.h"
#include "platform/Framebuffer.h"

namespace velk {
namespace {

using testart::LitPixels;
using testart::RegionIs;

// Each string starts at the row's pen position and is compared with the whole picture, so a
// missing pixel and a stray one both fail.
TEST(DrawString, GlyphsOfTheSymbolSet) {
  // Digits and letters are drawn in colour 0 over a filled symbol.
  struct Row {
    const char* name;
    const char* commands;
    int x, y;
    std::vector<std::string> art;
  };
  // Digit 1 from (3, 4): u3 climbs to (3, 1), g and e step down-left to (2, 2) and back, d5 runs
  // down to (3, 6), then r and l2 draw the foot from x 4 to 2. A letter without a number moves one
  // pixel.
  const std::vector<Row> rows = {
      {"digit 1", "c0u3ged5rl2", 3, 4,
       {"EEEEEEE", "EEE.EEE", "EE..EEE", "EEE.EEE", "EEE.EEE", "EEE.EEE", "EE...EE", "EEEEEEE"}},
      {"digit 7", "c0bm-2,-2ur5g4d", 3, 4,
       {"EEEEEEEE", "E......E", "E.EEE.EE", "EEEE.EEE", "EEE.EEEE", "EE.EEEEE", "EE.EEEEE", "EEEEEEEE"}},
      {"letter A", "c0bm-3,+2u3e2f2d3bm-4,-2c0r3", 4, 4,
       {"EEEEEEE", "EEE.EEE", "EE.E.EE", "E.EEE.E", "E.....E", "E.EEE.E", "E.EEE.E", "EEEEEEE"}},
      {"plus sign", "c0nl4nr4nu4nd4", 4, 4,
       {"EEEE.EEEE", "EEEE.EEEE", "EEEE.EEEE", "EEEE.EEEE", ".........", "EEEE.EEEE", "EEEE.EEEE", "EEEE.EEEE",
        "EEEE.EEEE"}},
      {"cross", "c0ne4nf4ng4nh4", 4, 4,
       {".EEEEEEE.", "E.EEEEE.E", "EE.EEE.EE", "EEE.E.EEE", "EEEE.EEEE", "EEE.E.EEE", "EE.EEE.EE", "E.EEEEE.E",
        ".EEEEEEE."}},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    // Colour 14 is the E of the art and lies under the whole compared region. Each string begins
    // with c0, so the 14 passed to Draw does not show in the glyph.
    fb.FillBox(0, 0, 20, 20, 14);
    fb.SetPen(r.x, r.y);
    fb.Draw(r.commands, 14);
    EXPECT_TRUE(RegionIs(fb, 0, 0, r.art)) << r.name << " \"" << r.commands << "\"";
  }
}

TEST(DrawString, MovesPrefixesColourAndRotation) {
  struct Row {
    const char* name;
    const char* commands;
    std::vector<std::string> art;  // 9 x 9 around the start point (4, 4)
  };
  // TA takes degrees, counter-clockwise: in "TA180R2TA0U2" R2 runs left from (4, 4) to (2, 4),
  // then U2 climbs unturned to (2, 2). In "r2c4r2" the second stroke starts on the pixel where the
  // first ended, so x 6 ends up in colour 4.
  const std::vector<Row> rows = {
      {"each direction with a count", "u2bd2r2bl2d2bu2l2bf0",
       {".........", ".........", "....F....", "....F....", "..FFFFF..", "....F....", "....F....", ".........",
        "........."}},
      {"diagonals without count move one", "nenfngnh",
       {".........", ".........", ".........", "...F.F...", "....F....", "...F.F...", ".........", ".........",
        "........."}},
      {"relative m with a sign on the first number", "m+3,-2",
       {".........", ".........", ".......F.", ".....FF..", "....F....", ".........", ".........", ".........",
        "........."}},
      {"a sign only on the second number is absolute", "bm0,0m2,+3",
       {"F........", ".F.......", ".F.......", "..F......", ".........", ".........", ".........", ".........",
        "........."}},
      {"b moves without drawing, n returns", "br2nu2d2",
       {".........", ".........", "......F..", "......F..", "......F..", "......F..", "......F..", ".........",
        "........."}},
      {"c changes the colour on the way", "r2c4r2",
       {".........", ".........", ".........", ".........", "....FF444", ".........", ".........", ".........",
        "........."}},
      {"TA90 turns right into up", "ta90r3",
       {".........", "....F....", "....F....", "....F....", "....F....", ".........", ".........", ".........",
        "........."}},
      {"TA-90 turns right into down and rotates relative m", "ta-90m+2,0",
       {".........", ".........", ".........", ".........", "....F....", "....F....", "....F....", ".........",
        "........."}},
      {"TA0 restores", "TA180R2TA0U2",
       {".........", ".........", "..F......", "..F......", "..FFF....", ".........", ".........", ".........",
        "........."}},
      {"absolute m is not rotated; upper case and blanks work", "TA90 M 6 , 4",
       {".........", ".........", ".........", ".........", "....FFF..", ".........", ".........", ".........",
        "........."}},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    fb.SetPen(4, 4);
    fb.Draw(r.commands, 15);
    EXPECT_TRUE(RegionIs(fb, 0, 0, r.art)) << r.name << " \"" << r.commands << "\"";
  }
}

TEST(DrawString, PenIsSharedWithTheOtherPrimitives) {
  Framebuffer fb;
  // The line leaves the pen on its end point (10, 10), so r2 goes on from there to (12, 10).
  fb.Line(0, 0, 10, 10, 1);
  fb.Draw("r2", 15);
  EXPECT_EQ(fb.Point(11, 10), 15);
  EXPECT_EQ(fb.Point(12, 10), 15);
  EXPECT_EQ(fb.PenX(), 12);
  EXPECT_EQ(fb.PenY(), 10);
  // PSet moves the pen as well, and bd3 takes it from y 100 to 103.
  fb.PSet(100, 100, 2);
  fb.Draw("bd3", 15);
  EXPECT_EQ(fb.PenY(), 103);
  EXPECT_EQ(fb.Point(100, 102), 0) << "b moves without drawing";
}

TEST(DrawString, DamagedStringsNeverFail) {
  // Covers missing numbers, commands cut short, unknown letters, counts too large for an int and
  // moves to the ends of its range.
  const std::vector<const char*> strings = {
      "", "m", "m,", "m+", "m-,", "m+5", "ta", "t", "tax", "c", "c99", "u99999999999999", "bnbnbn", "xyz!?",
      "m-31000,-31000m+31000,31000", "ta45u1000000d1000000", "n", "b", ";;;", "m+2147483647,-2147483648",
  };
  // What counts is that Draw returns from each string; the pixels it leaves are not prescribed.
  for (const char* s : strings) {
    Framebuffer fb;
    fb.SetPen(320, 175);
    fb.Draw(s, 15);
    EXPECT_LE(LitPixels(fb), 640 * 350) << "\"" << s << "\"";
  }
  Framebuffer fb;
  fb.SetPen(10, 10);
  fb.Draw("m-31000,+31000", 15);  // a long way down-left, through the bottom-left corner region
  EXPECT_EQ(fb.Point(10, 10), 15);
  // Ten diagonal steps lead from (10, 10) to (0, 20), the last pixel before the line leaves the
  // left edge.
  EXPECT_EQ(fb.Point(0, 20), 15);
}

}  // namespace
}  // namespace velk
