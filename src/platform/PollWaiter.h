// The main loop's sleep when the station runs without a window (a terminal
// or a service): poll() on the serial ports until the deadline, a received
// byte, or a wake-up from another thread. It wakes at least once a second so
// the loop can bring dropped links back.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/Waiter.h"

namespace velk {

class SerialPort;

class PollWaiter : public Waiter {
 public:
  // The longest single sleep, whatever the deadline.
  static constexpr double kMaxSleepSeconds = 1.0;

  // clock is the base clock the deadlines are read on (a SystemClock when null).
  explicit PollWaiter(Clock* clock = nullptr);
  ~PollWaiter() override;
  PollWaiter(const PollWaiter&) = delete;
  PollWaiter& operator=(const PollWaiter&) = delete;

  // Sleeps until an watched descriptor is readable, Wake() is called, the
  // deadline passes, or kMaxSleepSeconds have gone by.
  void WaitUntil(MonoTime deadline) override;
  bool QuitRequested() const override { return quit_.load(); }

  // The descriptors to watch (replaces the previous set; -1 entries are ignored).
  void SetSerialFds(std::vector<int> fds);
  // Asked for the descriptors at every wait, so ports that open, drop or
  // reopen are followed without telling the waiter. A descriptor whose bytes
  // nobody reads stays readable and ends every wait: a source should offer
  // only descriptors whose data is being taken.
  void SetSerialFdSource(std::function<std::vector<int>()> source);
  // Watches the station's two ports (as well as any descriptors set) while
  // their links are up. What they received is pulled into their buffers
  // before each sleep, so bytes left unread (a prompt is open) do not end
  // every wait, while bytes that came since the station last looked end it
  // at once.
  void WatchStationPorts(const std::unique_ptr<SerialPort>& tnc, const std::unique_ptr<SerialPort>& feed,
                         const std::unique_ptr<SerialPort>& pointer);

  // Ends the current or next wait at once; safe from any thread and from a
  // signal handler (it only writes one byte to a pipe).
  void Wake();
  // Wakes the wait and makes QuitRequested true (a terminal's interrupt).
  void RequestQuit();
  // The read end of the wake-up pipe, or -1 when none could be made.
  int WakeFd() const { return wakeRead_; }

 private:
  void DrainWakePipe();

  SystemClock systemClock_;
  Clock* clock_;
  std::vector<int> fds_;
  const std::unique_ptr<SerialPort>* ports_[3] = {nullptr, nullptr, nullptr};
  std::function<std::vector<int>()> fdSource_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::atomic<bool> quit_{false};
};

}  // namespace velk
