// The main loop's sleep while the window is open. One wait shows the picture
// if it changed and then sleeps until the deadline, a key, a window event or
// a byte on a serial port, whichever comes first. Keys are translated into
// the station's key queue on the way; closing the window asks the station to
// quit. Serial descriptors are watched by a small thread that wakes the wait
// once per wait, so bytes left buffered never make the loop spin.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Waiter.h"
#include "platform/sdl/FramePacer.h"

union SDL_Event;

namespace velk {

class SdlSpeaker;
class SdlWindow;
class SerialPort;
class SerialWatcher;

// How one sleep of the window's wait is bounded. A driver that can wait on
// its own connection (or one whose events are all pushed) sleeps right up to
// the deadline or the speaker's next close check, whichever is sooner, so an
// idle station wakes only for its own timers. A driver that must be pumped
// to see its input sleeps in short slices instead.
inline constexpr int kPumpedSliceMs = 50;
// Longer single sleeps are split (an int of milliseconds; a day is plenty).
inline constexpr int kLongestSleepMs = 86'400'000;
// Milliseconds for one sleep: rounded up so a wait never ends a little before
// its deadline and then turns again at once; at least 1.
int WaitSliceMs(double secondsToDeadline, double secondsToSpeakerCheck, bool pumped);

class SdlWaiter : public Waiter {
 public:
  // clock is the base clock the deadlines are read on (a SystemClock when null).
  SdlWaiter(SdlWindow& window, KeyQueue& keys, Clock* clock);
  ~SdlWaiter() override;
  SdlWaiter(const SdlWaiter&) = delete;
  SdlWaiter& operator=(const SdlWaiter&) = delete;

  void WaitUntil(MonoTime deadline) override;
  bool QuitRequested() const override { return quit_; }
  bool TakeCloseRequest() override {
    const bool asked = closeRequested_;
    closeRequested_ = false;
    return asked;
  }

  // The descriptors to watch for received bytes (replaces the previous set;
  // -1 entries are ignored).
  void SetSerialFds(std::vector<int> fds);
  // Asked for the descriptors at every wait, so ports that open, drop or
  // reopen are followed without telling the waiter.
  void SetSerialFdSource(std::function<std::vector<int>()> source);
  // Watches the station's two ports while their links are up. A wait also
  // ends when one holds bytes the station has not seen, and sleeps no longer
  // than the time a simulated device has its next bytes ready (it has no
  // descriptor to watch), as the headless waiter does.
  void WatchStationPorts(const std::unique_ptr<SerialPort>& tnc, const std::unique_ptr<SerialPort>& feed,
                         const std::unique_ptr<SerialPort>& pointer);

  // The speaker whose device is closed once it falls silent, before a sleep.
  void SetSpeaker(SdlSpeaker* speaker) { speaker_ = speaker; }

  // Handles every event already queued without sleeping; true when input
  // (a key, serial data, the window's close) arrived.
  bool PumpEvents();

  // Wake-ups from the serial watcher so far (tests).
  int SerialWakeups() const { return serialWakeups_; }

 private:
  bool Handle(const SDL_Event& event);
  // Sleeps up to `ms` or until an event is queued; true when one was taken into `event`.
  bool WaitForEvent(SDL_Event& event, int ms);
  static int EventWatch(void* self, SDL_Event* event);
  // True when a watched port holds bytes that came since the station last
  // looked; otherwise lowers `wake` to the next bytes a simulated device has.
  bool PortsHaveNews(MonoTime& wake);
  // Shows the picture when it may have changed and a frame is due; when one
  // is not due yet, returns when the wait must wake to show it (the far
  // future when nothing waits to be shown).
  MonoTime ShowPicture();

  SdlWindow& window_;
  FramePacer pacer_;
  SdlSpeaker* speaker_ = nullptr;
  KeyQueue& keys_;
  SystemClock systemClock_;
  Clock* clock_;
  bool quit_ = false;
  bool closeRequested_ = false;  // the window's close button, not yet answered
  bool closeFollows_ = false;    // the quit event SDL sends after it is the same request
  unsigned lastKeyMods_ = 0;
  std::uint32_t serialEvent_ = 0;
  int serialWakeups_ = 0;
  bool serialNews_ = false;         // the last event handled was bytes on a link
  bool otherInput_ = false;         // PumpEvents took a key or a window event
  double lastSerialReturn_ = -1e9;  // steady seconds a wait last ended
  // How a wait sleeps: in the video driver's own wait (desktop drivers); on
  // the event watch alone where events only come from SDL_PushEvent
  // (offscreen, dummy); or, for drivers that must be pumped to see input
  // and cannot wait, on the event watch in short slices.
  enum class WaitStyle { Driver, Pushed, Sliced };
  WaitStyle waitStyle_ = WaitStyle::Driver;
  std::mutex pendingMutex_;
  std::condition_variable pendingCv_;
  bool pending_ = false;
  std::function<std::vector<int>()> fdSource_;
  // The station's own members, so the pointers stay valid while ports are
  // opened and replaced.
  const std::unique_ptr<SerialPort>* ports_[3] = {nullptr, nullptr, nullptr};
  std::unique_ptr<SerialWatcher> watcher_;
};

}  // namespace velk
