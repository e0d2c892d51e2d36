#include "decode/Handoffs.h"

namespace velk {

// FIXME: each of these is filled in when its decoder lands.
void SpreFix(Station&) {}
void TelemetryPage(Station&, int) {}

}  // namespace velk
