// The window's event loop as the station's waiter: keys, window events and
// serial wake-ups, with no work while nothing happens.
#include "platform/sdl/SdlWaiter.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <thread>

#include "platform/KeyTranslate.h"
#include "platform/Serial.h"
#include "platform/sdl/SdlSpeaker.h"
#include "platform/sdl/SdlWindow.h"

namespace velk {

// Watches the serial descriptors in poll() on its own thread. When one turns
// readable it pushes one SDL event and disarms until the main thread has come
// back to wait (and so had its chance to read), which keeps bytes the station
// leaves buffered from waking it over and over. A self-pipe wakes its poll
// when the descriptors change or it must stop.
class SerialWatcher {
 public:
  explicit SerialWatcher(std::uint32_t eventType) : eventType_(eventType) {
    if (pipe(pipe_) != 0) {
      pipe_[0] = pipe_[1] = -1;
      return;
    }
    for (int fd : pipe_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
  }
  ~SerialWatcher() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    Poke();
    if (thread_.joinable()) thread_.join();
    for (int fd : pipe_)
      if (fd >= 0) close(fd);
  }
  SerialWatcher(const SerialWatcher&) = delete;
  SerialWatcher& operator=(const SerialWatcher&) = delete;

  bool Running() const { return thread_.joinable(); }

  // Setting the same descriptors again changes nothing; in particular a
  // descriptor dropped after a hang-up stays dropped until the set changes.
  void SetFds(std::vector<int> fds) {
    fds.erase(std::remove(fds.begin(), fds.end(), -1), fds.end());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (fds == requested_) return;
      requested_ = fds;
      fds_ = std::move(fds);
    }
    cv_.notify_all();
    Poke();
  }

  // The main thread is about to wait again: the next readable byte may wake it.
  void Rearm() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (armed_) return;
      armed_ = true;
    }
    cv_.notify_all();
  }

 private:
  void Poke() {
    if (pipe_[1] < 0) return;
    const char b = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t n = write(pipe_[1], &b, 1);
  }

  void Run() {
    std::vector<pollfd> polls;
    for (;;) {
      std::vector<int> fds;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return stop_ || (armed_ && !fds_.empty()); });
        if (stop_) return;
        fds = fds_;
      }
      polls.clear();
      for (int fd : fds) polls.push_back({fd, POLLIN, 0});
      polls.push_back({pipe_[0], POLLIN, 0});
      const int n = poll(polls.data(), polls.size(), -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        // Unexpected: back off instead of spinning on a broken poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      if (polls.back().revents) {
        char buf[64];
        while (read(pipe_[0], buf, sizeof buf) > 0) {
        }
      }
      bool readable = false;
      std::vector<int> dead;
      for (std::size_t i = 0; i + 1 < polls.size(); ++i) {
        if (polls[i].revents & POLLIN) readable = true;
        if (polls[i].revents & (POLLHUP | POLLERR | POLLNVAL)) dead.push_back(polls[i].fd);
      }
      std::lock_guard<std::mutex> lock(mutex_);
      // A hung-up descriptor would report itself forever; after one last
      // wake-up (for bytes that came before the hang-up) it is dropped until
      // the set of ports changes.
      for (int fd : dead) fds_.erase(std::remove(fds_.begin(), fds_.end(), fd), fds_.end());
      if (readable && armed_ && !stop_) {
        armed_ = false;
        SDL_Event e{};
        e.type = eventType_;
        SDL_PushEvent(&e);
      }
    }
  }

  std::uint32_t eventType_;
  int pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<int> requested_;  // as last set
  std::vector<int> fds_;        // as watched: requested_ less hung-up ones
  bool armed_ = true;
  bool stop_ = false;
  std::thread thread_;
};

namespace {

struct CapOfKeycode {
  SDL_Keycode code;
  KeyCap cap;
};
constexpr std::array<CapOfKeycode, 27> kCapsByKeycode = {{
    {SDLK_RETURN, KeyCap::Enter},     {SDLK_RETURN2, KeyCap::Enter},   {SDLK_ESCAPE, KeyCap::Escape},
    {SDLK_BACKSPACE, KeyCap::Backspace}, {SDLK_TAB, KeyCap::Tab},     {SDLK_UP, KeyCap::Up},
    {SDLK_DOWN, KeyCap::Down},        {SDLK_LEFT, KeyCap::Left},       {SDLK_RIGHT, KeyCap::Right},
    {SDLK_HOME, KeyCap::Home},        {SDLK_END, KeyCap::End},         {SDLK_PAGEUP, KeyCap::PgUp},
    {SDLK_PAGEDOWN, KeyCap::PgDn},    {SDLK_INSERT, KeyCap::Insert},   {SDLK_DELETE, KeyCap::Delete},
    {SDLK_F1, KeyCap::F1},            {SDLK_F2, KeyCap::F2},           {SDLK_F3, KeyCap::F3},
    {SDLK_F4, KeyCap::F4},            {SDLK_F5, KeyCap::F5},           {SDLK_F6, KeyCap::F6},
    {SDLK_F7, KeyCap::F7},            {SDLK_F8, KeyCap::F8},           {SDLK_F9, KeyCap::F9},
    {SDLK_F10, KeyCap::F10},          {SDLK_F11, KeyCap::F11},         {SDLK_F12, KeyCap::F12},
}};

// Keypad keys by position, whatever the layout and NumLock make of them.
struct CapOfScancode {
  SDL_Scancode code;
  KeyCap cap;
};
constexpr std::array<CapOfScancode, 12> kCapsByScancode = {{
    {SDL_SCANCODE_KP_0, KeyCap::Kp0}, {SDL_SCANCODE_KP_1, KeyCap::Kp1}, {SDL_SCANCODE_KP_2, KeyCap::Kp2},
    {SDL_SCANCODE_KP_3, KeyCap::Kp3}, {SDL_SCANCODE_KP_4, KeyCap::Kp4}, {SDL_SCANCODE_KP_5, KeyCap::Kp5},
    {SDL_SCANCODE_KP_6, KeyCap::Kp6}, {SDL_SCANCODE_KP_7, KeyCap::Kp7}, {SDL_SCANCODE_KP_8, KeyCap::Kp8},
    {SDL_SCANCODE_KP_9, KeyCap::Kp9}, {SDL_SCANCODE_KP_PERIOD, KeyCap::KpPeriod},
    {SDL_SCANCODE_KP_ENTER, KeyCap::KpEnter},
}};

unsigned ModsOf(Uint16 mod) {
  unsigned m = kModNone;
  if (mod & KMOD_SHIFT) m |= kModShift;
  if (mod & KMOD_CTRL) m |= kModCtrl;
  if (mod & KMOD_LALT) m |= kModAlt;
  if (mod & KMOD_NUM) m |= kModNumLock;
  return m;
}

KeyPress PressOf(const SDL_Keysym& sym) {
  KeyPress press;
  press.mods = ModsOf(sym.mod);
  for (const auto& row : kCapsByScancode)
    if (row.code == sym.scancode) {
      press.cap = row.cap;
      return press;
    }
  for (const auto& row : kCapsByKeycode)
    if (row.code == sym.sym) {
      press.cap = row.cap;
      return press;
    }
  if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) {
    press.cap = KeyCap::Letter;
    press.letter = static_cast<char>('a' + (sym.sym - SDLK_a));
  } else if (sym.sym >= SDLK_0 && sym.sym <= SDLK_9) {
    press.cap = KeyCap::Digit;
    press.letter = static_cast<char>('0' + (sym.sym - SDLK_0));
  }
  return press;
}

bool DriverIsOneOf(const char* driver, std::initializer_list<const char*> names) {
  if (!driver) return false;
  for (const char* name : names)
    if (std::strcmp(driver, name) == 0) return true;
  return false;
}

}  // namespace

int WaitSliceMs(double secondsToDeadline, double secondsToSpeakerCheck, bool pumped) {
  double seconds = std::min(secondsToDeadline, secondsToSpeakerCheck);
  if (!(seconds > 0)) seconds = 0;  // also a NaN: never a sleep without end
  const double longest = pumped ? kPumpedSliceMs : kLongestSleepMs;
  return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, longest));
}

SdlWaiter::SdlWaiter(SdlWindow& window, KeyQueue& keys, Clock* clock)
    : window_(window), keys_(keys), clock_(clock ? clock : &systemClock_) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (DriverIsOneOf(driver, {"x11", "wayland", "windows", "cocoa"})) waitStyle_ = WaitStyle::Driver;
  else if (DriverIsOneOf(driver, {"dummy", "offscreen"})) waitStyle_ = WaitStyle::Pushed;
  else waitStyle_ = WaitStyle::Sliced;
  SDL_AddEventWatch(&SdlWaiter::EventWatch, this);
  SDL_StartTextInput();
  const Uint32 type = SDL_RegisterEvents(1);
  if (type != static_cast<Uint32>(-1)) {
    serialEvent_ = type;
    watcher_ = std::make_unique<SerialWatcher>(type);
  }
}

SdlWaiter::~SdlWaiter() {
  watcher_.reset();
  SDL_DelEventWatch(&SdlWaiter::EventWatch, this);
}

int SdlWaiter::EventWatch(void* self, SDL_Event* event) {
  // Every pump queues a sentinel marking where it stopped; taking that for
  // news would wake the wait at once after each pump, forever.
  if (event && event->type == SDL_POLLSENTINEL) return 0;
  auto* waiter = static_cast<SdlWaiter*>(self);
  {
    std::lock_guard<std::mutex> lock(waiter->pendingMutex_);
    waiter->pending_ = true;
  }
  waiter->pendingCv_.notify_all();
  return 0;
}

void SdlWaiter::SetSerialFds(std::vector<int> fds) {
  if (watcher_) watcher_->SetFds(std::move(fds));
}

void SdlWaiter::SetSerialFdSource(std::function<std::vector<int>()> source) { fdSource_ = std::move(source); }

void SdlWaiter::WatchStationPorts(const std::unique_ptr<SerialPort>& tnc, const std::unique_ptr<SerialPort>& feed,
                                  const std::unique_ptr<SerialPort>& pointer) {
  ports_[0] = &tnc;
  ports_[1] = &feed;
  ports_[2] = &pointer;
  SetSerialFdSource([&tnc, &feed, &pointer] {
    std::vector<int> fds;
    for (const auto* port : {&tnc, &feed, &pointer})
      if (*port && (*port)->State() == LinkState::Up && (*port)->PollFd() >= 0) fds.push_back((*port)->PollFd());
    return fds;
  });
}

bool SdlWaiter::PortsHaveNews(MonoTime& wake) {
  for (const std::unique_ptr<SerialPort>* slot : ports_) {
    if (!slot || !*slot) continue;
    SerialPort& port = **slot;
    const std::size_t before = port.Buffered();
    // Also brings in what a simulated device has due by now, which moves its
    // next event on.
    const std::size_t waiting = port.BytesWaiting();
    if (before != SerialPort::kUnknownBuffered && waiting > before) return true;
    // A simulated device schedules on the wall clock; only the distance counts.
    wake = std::min(wake, clock_->Mono() + (port.NextEventWall() - clock_->WallSeconds()));
  }
  return false;
}

bool SdlWaiter::Handle(const SDL_Event& event) {
  if (serialEvent_ != 0 && event.type == serialEvent_) {
    ++serialWakeups_;
    serialNews_ = true;
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      // The quit that follows the window's close button: the station asks
      // first, as its quit key does. Any other (an interrupt or terminate
      // signal) ends this wait once; later waits sleep as usual, so the
      // station's end can wait for what it still has to do without spinning.
      if (closeFollows_) {
        closeFollows_ = false;
        return true;
      }
      quit_ = true;
      return true;
    case SDL_KEYDOWN: {
      const KeyPress press = PressOf(event.key.keysym);
      lastKeyMods_ = press.mods;
      std::string key = TranslateKeyPress(press);
      if (key.empty()) return false;
      keys_.Push(std::move(key));
      return true;
    }
    case SDL_TEXTINPUT: {
      // Text that a Ctrl or Alt key press produced was taken as that key already.
      if (TextSuppressedBy(lastKeyMods_)) return false;
      const std::string bytes = TextToPcBytes(event.text.text);
      if (bytes.empty()) return false;
      keys_.PushText(bytes);
      return true;
    }
    case SDL_RENDER_DEVICE_RESET:
      window_.TexturesLost();
      window_.Present();
      return false;
    case SDL_RENDER_TARGETS_RESET:
      window_.Invalidate();
      window_.Present();
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closeRequested_ = true;
        closeFollows_ = true;
        return true;
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          window_.Invalidate();
          window_.Present();
          break;
        default:
          break;
      }
      return false;
    default:
      return false;
  }
}

bool SdlWaiter::PumpEvents() {
  // The pending mark is left to the next sleep: SDL calls the event watch
  // before it queues a pushed event, so an event just reported may not be
  // in the queue yet, and clearing the mark here could sleep past it.
  bool input = false;
  otherInput_ = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool serialBefore = serialNews_;
    serialNews_ = false;
    const bool taken = Handle(event);
    if (taken && !serialNews_) otherInput_ = true;
    serialNews_ = serialNews_ || serialBefore;
    input = taken || input;
  }
  return input;
}

// How long a reported event may take to reach SDL's queue.
constexpr int kQueuedSoonMs = 20;

bool SdlWaiter::WaitForEvent(SDL_Event& event, int ms) {
  if (waitStyle_ == WaitStyle::Driver) return SDL_WaitEventTimeout(&event, ms) == 1;
  // Pushed events (keys from tests, serial wake-ups, signals) are reported
  // by the event watch, so there is nothing to poll in between.
  bool reported = false;
  {
    std::unique_lock<std::mutex> lock(pendingMutex_);
    reported = pendingCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return pending_; });
    pending_ = false;
  }
  if (SDL_PollEvent(&event) == 1) return true;
  // Reported by the watch but not queued yet (see PumpEvents): it follows
  // within moments.
  return reported && SDL_WaitEventTimeout(&event, kQueuedSoonMs) == 1;
}

namespace {

// Frames are counted on the computer's steady clock: a simulated station
// clock stands still while the window waits.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MonoTime SdlWaiter::ShowPicture() {
  const MonoTime nothingToShow{std::numeric_limits<double>::infinity()};
  if (!window_.MayHaveNews()) return nothingToShow;
  const double now = SteadySeconds();
  if (pacer_.Due(now)) {
    if (window_.Present()) pacer_.Shown(now);
    return nothingToShow;
  }
  return clock_->Mono() + (pacer_.NextDue() - now);
}

void SdlWaiter::WaitUntil(MonoTime deadline) {
  // Arm before updating the descriptors: the other order could let the
  // watcher fire on the new set, be re-armed, and fire twice for one wait.
  if (watcher_) watcher_->Rearm();
  // The ports first: reading them can find a hang-up, which takes a link's
  // descriptor out of the watched set.
  MonoTime wake = deadline;
  serialNews_ = PortsHaveNews(wake);
  if (fdSource_) SetSerialFds(fdSource_());
  MonoTime frame = ShowPicture();
  // Bytes from a link end the wait at most once a display frame: a busy
  // feed then costs one turn of the loop for the lines of a frame instead of
  // one for each line, and the lines wait in the link's own buffers for at
  // most a frame. Keys and the window's events end the wait at once.
  auto serialWake = [&] {
    return clock_->Mono() + std::max(0.0, lastSerialReturn_ + kFrameSeconds - SteadySeconds());
  };
  if (serialNews_) wake = std::min(wake, serialWake());
  for (;;) {
    // The sound device's thread runs while the device is open, so the wait
    // wakes to close it once the tones have played rather than at the next
    // timer, which may be seconds away.
    if (speaker_) speaker_->CloseWhenSilent();
    serialNews_ = false;
    if (PumpEvents() && otherInput_) break;
    if (serialNews_) wake = std::min(wake, serialWake());
    const double remaining = wake - clock_->Mono();
    if (!(remaining > 0)) break;
    // A picture held back for its frame is shown when the frame comes, and
    // the wait goes on to its own deadline.
    double toFrame = frame - clock_->Mono();
    if (!(toFrame > 0)) {
      frame = ShowPicture();
      toFrame = frame - clock_->Mono();
    }
    const double toSpeakerCheck = speaker_ ? speaker_->SecondsToCloseCheck() : remaining;
    const double sleep = std::min(remaining, toFrame > 0 ? toFrame : remaining);
    SDL_Event event;
    serialNews_ = false;
    if (WaitForEvent(event, WaitSliceMs(sleep, toSpeakerCheck, waitStyle_ == WaitStyle::Sliced)) && Handle(event)) {
      if (!serialNews_) break;
      wake = std::min(wake, serialWake());
    }
  }
  lastSerialReturn_ = SteadySeconds();
}

}  // namespace velk
