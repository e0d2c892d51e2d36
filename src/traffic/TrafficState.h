// State of this subsystem, held inside the Station.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct TrafficState {
  int fixPending = 0;      // a radio-GPS fix is being assembled
  int forceFileSave = 0;   // write the log even when logging is off
  // Due times (station clock) of the next own beacon and position report.
  double beaconNext = 0;
  double positNext = 0;
};

}  // namespace velk
