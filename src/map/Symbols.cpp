#include "map/Symbols.h"

namespace velk {

// FIXME: the symbol set is drawn here once the symbol tables land.
void DrawSymbol(Station&, char, double, double, double, double, int&, double) {}

}  // namespace velk
