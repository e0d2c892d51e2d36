// Map symbols: the small vector drawings that stand for stations, objects and
// labelled map points. One character selects the shape; every character from
// 33 to 125 marks its point at least with one pixel.
#pragma once

#include <string>

#include "map/MapContext.h"

namespace velk {

class Framebuffer;

// Draws the symbol of `symbol` centred on the screen point (x, y). Only the
// aircraft symbols use the course (their rotation). For the area object "l"
// the colour carries 10 x colour + shape, course and speed carry the screen y
// and x of the area's second point, and width is the corridor half-width.
// "M", "$", "p" and "l" change the colour, and the caller sees the change.
void DrawSymbol(MapContext s, char symbol, double course, double speed, double x, double y,
                int& colour, double width = 0);

// The overlay character a station sent in its symbol's table place (a
// letter or digit), drawn on the symbol centred on (x, y): white in a small
// black box, so it reads on every symbol colour and every map. Any other
// character draws nothing. Takes only the screen it draws on.
void DrawOverlay(Framebuffer& screen, char overlay, double x, double y);

// The rotation prefix of the aircraft symbols: "TA" + INT(-course), or "TA 0"
// when that lies outside -360..0.
std::string RotationPrefix(double course);

}  // namespace velk
