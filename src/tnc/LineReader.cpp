#include "tnc/LineReader.h"

#include <algorithm>

#include "core/Station.h"
#include "core/StationTime.h"

namespace velk {

namespace {
constexpr double kMinSleepSeconds = 0.001;
}

std::string StripLineNoise(std::string line) {
  std::size_t drop = 0;
  while (drop < line.size()) {
    const auto c = static_cast<unsigned char>(line[drop]);
    if (c >= 32 || c == 2) break;
    ++drop;
  }
  line.erase(0, drop);
  return line;
}


std::string ReadLine(Station& s, double timeoutSeconds) {
  LineBuffer& rx = s.tnc.rxBuffer;
  s.tnc.lineTimeout = timeoutSeconds;
  // Measured on the base clock, which never jumps: a GPS time lock may set
  // the station's clock back hours while a line is being read.
  Clock* base = s.clock.Base();
  const double start = base->WallSeconds();
  std::string line;
  for (;;) {
    const double waited = base->WallSeconds() - start;
    if (waited >= timeoutSeconds) {
      // Bytes taken in just before the time ran out may have ended the line:
      // it is still one line, not run together with the start of the next.
      if (auto complete = rx.TakeLine()) {
        line = std::move(*complete);
      } else {
        line = rx.TakeAll();
      }
      break;
    }
    if (auto complete = rx.TakeLine()) {
      line = std::move(*complete);
      break;
    }
    if (s.tncPort && s.tncPort->BytesWaiting() > 0) {
      const std::string bytes = s.tncPort->ReadAll();
      if (!bytes.empty()) {
        rx.Append(bytes);
        continue;
      }
    }
    // Nothing new: sleep until bytes may have arrived or the time is up. The
    // floor keeps a waiter that moves simulated time from being asked for a
    // step too small to change the clock.
    s.Sleep(std::max(timeoutSeconds - waited, kMinSleepSeconds));
  }
  line = StripLineNoise(std::move(line));
  s.core.key = line;
  return line;
}

}  // namespace velk
