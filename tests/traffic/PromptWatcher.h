// A test waiter for prompts that must be looked at while they wait: every
// wait with no key left runs a look at the screen, which may type on and
// says whether it saw what it waited for; a wait with no key after that ends
// the run.
#pragma once

#include <functional>
#include <utility>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Waiter.h"

namespace velk::testing {

class PromptWatcher : public Waiter {
 public:
  PromptWatcher(ManualClock& clock, const KeyQueue& keys, std::function<bool()> onWait)
      : clock_(clock), keys_(keys), onWait_(std::move(onWait)) {}
  void WaitUntil(MonoTime deadline) override {
    if (keys_.Empty()) {
      if (onWait_) {
        if (onWait_()) onWait_ = nullptr;
      } else {
        dry_ = true;
      }
    }
    clock_.AdvanceTo(deadline);
  }
  bool QuitRequested() const override { return dry_; }

 private:
  ManualClock& clock_;
  const KeyQueue& keys_;
  std::function<bool()> onWait_;
  bool dry_ = false;
};

}  // namespace velk::testing
