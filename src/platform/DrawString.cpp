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

}  // namespace

void Framebuffer::Draw(std::string_view commands, int colour) {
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
