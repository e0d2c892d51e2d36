// State of this subsystem, held inside the Station.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct MapView {
  int bordersOn = 0;  // the border boxes and their legend use the bottom rows
};

}  // namespace velk
