// The turtle drawing-string language the symbols and glyphs are written in:
// moves u d l r e f g h with counts, m to an absolute or relative point, the
// prefixes b (move without drawing) and n (return after drawing), c to set
// the colour and TA to rotate the moves that follow.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/Framebuffer.h"

namespace velk {
namespace {

// The drawing language takes its letters in either case; the locale plays no part.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Counts and coordinates beyond this are cut to it; it keeps every sum finite
// while lying far outside the screen.
constexpr long kMaxNumber = 1000000;

struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  void SkipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == ';')) ++pos;
  }
  bool AtSign() {
    SkipBlanks();
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-');
  }
  bool AtDigit() {
    SkipBlanks();
    return pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]));
  }
  // An optionally signed whole number; `fallback` when there is none.
  long Number(long fallback) {
    SkipBlanks();
    const std::size_t start = pos;
    int sign = 1;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      if (text[pos] == '-') sign = -1;
      ++pos;
    }
    long value = 0;
    bool any = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      value = std::min(kMaxNumber, value * 10 + (text[pos] - '0'));
      ++pos;
      any = true;
    }
    if (!any) {
      pos = start;
      return fallback;
    }
    return sign * value;
  }
};

// The pixels of a line from (x1, y1) to (x2, y2) in the order StyledLine
// sets them with a solid style, unclipped.
template <typename Visit>
void LinePixels(long x1, long y1, long x2, long y2, Visit visit) {
  const long dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::labs(dx) >= std::labs(dy);
  const long major = xMajor ? std::labs(dx) : std::labs(dy);
  const long minor = xMajor ? std::labs(dy) : std::labs(dx);
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  for (long t = 0; t <= major; ++t) {
    const long off = major == 0 ? 0 : (2 * t * minor + major) / (2 * major);
    if (xMajor) visit(x1 + majorSign * t, y1 + minorSign * off);
    else visit(x1 + minorSign * off, y1 + majorSign * t);
  }
}

// A compiled drawing larger than this is interpreted instead.
constexpr std::size_t kMostCompiledPixels = 4096;
constexpr long kFarthestCompiledOffset = 2000;
constexpr std::size_t kMostCompiledStrings = 4096;

}  // namespace

Framebuffer::CompiledDraw Framebuffer::CompileDraw(std::string_view commands) {
  CompiledDraw out;
  Reader in{commands};
  long penX = 0, penY = 0;
  int pen = -1;
  bool noDraw = false, returnAfter = false;
  bool usable = true;
  std::vector<bool> rowSeen(2 * kFarthestCompiledOffset + 1, false);
  auto move = [&](long dx, long dy) {
    const long nx = penX + dx, ny = penY + dy;
    if (std::labs(nx) > kFarthestCompiledOffset || std::labs(ny) > kFarthestCompiledOffset) {
      usable = false;
      return;
    }
    if (!noDraw) {
      out.drawsAny = true;
      LinePixels(penX, penY, nx, ny, [&](long x, long y) {
        out.pixels.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(pen)});
        const auto row = static_cast<std::size_t>(y + kFarthestCompiledOffset);
        if (!rowSeen[row]) {
          rowSeen[row] = true;
          out.rows.push_back(static_cast<std::int16_t>(y));
        }
      });
      if (out.pixels.size() > kMostCompiledPixels) usable = false;
    }
    out.moves.push_back({static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), returnAfter});
    if (!returnAfter) {
      penX = nx;
      penY = ny;
    }
    noDraw = false;
    returnAfter = false;
  };
  while (usable && in.pos < commands.size()) {
    in.SkipBlanks();
    if (in.pos >= commands.size()) break;
    const char command = AsciiLower(commands[in.pos++]);
    switch (command) {
      case 'u': case 'd': case 'l': case 'r': case 'e': case 'f': case 'g': case 'h': {
        const long n = in.Number(1);
        const int dx = (command == 'r' || command == 'e' || command == 'f') ? 1
                       : (command == 'l' || command == 'g' || command == 'h') ? -1 : 0;
        const int dy = (command == 'd' || command == 'f' || command == 'g') ? 1
                       : (command == 'u' || command == 'e' || command == 'h') ? -1 : 0;
        move(dx * n, dy * n);
        break;
      }
      case 'm': {
        const bool relative = in.AtSign();
        const long mx = in.Number(0);
        in.SkipBlanks();
        if (in.pos < commands.size() && commands[in.pos] == ',') ++in.pos;
        const long my = in.Number(0);
        // An absolute move depends on where the drawing starts.
        if (relative) move(mx, my);
        else usable = false;
        break;
      }
      case 'b': noDraw = true; break;
      case 'n': returnAfter = true; break;
      case 'c': {
        // Kept as the number c gives; one that does not fit is interpreted.
        const long number = in.Number(0);
        if (number < 0 || number > 32767) usable = false;
        else pen = static_cast<int>(number);
        break;
      }
      case 't': usable = false; break;  // a turn: interpreted
      default:
        if (in.AtDigit()) in.Number(0);
        break;
    }
  }
  if (!usable) return CompiledDraw{};
  out.usable = true;
  for (const CompiledDraw::Pixel& p : out.pixels) {
    out.left = std::min<int>(out.left, p.dx);
    out.right = std::max<int>(out.right, p.dx);
    out.top = std::min<int>(out.top, p.dy);
    out.bottom = std::max<int>(out.bottom, p.dy);
  }
  return out;
}

const Framebuffer::CompiledDraw& Framebuffer::CompiledDrawFor(std::string_view commands) {
  if (auto found = compiledDraws_.find(commands); found != compiledDraws_.end()) return found->second;
  if (compiledDraws_.size() >= kMostCompiledStrings) compiledDraws_.clear();
  return compiledDraws_.emplace(std::string(commands), CompileDraw(commands)).first->second;
}

void Framebuffer::Draw(std::string_view commands, int colour) {
  const CompiledDraw& compiled = CompiledDrawFor(commands);
  // The compiled pixels sit at the rounded pen; each move's end rounds to
  // the same offset from it unless the pen lies on a half pixel, where the
  // sums of the moves could round the other way.
  const auto nearHalf = [](double v) { return std::fabs(v - std::floor(v) - 0.5) < 1e-6; };
  const bool placeable = compiled.usable && std::fabs(penX_) < 100000 && std::fabs(penY_) < 100000 &&
                         !nearHalf(penX_) && !nearHalf(penY_);
  if (!placeable) {
    InterpretDraw(commands, colour);
    return;
  }
  const long x0 = RoundHalfAway(penX_), y0 = RoundHalfAway(penY_);
  const bool onPage = !compiled.drawsAny || (x0 + compiled.left >= 0 && x0 + compiled.right <= 639 &&
                                             y0 + compiled.top >= 0 && y0 + compiled.bottom < Height());
  if (!onPage) {
    InterpretDraw(commands, colour);
    return;
  }
  for (const std::int16_t row : compiled.rows) DrawingOnRow(static_cast<int>(y0 + row));
  std::uint8_t* page = pages_[activePage_].data();
  const auto own = static_cast<std::uint8_t>(ScreenColour(colour));
  std::uint8_t* origin = page + y0 * 640 + x0;
  for (const CompiledDraw::Pixel& p : compiled.pixels) {
    origin[p.dy * 640 + p.dx] = p.colour < 0 ? own : static_cast<std::uint8_t>(ScreenColour(p.colour));
  }
  // The pen ends where the interpreted moves leave it, to the last bit.
  const double limit = static_cast<double>(kMaxNumber);
  for (const CompiledDraw::Move& m : compiled.moves) {
    if (m.returns) continue;
    penX_ = std::clamp(penX_ + static_cast<double>(m.dx), -limit, limit);
    penY_ = std::clamp(penY_ + static_cast<double>(m.dy), -limit, limit);
  }
  if (compiled.drawsAny) TouchActive();
}

void Framebuffer::InterpretDraw(std::string_view commands, int colour) {
  Reader in{commands};
  int pen = ScreenColour(colour);
  double cosA = 1, sinA = 0;
  bool noDraw = false, returnAfter = false;
  bool drewAny = false;

  // Moves by (dx, dy) in unrotated screen steps (y down); the rotation is
  // counter-clockwise as seen on the screen.
  auto move = [&](double dx, double dy, bool rotate) {
    double tx = dx, ty = dy;
    if (rotate) {
      tx = dx * cosA + dy * sinA;
      ty = -dx * sinA + dy * cosA;
    }
    const double nx = std::clamp(penX_ + tx, -static_cast<double>(kMaxNumber), static_cast<double>(kMaxNumber));
    const double ny = std::clamp(penY_ + ty, -static_cast<double>(kMaxNumber), static_cast<double>(kMaxNumber));
    if (!noDraw) {
      StyledLine(RoundHalfAway(penX_), RoundHalfAway(penY_), RoundHalfAway(nx), RoundHalfAway(ny), pen, 0xFFFF);
      drewAny = true;
    }
    if (!returnAfter) {
      penX_ = nx;
      penY_ = ny;
    }
    noDraw = false;
    returnAfter = false;
  };

  while (in.pos < commands.size()) {
    in.SkipBlanks();
    if (in.pos >= commands.size()) break;
    const char command = AsciiLower(commands[in.pos++]);
    switch (command) {
      case 'u': case 'd': case 'l': case 'r': case 'e': case 'f': case 'g': case 'h': {
        const long n = in.Number(1);
        const int dx = (command == 'r' || command == 'e' || command == 'f') ? 1
                       : (command == 'l' || command == 'g' || command == 'h') ? -1 : 0;
        const int dy = (command == 'd' || command == 'f' || command == 'g') ? 1
                       : (command == 'u' || command == 'e' || command == 'h') ? -1 : 0;
        move(static_cast<double>(dx) * n, static_cast<double>(dy) * n, true);
        break;
      }
      case 'm': {
        // A sign on the first number makes the move relative to the pen.
        const bool relative = in.AtSign();
        const long mx = in.Number(0);
        in.SkipBlanks();
        if (in.pos < commands.size() && commands[in.pos] == ',') ++in.pos;
        const long my = in.Number(0);
        if (relative) move(static_cast<double>(mx), static_cast<double>(my), true);
        else move(mx - penX_, my - penY_, false);
        break;
      }
      case 'b': noDraw = true; break;
      case 'n': returnAfter = true; break;
      case 'c': pen = ScreenColour(static_cast<int>(in.Number(0))); break;
      case 't': {
        in.SkipBlanks();
        if (in.pos < commands.size() && AsciiLower(commands[in.pos]) == 'a') {
          ++in.pos;
          const double radians = static_cast<double>(in.Number(0) % 360) * std::numbers::pi / 180.0;
          cosA = std::cos(radians);
          sinA = std::sin(radians);
        }
        break;
      }
      default:
        // Anything else (a stray character, a command this station never
        // uses) is passed over together with its number.
        if (in.AtDigit()) in.Number(0);
        break;
    }
  }
  if (drewAny) TouchActive();
}

}  // namespace velk
