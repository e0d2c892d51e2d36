// Map symbols: the small vector drawings that stand for stations, objects and
// labelled map points.
#pragma once

namespace velk {

struct Station;

// Draws the symbol of `symbol` centred on the screen point (x, y). Colour may
// be changed by the symbol and the caller sees the change.
void DrawSymbol(Station& s, char symbol, double course, double speed, double x, double y,
                int& colour, double width = 0);

}  // namespace velk
