// A test waiter for prompts: it jumps the manual clock, and ends the run once
// a prompt waits with no key left, so a test that types too few keys fails
// instead of hanging.
#pragma once

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Waiter.h"

namespace velk {

class DryWaiter : public Waiter {
 public:
  DryWaiter(ManualClock& clock, const KeyQueue& keys) : clock_(clock), keys_(keys) {}
  void WaitUntil(MonoTime deadline) override {
    if (keys_.Empty()) dry_ = true;
    clock_.AdvanceTo(deadline);
  }
  bool QuitRequested() const override { return dry_; }
  void Reset() { dry_ = false; }

 private:
  ManualClock& clock_;
  const KeyQueue& keys_;
  bool dry_ = false;
};

}  // namespace velk
