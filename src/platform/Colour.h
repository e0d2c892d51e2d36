// The sixteen colours of the EGA screen, named as its palette shows them.
// Screen code names the colour it means (Colour::Yellow for a prompt's
// frame); a colour number that comes from data (a symbol table, the
// configuration, a drawing string) becomes a Colour in one place,
// ColourFromNumber.
#pragma once

#include <cstdint>

namespace velk {

enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// A colour number from data, taken modulo 16 as the screen takes it.
constexpr Colour ColourFromNumber(int number) { return static_cast<Colour>(number & 15); }
// The palette index of a colour (the EGA's colour number).
constexpr int ColourNumber(Colour colour) { return static_cast<int>(colour); }

}  // namespace velk
