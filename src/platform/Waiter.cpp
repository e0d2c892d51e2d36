/*
 * Jumps simulated time forward to the deadline; a past one changes nothing.
 */
#include "platform/Waiter.h"

#include "platform/Clock.h"

namespace velk {

void JumpWaiter::WaitUntil(double deadlineWall) {
  if (deadlineWall > clock_.WallSeconds()) clock_.Set(deadlineWall);
}

}  // namespace velk
