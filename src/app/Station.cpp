// The Station's constructor lives with the program that assembles it: the
// libraries below app hold parts of its state, and a static library is linked
// after the ones that use it, so only the top may need them all.
#include "app/Station.h"

namespace velk {

Station::Station()
    : clock(&manualClock),
      speaker(&recordingSpeaker, &cfg.soundOff),
      waiter(&jumpWaiter),
      shell(&recordingShell),
      processes(&recordingProcesses) {}

}  // namespace velk
