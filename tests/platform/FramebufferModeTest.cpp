// Screen modes, text layouts and pages: what each mode offers, what a display
// that refuses a mode leaves behind, and when the visible picture counts as changed.
#include <gtest/gtest.h>

#include "app/RunStation.h"
#include "app/Station.h"
#include "platform/Framebuffer.h"

namespace velk {
namespace {

TEST(FramebufferMode, WhatEachModeOffers) {
  struct Row {
    const char* name;
    VideoMode mode;
    int height, colours, cellHeight;
    bool rows43, secondPage;
  };
  // Each text layout has to fit its picture: 25 rows of 14 lines fill 350, 25 rows of 8 fill 200,
  // and 43 rows of 8 take 344 of the 350 lines. 43 rows would not fit in 200.
  const std::vector<Row> rows = {
      {"640 x 350 x 16", VideoMode::Ega350x16, 350, 16, 14, true, true},
      {"640 x 200 x 16", VideoMode::Ega200x16, 200, 16, 8, false, false},
      {"640 x 200 x 2", VideoMode::Cga200x2, 200, 2, 8, false, false},
  };
  for (const Row& r : rows) {
    Framebuffer fb;
    ASSERT_TRUE(fb.SetMode(r.mode)) << r.name;
    EXPECT_EQ(fb.Width(), 640) << r.name;
    EXPECT_EQ(fb.Height(), r.height) << r.name;
    EXPECT_EQ(fb.Colours(), r.colours) << r.name;
    EXPECT_EQ(fb.CellHeight(), r.cellHeight) << r.name;
    EXPECT_EQ(fb.PagePixels(0).size(), 640u * r.height) << r.name;
    EXPECT_EQ(fb.SetPages(1, 1), r.secondPage) << r.name;
    EXPECT_EQ(fb.SetTextRows(43), r.rows43) << r.name;
    if (r.rows43) {
      EXPECT_EQ(fb.CellHeight(), 8) << r.name;
    }
    EXPECT_FALSE(fb.SetTextRows(50)) << r.name;
    EXPECT_FALSE(fb.SetPages(2, 0)) << r.name;
  }
}

TEST(FramebufferMode, RefusalsLeaveTheOldState) {
  Framebuffer fb;
  fb.RefuseMode(VideoMode::Ega200x16);
  // The refusal is set up before the request. A refused call must not have half applied itself, so
  // mode and height are still those a new framebuffer starts with.
  EXPECT_FALSE(fb.SetMode(VideoMode::Ega200x16));
  EXPECT_EQ(fb.Mode(), VideoMode::Ega350x16);
  EXPECT_EQ(fb.Height(), 350);
  fb.RefuseTextRows(43);
  EXPECT_FALSE(fb.SetTextRows(43));
  EXPECT_EQ(fb.TextRows(), 25);
  EXPECT_TRUE(fb.SetTextRows(25));
  fb.RefuseSecondPage();
  EXPECT_FALSE(fb.SetPages(1, 0));
  EXPECT_TRUE(fb.SetPages(0, 0));
  EXPECT_EQ(fb.ActivePage(), 0);
  fb.RefuseSecondPage(false);
  EXPECT_TRUE(fb.SetPages(1, 0));
}

TEST(FramebufferMode, DisplayTestFallsBackOnRefusals) {
  struct Row {
    const char* name;
    bool refuse350, refuse200x16, refuse43, refuseSecond;
    DisplayAdapter videoMode;
    VideoMode mode;
    int textRowsMax, twoPages, centreY;
  };
  // The refusals decide how far DisplayTest falls: 640 x 350, then 640 x 200 in 16 colours, then
  // in two. centreY is half the height, 350 / 2 = 175 or 200 / 2 = 100, and twoPages is 1 or 0.
  const std::vector<Row> rows = {
      {"everything offered", false, false, false, false, DisplayAdapter::Vga, VideoMode::Ega350x16, 43, 1, 175},
      {"no 43 rows", false, false, true, false, DisplayAdapter::Vga, VideoMode::Ega350x16, 25, 1, 175},
      {"no second page", false, false, false, true, DisplayAdapter::Vga, VideoMode::Ega350x16, 43, 0, 175},
      {"no 640 x 350", true, false, false, false, DisplayAdapter::Ega, VideoMode::Ega200x16, 25, 0, 100},
      {"only two colours", true, true, false, false, DisplayAdapter::Cga, VideoMode::Cga200x2, 25, 0, 100},
  };
  for (const Row& r : rows) {
    Station s;
    s.screen.RefuseMode(VideoMode::Ega350x16, r.refuse350);
    s.screen.RefuseMode(VideoMode::Ega200x16, r.refuse200x16);
    s.screen.RefuseTextRows(43, r.refuse43);
    s.screen.RefuseSecondPage(r.refuseSecond);
    DisplayTest(s);
    EXPECT_EQ(s.core.videoMode, r.videoMode) << r.name;
    EXPECT_EQ(s.screen.Mode(), r.mode) << r.name;
    EXPECT_EQ(s.core.textRowsMax, r.textRowsMax) << r.name;
    EXPECT_EQ(s.core.twoPages, r.twoPages) << r.name;
    EXPECT_EQ(s.core.centreY, r.centreY) << r.name;
    // Probing must not leave its last trial behind: even where 43 rows and page 1 are offered, the
    // screen ends on 25 rows and page 0.
    EXPECT_EQ(s.screen.TextRows(), 25) << r.name;
    EXPECT_EQ(s.screen.ActivePage(), 0) << r.name;
  }
}

TEST(FramebufferMode, TwoColourScreenDrawsEveryColourWhite) {
  Framebuffer fb;
  ASSERT_TRUE(fb.SetMode(VideoMode::Cga200x2));
  // Here 14 is stored as 15. The modulo 16 comes before that step: 16 becomes 0 and stays black
  // rather than turning white.
  fb.PSet(1, 1, 14);
  fb.PSet(2, 1, 0);
  fb.PSet(3, 1, 16);
  EXPECT_EQ(fb.Point(1, 1), 15);
  EXPECT_EQ(fb.Point(2, 1), 0);
  EXPECT_EQ(fb.Point(3, 1), 0);
  // A fill bounded by "yellow" stops at the white outline it drew.
  fb.Box(10, 10, 20, 20, 14);
  // Fill colour 9 and border 14 both have to become 15 here. Compared as a raw 14, the border
  // would never match the outline's 15 pixels and the fill would run out to (25, 15).
  fb.Paint(15, 15, 9, 14);
  EXPECT_EQ(fb.Point(15, 15), 15);
  EXPECT_EQ(fb.Point(25, 15), 0);
}

TEST(FramebufferPages, DrawingAndShowingPages) {
  Framebuffer fb;
  ASSERT_TRUE(fb.SetPages(1, 0));
  const std::uint64_t g0 = fb.Generation();
  fb.FillBox(0, 15, 10, 25, 4);
  fb.Print(1, 1, "MAP", 15);
  EXPECT_EQ(fb.Generation(), g0) << "drawing on the hidden page changes nothing seen";
  EXPECT_EQ(fb.PixelOf(1, 5, 20), 4);
  EXPECT_EQ(fb.PixelOf(0, 5, 20), 0);
  // TextRow reads the active page and VisibleTextDump the shown one, which is why the same row
  // gives MAP here and blanks below.
  EXPECT_EQ(fb.TextRow(1).substr(0, 3), "MAP");
  EXPECT_EQ(fb.VisibleTextDump().substr(0, 3), "   ");

  ASSERT_TRUE(fb.SetPages(1, 1));
  const std::uint64_t g1 = fb.Generation();
  EXPECT_NE(g1, g0) << "showing the other page";
  EXPECT_EQ(fb.VisibleTextDump().substr(0, 3), "MAP");
  fb.PSet(100, 100, 2);
  EXPECT_NE(fb.Generation(), g1) << "drawing on the shown page";

  ASSERT_TRUE(fb.SetPages(0, 1));
  fb.CopyPage(1, 0);
  EXPECT_EQ(fb.PixelOf(0, 5, 20), 4);
  EXPECT_EQ(fb.TextRow(1).substr(0, 3), "MAP");
  fb.Cls();
  EXPECT_EQ(fb.PixelOf(0, 5, 20), 0);
  EXPECT_EQ(fb.PixelOf(1, 5, 20), 4);
  EXPECT_EQ(fb.TextRow(1), std::string(80, ' '));
  // Reads outside the pages or the picture give -1, which no colour number can be.
  EXPECT_EQ(fb.PixelOf(2, 0, 0), -1);
  EXPECT_EQ(fb.Point(-1, 0), -1);
  EXPECT_EQ(fb.Point(0, 350), -1);
}

TEST(FramebufferPages, ChangingTheTextLayoutClearsTheScreen) {
  Framebuffer fb;
  fb.FillBox(0, 0, 639, 349, 3);
  fb.Print(1, 1, "X", 15);
  const std::uint64_t g = fb.Generation();
  // Both pixels and characters are dropped, since a cell changes from 14 to 8 lines. Rows count
  // from 1, and a row past the layout's last gives an empty string instead of 80 blanks.
  ASSERT_TRUE(fb.SetTextRows(43));
  EXPECT_NE(fb.Generation(), g);
  EXPECT_EQ(fb.Point(300, 300), 0);
  EXPECT_EQ(fb.TextRow(1), std::string(80, ' '));
  EXPECT_EQ(fb.TextRow(43), std::string(80, ' '));
  EXPECT_EQ(fb.TextRow(44), "");
  ASSERT_TRUE(fb.SetTextRows(25));
  EXPECT_EQ(fb.TextRow(26), "");
}

}  // namespace
}  // namespace velk
