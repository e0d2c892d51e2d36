// The station's screen: a software framebuffer that behaves like the PC's
// EGA/CGA graphics adapter as a BASIC program sees it. Two pages of 4-bit
// pixels, text printed at row and column from a bitmap font, and the drawing
// primitives the map, the symbols and every text screen are built from.
// Everything is clipped to the screen; coordinates far off screen never fail.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Colour.h"
#include "platform/Font.h"

namespace velk {

enum class VideoMode {
  Ega350x16,  // 640 x 350, 16 colours, two pages (the normal mode)
  Ega200x16,  // 640 x 200, 16 colours
  Cga200x2,   // 640 x 200, 2 colours
};

struct Rgb {
  std::uint8_t r, g, b;
};
// The 16 standard EGA colours, index = colour number (ColourNumber).
extern const std::array<Rgb, 16> kEgaPalette;
inline const Rgb& PaletteRgb(Colour colour) { return kEgaPalette[static_cast<std::size_t>(ColourNumber(colour))]; }

// A captured block of pixels (BASIC GET), placed back with exclusive-or.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major colour numbers
};

// std::lround (halves away from zero) without the library call, for the
// pixel coordinates every line and circle rounds; the same result for every
// value, the library's for those beyond a pixel's range and for NaN.
inline long RoundHalfAway(double x) {
  if (!(x > -1e15 && x < 1e15)) return std::lround(x);
  long whole = static_cast<long>(x);  // towards zero
  const double fraction = x - static_cast<double>(whole);  // exact at this size
  if (fraction >= 0.5) ++whole;
  else if (fraction <= -0.5) --whole;
  return whole;
}

// Flags for Circle: BASIC lets the start and end angles be omitted.
inline constexpr double kFullCircle = -1e9;

class Framebuffer {
 public:
  Framebuffer();

  // Mode selection. Returns false when the mode is refused (RefuseMode lets a
  // test play a display that lacks it); a refused mode leaves the old one.
  bool SetMode(VideoMode mode);
  void RefuseMode(VideoMode mode, bool refused = true);
  VideoMode Mode() const { return mode_; }
  int Width() const { return 640; }
  int Height() const;        // 350 or 200
  int Colours() const;       // 16 or 2

  // Text layout: 25 rows (8 x 14 cells on 640 x 350, 8 x 8 on 640 x 200) or
  // 43 rows (8 x 8 cells, 640 x 350 only). False when refused. A change of
  // layout clears both pages, as the PC's adapter does.
  bool SetTextRows(int rows);
  void RefuseTextRows(int rows, bool refused = true);
  int TextRows() const { return textRows_; }
  int CellHeight() const;    // pixel rows per text row

  // Pages: drawing goes to the active page, the window shows the visible one.
  // SetPages returns false when the mode has no second page or it is refused.
  bool SetPages(int activePage, int visiblePage);
  void RefuseSecondPage(bool refused = true);
  int ActivePage() const { return activePage_; }
  int VisiblePage() const { return visiblePage_; }
  void CopyPage(int from, int to);

  // Clears the active page (pixels and character shadow) to colour 0.
  void Cls();

  // Colour numbers are taken modulo 16; on the two-colour screen every
  // colour but 0 is drawn as 15 (white), so pictures stay visible there.
  int ScreenColour(int colour) const;

  // Pixels. Point returns -1 off screen.
  void PSet(int x, int y, int colour);
  void PSet(int x, int y, Colour colour) { PSet(x, y, ColourNumber(colour)); }
  int Point(int x, int y) const;
  int PixelOf(int page, int x, int y) const;

  // Lines and boxes. style is BASIC's 16-bit line style: bit 15 first, a set
  // bit draws a pixel; the pattern runs on along the line.
  void Line(int x1, int y1, int x2, int y2, int colour, std::uint16_t style = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour, std::uint16_t style = 0xFFFF);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // The same, in a named colour. FIXME: the int forms go once every caller
  // names its colours.
  void Line(int x1, int y1, int x2, int y2, Colour colour, std::uint16_t style = 0xFFFF) {
    Line(x1, y1, x2, y2, ColourNumber(colour), style);
  }
  void Box(int x1, int y1, int x2, int y2, Colour colour, std::uint16_t style = 0xFFFF) {
    Box(x1, y1, x2, y2, ColourNumber(colour), style);
  }
  void FillBox(int x1, int y1, int x2, int y2, Colour colour) { FillBox(x1, y1, x2, y2, ColourNumber(colour)); }

  // Circle, ellipse and arc. Angles in radians counter-clockwise from the
  // positive x axis (kFullCircle for a whole circle); aspect < 1 squashes the
  // vertical radius (ry = r * aspect), aspect > 1 the horizontal one
  // (rx = r / aspect). aspect <= 0 means the screen's default aspect, which
  // makes a round circle on the 640 x 350 screen. A negative angle counts as
  // its magnitude and also draws the radius line to that end of the arc.
  void Circle(double x, double y, double radius, int colour,
              double startAngle = kFullCircle, double endAngle = kFullCircle,
              double aspect = 0);
  void Circle(double x, double y, double radius, Colour colour, double startAngle = kFullCircle,
              double endAngle = kFullCircle, double aspect = 0) {
    Circle(x, y, radius, ColourNumber(colour), startAngle, endAngle, aspect);
  }
  double DefaultAspect() const;

  // Flood fill from (x, y) with the fill colour up to pixels of the border colour.
  void Paint(int x, int y, int fillColour, int borderColour);

  // The turtle drawing-string language (u d l r e f g h, m, b, n, c, TA).
  // The pen starts at the last point referenced by a primitive (SetPen sets it)
  // and draws in `colour` until a c command changes it.
  void Draw(std::string_view commands, int colour);
  void SetPen(double x, double y) { penX_ = x; penY_ = y; }
  double PenX() const { return penX_; }
  double PenY() const { return penY_; }

  // Capture a block (inclusive corners) and place it back with exclusive-or.
  Sprite Get(int x1, int y1, int x2, int y2) const;
  void PutXor(int x, int y, const Sprite& sprite);

  // Text. Row and column are 1-based; text runs on past column 80 to the next
  // row and is cut at the bottom. Bytes are PC character-set codes.
  // Each cell written is kept in the character shadow.
  //
  // A text cell's pixels are drawn when they are next needed (the picture is
  // read, or anything else draws on the page), not at once: a row printed as
  // blanks and then as text costs one drawing of each cell, and a cell that
  // already shows the same character in the same colours costs nothing.
  // What any reader sees is the same as if every print had drawn at once.
  void Print(int row, int column, std::string_view text, int foreground, int background = 0);
  // A whole row: blanks, then the text from `column` (1..80) cut at column 80,
  // then blanks, in one print, as a row blanked and then written would show.
  void PrintRow(int row, int column, std::string_view text, int foreground, int background = 0);
  void Print(int row, int column, std::string_view text, Colour foreground, Colour background = Colour::Black) {
    Print(row, column, text, ColourNumber(foreground), ColourNumber(background));
  }
  void PrintRow(int row, int column, std::string_view text, Colour foreground, Colour background = Colour::Black) {
    PrintRow(row, column, text, ColourNumber(foreground), ColourNumber(background));
  }
  // The character shadow of the active page: one 80-character row, or all rows.
  std::string TextRow(int row) const;
  std::string TextDump() const;
  // Shadow of the visible page, for screenshots and scripts.
  std::string VisibleTextDump() const;
  // Shadow of one page, one 80-character row (empty for a row outside the layout).
  std::string PageTextRow(int page, int row) const;

  // The console fonts text is drawn with; SetFonts replaces them (a test can
  // give none to play a system without the font files). FontMissing is true
  // when the font of the current layout could not be read: text then still
  // goes into the shadow and its cells are left blank.
  void SetFonts(ScreenFonts fonts);
  bool FontMissing() const { return CellFont() == nullptr; }

  // Raw access to a page for the window and the PNG writer (text printed on
  // it is drawn first).
  const std::vector<std::uint8_t>& PagePixels(int page) const;

  // Counts every change of the visible picture so a window redraws only when needed.
  std::uint64_t Generation() const { return generation_; }
  // For each pixel row of a page, the generation in which it last changed
  // (text printed on the page is drawn first). A window that showed the
  // picture of generation G needs only the rows whose value is above G, as
  // long as the visible page and the mode are the same as then.
  const std::vector<std::uint64_t>& RowGenerations(int page) const;

 private:
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 43;

  void Touch() { ++generation_; }
  // Marks a change of the active page: the picture changed only when it is shown.
  void TouchActive() { if (activePage_ == visiblePage_) ++generation_; }
  void ResetPages();
  void ClearShadow(int page);
  const Font* CellFont() const;
  // Writes a pixel of an already normalised colour on the active page, clipped.
  void Plot(int x, int y, int colour) {
    if (x >= 0 && y >= 0 && x < 640 && y < Height()) {
      DrawingOnRow(y);
      pages_[activePage_][y * 640 + x] = static_cast<std::uint8_t>(colour);
    }
  }
  // Every primitive other than text calls this before it writes a pixel of
  // row y on the active page: text printed before it is drawn first (so the
  // order of drawing stays as it was asked), the row is noted as changed for
  // the window, and the text cells it crosses no longer hold a known picture.
  // Only the text row under pixel row y can hold cells that overlap it, so
  // only that row's pending text is drawn: a symbol on the map does not make
  // the packet lines printed below it be drawn once per packet.
  void DrawingOnRow(int y) {
    const int textRow = textRowOfY_[y];
    if (rowsPending_[activePage_][textRow]) DrawPendingRow(activePage_, textRow);
    rowGenerations_[activePage_][y] = generation_ + 1;
    cellsOverdrawn_[activePage_][textRowOfY_[y]] = true;
  }
  void DrawingOnRows(int top, int bottom) {
    for (int y = std::max(top, 0); y <= bottom && y < Height(); ++y) DrawingOnRow(y);
  }
  // Text cells are kept as keys: character and colours, or for a blank
  // glyph its background alone, as it is drawn the same whatever the
  // character and the foreground. This draws every cell of a page whose
  // wanted key differs from the drawn one.
  void DrawPendingText(int page) const;
  // Draws the cells of one text row (0-based) whose wanted key differs from the drawn one.
  void DrawPendingRow(int page, int textRow) const;
  void ForgetDrawnCells(int page, int textRow);
  void ResetTextCells(int page);

  // A drawing string worked out once: the pixels it sets relative to the
  // rounded starting pen, in drawing order, and the pen's moves. Only strings
  // whose picture does not depend on where they start (no turn, no absolute
  // move) are usable; the others are interpreted each time.
  struct CompiledDraw {
    struct Pixel {
      std::int16_t dx, dy;
      std::int16_t colour;  // a c command's colour number, or -1 for the drawing's own
    };
    struct Move {
      std::int32_t dx, dy;
      bool returns;  // an n move: the pen goes back
    };
    bool usable = false;
    bool drawsAny = false;
    std::vector<Pixel> pixels;
    std::vector<std::int16_t> rows;  // the pixel rows the pixels are on, each once
    std::vector<Move> moves;
    int left = 0, right = 0, top = 0, bottom = 0;  // the pixels' extent
  };
  static CompiledDraw CompileDraw(std::string_view commands);
  const CompiledDraw& CompiledDrawFor(std::string_view commands);
  // The interpreted drawing, for any string and any pen.
  void InterpretDraw(std::string_view commands, int colour);

  void HLine(int x1, int x2, int y, int colour);
  // Draws a clipped line; the style pattern starts at bit 15 at (x1, y1).
  void StyledLine(long x1, long y1, long x2, long y2, int colour, std::uint16_t style);

  VideoMode mode_ = VideoMode::Ega350x16;
  bool refused_[3] = {false, false, false};
  bool refused43_ = false;
  bool refusedSecondPage_ = false;
  int textRows_ = 25;
  int activePage_ = 0;
  int visiblePage_ = 0;
  double penX_ = 0, penY_ = 0;
  // The pixels, and what the text cells should show and do show. Printing
  // records the wanted key of a cell; its pixels are drawn from the const
  // readers too, which is why the picture and the drawn keys are mutable:
  // they are the rendering of a state that reading never changes.
  mutable std::array<std::vector<std::uint8_t>, 2> pages_;
  std::array<std::vector<char>, 2> shadow_;  // 80 x 43 cells per page
  std::array<std::vector<std::uint32_t>, 2> wantedCells_;    // 80 x 43 keys per page
  mutable std::array<std::vector<std::uint32_t>, 2> drawnCells_;
  mutable std::array<std::array<bool, kMaxRows>, 2> rowsPending_{};  // text rows with cells to draw
  mutable std::array<bool, 2> textPending_{};
  // Text rows drawn over by other primitives (drawing a row's pending frame sets it too).
  mutable std::array<std::array<bool, kMaxRows>, 2> cellsOverdrawn_{};
  // A solid frame round one whole text row (the prompt line's) waits with the
  // row's cells and is drawn after them: a row printed whole again before
  // anyone looks covers every pixel of the frame, so a prompt line shown for
  // each of a burst of packets is drawn once.
  struct RowFrame {
    bool pending = false;
    std::uint8_t colour = 0;
    std::uint64_t generation = 0;  // the row's generation when the frame was drawn
  };
  mutable std::array<std::array<RowFrame, kMaxRows>, 2> rowFrames_{};
  mutable std::array<std::vector<std::uint64_t>, 2> rowGenerations_;
  std::array<std::uint8_t, 350> textRowOfY_{};  // text row (0-based) of each pixel row
  std::uint64_t generation_ = 0;
  ScreenFonts fonts_;
  std::vector<std::uint8_t> paintVisited_;  // Paint's marks, all 0 between fills
  // The symbols draw the same few strings thousands of times a map.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, CompiledDraw, TextHash, std::equal_to<>> compiledDraws_;
};

}  // namespace velk
