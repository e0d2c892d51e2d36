// When the window may show its next picture. Under a busy feed the station
// wakes hundreds of times a second and each wake may change a row or two;
// drawing every one of those would cost far more than the changes and show
// nothing the eye can follow. The window shows at most one picture per
// display frame: a change made sooner waits (the wait wakes for it) and is
// shown with whatever else changed in the meantime. Kept free of SDL so the
// arithmetic is tested on its own.
#pragma once

#include <algorithm>
#include <limits>

namespace velk {

// About the refresh of a desktop display.
inline constexpr double kFrameSeconds = 1.0 / 60;

class FramePacer {
 public:
  explicit FramePacer(double frameSeconds = kFrameSeconds) : frameSeconds_(frameSeconds) {}
  // True when a picture may be shown at `now` (seconds on a steady clock).
  bool Due(double now) const { return now - lastShown_ >= frameSeconds_ || now < lastShown_; }
  // The time the next picture may be shown.
  double NextDue() const { return lastShown_ + frameSeconds_; }
  // A picture was shown at `now`.
  void Shown(double now) { lastShown_ = now; }

 private:
  double frameSeconds_;
  double lastShown_ = -std::numeric_limits<double>::infinity();
};

}  // namespace velk
