// What the station keeps between received lines for the answers it gives
// them: the last ping answered, the space station last heard, the mark of
// an own packet come back in space mode.
#pragma once

#include <optional>

#include "platform/Clock.h"

namespace velk {

struct DecodeState {
  std::optional<MonoTime> lastPingTime;    // the last "Ping! " answered with a sound
  std::optional<MonoTime> spaceHeardTime;  // the space station was last heard (cleared once served)
  int successMark = 0;                     // -1 once an own packet came back in space mode
  MonoTime successTime;                    // when successMark was set
};

}  // namespace velk
