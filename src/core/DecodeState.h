// What the station keeps between received lines for the answers it gives
// them: the last ping answered, the space station last heard, the mark of
// an own packet come back in space mode.
#pragma once

namespace velk {

struct DecodeState {
  double lastPingTime = -1000;  // clock time of the last "Ping! " answered with a sound
  double spaceHeardTime = 0;    // clock time the space station was last heard
  int successMark = 0;          // -1 once an own packet came back in space mode
  double successTime = 0;       // clock time successMark was set
};

}  // namespace velk
