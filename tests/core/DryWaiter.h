// A test waiter that jumps the manual clock like the default waiter, and ends
// the run once the queued keys are used up, so a dialogue that asks more than
// the test typed returns instead of waiting for ever.
#pragma once

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Waiter.h"

namespace velk {

class DryWaiter : public Waiter {
 public:
  DryWaiter(ManualClock& clock, const KeyQueue& keys) : jump_(clock), keys_(keys) {}
  void WaitUntil(double deadlineWall) override { jump_.WaitUntil(deadlineWall); }
  bool QuitRequested() const override { return keys_.Empty(); }

 private:
  JumpWaiter jump_;
  const KeyQueue& keys_;
};

}  // namespace velk
