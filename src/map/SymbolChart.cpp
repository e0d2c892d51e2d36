// The symbol classes of the SHOW JUST filter, the banner that says a filter
// is on, and the chart page that shows every symbol in ASCII order.
#include "map/SymbolChart.h"

#include <cmath>

#include "prompts/Prompts.h"
#include "map/Projection.h"
#include "map/SymbolTable.h"
#include "map/Symbols.h"
#include "platform/Colour.h"

namespace velk {

bool SymbolShown(char symbol, std::string_view filter) {
  const std::size_t at = symbolClasses.find(symbol);
  const int position = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  if (filter == "DoW") return position > kMobileClassEnd || symbol == kExtraWeatherSymbol;
  if (filter == "DoM") return position >= 1 && position <= kMobileClassEnd;
  if (filter.size() == 1) return symbol == filter[0];
  return false;
}

std::string_view ActiveJustFilter(MapContext s) {
  if (s.core.justOn == 0) return {};
  return s.map.plot.justFilter;
}

void JustBanner(MapContext s) {
  const std::string_view filter = ActiveJustFilter(s);
  if (filter.empty()) return;
  Framebuffer& fb = s.screen;
  const int fg = s.map.foreground;
  const int bg = s.map.background;
  if (filter == "DoL") {
    fb.Print(1, 18, "ONLY LATEST  (within 2 hrs)", fg, bg);
  } else if (filter == "DoM") {
    fb.Print(1, 18, "    ONLY Mobile Symbols    ", fg, bg);
  } else if (filter == "DoW") {
    fb.Print(1, 18, "    ONLY WEATHER Symbols   ", fg, bg);
  } else {
    fb.Print(1, 18, "Displaying Just     Symbols", fg, bg);
    int colour = 15;
    DrawSymbol(s, filter[0], 0, 0, 276, 8, colour);
  }
  fb.Box(132, 0, 356, ToPixel(s.core.RowHeight()), Colour::Yellow);
}

void SymbolChart(MapContext s) {
  Framebuffer& fb = s.screen;
  TextScreenPage(s);
  fb.Cls();
  fb.Print(1, 1, "ASCII ORDER OF ", Colour::White);
  fb.Print(2, 1, "VELK  SYMBOLS: ", Colour::White);
  const double vf = s.core.vertFactor;
  for (int c = 33; c <= 125; ++c) {
    const double x = ((50 * c - 1500) % 600) + 35;
    const double y = vf * (14 + 3 * c - 90);
    int colour = 14;
    // The area object takes its second point from course and speed; a small
    // box beside it shows the shape instead of a line from the screen corner.
    const double course = c == 'l' ? y - 6 : 0;
    const double speed = c == 'l' ? x + 8 : 0;
    DrawSymbol(s, static_cast<char>(c), course, speed, x, y, colour);
  }
  fb.Box(0, 0, 639, ToPixel(334 * vf), Colour::White);
}

}  // namespace velk
