/*
 * Turns a wait into a jump of the caller's clock, which must outlive the waiter.
 */
#include "platform/Waiter.h"

#include "platform/Clock.h"

namespace velk {

void JumpWaiter::WaitUntil(MonoTime deadline) {
  clock_.AdvanceTo(deadline);
}

}  // namespace velk
