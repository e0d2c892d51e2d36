/*
 * Points a new Station's services at doubles held in the same object.
 */
#include "core/Station.h"

namespace velk {

// The doubles are declared later, so only their addresses are usable here.
Station::Station()
    : clock(&manualClock),
      speaker(&recordingSpeaker, &cfg.soundOff),
      waiter(&jumpWaiter),
      shell(&recordingShell),
      processes(&recordingProcesses) {}

void Station::Sleep(double seconds) {
  if (seconds < 0) seconds = 0;
  waiter->WaitUntil(Mono() + seconds);
}

}  // namespace velk
