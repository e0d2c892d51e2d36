// Where the station sleeps. Every wait (the main loop between events, a menu
// prompt waiting for its key, a pause while talking to the TNC) goes through
// one Waiter, which returns when a key or serial byte may have arrived or the
// deadline has passed. The real waiter sleeps in poll(); the headless script
// waiter moves a simulated clock to the next event instead, so hours of
// station time run in moments.
#pragma once

#include "platform/Clock.h"

namespace velk {

class Waiter {
 public:
  virtual ~Waiter() = default;
  // deadline is on the base clock's monotonic reading. Returns early when
  // input may be waiting. Must not spin: it sleeps or advances time.
  virtual void WaitUntil(MonoTime deadline) = 0;
  // True once the run should end (the window was closed, a script said quit).
  virtual bool QuitRequested() const { return false; }
  // True when that end came from the operator outside the station (the
  // window closed, an interrupt): the station then ends as its quit key
  // does, restoring the TNC and saving its backup. A script's end is not one.
  virtual bool OrderlyQuit() const { return QuitRequested(); }
  // True once for each time the operator closed the window: the station
  // asks as its quit key does, and carries on when the answer is no.
  virtual bool TakeCloseRequest() { return false; }
};

// A waiter for tests that never sleeps: it just moves a manual clock to the deadline.
class JumpWaiter : public Waiter {
 public:
  explicit JumpWaiter(ManualClock& clock) : clock_(clock) {}
  void WaitUntil(MonoTime deadline) override;

 private:
  ManualClock& clock_;
};

}  // namespace velk
