// State of this subsystem, held inside the Station.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct CoreState {
};

}  // namespace velk
