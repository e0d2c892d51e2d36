// The poll()-based waiter of a run without a window.
#include "platform/PollWaiter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/Serial.h"

namespace velk {

PollWaiter::PollWaiter(Clock* clock) : clock_(clock ? clock : &systemClock_) {
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
  }
}

PollWaiter::~PollWaiter() {
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void PollWaiter::SetSerialFds(std::vector<int> fds) {
  fds_ = std::move(fds);
  fdSource_ = nullptr;
}

void PollWaiter::SetSerialFdSource(std::function<std::vector<int>()> source) { fdSource_ = std::move(source); }

void PollWaiter::WatchStationPorts(const std::unique_ptr<SerialPort>& tnc, const std::unique_ptr<SerialPort>& feed,
                                   const std::unique_ptr<SerialPort>& pointer) {
  // The unique_ptrs are the station's own members, so the pointers to them
  // stay valid while ports are opened and replaced.
  ports_[0] = &tnc;
  ports_[1] = &feed;
  ports_[2] = &pointer;
}

void PollWaiter::Wake() {
  if (wakeWrite_ < 0) return;
  const int savedErrno = errno;  // a signal handler must leave errno as it found it
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
  errno = savedErrno;
}

void PollWaiter::RequestQuit() {
  quit_.store(true);
  Wake();
}

void PollWaiter::DrainWakePipe() {
  char bytes[64];
  while (::read(wakeRead_, bytes, sizeof bytes) > 0) {
  }
}

void PollWaiter::WaitUntil(MonoTime deadline) {
  if (quit_.load()) return;
  double left = std::min(deadline - clock_->Mono(), kMaxSleepSeconds);
  if (!(left > 0)) return;  // also a NaN deadline: never sleep on it

  std::vector<pollfd> polls;
  const std::vector<int> fds = fdSource_ ? fdSource_() : fds_;
  for (int fd : fds) {
    if (fd >= 0) polls.push_back({fd, POLLIN, 0});
  }
  for (const std::unique_ptr<SerialPort>* slot : ports_) {
    if (!slot || !*slot) continue;
    SerialPort& port = **slot;
    const std::size_t before = port.Buffered();
    // A hang-up found here takes the link down; it is then not watched.
    const std::size_t waiting = port.BytesWaiting();
    if (before != SerialPort::kUnknownBuffered && waiting > before) return;  // news the station has not seen
    // A full buffer leaves bytes in the system; watching them would spin.
    if (port.State() == LinkState::Up && port.PollFd() >= 0 && waiting < kSerialBufferBytes) {
      polls.push_back({port.PollFd(), POLLIN, 0});
    }
    // A simulated device has no descriptor: sleep no longer than its next
    // line (its schedule is on the wall clock; only the distance counts).
    left = std::min(left, port.NextEventWall() - clock_->WallSeconds());
  }
  if (!(left > 0)) return;
  if (wakeRead_ >= 0) polls.push_back({wakeRead_, POLLIN, 0});

  // Rounded up, so a wait never ends a little early and then polls again
  // with a zero time-out until the deadline.
  const int timeoutMs = static_cast<int>(std::ceil(left * 1000));
  const int ready = ::poll(polls.data(), polls.size(), timeoutMs);
  if (ready > 0 && wakeRead_ >= 0 && (polls.back().revents & POLLIN)) DrainWakePipe();
}

}  // namespace velk
