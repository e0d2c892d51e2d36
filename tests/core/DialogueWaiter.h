// A test waiter for whole dialogues: it jumps the manual clock like the
// default waiter, and the run ends as soon as the queued keys are used up, so
// a dialogue that asks more than the test typed returns instead of waiting
// for ever. (traffic/DryWaiter, for single prompts, ends only after a wait
// with no key left.)
#pragma once

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Waiter.h"

namespace velk {

class DialogueWaiter : public Waiter {
 public:
  DialogueWaiter(ManualClock& clock, const KeyQueue& keys) : jump_(clock), keys_(keys) {}
  void WaitUntil(MonoTime deadline) override { jump_.WaitUntil(deadline); }
  bool QuitRequested() const override { return keys_.Empty(); }

 private:
  JumpWaiter jump_;
  const KeyQueue& keys_;
};

}  // namespace velk
