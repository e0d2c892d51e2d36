// The station's screen: modes and pages, pixels, lines, boxes, circles, flood
// fill, block capture and text. Every primitive clips to the screen and works
// out the visible part of a shape before touching pixels, so coordinates
// thousands of pixels off screen cost no more than on-screen ones.
#include "platform/Framebuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {

const std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Coordinates are limited to this before any conversion to an integer; it is
// far beyond the screen, so the limit never changes a visible pixel's place.
constexpr double kFarCoordinate = 1e7;

int ModeIndex(VideoMode mode) { return static_cast<int>(mode); }

long ClampToFar(double v) {
  if (std::isnan(v)) return 0;
  return RoundHalfAway(std::clamp(v, -kFarCoordinate, kFarCoordinate));
}

}  // namespace

Framebuffer::Framebuffer() : fonts_(SystemScreenFonts()) {
  ResetPages();
  Touch();  // the generation the fresh pages' rows are marked with
}

int Framebuffer::Height() const { return mode_ == VideoMode::Ega350x16 ? 350 : 200; }
int Framebuffer::Colours() const { return mode_ == VideoMode::Cga200x2 ? 2 : 16; }

int Framebuffer::ScreenColour(int colour) const {
  const int c = colour & 15;
  if (mode_ == VideoMode::Cga200x2) return c != 0 ? 15 : 0;
  return c;
}

void Framebuffer::ResetPages() {
  const int cellHeight = CellHeight();
  for (int y = 0; y < static_cast<int>(textRowOfY_.size()); ++y)
    textRowOfY_[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(std::min(y / cellHeight, kMaxRows - 1));
  for (int p = 0; p < 2; ++p) {
    pages_[p].assign(static_cast<std::size_t>(640) * Height(), 0);
    rowGenerations_[p].assign(static_cast<std::size_t>(Height()), generation_ + 1);
    ClearShadow(p);
    ResetTextCells(p);
  }
}

void Framebuffer::ClearShadow(int page) { shadow_[page].assign(kColumns * kMaxRows, ' '); }

bool Framebuffer::SetMode(VideoMode mode) {
  if (refused_[ModeIndex(mode)]) return false;
  mode_ = mode;
  textRows_ = 25;
  activePage_ = 0;
  visiblePage_ = 0;
  penX_ = 320;
  penY_ = Height() / 2;
  ResetPages();
  Touch();
  return true;
}

void Framebuffer::RefuseMode(VideoMode mode, bool refused) { refused_[ModeIndex(mode)] = refused; }

bool Framebuffer::SetTextRows(int rows) {
  if (rows != 25 && rows != 43) return false;
  if (rows == 43 && (mode_ != VideoMode::Ega350x16 || refused43_)) return false;
  if (rows != textRows_) {
    // Changing the layout clears the screen, as the PC's adapter does.
    textRows_ = rows;
    ResetPages();
    Touch();
  }
  return true;
}

void Framebuffer::RefuseTextRows(int rows, bool refused) {
  if (rows == 43) refused43_ = refused;
}

int Framebuffer::CellHeight() const { return mode_ == VideoMode::Ega350x16 && textRows_ == 25 ? 14 : 8; }

bool Framebuffer::SetPages(int activePage, int visiblePage) {
  if (activePage < 0 || activePage > 1 || visiblePage < 0 || visiblePage > 1) return false;
  const bool wantsSecond = activePage == 1 || visiblePage == 1;
  if (wantsSecond && (mode_ != VideoMode::Ega350x16 || refusedSecondPage_)) return false;
  activePage_ = activePage;
  if (visiblePage_ != visiblePage) {
    visiblePage_ = visiblePage;
    Touch();
  }
  return true;
}

void Framebuffer::RefuseSecondPage(bool refused) { refusedSecondPage_ = refused; }

void Framebuffer::CopyPage(int from, int to) {
  if (from < 0 || from > 1 || to < 0 || to > 1 || from == to) return;
  DrawPendingText(from);
  DrawPendingText(to);
  pages_[to] = pages_[from];
  shadow_[to] = shadow_[from];
  wantedCells_[to] = wantedCells_[from];
  drawnCells_[to] = drawnCells_[from];
  cellsOverdrawn_[to] = cellsOverdrawn_[from];
  std::fill(rowGenerations_[to].begin(), rowGenerations_[to].end(), generation_ + 1);
  if (to == visiblePage_) Touch();
}

void Framebuffer::Cls() {
  // Text still waiting to be drawn would be cleared at once: it is dropped.
  std::fill(pages_[activePage_].begin(), pages_[activePage_].end(), 0);
  std::fill(rowGenerations_[activePage_].begin(), rowGenerations_[activePage_].end(), generation_ + 1);
  ClearShadow(activePage_);
  ResetTextCells(activePage_);
  TouchActive();
}

void Framebuffer::PSet(int x, int y, int colour) {
  Plot(x, y, ScreenColour(colour));
  penX_ = x;
  penY_ = y;
  TouchActive();
}

int Framebuffer::Point(int x, int y) const { return PixelOf(activePage_, x, y); }

int Framebuffer::PixelOf(int page, int x, int y) const {
  if (page < 0 || page > 1 || x < 0 || y < 0 || x >= 640 || y >= Height()) return -1;
  const int textRow = textRowOfY_[y];
  if (rowsPending_[page][textRow]) DrawPendingRow(page, textRow);
  return pages_[page][y * 640 + x];
}

void Framebuffer::HLine(int x1, int x2, int y, int colour) {
  if (y < 0 || y >= Height()) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, 639);
  if (x1 > x2) return;
  DrawingOnRow(y);
  std::fill_n(pages_[activePage_].begin() + y * 640 + x1, x2 - x1 + 1, static_cast<std::uint8_t>(colour));
}

// A line of n + 1 pixels, n being the longer of |dx| and |dy|: pixel t sits t
// steps along the longer axis and at the rounded proportional offset along
// the shorter one (the pixels Bresenham's walk would set). Because each
// pixel's place follows from t alone, the visible run of t is found by
// bisection and only on-screen pixels are visited.
void Framebuffer::StyledLine(long x1, long y1, long x2, long y2, int colour, std::uint16_t style) {
  const long long dx = x2 - x1;
  const long long dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const long long majorStart = xMajor ? x1 : y1;
  const long long minorStart = xMajor ? y1 : x1;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long majorLimit = xMajor ? 639 : Height() - 1;
  const long long minorLimit = xMajor ? Height() - 1 : 639;

  auto offset = [&](long long t) { return major == 0 ? 0 : (2 * t * minor + major) / (2 * major); };

  // Steps t = 0..major of the line; those drawn are tFirst..tLast.
  long long tFirst = 0, tLast = major;
  // Narrows tFirst..tLast to the steps on screen and marks their rows; false
  // when none is.
  const auto clipToPage = [&]() -> bool {
    if (majorSign > 0) {
      tFirst = std::max(tFirst, -majorStart);
      tLast = std::min(tLast, majorLimit - majorStart);
    } else {
      tFirst = std::max(tFirst, majorStart - majorLimit);
      tLast = std::min(tLast, majorStart);
    }
    // Steps whose shorter-axis coordinate is on screen: offset(t) in [lo, hi].
    const long long lo = minorSign > 0 ? -minorStart : minorStart - minorLimit;
    const long long hi = minorSign > 0 ? minorLimit - minorStart : minorStart;
    if (tFirst > tLast || lo > hi) return false;
    // The searches are needed only where the line leaves the screen across
    // the shorter axis; most lines of a map lie wholly on it.
    if (offset(tFirst) < lo) {
      long long a = tFirst, b = tLast + 1;  // first t with offset(t) >= lo
      while (a < b) {
        const long long m = a + (b - a) / 2;
        if (offset(m) >= lo) b = m; else a = m + 1;
      }
      tFirst = a;
    }
    if (tFirst <= tLast && offset(tLast) > hi) {
      long long a = tFirst - 1, b = tLast;  // last t with offset(t) <= hi
      while (a < b) {
        const long long m = b - (b - a) / 2;
        if (offset(m) <= hi) a = m; else b = m - 1;
      }
      tLast = a;
    }
    if (tFirst > tLast) return false;
    // Every pixel found above is on screen: the rows the visible part crosses
    // are marked once, and the pixels written without further checks.
    {
      const long long a = xMajor ? minorStart + minorSign * offset(tFirst) : majorStart + majorSign * tFirst;
      const long long b = xMajor ? minorStart + minorSign * offset(tLast) : majorStart + majorSign * tLast;
      DrawingOnRows(static_cast<int>(std::min(a, b)), static_cast<int>(std::max(a, b)));
    }
    return true;
  };
  const bool onScreen = x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 <= 639 && x2 <= 639 &&
                        y1 < Height() && y2 < Height();
  if (onScreen) {
    // Both ends on the page, so every pixel between them is: no search.
    DrawingOnRows(static_cast<int>(std::min(y1, y2)), static_cast<int>(std::max(y1, y2)));
  } else if (!clipToPage()) {
    return;
  }
  std::uint8_t* page = pages_[activePage_].data();
  const auto c = static_cast<std::uint8_t>(colour);
  if (style == 0xFFFF && minor == 0) {
    // A solid horizontal or vertical line, the common case of boxes and frames.
    const long long from = majorStart + majorSign * (majorSign > 0 ? tFirst : tLast);
    const long long count = tLast - tFirst + 1;
    if (xMajor) {
      std::fill_n(page + minorStart * 640 + from, count, c);
    } else {
      for (long long y = from; y < from + count; ++y) page[y * 640 + minorStart] = c;
    }
    return;
  }
  // offset(t) stepped along without a division per pixel: the numerator
  // 2 t minor + major grows by 2 minor a step, never more than the divisor.
  const long long divisor = 2 * std::max(major, 1LL);
  const long long numerator = 2 * tFirst * minor + major;
  long long quotient = numerator / divisor, remainder = numerator % divisor;
  const long long majorStep = xMajor ? majorSign : majorSign * 640LL;
  const long long minorStep = xMajor ? minorSign * 640LL : minorSign;
  long long at = xMajor ? (minorStart + minorSign * quotient) * 640 + majorStart + majorSign * tFirst
                        : (majorStart + majorSign * tFirst) * 640 + minorStart + minorSign * quotient;
  for (long long t = tFirst; t <= tLast; ++t) {
    if (style & (0x8000u >> (t % 16))) page[at] = c;
    at += majorStep;
    remainder += 2 * minor;
    if (remainder >= divisor) {
      remainder -= divisor;
      at += minorStep;
    }
  }
}

void Framebuffer::Line(int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
  StyledLine(x1, y1, x2, y2, ScreenColour(colour), style);
  penX_ = x2;
  penY_ = y2;
  TouchActive();
}

void Framebuffer::Box(int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
  const int c = ScreenColour(colour);
  const int cellHeight = CellHeight();
  if (style == 0xFFFF && x1 == 0 && x2 == 639 && y1 >= 0 && y1 % cellHeight == 0 && y2 == y1 + cellHeight - 1 &&
      y1 / cellHeight < textRows_) {
    // The frame of one whole text row waits with the row's cells.
    const int row = y1 / cellHeight;
    rowFrames_[activePage_][static_cast<std::size_t>(row)] = {true, static_cast<std::uint8_t>(c), generation_ + 1};
    rowsPending_[activePage_][static_cast<std::size_t>(row)] = true;
    textPending_[activePage_] = true;
    penX_ = x2;
    penY_ = y2;
    TouchActive();
    return;
  }
  StyledLine(x1, y1, x2, y1, c, style);
  StyledLine(x2, y1, x2, y2, c, style);
  StyledLine(x2, y2, x1, y2, c, style);
  StyledLine(x1, y2, x1, y1, c, style);
  penX_ = x2;
  penY_ = y2;
  TouchActive();
}

void Framebuffer::FillBox(int x1, int y1, int x2, int y2, int colour) {
  const int c = ScreenColour(colour);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), Height() - 1);
  for (int y = top; y <= bottom; ++y) HLine(x1, x2, y, c);
  penX_ = x2;
  penY_ = y2;
  TouchActive();
}

double Framebuffer::DefaultAspect() const { return Height() / 640.0 * 4.0 / 3.0; }

void Framebuffer::Circle(double x, double y, double radius, int colour, double startAngle, double endAngle,
                         double aspect) {
  penX_ = x;
  penY_ = y;
  TouchActive();
  if (!(radius >= 0) || std::isnan(aspect)) return;
  const int c = ScreenColour(colour);
  if (aspect <= 0) aspect = DefaultAspect();
  const double rx = aspect > 1 ? radius / aspect : radius;
  const double ry = aspect < 1 ? radius * aspect : radius;
  const long cx = ClampToFar(x);
  const long cy = ClampToFar(y);

  // Angles: omitted ones make a whole circle; a negative angle also draws the
  // radius line to its end of the arc.
  const bool whole = startAngle == kFullCircle && endAngle == kFullCircle;
  double start = startAngle == kFullCircle ? 0 : startAngle;
  double end = endAngle == kFullCircle ? kTwoPi : endAngle;
  const bool startRadius = !whole && start < 0;
  const bool endRadius = !whole && end < 0;
  start = std::fabs(start);
  end = std::fabs(end);
  const bool fullSpan = whole || end - start >= kTwoPi || std::isnan(start) || std::isnan(end);
  start = std::fmod(start, kTwoPi);
  double span = std::fmod(end - start, kTwoPi);
  if (span < 0) span += kTwoPi;
  auto onArc = [&](long dx, long dy) {
    if (fullSpan) return true;
    // The angle of a point is its angle on the unsquashed circle, so an arc
    // of an ellipse ends where its angles say.
    double a = std::atan2(-static_cast<double>(dy) * (rx > 0 ? rx : 1), static_cast<double>(dx) * (ry > 0 ? ry : 1));
    if (a < 0) a += kTwoPi;
    double d = a - start;
    if (d < 0) d += kTwoPi;
    return d <= span + 1e-9 || d >= kTwoPi - 1e-9;
  };
  auto plot = [&](long dx, long dy) {
    const long px = cx + dx, py = cy + dy;
    if (px < 0 || py < 0 || px >= 640 || py >= Height()) return;
    if (onArc(dx, dy)) Plot(static_cast<int>(px), static_cast<int>(py), c);
  };

  if (rx < 0.5 && ry < 0.5) {
    plot(0, 0);
  } else {
    // Each column and each row the ellipse crosses gets its crossing points;
    // together they give a closed outline. Only on-screen columns and rows are visited.
    if (rx >= 0.5) {
      const long reach = static_cast<long>(std::min(std::floor(rx + 0.5), kFarCoordinate));
      const long first = std::max(-reach, -cx), last = std::min(reach, 639 - cx);
      for (long dx = first; dx <= last; ++dx) {
        const double t = std::min(1.0, std::fabs(static_cast<double>(dx)) / rx);
        const long h = RoundHalfAway(ry * std::sqrt(1 - t * t));
        plot(dx, -h);
        plot(dx, h);
      }
    }
    if (ry >= 0.5) {
      const long reach = static_cast<long>(std::min(std::floor(ry + 0.5), kFarCoordinate));
      const long first = std::max(-reach, -cy), last = std::min(reach, Height() - 1 - cy);
      for (long dy = first; dy <= last; ++dy) {
        const double t = std::min(1.0, std::fabs(static_cast<double>(dy)) / ry);
        const long w = RoundHalfAway(rx * std::sqrt(1 - t * t));
        plot(-w, dy);
        plot(w, dy);
      }
    }
  }
  auto radiusLine = [&](double angle) {
    const double ex = static_cast<double>(cx) + rx * std::cos(angle);
    const double ey = static_cast<double>(cy) - ry * std::sin(angle);
    StyledLine(cx, cy, ClampToFar(ex), ClampToFar(ey), c, 0xFFFF);
  };
  if (startRadius) radiusLine(start);
  if (endRadius) radiusLine(std::fmod(end, kTwoPi));
}

// Scanline fill with an explicit stack of seeds: a span is filled left and
// right from a seed, then the rows above and below it are searched for new
// seeds. A visited map stops it re-entering a span, so any picture (even one
// already holding the fill colour) ends, and no recursion can overflow.
void Framebuffer::Paint(int x, int y, int fillColour, int borderColour) {
  penX_ = x;
  penY_ = y;
  const int height = Height();
  if (x < 0 || y < 0 || x >= 640 || y >= height) return;
  const int fill = ScreenColour(fillColour);
  const int border = ScreenColour(borderColour);
  std::vector<std::uint8_t>& page = pages_[activePage_];
  // The fill reads the rows it reaches and the ones beside them: only their
  // pending text has to be drawn first.
  auto textDrawn = [&](int row) {
    const int textRow = textRowOfY_[row];
    if (rowsPending_[activePage_][textRow]) DrawPendingRow(activePage_, textRow);
  };
  textDrawn(y);
  if (page[y * 640 + x] == border) return;
  // The marks of filled pixels are kept between fills and only the rows this
  // fill marked are cleared again: a symbol's small fill does not clear a
  // whole screen's worth of marks.
  std::vector<std::uint8_t>& visited = paintVisited_;
  visited.resize(static_cast<std::size_t>(640) * 350, 0);
  int markedTop = y, markedBottom = y, markedLeft = x, markedRight = x;
  auto open = [&](int px, int py) { return !visited[py * 640 + px] && page[py * 640 + px] != border; };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    textDrawn(sy);
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < 639 && open(right + 1, sy)) ++right;
    DrawingOnRow(sy);
    markedTop = std::min(markedTop, sy);
    markedBottom = std::max(markedBottom, sy);
    markedLeft = std::min(markedLeft, left);
    markedRight = std::max(markedRight, right);
    for (int px = left; px <= right; ++px) {
      visited[sy * 640 + px] = 1;
      page[sy * 640 + px] = static_cast<std::uint8_t>(fill);
    }
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height) continue;
      textDrawn(ny);
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) seeds.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  for (int row = markedTop; row <= markedBottom; ++row)
    std::fill(visited.begin() + row * 640 + markedLeft, visited.begin() + row * 640 + markedRight + 1, 0);
  TouchActive();
}

Sprite Framebuffer::Get(int x1, int y1, int x2, int y2) const {
  Sprite s;
  const long left = std::min(x1, x2), right = std::max(x1, x2);
  const long top = std::min(y1, y2), bottom = std::max(y1, y2);
  // A block can never be larger than the screen; parts off screen read as 0.
  s.width = static_cast<int>(std::min<long>(right - left + 1, 640));
  s.height = static_cast<int>(std::min<long>(bottom - top + 1, Height()));
  s.pixels.assign(static_cast<std::size_t>(s.width) * s.height, 0);
  for (int r = 0; r < s.height; ++r)
    for (int col = 0; col < s.width; ++col) {
      const int v = Point(static_cast<int>(left + col), static_cast<int>(top + r));
      if (v > 0) s.pixels[r * s.width + col] = static_cast<std::uint8_t>(v);
    }
  return s;
}

void Framebuffer::PutXor(int x, int y, const Sprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.pixels.size() < static_cast<std::size_t>(sprite.width) * sprite.height)
    return;
  std::vector<std::uint8_t>& page = pages_[activePage_];
  const long firstRow = std::max<long>(0, -static_cast<long>(y));
  const long lastRow = std::min<long>(sprite.height - 1, static_cast<long>(Height()) - 1 - y);
  const long firstCol = std::max<long>(0, -static_cast<long>(x));
  const long lastCol = std::min<long>(sprite.width - 1, 639L - x);
  if (firstRow <= lastRow && firstCol <= lastCol)
    DrawingOnRows(static_cast<int>(y + firstRow), static_cast<int>(y + lastRow));
  for (long r = firstRow; r <= lastRow; ++r)
    for (long col = firstCol; col <= lastCol; ++col) {
      std::uint8_t& p = page[(y + r) * 640 + (x + col)];
      p = static_cast<std::uint8_t>((p ^ sprite.pixels[r * sprite.width + col]) & 15);
    }
  TouchActive();
}

}  // namespace velk
