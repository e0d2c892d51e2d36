/*
 * Checks how long WaitUntil sleeps and what cuts it short: the deadline, a cap on one sleep,
 * readable descriptors, a wake-up or a quit request. Elapsed time comes from the system clock and
 * the descriptors are real pipes, so the limits are loose: slightly under the requested time, and
 * far above it for a busy machine. Helper threads act 50 ms into a wait and are joined before the
 * locals they capture go away.
 */
#include "platform/PollWaiter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <thread>

namespace velk {

namespace {

// User plus system time of the whole process, all threads together; sleeping adds next to nothing,
// a polling loop adds its full running time.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe(ends), 0); }
  ~Pipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  void Send() { EXPECT_EQ(::write(ends[1], "x", 1), 1); }
  int ends[2] = {-1, -1};
};

}  // namespace

TEST(PollWaiter, SleepsToTheDeadlineWithoutSpinning) {
  SystemClock clock;
  PollWaiter waiter(&clock);
  Pipe quiet;
  // Nothing is written to the pipe, and -1 stands for a port without a descriptor, so the deadline
  // is what ends this wait.
  waiter.SetSerialFds({quiet.ends[0], -1});
  const double cpuBefore = CpuSeconds();
  const double start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 0.4});
  const double slept = clock.MonotonicSeconds() - start;
  EXPECT_GE(slept, 0.39);
  EXPECT_LT(slept, 2.0) << "the wait overslept its deadline";
  EXPECT_LT(CpuSeconds() - cpuBefore, 0.1) << "the wait burned the processor";
}

TEST(PollWaiter, WakesAtLeastOnceASecond) {
  SystemClock clock;
  PollWaiter waiter(&clock);
  const double start = clock.MonotonicSeconds();
  // One call may return long before its deadline, here after kMaxSleepSeconds of the 60 s, so a
  // caller has to check the time and wait again.
  waiter.WaitUntil(MonoTime{start + 60});
  const double slept = clock.MonotonicSeconds() - start;
  EXPECT_GE(slept, PollWaiter::kMaxSleepSeconds - 0.01);
  EXPECT_LT(slept, PollWaiter::kMaxSleepSeconds + 2.0);
}

TEST(PollWaiter, PastDeadlinesReturnAtOnce) {
  ManualClock clock(1000);
  PollWaiter waiter(&clock);
  SystemClock real;
  const double start = real.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{999});
  waiter.WaitUntil(MonoTime{1000});
  // A NaN compares false with everything; it has to count as past, or the wait might never find
  // its deadline reached. The manual clock stands at 1000, hence the separate real one for timing.
  waiter.WaitUntil(MonoTime{std::nan("")});
  EXPECT_LT(real.MonotonicSeconds() - start, 2.0) << "a past deadline was waited for";
}

TEST(PollWaiter, ReturnsPromptlyOnData) {
  SystemClock clock;
  PollWaiter waiter(&clock);
  Pipe serial;
  // The source is asked at every wait, so a port opened later is watched too.
  std::vector<int> fds;
  waiter.SetSerialFdSource([&fds] { return fds; });
  fds.push_back(serial.ends[0]);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    serial.Send();
  });
  const double start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 5});
  sender.join();
  EXPECT_LT(clock.MonotonicSeconds() - start, 2.5) << "the data did not end the 5 s wait";
}

TEST(PollWaiter, WakeFromAnotherThread) {
  SystemClock clock;
  PollWaiter waiter(&clock);
  ASSERT_GE(waiter.WakeFd(), 0);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    waiter.Wake();
  });
  double start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 5});
  waker.join();
  EXPECT_LT(clock.MonotonicSeconds() - start, 2.5) << "the wake-up did not end the 5 s wait";

  // The wake-up is used up: the next wait sleeps again.
  start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 0.2});
  EXPECT_GE(clock.MonotonicSeconds() - start, 0.19);

  // Many wake-ups before a wait (a full pipe) never block the wakers.
  for (int i = 0; i < 100000; ++i) waiter.Wake();
  waiter.RequestQuit();
  EXPECT_TRUE(waiter.QuitRequested());
  start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 5});
  EXPECT_LT(clock.MonotonicSeconds() - start, 2.5) << "the quit request did not end the 5 s wait";
}

}  // namespace velk
