// The station's own frame heard back: another station (a digipeater, or a
// satellite acting as one) repeated it. In the space-contact mode that is the
// contact made: the operator is congratulated and the own transmissions slow
// down.
#pragma once

#include "traffic/TrafficContext.h"

namespace velk {


void OwnEchoHeard(TrafficContext s);

}  // namespace velk
