// Drawing the symbol set: every station, object and labelled map point is one
// of these small vector shapes, drawn with the screen's primitives the way
// the station has always drawn them. Primitives follow one another as on the
// PC: a drawing string starts where the primitive before it left the pen.
#include "map/Symbols.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "core/Basic.h"
#include "map/Glyphs.h"
#include "map/Projection.h"
#include "map/SymbolTable.h"

namespace velk {
namespace {

// The turn of the drawing-string rotation for a course: clockwise, whole
// degrees; a course that makes no sense leaves the shape unturned.
double RotationDegrees(double course) {
  double a = std::isnan(course) ? 0 : Int(-course);
  if (a > 0 || a < -360) a = 0;
  return a;
}

// Everything a shape needs: the screen, the point and the colour.
struct Pen {
  Framebuffer& fb;
  double x;
  double y;
  int colour;

  static int P(double v) { return ToPixel(RoundHalfAway(v)); }

  void Pixel() { fb.PSet(P(x), P(y), colour); }
  // A drawing string from the pen as the last primitive left it.
  void Draw(std::string_view commands) { fb.Draw(commands, colour); }
  void Draw(std::string_view commands, int c) { fb.Draw(commands, c); }
  // A drawing string from the point (x + dx, y + dy).
  void DrawFrom(double dx, double dy, std::string_view commands, int c) {
    fb.SetPen(x + dx, y + dy);
    fb.Draw(commands, c);
  }
  void DrawFrom(double dx, double dy, std::string_view commands) { DrawFrom(dx, dy, commands, colour); }
  void Circle(double dx, double dy, double r, int c) { fb.Circle(x + dx, y + dy, r, c); }
  void Circle(double dx, double dy, double r) { Circle(dx, dy, r, colour); }
  void Arc(double dx, double dy, double r, double from, double to, int c) {
    fb.Circle(x + dx, y + dy, r, c, from, to);
  }
  void Arc(double dx, double dy, double r, double from, double to) { Arc(dx, dy, r, from, to, colour); }
  void Ellipse(double dx, double dy, double r, double aspect, int c) {
    fb.Circle(x + dx, y + dy, r, c, kFullCircle, kFullCircle, aspect);
  }
  void Line(double x1, double y1, double x2, double y2, int c, std::uint16_t style = 0xFFFF) {
    fb.Line(P(x + x1), P(y + y1), P(x + x2), P(y + y2), c, style);
  }
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, colour); }
  void FillBox(double x1, double y1, double x2, double y2, int c) {
    fb.FillBox(P(x + x1), P(y + y1), P(x + x2), P(y + y2), c);
  }
  void FillBox(double x1, double y1, double x2, double y2) { FillBox(x1, y1, x2, y2, colour); }
  void Box(double x1, double y1, double x2, double y2, int c) {
    fb.Box(P(x + x1), P(y + y1), P(x + x2), P(y + y2), c);
  }
  // Flood fill from (x + dx, y + dy) in c up to c (border when given).
  void Fill(double dx, double dy, int c, int border) { fb.Paint(P(x + dx), P(y + dy), c, border); }
  void Fill(double dx, double dy, int c) { Fill(dx, dy, c, c); }
  // "Filled": from just above the point, in the symbol colour.
  void Fill() { Fill(0, -1, colour); }
  // The same for a shape drawn turned to a course: the point above the
  // centre turns with the outline. Unturned it would lie outside the shape
  // on southerly courses and the fill would leave only the outline.
  void RotatedFill(double course) {
    const double a = RotationDegrees(course) * std::numbers::pi / 180;
    Fill(-std::sin(a), -std::cos(a), colour);
  }
  void Glyph(int entry, double dx, double dy, int c) { DrawFrom(dx, dy, glyphTable[static_cast<std::size_t>(entry)], c); }
};

void Cloud(Pen& p) {
  p.Arc(2, -2, 10, 0, 3.1);
  p.Arc(20, 0, 11, 0, 2.5);
  p.Arc(-15, 0, 9, 0, 3.3);
  p.Line(-26, 2, 11, 2);
  p.Line(-8, 0, 30, 0);
}

void RainStreaks(Pen& p) {
  for (int k = -24; k <= 24; k += 8) p.Line(k, 6, k + 4, 10);
}

void LightningBolt(Pen& p) {
  p.DrawFrom(5, 0, shape::lightningBolt, p.colour);
  // The outline ends 3 pixels short of where it began; closing it keeps the
  // fill inside the bolt instead of flooding the map.
  p.fb.Line(Pen::P(p.fb.PenX()), Pen::P(p.fb.PenY()), Pen::P(p.x + 5), Pen::P(p.y), 15);
  p.Fill(6, -5, p.colour, 15);
}

// The lower half of a sun and its rays; the colour turns yellow unless faded.
void LowerSun(Pen& p) {
  if (p.colour != 8) p.colour = 14;
  p.Arc(0, 0, 11, 3.1, 0);
  p.Line(-22, 0, -14, 0);
  p.Line(14, 0, 22, 0);
  p.Line(-16, 12, -11, 7);
  p.Line(16, 12, 11, 7);
  p.Line(0, 16, 0, 10);
}

void Pennant(Pen& p) {
  p.DrawFrom(0, 0, shape::pennant);
  p.Fill(0, -9, 12);
}

// The wheels and (except for the bike) the body box every vehicle shares.
void VehicleBase(Pen& p, bool body) {
  p.Circle(-4, 3, 1);
  p.Circle(4, 3, 1);
  if (body) p.FillBox(-7, 0, 7, 2);
}

// Area objects: shape t and colour c packed as 10 c + t, the second point
// (sx, sy), a dashed corridor of half-width `width` along the line.
void AreaObject(Pen& p, double sx, double sy, double width) {
  const int packed = p.colour < 0 ? 0 : p.colour;
  const int t = packed % 10;
  const int c = (packed - t) / 10;
  p.colour = c;
  p.Pixel();
  Framebuffer& fb = p.fb;
  const double x = p.x;
  const double y = p.y;
  const int ix = Pen::P(x), iy = Pen::P(y), isx = Pen::P(sx), isy = Pen::P(sy);
  switch (t) {
    case 0:
    case 5: {
      const double r = std::fabs(sx - x);
      fb.Circle(x, y, r, c);
      // A circle too small to hold its seed point would let the fill run
      // over the whole map.
      if (t == 5 && r >= 2) fb.Paint(ix, iy - 1, c, c);
      break;
    }
    case 1:
    case 6: fb.Line(isx, isy, ix, iy, c); break;
    case 4: fb.Box(isx, isy, ix, iy, c); break;
    case 9: fb.FillBox(isx, isy, ix, iy, c); break;
    case 3:
    case 8: {
      const int bx = Pen::P(2 * sx - x);
      fb.Line(ix, iy, isx, isy, c);
      fb.Line(isx, isy, bx, iy, c);
      fb.Line(bx, iy, ix, iy, c);
      // Only a triangle with room inside is filled; a flat one has no inside
      // and its fill would leak.
      if (t == 8 && std::fabs(y - sy) >= 3 && std::fabs(sx - x) >= 2) {
        fb.Paint(isx, Pen::P(y - (y - sy) / 2), c, c);
      }
      break;
    }
    default: break;  // 2 and 7: the corridor alone
  }
  if (width != 0) {
    constexpr double k = 1.2190475;
    // A vertical line has no slope to take the arc tangent of.
    const double a = (x == sx) ? std::atan2(1.0, 0.0) : std::atan(k * (sy - y) / (x - sx));
    const double so = std::sin(a) * width * k;
    const double co = std::cos(a) / k * width;
    fb.Line(Pen::P(sx + so), Pen::P(sy + co), Pen::P(x + so), Pen::P(y + co), c, 255);
    fb.Line(Pen::P(sx - so), Pen::P(sy - co), Pen::P(x - so), Pen::P(y - co), c, 255);
  }
}

// What a symbol's drawing needs besides the pen: the symbol itself (shapes
// shared by several symbols differ in details), the course it is turned to
// and the map range (some symbols scale with the view).
struct ShapeArgs {
  Pen& p;
  char symbol;
  double course;
  double range;
  std::string rotation;  // the "TA" turn of the course, for turned shapes
};
using ShapeDrawer = void (*)(ShapeArgs& a);

// The drawing of every symbol code; a code without one is its centre pixel alone.
const std::array<ShapeDrawer, 128>& ShapeDrawers() {
  static const std::array<ShapeDrawer, 128> drawers = [] {
    struct Entry {
      const char* symbols;
      ShapeDrawer draw;
    };
    const Entry entries[] = {
      {"!", [](ShapeArgs& a) {
        Pen& p = a.p;
        for (int k : {-5, -1, 3}) p.FillBox(k, -3, k + 2, 3);
      }},
      {"\"(pT", [](ShapeArgs& a) {
        Pen& p = a.p;
        Cloud(p);
      }},
      {"#", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::digi); p.Fill();
      }},
      {"$", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, 0, 11, 14);
        p.Line(-16, -12, -11, -7, 14);
        p.Line(16, -12, 11, -7, 14);
        p.Line(0, -16, 0, -10, 14);
      }},
      {"%", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, -2, 3);
        p.Circle(-3, 2, 3);
        p.Circle(3, 2, 3);
      }},
      {"&", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::diamond); p.Fill();
      }},
      {"'", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double course = a.course;
        const std::string& rotation = a.rotation;
        p.DrawFrom(0, 0, rotation + std::string(shape::smallAircraft));
        p.RotatedFill(course);
        p.Draw("TA0");
      }},
      {")", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Arc(0, 0, 4, 0, 3.2);
      }},
      {"*", [](ShapeArgs& a) {
        Pen& p = a.p;
        for (int k : {-20, -8, 4, 16}) {
          p.Glyph(kGlyphPlus, k, 0, p.colour);
          p.Glyph(kGlyphCross, k, 0, p.colour);
        }
      }},
      {"+", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.FillBox(-2, -3, 2, 3);
        p.FillBox(-5, -1, 5, 1);
      }},
      {",", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.FillBox(-5, 1, 3, 3);
        p.FillBox(0, -3, 3, 3);
      }},
      {"-", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::house); p.Fill();
      }},
      {".", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Glyph(kGlyphCross, 0, 0, p.colour);
      }},
      {"/", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, 0, 3); p.Fill();
      }},
      {":", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.FillBox(-12, -2, 12, 0, 12);
        p.FillBox(-1, -16, 3, 0, 6);
        p.Circle(-6, -5, 5, 6);
        p.Fill(-6, -5, 6);
        p.Circle(6, -4, 4, 6);
        p.Fill(6, -4, 6);
        p.Circle(0, -5, 6, 4);
        p.Fill(0, -5, 4);
        p.Arc(-12, -13, 19, 5.5, 1, 14);
        p.Arc(12, -13, 17, 2.2, 4, 14);
        p.Arc(-16, -10, 15, 5.5, 1, 14);
        p.Arc(5, -12, 16, 2.2, 4, 14);
        p.Arc(16, -10, 11, 2.2, 4, 14);
        p.Arc(-1, -12, 12, 5.5, 1, 14);
      }},
      {";", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::tent);
      }},
      {"<", [](ShapeArgs& a) {
        Pen& p = a.p;
        Pennant(p);
      }},
      {"=>Pabfjkv", [](ShapeArgs& a) {
        Pen& p = a.p;
        const char symbol = a.symbol;
        VehicleBase(p, symbol != 'b');
        if (symbol == 'b') p.Draw(shape::bike);
        if (symbol == '>' || symbol == 'P') p.Draw(shape::carTop);
        if (symbol == 'P') p.Draw(shape::policeBar);
        if (symbol == 'v' || symbol == 'a') p.Draw(shape::vanBody);
        if (symbol == '=') p.Draw(shape::railCar);
        if (symbol == 'j') p.Draw(shape::jeepTop);
        if (symbol == 'k' || symbol == 'f') {
          p.Draw(shape::cab);
          p.Circle(10, 3, 1);
        }
        if (symbol == 'f') p.Draw(shape::ladder);
        if (symbol == 'a') p.Draw(shape::stripe);
      }},
      {"?", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double range = a.range;
        if (range > 4) {
          const double k = 512 / range;
          p.Box(-k, -0.6 * k, k, 0.55 * k, p.colour);
        }
      }},
      {"@", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Arc(5, 3, 14, 0, 2.1);
        p.Arc(-4, 2, 14, 4.2, 6.2);
        p.Arc(2, -4, 14, 2.1, 4.2);
        p.Circle(0, 0, 3);
        p.Fill();
      }},
      {"K", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::building);
        p.Draw(shape::schoolWing);
      }},
      {"L", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::lighthouse);
        p.Draw(shape::lighthouseBeams);
      }},
      {"M", [](ShapeArgs& a) {
        Pen& p = a.p;
        if (p.colour != 8) p.colour = 12;
        p.Circle(0, 0, 5);
        p.Fill();
        p.Draw(shape::discStem);
        if (p.colour != 8) {
          p.DrawFrom(-4, -3, "r8f1l9", 10);
          p.DrawFrom(-5, -1, "r10dl10", 14);
          p.DrawFrom(-4, 3, "r8gl6", 11);
          p.DrawFrom(-1, -3, "ul2br6l2d", 0);
        }
      }},
      {"N", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::buoy);
        p.Draw(shape::buoyWaves);
      }},
      {"O", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, -8, 8);
        p.FillBox(-3, 0, 3, 3);
        p.Fill(0, -10, p.colour);
        p.Ellipse(0, -8, 7, 2, 0);
      }},
      {"Q", [](ShapeArgs& a) {
        Pen& p = a.p;
        for (double r = 1; r <= 42; r *= 1.7) p.Circle(0, 0, r);
      }},
      {"RU", [](ShapeArgs& a) {
        Pen& p = a.p;
        const char symbol = a.symbol;
        p.Circle(-8, 3, 1);
        p.Circle(8, 3, 1);
        p.FillBox(-11, -1, 11, 2);
        p.Draw(shape::busWindows);
        if (symbol == 'R') {
          p.FillBox(-3, -4, 7, -1);
          p.FillBox(1, -3, 2, 1, 0);
        }
      }},
      {"S", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Ellipse(0, 0, 9, 0.3, p.colour);
        p.Ellipse(0, 0, 5, 0.3, p.colour);
        p.Line(10, -6, -12, 5);
        p.Line(-10, -6, 12, 5);
      }},
      {"V", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::vortac);
      }},
      {"W", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, 0, 5);
        p.Fill();
        p.Circle(0, 0, 8);
      }},
      {"X", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(5, -3, 5);
        p.FillBox(0, 0, 10, 1);
        p.Draw(shape::helicopter);
      }},
      {"Ys", [](ShapeArgs& a) {
        Pen& p = a.p;
        const char symbol = a.symbol;
        p.DrawFrom(0, 0, shape::hull);
        p.Fill(0, 1, p.colour);
        p.Draw(symbol == 'Y' ? shape::sail : shape::cabin);
      }},
      {"Z", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::smallSquare); p.Fill();
      }},
      {"[", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::square); p.Fill();
      }},
      {"\\", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::triangle); p.Fill();
      }},
      {"]", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::square);
        p.Glyph(kGlyphCross, 0, 0, p.colour);
      }},
      {"^", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double course = a.course;
        const std::string& rotation = a.rotation;
        p.DrawFrom(0, 0, rotation + std::string(shape::jet));
        p.RotatedFill(course);
        p.Draw("TA0");
      }},
      {"_", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, 0, 6); p.Fill();
      }},
      {"c", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double range = a.range;
        if (range > 256) {
          const double k = 32768 / range;
          p.Circle(0.6 * k, -0.2 * k, k);
        }
      }},
      {"d", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::building);
      }},
      {"e", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::sleet);
      }},
      {"g", [](ShapeArgs& a) {
        Pen& p = a.p;
        Pennant(p);
        {
          // The second pennant's outline stops short of the mast; closing it
          // keeps its fill inside.
          const double cornerX = p.fb.PenX(), cornerY = p.fb.PenY() + 5;
          p.Draw(shape::secondPennant);
          p.fb.Line(Pen::P(p.fb.PenX()), Pen::P(p.fb.PenY()), Pen::P(cornerX), Pen::P(cornerY), 12);
        }
        p.Fill(3, -1, 12);
      }},
      {"h", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::hospital);
      }},
      {"i", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double range = a.range;
        if (range > 8) {
          p.Ellipse(0, 0, 15, 0.3, p.colour);
          p.Draw(shape::island1);
          p.Draw(shape::island2);
          p.Fill(-5, -2, p.colour);
        }
      }},
      {"m", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double range = a.range;
        if (range < 64) {
          p.fb.SetPen(Int(p.x / 8 + 0.501) * 8, Int(p.y / 14 + 0.501) * 14);
          p.Draw(shape::milepost);
        }
      }},
      {"n", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::smallTriangle);
      }},
      {"o", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Circle(0, 0, 4);
      }},
      {"q", [](ShapeArgs& a) {
        Pen& p = a.p;
        const double range = a.range;
        if (range > 64) {
          const double k = 8192 / range;
          p.Box(-2 * k, -0.6 * k, k, 0.55 * k, p.colour);
        }
      }},
      {"r", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::mast);
      }},
      {"t", [](ShapeArgs& a) {
        Pen& p = a.p;
        constexpr double kTwister[6][3] = {{2, 2, -2}, {3, 5, -4}, {5, 8, -7},
                                           {8, 10, -11}, {11, 13, -16}, {14, 15, -22}};
        for (const auto& c : kTwister) p.Circle(c[1], c[2], c[0]);
      }},
      {"u", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.Arc(0, 0, 4, 3.2, 0);
      }},
      {"w", [](ShapeArgs& a) {
        Pen& p = a.p;
        for (int k : {-10, 0, 10}) p.Arc(k, 0, 5, 3.1, 0);
        for (int k : {-15, -5, 5, 15}) p.Arc(k, 5, 5, 3.1, 0);
      }},
      {"x", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::diamond);
      }},
      {"y", [](ShapeArgs& a) {
        Pen& p = a.p;
        p.DrawFrom(0, 0, shape::yagi); p.Fill();
      }},
      {"z", [](ShapeArgs& a) {
        Pen& p = a.p;
        for (int k : {-5, -2, 1}) p.FillBox(-4, k, 4, k + 1);
      }},
      {"{", [](ShapeArgs& a) {
        Pen& p = a.p;
        for (int row : {-5, 0, 5}) {
          for (int k = -15; k <= 30; k += 5) p.fb.PSet(Pen::P(p.x + k), Pen::P(p.y + row), p.colour);
        }
      }},
      {"}", [](ShapeArgs& a) {
        Pen& p = a.p;
        // Outline, so that the plus inside shows.
        p.DrawFrom(0, 0, shape::diamond);
        p.Glyph(kGlyphPlus, 0, 0, p.colour);
      }},
    };
    std::array<ShapeDrawer, 128> table{};
    for (const Entry& e : entries) {
      for (const char* c = e.symbols; *c != '\0'; ++c) table[static_cast<unsigned char>(*c)] = e.draw;
    }
    return table;
  }();
  return drawers;
}

void Shape(MapContext s, Pen& p, char symbol, double course) {
  const auto code = static_cast<unsigned char>(symbol);
  if (code >= 128) return;
  const ShapeDrawer draw = ShapeDrawers()[code];
  if (draw == nullptr) return;
  ShapeArgs a{p, symbol, course, s.map.viewRange, "TA" + Str(RotationDegrees(course))};
  draw(a);
}

// The overlay font: 3 x 5 pixels for the digits and the capitals, each row
// three bits, the highest the left pixel.
struct OverlayGlyph {
  char c;
  std::array<std::uint8_t, 5> rows;
};
constexpr OverlayGlyph kOverlayFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
};

}  // namespace

void DrawOverlay(Framebuffer& screen, char overlay, double x, double y) {
  const OverlayGlyph* glyph = nullptr;
  for (const OverlayGlyph& g : kOverlayFont) {
    if (g.c == overlay) glyph = &g;
  }
  if (glyph == nullptr) return;
  const int cx = ToPixel(RoundHalfAway(x));
  const int cy = ToPixel(RoundHalfAway(y));
  screen.FillBox(cx - 2, cy - 3, cx + 2, cy + 3, Colour::Black);
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (glyph->rows[static_cast<std::size_t>(row)] & (4 >> column)) screen.PSet(cx - 1 + column, cy - 2 + row, Colour::White);
    }
  }
}

std::string RotationPrefix(double course) { return "TA" + Str(RotationDegrees(course)); }

void DrawSymbol(MapContext s, char symbol, double course, double speed, double x, double y,
                int& colour, double width) {
  Pen p{s.screen, x, y, colour};
  const bool weatherLetters = s.cfg.weatherLetters != 0;

  if (symbol >= 'A' && symbol <= 'J' && !weatherLetters) {
    p.Ellipse(0, 0, 5, 0.75 / s.core.vertFactor, colour);
    p.Fill();
    const int entry = symbol - 54;
    p.Glyph(entry, 1, 0, 0);
    p.Glyph(entry, 0, 0, 0);
    return;
  }
  if (symbol >= '0' && symbol <= '9') {
    p.FillBox(-4, -4, 5, 3);
    const int entry = symbol - '0';
    p.Glyph(entry, 1, 0, 0);
    p.Glyph(entry, 0, 0, 0);
    return;
  }
  if (symbol == 'l') {
    AreaObject(p, speed, course, width);
    colour = p.colour;
    return;
  }

  // The size-scaled symbols take the tint's own colour while it is on.
  if ((symbol == 'c' || symbol == 'q' || symbol == '?') && s.map.feat.tint != 0) p.colour = 4;
  p.Pixel();
  Shape(s, p, symbol, course);

  if (symbol == '$' || symbol == 'p') LowerSun(p);
  if (symbol == '"' || symbol == 'e' || symbol == 'T') RainStreaks(p);
  if (symbol == 'T') {
    p.Arc(5, -10, 12, 0, 2.7);
    p.Arc(-8, -8, 7, 0.4, 3.4);
  }
  if (symbol == 'T' || (symbol == 'J' && weatherLetters)) LightningBolt(p);

  if (symbol == 'M' || symbol == '$' || symbol == 'p') colour = p.colour;
}

}  // namespace velk
