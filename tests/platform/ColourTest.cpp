// The named colours are the EGA palette's, and a colour number from data is
// taken modulo 16 as the screen takes it.
#include "platform/Colour.h"

#include <gtest/gtest.h>

#include "platform/Framebuffer.h"

namespace velk {
namespace {

TEST(Colour, NamesArePaletteColoursAndNumbersWrap) {
  struct Row {
    const char* name;
    int number;
    Colour colour;
    Rgb rgb;
  };
  const Row rows[] = {
      {"black", 0, Colour::Black, {0x00, 0x00, 0x00}},
      {"blue", 1, Colour::Blue, {0x00, 0x00, 0xAA}},
      {"brown", 6, Colour::Brown, {0xAA, 0x55, 0x00}},
      {"light red", 12, Colour::LightRed, {0xFF, 0x55, 0x55}},
      {"yellow", 14, Colour::Yellow, {0xFF, 0xFF, 0x55}},
      {"white", 15, Colour::White, {0xFF, 0xFF, 0xFF}},
      {"16 is black again", 16, Colour::Black, {0x00, 0x00, 0x00}},
      {"30 is yellow", 30, Colour::Yellow, {0xFF, 0xFF, 0x55}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ColourFromNumber(r.number), r.colour) << r.name;
    const Rgb& got = PaletteRgb(r.colour);
    EXPECT_EQ(got.r, r.rgb.r) << r.name;
    EXPECT_EQ(got.g, r.rgb.g) << r.name;
    EXPECT_EQ(got.b, r.rgb.b) << r.name;
  }
  // A print in a named colour is the print in its number.
  Framebuffer named, numbered;
  named.Print(1, 1, "A", Colour::Yellow, Colour::Blue);
  numbered.Print(1, 1, "A", 14, 1);
  EXPECT_EQ(named.Point(3, 3), numbered.Point(3, 3));
  EXPECT_EQ(named.Point(0, 0), numbered.Point(0, 0));
}

}  // namespace
}  // namespace velk
