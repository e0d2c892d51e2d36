// Drawing primitives of the screen: lines with styles, boxes, circles and
// arcs, flood fill and exclusive-or blocks, compared pixel by pixel on small
// regions and checked for clipping far off screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/Framebuffer.h"
#include "FramebufferTestArt.h"

namespace velk {
namespace {

using testart::LitPixels;
using testart::RegionIs;

TEST(FramebufferLine, PixelsOfLinesAndBoxes) {
  struct Row {
    const char* name;
    void (*draw)(Framebuffer&);
    std::vector<std::string> art;
  };
  // A style is read from its top bit and repeats every 16 pixels: 0x00FF leaves x 0 to 7 dark,
  // lights 8 to 15 and is dark again from 16. Pixels off the screen use up bits too, so 0x8888
  // begun at x -2 lights 2, 6, 10, 14 and 18. The shallow line must choose the same pixels from
  // either end.
  const std::vector<Row> rows = {
      {"shallow line", [](Framebuffer& fb) { fb.Line(1, 1, 8, 4, 15); },
       {"..........", ".FF.......", "...FF.....", ".....FF...", ".......FF.", ".........."}},
      {"same line drawn backwards", [](Framebuffer& fb) { fb.Line(8, 4, 1, 1, 15); },
       {"..........", ".FF.......", "...FF.....", ".....FF...", ".......FF.", ".........."}},
      {"steep line", [](Framebuffer& fb) { fb.Line(2, 0, 3, 4, 9); },
       {"..9.", "..9.", "...9", "...9", "...9"}},
      {"single point", [](Framebuffer& fb) { fb.Line(2, 1, 2, 1, 4); }, {"....", "..4.", "...."}},
      {"dashed pattern 00FF", [](Framebuffer& fb) { fb.Line(0, 0, 19, 0, 8, 0x00FF); },
       {"........88888888...."}},
      {"pattern starts off screen and runs on", [](Framebuffer& fb) { fb.Line(-2, 0, 18, 0, 14, 0x8888); },
       {"..E...E...E...E...E."}},
      {"box outline", [](Framebuffer& fb) { fb.Box(5, 4, 1, 1, 3); },
       {".......", ".33333.", ".3...3.", ".3...3.", ".33333.", "......."}},
      {"filled box clipped at the corner", [](Framebuffer& fb) { fb.FillBox(-5, -5, 2, 1, 2); },
       {"222..", "222..", "....."}},
      {"colour taken modulo 16", [](Framebuffer& fb) { fb.Line(0, 0, 2, 0, 17); }, {"111."}},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    r.draw(fb);
    EXPECT_TRUE(RegionIs(fb, 0, 0, r.art)) << r.name;
  }
}

TEST(FramebufferLine, FarOffCoordinatesAreClippedQuickly) {
  struct Row {
    const char* name;
    int x1, y1, x2, y2;
    int lit;
    std::vector<std::pair<int, int>> mustBeLit;
  };
  // The counts follow from the part on screen: the diagonal has x equal to y and is visible from 0
  // to 349, 350 pixels, while the anti-diagonal has x plus y equal to 0 and meets the screen at
  // (0, 0) alone. The last line keeps x 320 to 639, which is 320 pixels.
  const std::vector<Row> rows = {
      {"horizontal across", -31000, 5, 31000, 5, 640, {{0, 5}, {639, 5}}},
      {"vertical across", 100, -31000, 100, 31000, 350, {{100, 0}, {100, 349}}},
      {"diagonal through the corner", -31000, -31000, 31000, 31000, 350, {{0, 0}, {349, 349}}},
      {"anti-diagonal touching one pixel", -31000, 31000, 31000, -31000, 1, {{0, 0}}},
      {"wholly above", -31000, -31000, 31000, -30000, 0, {}},
      {"point off screen", 700, 10, 700, 10, 0, {}},
      {"far end to the right", 320, 175, 31000, 175, 320, {{639, 175}}},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    fb.Line(r.x1, r.y1, r.x2, r.y2, 15);
    EXPECT_EQ(LitPixels(fb), r.lit) << r.name;
    for (auto [x, y] : r.mustBeLit) EXPECT_EQ(fb.Point(x, y), 15) << r.name << " at " << x << "," << y;
  }
}

TEST(FramebufferLine, NothingWrapsPastTheRightEdge) {
  Framebuffer fb;
  fb.Line(630, 10, 700, 10, 15);
  fb.FillBox(636, 20, 660, 22, 15);
  Sprite block{8, 1, std::vector<std::uint8_t>(8, 15)};
  fb.PutXor(636, 30, block);
  // With 640 pixels to a row, x 640 of row 10 would be x 0 of row 11, so the row after each
  // drawing is checked too.
  for (int y : {10, 11, 20, 21, 22, 23, 30, 31})
    for (int x = 0; x < 30; ++x) ASSERT_EQ(fb.Point(x, y), 0) << "wrapped to " << x << "," << y;
  EXPECT_EQ(fb.Point(639, 10), 15);
  EXPECT_EQ(fb.Point(639, 30), 15);
}

// The pen ends on a line's second point, on the point set and on a circle's centre, which is where
// a following drawing string would begin.
TEST(FramebufferLine, PrimitivesMoveThePen) {
  Framebuffer fb;
  fb.Line(1, 2, 30, 40, 1);
  EXPECT_EQ(fb.PenX(), 30);
  EXPECT_EQ(fb.PenY(), 40);
  fb.PSet(7, 8, 1);
  EXPECT_EQ(fb.PenX(), 7);
  fb.Circle(100, 50, 10, 1);
  EXPECT_EQ(fb.PenX(), 100);
  EXPECT_EQ(fb.PenY(), 50);
}

TEST(FramebufferCircle, CursorSpriteShape) {
  // The map cursor: radius 4 in colour 14 around (4, 3) with the default aspect.
  Framebuffer fb;
  // The default aspect of about 0.729 turns radius 4 into a half height of 2.9, drawn as 3 rows
  // above and below the centre.
  fb.Circle(4, 3, 4, 14);
  EXPECT_TRUE(RegionIs(fb, 0, 0,
                       {"..EEEEE..", ".E.....E.", "E.......E", "E.......E", "E.......E", ".E.....E.",
                        "..EEEEE..", "........."}));
}

// Bounding box of the lit pixels of the active page.
struct Bounds {
  // The starting values lie beyond the 640 x 350 page, so the first lit pixel replaces all four.
  // With nothing lit, right stays below left.
  int left = 9999, top = 9999, right = -1, bottom = -1;
};
Bounds LitBounds(const Framebuffer& fb) {
  Bounds b;
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x)
      if (fb.Point(x, y) != 0) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST(FramebufferCircle, RadiiFollowTheAspect) {
  struct Row {
    const char* name;
    double radius, aspect;
    int halfWidth, halfHeight;
  };
  // Up to an aspect of 1 the radius is the half width and the height is scaled, 20 * 0.5 = 10;
  // above 1 it is the half height and the width is divided, 16 / 2 = 8. An aspect of 0 asks for
  // the default.
  const std::vector<Row> rows = {
      {"aspect 1 is round in pixels", 10, 1, 10, 10},
      {"aspect below 1 squashes the height", 20, 0.5, 20, 10},
      {"aspect above 1 narrows the width", 16, 2, 8, 16},
      {"default aspect on 640 x 350", 30, 0, 30, 22},  // 30 * 0.729
      {"radius 0 is the centre pixel", 0, 1, 0, 0},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    fb.Circle(100, 100, r.radius, 15, kFullCircle, kFullCircle, r.aspect);
    const Bounds b = LitBounds(fb);
    EXPECT_EQ(b.left, 100 - r.halfWidth) << r.name;
    EXPECT_EQ(b.right, 100 + r.halfWidth) << r.name;
    EXPECT_EQ(b.top, 100 - r.halfHeight) << r.name;
    EXPECT_EQ(b.bottom, 100 + r.halfHeight) << r.name;
  }
  Framebuffer cga;
  ASSERT_TRUE(cga.SetMode(VideoMode::Ega200x16));
  EXPECT_NEAR(cga.DefaultAspect(), 200.0 / 640 * 4 / 3, 1e-9);
}

TEST(FramebufferCircle, ArcsKeepToTheirAngles) {
  struct Row {
    const char* name;
    double start, end;
    bool (*allowed)(int dx, int dy);  // where a pixel of the arc may lie
    std::vector<std::pair<int, int>> mustBeLit;
  };
  // Angles are in radians from the right, counter-clockwise, while dy grows downwards. A start
  // greater than the end runs through 0: from 3.1 the arc passes the bottom and stops on the
  // right. 3.1 falls just short of pi, about 0.4 pixel above the centre at radius 10, hence the dy
  // of -1 allowed.
  const std::vector<Row> rows = {
      {"upper half", 0, std::numbers::pi, [](int, int dy) { return dy <= 0; }, {{0, -10}, {10, 0}, {-10, 0}}},
      {"lower half wraps through 0", 3.1, 0, [](int, int dy) { return dy >= -1; }, {{0, 10}}},
      {"first quadrant", 0, std::numbers::pi / 2, [](int dx, int dy) { return dx >= 0 && dy <= 0; },
       {{10, 0}, {0, -10}}},
      {"third quadrant", std::numbers::pi, 1.5 * std::numbers::pi,
       [](int dx, int dy) { return dx <= 0 && dy >= 0; }, {{-10, 0}, {0, 10}}},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    fb.Circle(50, 50, 10, 12, r.start, r.end, 1);
    int lit = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (fb.Point(x, y) != 0) {
          ++lit;
          EXPECT_TRUE(r.allowed(x - 50, y - 50)) << r.name << ": stray pixel at " << x - 50 << "," << y - 50;
        }
    // An arc that drew nothing would pass the stray pixel check, so a minimum is asked for as
    // well.
    EXPECT_GT(lit, 10) << r.name;
    for (auto [dx, dy] : r.mustBeLit) EXPECT_EQ(fb.Point(50 + dx, 50 + dy), 12) << r.name << " at " << dx << "," << dy;
  }
}

TEST(FramebufferCircle, NegativeAnglesDrawTheRadiusLines) {
  Framebuffer fb;
  // A negative angle counts as its absolute value and adds a line from the centre. Zero has no
  // negative that compares below zero, so -0.0001 is used, which at radius 10 still lies on row
  // 50.
  fb.Circle(50, 50, 10, 12, -0.0001, -std::numbers::pi / 2, 1);
  for (int d = 0; d <= 10; ++d) {
    EXPECT_EQ(fb.Point(50 + d, 50), 12) << "start radius at " << d;
    EXPECT_EQ(fb.Point(50, 50 - d), 12) << "end radius at " << d;
  }
}

TEST(FramebufferCircle, HugeAndFarCirclesAreClippedQuickly) {
  struct Row {
    const char* name;
    double x, y, radius;
    int minLit;
  };
  // The first circle has its lowest point at -31000 + 31100 = 100 under x 320 and rises less than
  // 2 pixels towards the sides of the screen, so it crosses the whole width. In the others the
  // edge misses the screen; its farthest corner is only about 365 pixels from (320, 175).
  const std::vector<Row> rows = {
      {"edge of a huge circle crosses the screen", 320, -31000, 31100, 600},
      {"centre far off, nothing visible", -31000, -31000, 10, 0},
      {"radius far beyond every pixel", 320, 175, 1e9, 0},
      {"screen inside the circle", 320, 175, 5000, 0},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    fb.Circle(r.x, r.y, r.radius, 15, kFullCircle, kFullCircle, 1);
    EXPECT_GE(LitPixels(fb), r.minLit) << r.name;
    if (r.minLit == 0) {
      EXPECT_EQ(LitPixels(fb), 0) << r.name;
    }
  }
}

TEST(FramebufferPaint, FillStopsAtItsBorder) {
  struct Row {
    const char* name;
    void (*border)(Framebuffer&);
    int seedX, seedY;
  };
  // The diamond's sides are joined only at pixel corners: a fill that also moved diagonally would
  // slip through them. In the last row, pixels of the fill colour lie inside the box and must not
  // act as a border.
  const std::vector<Row> rows = {
      {"box", [](Framebuffer& fb) { fb.Box(10, 10, 30, 20, 15); }, 20, 15},
      {"circle", [](Framebuffer& fb) { fb.Circle(50, 50, 12, 15); }, 50, 50},
      {"diamond of diagonal steps", [](Framebuffer& fb) { fb.SetPen(50, 50); fb.Draw("bd5h5e5f5g5", 15); }, 50, 49},
      {"region already holding the fill colour",
       [](Framebuffer& fb) { fb.Box(10, 10, 30, 20, 15); fb.FillBox(12, 12, 16, 14, 4); fb.PSet(25, 15, 4); }, 20, 15},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    r.border(fb);
    std::vector<std::uint8_t> before = fb.PagePixels(0);
    fb.Paint(r.seedX, r.seedY, 4, 15);
    const std::vector<std::uint8_t>& after = fb.PagePixels(0);
    // Everything reachable from the seed without crossing the border is
    // filled; everything else is as it was.
    std::vector<bool> inside(after.size(), false);
    std::vector<std::pair<int, int>> todo{{r.seedX, r.seedY}};
    // A simple reference fill with its own stack of points. The bounds test has to come before the
    // index is formed, and skipping pixels already marked lets the loop end.
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      if (x < 0 || y < 0 || x >= 640 || y >= 350) continue;
      const std::size_t i = y * 640 + x;
      if (inside[i] || before[i] == 15) continue;
      inside[i] = true;
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int filled = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (inside[i]) {
        ++filled;
        ASSERT_EQ(after[i], 4) << r.name << ": not filled at " << i % 640 << "," << i / 640;
      } else {
        ASSERT_EQ(after[i], before[i]) << r.name << ": changed outside at " << i % 640 << "," << i / 640;
      }
    }
    // The reference fill would leak through a gap in the border just as Paint would, and the two
    // would agree. The limits catch that: the diamond holds 41 pixels and the box 19 * 9 = 171.
    EXPECT_GT(filled, 20) << r.name;
    EXPECT_LT(filled, 1000) << r.name << ": the fill leaked";
  }
}

TEST(FramebufferPaint, EdgeCases) {
  Framebuffer fb;
  fb.Box(10, 10, 30, 20, 15);
  const std::vector<std::uint8_t> before = fb.PagePixels(0);
  fb.Paint(10, 10, 4, 15);  // seed on the border
  fb.Paint(-5, 10, 4, 15);  // seed off screen
  fb.Paint(700, 31000, 4, 15);
  EXPECT_EQ(fb.PagePixels(0), before);

  // A whole empty screen fills without running out of stack.
  Framebuffer empty;
  empty.Paint(320, 175, 2, 15);
  EXPECT_EQ(LitPixels(empty), 640 * 350);
}

TEST(FramebufferPaint, EachFillStartsAfresh) {
  // A fill keeps its marks of filled pixels between fills: none of them may
  // stop a later fill of the same or an overlapping area.
  Framebuffer fb;
  fb.Box(100, 100, 140, 130, 15);
  fb.Paint(120, 115, 4, 15);
  fb.Paint(120, 115, 2, 15);
  for (int y = 101; y <= 129; ++y)
    for (int x = 101; x <= 139; ++x) ASSERT_EQ(fb.Point(x, y), 2) << x << "," << y;
  fb.Box(90, 90, 150, 140, 15);
  // The seed lies between the two boxes. The fill goes round the inner box to (145, 135), since
  // that box still has its outline in colour 15.
  fb.Paint(95, 95, 5, 15);
  EXPECT_EQ(fb.Point(145, 135), 5);
  EXPECT_EQ(fb.Point(120, 115), 2) << "the inner box keeps its own fill";
}

TEST(FramebufferBlock, XorTwiceLeavesNoTrace) {
  Framebuffer fb;
  fb.Circle(4, 3, 4, 14);
  const Sprite cursor = fb.Get(0, 0, 8, 6);
  ASSERT_EQ(cursor.width, 9);
  ASSERT_EQ(cursor.height, 7);
  fb.Cls();
  for (int y = 0; y < 350; y += 7) fb.Line(0, y, 639, y, y % 16);
  fb.Circle(320, 175, 80, 13);
  const std::vector<std::uint8_t> picture = fb.PagePixels(0);
  struct Row {
    const char* name;
    int x, y;
  };
  const std::vector<Row> rows = {
      {"on screen", 100, 100}, {"over the top-left corner", -4, -3}, {"over the bottom-right corner", 636, 347},
      {"far away", -31000, 31000}, {"just off the right", 640, 10},
  };
  // Exclusive-or with the same value twice gives back the first pixel. That also holds at the
  // edges, if both puts are clipped alike.
  for (const Row& r : rows) {
    fb.PutXor(r.x, r.y, cursor);
    fb.PutXor(r.x, r.y, cursor);
    EXPECT_EQ(fb.PagePixels(0), picture) << r.name;
  }
  fb.PutXor(100, 100, cursor);
  EXPECT_NE(fb.PagePixels(0), picture) << "a single put shows the sprite";
}

TEST(FramebufferBlock, GetReadsOffScreenAsBlack) {
  Framebuffer fb;
  fb.FillBox(0, 0, 639, 349, 5);
  // Columns 637 to 639 are on the page and index 3 is x 640, so it reads 0. Index 3 * 5 begins the
  // last row, y 351, which is below the page.
  const Sprite s = fb.Get(637, 348, 641, 351);
  ASSERT_EQ(s.width, 5);
  ASSERT_EQ(s.height, 4);
  EXPECT_EQ(s.pixels[0], 5);
  EXPECT_EQ(s.pixels[3], 0);
  EXPECT_EQ(s.pixels[3 * 5], 0);
  const Sprite huge = fb.Get(-31000, -31000, 31000, 31000);
  EXPECT_LE(huge.width, 640);
  EXPECT_LE(huge.height, 350);
}

}  // namespace
}  // namespace velk
