// The small drawing strings that write digits, letters and crosses inside
// symbols: entries 0-9 the digits, 10 a plus sign, 11-20 the letters A-J,
// 21 an X. Each digit and letter string sets colour 0 itself, so it shows
// black on the filled box or disc it is drawn into.
#pragma once

#include <array>
#include <string_view>

namespace velk {

inline constexpr int kGlyphPlus = 10;
inline constexpr int kGlyphLetterA = 11;
inline constexpr int kGlyphCross = 21;

inline constexpr std::array<std::string_view, 22> glyphTable = {
    "c0bm-3,-2er3fd3gl3hu2",         // 0
    "c0u3ged5rl2",                   // 1
    "c0bm-3,-2er3fgm-4,2dr5",        // 2
    "c0bm-3,-2er3fglrfdgl3h",        // 3
    "c0bm+1,-3g5r6bm-1,-2d3",        // 4
    "c0bm+2,-3l5d2r4fdgl3h",         // 5
    "c0bm+2,-2hl3gd3fr3ehl3",        // 6
    "c0bm-2,-2ur5g4d",               // 7
    "c0bul2her3fgl3gdfr3euh",        // 8
    "c0bm-3,1fr3eu3hl3gfr4",         // 9
    "nl4nr4nu4nd4",                  // plus
    "c0bm-3,+2u3e2f2d3bm-4,-2c0r3",  // A
    "c0bm-3,+2u5r3fgl3r3fdgl3",      // B
    "c0bm+1,-2hl2gd3fr2e",           // C
    "c0bm-3,+1u4r3fd3gl3",           // D
    "c0bm+1,-3l4d5r4bm-1,-3l2",      // E
    "c0bm+1,-3l4d5u2r3",             // F
    "c0bm+1,-2hl2gd3fr2eul",         // G
    "c0bm+1,-3d5u3l4u2d5",           // H
    "c0bm-1,0u3rl2rd5rl2r",          // I
    "c0bm+1,-3l2r2ld5l3hu",          // J
    "ne4nf4ng4nh4",                  // cross
};

}  // namespace velk
