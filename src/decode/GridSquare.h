// Maidenhead grid squares received as positions: the 6- and 4-character
// locators in brackets after the header, or a locator in the destination
// field. Each station is spread a little inside its square by its callsign,
// so that stations of one square do not all land on one point.
#pragma once

#include <string>
#include <string_view>

#include "core/Locator.h"

namespace velk {

inline constexpr int kGridKindSix = 8;     // a 6-character locator
inline constexpr int kGridKindFour = 128;  // a 4-character locator

struct GridResult {
  // "/" + latitude text + "/" + longitude text, with the digits below the
  // locator's precision blanked; empty when the locator is invalid.
  std::string posText;
  int kind = 0;
  // The symbol ("?" 6-character, "q" 4-character, "c" invalid) and the comment.
  std::string comment;
};

// Where the locator may stand: only in brackets in the information field, or
// also in the destination field (the GdSq-in-TO setting on), where it is
// read whole without its closing bracket.
enum class GridPlace { InfoField, DestinationToo };

// A bracketed locator at the start of an information field ("[IO91SX]text",
// "[IO91]text"): a locator beacon, a form of the protocol whatever the
// destination.
bool IsBracketedLocator(std::string_view info);
// Reads the locator in the 8 characters of `line` after column q (the header
// ":" or the column before the destination's ">"). A meteor-scatter report
// can move q on by 2; the caller reads the locator text from the moved q.
GridResult ReadGridSquare(std::string_view line, int& q, std::string_view call10, GridPlace place);

}  // namespace velk
