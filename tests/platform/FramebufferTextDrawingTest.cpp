// Text drawn on demand gives the picture that drawing every print at once
// gives: a plain model of the screen (each print written pixel by pixel from
// the font, boxes and points on top, page switches and copies) follows a
// long random mix of operations, and both pages must match it wherever the
// framebuffer is read. The window's contract is checked on the way: a change
// of the shown picture moves the generation and the changed rows' marks.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Framebuffer.h"

namespace velk {
namespace {

class ScreenModel {
 public:
  explicit ScreenModel(const ScreenFonts& fonts) : fonts_(fonts) {
    for (auto& p : pages) p.assign(640 * 350, 0);
  }
  void SetTextRows(int rows) {
    textRows = rows;
    for (auto& p : pages) std::fill(p.begin(), p.end(), 0);
  }
  int CellHeight() const { return textRows == 25 ? 14 : 8; }
  void Print(int row, int column, const std::string& text, int fg, int bg) {
    const Font* font = CellHeight() == 14 ? fonts_.cell14.get() : fonts_.cell8.get();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int col = column + static_cast<int>(i);
      const int r = row + (col - 1) / 80, c = (col - 1) % 80;
      if (r > textRows) break;
      const int glyph = font ? font->GlyphOfPcByte(static_cast<unsigned char>(text[i])) : -1;
      for (int y = 0; y < CellHeight(); ++y) {
        const std::uint8_t bits = glyph >= 0 ? font->Row(glyph, y) : 0;
        for (int x = 0; x < 8; ++x)
          pages[active][((r - 1) * CellHeight() + y) * 640 + c * 8 + x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  void FillBox(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) pages[active][y * 640 + x] = static_cast<std::uint8_t>(colour);
  }
  void SetFonts(const ScreenFonts& fonts) { fonts_ = fonts; }

  std::array<std::vector<std::uint8_t>, 2> pages;
  int active = 0, visible = 0, textRows = 25;

 private:
  ScreenFonts fonts_;
};

TEST(FramebufferTextDrawing, OnDemandDrawingMatchesDrawingAtOnce) {
  if (SystemScreenFonts().cell14 == nullptr || SystemScreenFonts().cell8 == nullptr)
    GTEST_SKIP() << "console fonts not installed in " << kConsoleFontDir;
  for (const int textRows : {25, 43}) {
    Framebuffer fb;
    ASSERT_TRUE(fb.SetTextRows(textRows));
    ScreenModel model(SystemScreenFonts());
    model.SetTextRows(textRows);
    std::mt19937 random(textRows);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Few texts and colours, so cells are often printed with what they already show.
    const std::vector<std::string> texts = {std::string(80, ' '), "N0CALL>VELK:!4903.50N/07201.75W-Hi", "VLK",
                                            "\xC9\xCD\xCD\xBB", "Pos:", "   ", "\xDB\xDB"};
    std::uint64_t shownGeneration = fb.Generation();
    std::vector<std::uint8_t> shown = fb.PagePixels(fb.VisiblePage());
    int shownPage = fb.VisiblePage();
    std::vector<std::uint64_t> shownRows = fb.RowGenerations(fb.VisiblePage());
    for (int step = 0; step < 3000; ++step) {
      const int op = pick(0, 109);
      if (op >= 105) {
        // A whole row printed again, as the prompt line is for every packet.
        const std::string& text = texts[static_cast<std::size_t>(pick(0, static_cast<int>(texts.size()) - 1))];
        const int row = pick(1, textRows), fg = pick(0, 15);
        fb.PrintRow(row, 1, text, fg);
        model.Print(row, 1, (text + std::string(80, ' ')).substr(0, 80), fg, 0);
      } else if (op >= 100) {
        // The frame round one text row (the prompt line's), which waits with
        // the row's cells.
        const int row = pick(0, textRows - 1), colour = pick(0, 15), top = row * model.CellHeight();
        const int bottom = top + model.CellHeight() - 1;
        fb.Box(0, top, 639, bottom, colour);
        model.FillBox(0, top, 639, top, colour);
        model.FillBox(0, bottom, 639, bottom, colour);
        model.FillBox(0, top, 0, bottom, colour);
        model.FillBox(639, top, 639, bottom, colour);
      } else if (op < 55) {
        const std::string& text = texts[static_cast<std::size_t>(pick(0, static_cast<int>(texts.size()) - 1))];
        const int row = pick(1, textRows), column = pick(1, 80);
        const int fg = pick(0, 1) ? 15 : pick(0, 15), bg = pick(0, 3) ? 0 : pick(0, 15);
        fb.Print(row, column, text, fg, bg);
        model.Print(row, column, text, fg, bg);
      } else if (op < 70) {
        const int x = pick(0, 600), y = pick(0, 300), w = pick(0, 40), h = pick(0, 30);
        const int colour = pick(0, 15);
        fb.FillBox(x, y, x + w, y + h, colour);
        model.FillBox(x, y, x + w, y + h, colour);
      } else if (op < 78) {
        const int x = pick(0, 639), y = pick(0, 349), colour = pick(0, 15);
        fb.PSet(x, y, colour);
        model.FillBox(x, y, x, y, colour);
      } else if (op < 84) {
        const int x = pick(0, 639), y = pick(0, 349), page = pick(0, 1);
        ASSERT_EQ(fb.PixelOf(page, x, y), model.pages[page][y * 640 + x]) << "step " << step;
      } else if (op < 89) {
        const int active = pick(0, 1), visible = pick(0, 1);
        ASSERT_TRUE(fb.SetPages(active, visible));
        model.active = active;
        model.visible = visible;
      } else if (op < 92) {
        const int from = pick(0, 1);
        fb.CopyPage(from, 1 - from);
        model.pages[1 - from] = model.pages[from];
      } else if (op < 94) {
        fb.Cls();
        std::fill(model.pages[model.active].begin(), model.pages[model.active].end(), 0);
      } else if (op < 95) {
        // A system without fonts, then the real ones again: cells printed
        // meanwhile stay blank, the others keep their glyphs.
        const ScreenFonts fonts = pick(0, 1) ? ScreenFonts{} : SystemScreenFonts();
        fb.SetFonts(fonts);
        model.SetFonts(fonts);
      } else {
        // What a window would do at this moment: take the rows marked as
        // changed since the picture it showed, keep the rest.
        const int page = fb.VisiblePage();
        const std::vector<std::uint8_t>& now = fb.PagePixels(page);
        ASSERT_EQ(now, model.pages[page]) << "step " << step;
        if (page == shownPage) {
          const std::vector<std::uint64_t>& rows = fb.RowGenerations(page);
          if (now != shown) {
            ASSERT_NE(fb.Generation(), shownGeneration) << "step " << step;
          }
          for (int y = 0; y < 350; ++y) {
            const bool differs = !std::equal(now.begin() + y * 640, now.begin() + (y + 1) * 640, shown.begin() + y * 640);
            if (differs) {
              ASSERT_GT(rows[static_cast<std::size_t>(y)], shownGeneration) << "row " << y << " step " << step;
            }
          }
          shownRows = rows;
        }
        shown = now;
        shownPage = page;
        shownGeneration = fb.Generation();
      }
    }
    for (int page = 0; page < 2; ++page) EXPECT_EQ(fb.PagePixels(page), model.pages[page]) << textRows << " rows";
  }
}

TEST(FramebufferTextDrawing, ReprintingWhatIsShownChangesNothing) {
  Framebuffer fb;
  fb.Print(25, 1, std::string(80, ' '), 15, 0);
  fb.Print(25, 6, "N0CALL>VELK:>status", 15, 0);
  (void)fb.PagePixels(0);
  const std::uint64_t generation = fb.Generation();
  const std::vector<std::uint64_t> rows = fb.RowGenerations(0);
  // The packet line's way of writing: blanks across the row, the same text again.
  fb.Print(25, 1, std::string(80, ' '), 15, 0);
  fb.Print(25, 6, "N0CALL>VELK:>status", 15, 0);
  EXPECT_EQ(fb.RowGenerations(0), rows) << "no row is drawn again";
  fb.Print(1, 1, "A", 15, 0);
  fb.Print(1, 1, "A", 15, 0);
  EXPECT_NE(fb.Generation(), generation);
  const std::uint64_t after = fb.Generation();
  fb.Print(1, 1, "A", 15, 0);
  EXPECT_EQ(fb.Generation(), after) << "a cell showing the same character already";
}

}  // namespace
}  // namespace velk
