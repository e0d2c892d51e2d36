// The front end under SDL's dummy video driver: no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/Clock.h"
#include "platform/Serial.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace velk {

namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Printable(const std::string& key) {
  std::string out;
  for (unsigned char c : key) out += "<" + std::to_string(c) + ">";
  return out;
}

std::uint32_t RgbOf(int colour) {
  const Rgb& c = kEgaPalette[colour];
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class SdlFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    front = OpenSdlFrontEnd(screen, keys, &clock, 1, &error);
    ASSERT_NE(front, nullptr) << error;
  }
  void TearDown() override { front.reset(); }

  // Fills the left half with one colour, the right half with another, and
  // the bottom half of both with a third and fourth.
  void DrawQuadrants(int topLeft, int topRight, int bottomLeft, int bottomRight) {
    const int h = screen.Height();
    screen.FillBox(0, 0, 319, h / 2 - 1, topLeft);
    screen.FillBox(320, 0, 639, h / 2 - 1, topRight);
    screen.FillBox(0, h / 2, 319, h - 1, bottomLeft);
    screen.FillBox(320, h / 2, 639, h - 1, bottomRight);
  }

  Framebuffer screen;
  KeyQueue keys;
  SystemClock clock;
  std::unique_ptr<SdlFrontEnd> front;
};

}  // namespace

TEST_F(SdlFrontEndTest, WindowIsTitledAndFourByThree) {
  SDL_Window* w = SDL_GetWindowFromID(front->Window().WindowId());
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "VELK");
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  int width = 0, height = 0;
  front->Window().OutputSize(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(front->Window().Placement(), (PictureRect{0, 0, 640, 480}));
}

TEST_F(SdlFrontEndTest, PicturesOfBothScreenModesFillTheSameFourByThreeShape) {
  struct Row {
    const char* name;
    VideoMode mode;
  };
  const Row rows[] = {{"640 x 350", VideoMode::Ega350x16}, {"640 x 200", VideoMode::Ega200x16}};
  for (const Row& row : rows) {
    ASSERT_TRUE(screen.SetMode(row.mode)) << row.name;
    DrawQuadrants(1, 4, 14, 15);
    const WindowPixels shot = front->Window().ReadBack();
    ASSERT_EQ(shot.width, 640) << row.name;
    ASSERT_EQ(shot.height, 480) << row.name;
    // The framebuffer's middle row lands exactly on the window's middle row:
    // the picture is stretched to the full 480 rows, not shown at 350 or 200.
    EXPECT_EQ(shot.At(0, 0), RgbOf(1)) << row.name;
    EXPECT_EQ(shot.At(319, 239), RgbOf(1)) << row.name;
    EXPECT_EQ(shot.At(320, 239), RgbOf(4)) << row.name;
    EXPECT_EQ(shot.At(319, 240), RgbOf(14)) << row.name;
    EXPECT_EQ(shot.At(639, 479), RgbOf(15)) << row.name;
  }
}

TEST_F(SdlFrontEndTest, NearestNeighbourKeepsSinglePixelsSharp) {
  screen.PSet(10, 10, 15);
  const WindowPixels shot = front->Window().ReadBack();
  // Row 10 of 350 covers window rows 14 and 15 (10.3 to 11.7 scaled by 480/350).
  int white = 0, other = 0;
  for (int y = 12; y <= 17; ++y) {
    const std::uint32_t p = shot.At(10, y);
    if (p == RgbOf(15)) ++white;
    else if (p != RgbOf(0)) ++other;
  }
  EXPECT_GE(white, 1);
  EXPECT_EQ(other, 0) << "scaling blended colours";
}

TEST_F(SdlFrontEndTest, RedrawsOnlyWhenThePictureChangedOrTheWindowAsks) {
  SdlWindow& window = front->Window();
  window.Present();
  EXPECT_FALSE(window.Present()) << "unchanged picture drawn again";
  screen.PSet(1, 1, 3);
  EXPECT_TRUE(window.Present()) << "changed picture not drawn";
  EXPECT_FALSE(window.Present());
  window.Invalidate();
  EXPECT_TRUE(window.Present()) << "exposed window not drawn";
  EXPECT_FALSE(window.Present());
}

TEST_F(SdlFrontEndTest, SendsOnlyTheRowsThatChanged) {
  SdlWindow& window = front->Window();
  window.Present();
  struct Row {
    const char* name;
    std::function<void()> change;
    bool drawn;
    int rows;  // sent to the texture, when drawn; kInTextRow: those of one text row that differ
  };
  constexpr int kInTextRow = -1;
  const Row rows[] = {
      {"one pixel", [&] { screen.PSet(5, 100, 12); }, true, 1},
      {"a line across three rows", [&] { screen.Line(0, 10, 639, 12, 3); }, true, 3},
      {"a text row", [&] { screen.Print(25, 1, "N0CALL>VELK:>status", 15, 0); }, true, kInTextRow},
      {"the same text again", [&] { screen.Print(25, 1, "N0CALL>VELK:>status", 15, 0); }, false, 0},
      {"blanks, then the same text", [&] {
         screen.Print(25, 1, std::string(80, ' '), 15, 0);
         screen.Print(25, 1, "N0CALL>VELK:>status", 15, 0);
       }, false, 0},
      {"one character of it", [&] { screen.Print(25, 8, "X", 15, 0); }, true, kInTextRow},
      {"a box drawn again where it is", [&] {
         screen.Box(100, 100, 200, 150, 4);
         ASSERT_TRUE(window.Present());
         screen.Box(100, 100, 200, 150, 4);
       }, false, 0},
      {"the other page shown", [&] { ASSERT_TRUE(screen.SetPages(1, 1)); }, true, 350},
      {"a mode change", [&] { ASSERT_TRUE(screen.SetMode(VideoMode::Ega200x16)); }, true, 200},
  };
  for (const Row& row : rows) {
    row.change();
    EXPECT_EQ(window.Present(), row.drawn) << row.name;
    if (row.drawn && row.rows == kInTextRow) {
      EXPECT_GT(window.RowsLastUploaded(), 0) << row.name;
      EXPECT_LE(window.RowsLastUploaded(), 14) << row.name;
    } else if (row.drawn) {
      EXPECT_EQ(window.RowsLastUploaded(), row.rows) << row.name;
    }
  }
  // What the texture holds is the picture, whatever was sent in pieces.
  screen.Print(3, 2, "\xDB", 14, 0);
  const WindowPixels shot = window.ReadBack();
  EXPECT_EQ(shot.At(8 + 3, 2 * 8 * 480 / 200 + 4), RgbOf(14));
  EXPECT_EQ(shot.At(5, 100 * 480 / 350), RgbOf(0)) << "the first page's pixel is not on this one";
}

TEST_F(SdlFrontEndTest, ShowsTheVisiblePageOnly) {
  ASSERT_TRUE(screen.SetPages(1, 0));
  screen.FillBox(0, 0, 639, 349, 2);  // drawn on the hidden page
  EXPECT_EQ(front->Window().ReadBack().At(100, 100), RgbOf(0));
  ASSERT_TRUE(screen.SetPages(1, 1));
  EXPECT_EQ(front->Window().ReadBack().At(100, 100), RgbOf(2));
}

TEST_F(SdlFrontEndTest, ResizedWindowLetterboxesTheFourByThreePicture) {
  screen.FillBox(0, 0, 639, 349, 9);
  front->Window().Resize(1000, 480);
  front->Waiter().PumpEvents();
  int width = 0, height = 0;
  front->Window().OutputSize(width, height);
  ASSERT_EQ(width, 1000);
  ASSERT_EQ(height, 480);
  const WindowPixels shot = front->Window().ReadBack();
  ASSERT_EQ(shot.width, 1000);
  EXPECT_EQ(shot.At(179, 240), RgbOf(0)) << "left bar";
  EXPECT_EQ(shot.At(180, 240), RgbOf(9)) << "picture starts";
  EXPECT_EQ(shot.At(819, 240), RgbOf(9)) << "picture ends";
  EXPECT_EQ(shot.At(820, 240), RgbOf(0)) << "right bar";
}

TEST_F(SdlFrontEndTest, KeyEventsBecomeStationKeys) {
  struct Row {
    const char* name;
    std::function<void()> push;
    std::string expected;
  };
  const Row rows[] = {
      {"typed letter", [] { PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_NONE); PushText("a"); }, "a"},
      {"shifted letter by its text", [] { PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT); PushText("A"); }, "A"},
      {"layout character", [] { PushText("#"); }, "#"},
      {"non-ascii text", [] { PushText("\xC3\xA9"); }, "\x82"},
      {"enter", [] { PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE); }, "\r"},
      {"esc", [] { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE); }, "\x1b"},
      {"backspace", [] { PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE); }, "\b"},
      {"tab", [] { PushKey(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE); }, "\t"},
      {"ctrl-c without its text", [] { PushKey(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL); PushText("c"); }, "\x03"},
      {"alt-s without its text", [] { PushKey(SDLK_s, SDL_SCANCODE_S, KMOD_LALT); PushText("s"); },
       AltKey('S')},
      {"text after alt is released", [] {
         PushKey(SDLK_s, SDL_SCANCODE_S, KMOD_LALT);
         PushKey(SDLK_s, SDL_SCANCODE_S, KMOD_NONE);
         PushText("s");
       }, AltKey('S') + "s"},
      {"up", [] { PushKey(SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE); }, ExtendedKey(scan::Up)},
      {"ctrl-pgup", [] { PushKey(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_RCTRL); }, ExtendedKey(132)},
      {"ctrl-pgdn", [] { PushKey(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL); }, ExtendedKey(118)},
      {"f7", [] { PushKey(SDLK_F7, SDL_SCANCODE_F7, KMOD_NONE); }, ExtendedKey(scan::F7)},
      {"keypad 8 without numlock", [] { PushKey(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE); }, ExtendedKey(scan::Up)},
      {"keypad 8 with numlock types its digit",
       [] { PushKey(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM); PushText("8"); }, "8"},
      {"shift key alone", [] { PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT); }, ""},
  };
  for (const Row& row : rows) {
    keys.Clear();
    row.push();
    front->Waiter().WaitUntil(MonoTime{0});  // a deadline in the past: take what waits, do not sleep
    std::string got;
    for (std::string k = keys.ReadKey(); !k.empty(); k = keys.ReadKey()) got += k;
    EXPECT_EQ(Printable(got), Printable(row.expected)) << row.name;
  }
}

TEST_F(SdlFrontEndTest, AQuitWithoutTheCloseButtonEndsTheWait) {
  EXPECT_FALSE(front->Waiter().QuitRequested());
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  });
  const double start = SteadySeconds();
  front->Waiter().WaitUntil(clock.Mono() + 10);
  const double waited = SteadySeconds() - start;
  closer.join();
  EXPECT_TRUE(front->Waiter().QuitRequested());
  EXPECT_LT(waited, 2.0);

  // The station may still wait for the quit confirmation: later waits sleep.
  const double cpuBefore = CpuSeconds();
  const MonoTime deadline = clock.Mono() + 0.3;
  front->Waiter().WaitUntil(deadline);
  EXPECT_GE(clock.Mono(), deadline - 0.01) << "a wait after the close returned at once";
  EXPECT_LT(CpuSeconds() - cpuBefore, 0.05);
  EXPECT_TRUE(front->Waiter().QuitRequested());
}

TEST_F(SdlFrontEndTest, TheCloseButtonIsAQuestionNotAnEnd) {
  // A window close comes as the window's close event and then SDL's quit:
  // the station is asked once and keeps running until it has its answer.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  front->Waiter().WaitUntil(MonoTime{0});
  front->Waiter().WaitUntil(MonoTime{0});
  EXPECT_FALSE(front->Waiter().QuitRequested());
  EXPECT_TRUE(front->Waiter().TakeCloseRequest());
  EXPECT_FALSE(front->Waiter().TakeCloseRequest()) << "once per close";
}

TEST_F(SdlFrontEndTest, KeyFromAnotherThreadEndsTheWaitEarly) {
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushText("q");
  });
  const double start = SteadySeconds();
  front->Waiter().WaitUntil(clock.Mono() + 10);
  const double waited = SteadySeconds() - start;
  typist.join();
  EXPECT_EQ(keys.ReadKey(), "q");
  EXPECT_LT(waited, 2.0);
}

TEST_F(SdlFrontEndTest, IdleWaitReturnsAtTheDeadlineWithoutUsingTheProcessor) {
  const double cpuBefore = CpuSeconds();
  const double start = SteadySeconds();
  const MonoTime deadline = clock.Mono() + 2.0;
  // The main loop waits in slices until its next timer; so does this.
  while (clock.Mono() < deadline) front->Waiter().WaitUntil(deadline);
  const double waited = SteadySeconds() - start;
  const double cpu = CpuSeconds() - cpuBefore;
  EXPECT_GE(waited, 1.99);
  EXPECT_LT(waited, 2.5);
  EXPECT_LT(cpu, 0.05) << "the idle wait is spinning";
}

TEST_F(SdlFrontEndTest, SerialBytesWakeTheWaitOncePerWait) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  SdlWaiter& waiter = front->Waiter();
  waiter.SetSerialFds({-1, fds[0]});

  std::thread tnc([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(write(fds[1], "x", 1), 1);
  });
  double start = SteadySeconds();
  waiter.WaitUntil(clock.Mono() + 10);
  double waited = SteadySeconds() - start;
  tnc.join();
  EXPECT_LT(waited, 2.0) << "serial byte did not wake the wait";
  EXPECT_EQ(waiter.SerialWakeups(), 1);

  // The byte stays unread: the watcher must not keep reporting it until the
  // station comes back to wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  waiter.PumpEvents();
  EXPECT_EQ(waiter.SerialWakeups(), 1);

  // Once read, an idle wait runs to its deadline.
  char c;
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  const double cpuBefore = CpuSeconds();
  start = SteadySeconds();
  const MonoTime deadline = clock.Mono() + 0.5;
  while (clock.Mono() < deadline) waiter.WaitUntil(deadline);
  waited = SteadySeconds() - start;
  EXPECT_GE(waited, 0.49);
  EXPECT_EQ(waiter.SerialWakeups(), 1);

  // A port whose other end went away reports a hang-up forever: its last
  // bytes wake the wait once, then it must not make the wait spin.
  ASSERT_EQ(write(fds[1], "yz", 2), 2);
  close(fds[1]);
  const MonoTime hupDeadline = clock.Mono() + 0.5;
  while (clock.Mono() < hupDeadline) waiter.WaitUntil(hupDeadline);
  EXPECT_LT(CpuSeconds() - cpuBefore, 0.05);
  // One wake-up for the bytes, and one more when the watcher saw them before
  // the hang-up and again with it (the test never reads them); then none.
  EXPECT_GE(waiter.SerialWakeups(), 2);
  EXPECT_LE(waiter.SerialWakeups(), 3);
  waiter.SetSerialFds({});
  close(fds[0]);
}

TEST_F(SdlFrontEndTest, SerialDescriptorsAreFollowedAtEveryWait) {
  int first[2], second[2];
  ASSERT_EQ(pipe(first), 0);
  ASSERT_EQ(pipe(second), 0);
  int current = first[0];
  SdlWaiter& waiter = front->Waiter();
  waiter.SetSerialFdSource([&current] { return std::vector<int>{current}; });

  // The port reopened on another descriptor: bytes there wake the wait.
  current = second[0];
  std::thread tnc([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(write(second[1], "x", 1), 1);
  });
  const double start = SteadySeconds();
  waiter.WaitUntil(clock.Mono() + 10);
  tnc.join();
  EXPECT_LT(SteadySeconds() - start, 2.0);
  EXPECT_EQ(waiter.SerialWakeups(), 1);

  // The old descriptor is no longer watched.
  char c;
  ASSERT_EQ(read(second[0], &c, 1), 1);
  ASSERT_EQ(write(first[1], "x", 1), 1);
  const MonoTime deadline = clock.Mono() + 0.3;
  while (clock.Mono() < deadline) waiter.WaitUntil(deadline);
  EXPECT_EQ(waiter.SerialWakeups(), 1);
  waiter.SetSerialFdSource(nullptr);
  waiter.SetSerialFds({});
  for (int fd : {first[0], first[1], second[0], second[1]}) close(fd);
}

// A port on a pipe whose link state the test sets.
class PipePort : public SerialPort {
 public:
  explicit PipePort(int fd) : fd_(fd) {}
  std::size_t BytesWaiting() override { return 0; }
  std::string ReadAll() override { return ""; }
  bool Write(std::string_view) override { return true; }
  int PollFd() const override { return fd_; }
  LinkState State() const override { return state; }
  std::string Describe() const override { return "pipe"; }
  LinkState state = LinkState::Up;

 private:
  int fd_;
};

TEST_F(SdlFrontEndTest, StationPortsAreWatchedWhileTheirLinksAreUp) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::unique_ptr<SerialPort> tnc = std::make_unique<PipePort>(fds[0]);
  std::unique_ptr<SerialPort> pointer;  // channel 2 closed
  std::unique_ptr<SerialPort> none;
  auto& port = static_cast<PipePort&>(*tnc);
  SdlWaiter& waiter = front->Waiter();
  waiter.WatchStationPorts(tnc, none, pointer);
  auto waitBriefly = [&] {
    const MonoTime deadline = clock.Mono() + 0.3;
    while (clock.Mono() < deadline) waiter.WaitUntil(deadline);
  };

  port.state = LinkState::Down;
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  waitBriefly();
  EXPECT_EQ(waiter.SerialWakeups(), 0) << "a port whose link is down was watched";

  // The link came back on the same descriptor: watched again.
  port.state = LinkState::Up;
  waiter.WaitUntil(clock.Mono() + 5);
  EXPECT_EQ(waiter.SerialWakeups(), 1);

  waiter.SetSerialFdSource(nullptr);
  waiter.SetSerialFds({});
  close(fds[0]);
  close(fds[1]);
}

// A device with no descriptor, as the simulated TNC is: its bytes come at a
// time it tells, and arrive when the station (or a waiter) looks.
class TimedPort : public SerialPort {
 public:
  explicit TimedPort(Clock& clock) : clock_(clock) {}
  std::size_t BytesWaiting() override {
    if (clock_.WallSeconds() >= nextWall) {
      held += arriving;
      arriving = 0;
      nextWall = 1e300;
    }
    return held;
  }
  std::size_t Buffered() const override { return held; }
  std::string ReadAll() override {
    held = 0;
    return "";
  }
  bool Write(std::string_view) override { return true; }
  double NextEventWall() const override { return nextWall; }
  std::string Describe() const override { return "timed"; }
  double nextWall = 1e300;
  std::size_t arriving = 0;
  std::size_t held = 0;

 private:
  Clock& clock_;
};

TEST_F(SdlFrontEndTest, ADeviceWithoutADescriptorEndsTheWaitWhenItsBytesAreDue) {
  std::unique_ptr<SerialPort> tnc = std::make_unique<TimedPort>(clock);
  std::unique_ptr<SerialPort> none;
  std::unique_ptr<SerialPort> pointer;
  auto& port = static_cast<TimedPort&>(*tnc);
  SdlWaiter& waiter = front->Waiter();
  waiter.WatchStationPorts(tnc, none, pointer);

  port.nextWall = clock.WallSeconds() + 0.2;
  port.arriving = 40;
  MonoTime deadline = clock.Mono() + 30;
  waiter.WaitUntil(deadline);
  EXPECT_LT(clock.Mono(), deadline - 20) << "slept past the device's next bytes";
  EXPECT_GE(clock.WallSeconds(), port.nextWall) << "ended before the bytes were due";

  // Bytes that came since the station last looked end the next wait at once.
  waiter.WaitUntil(deadline);
  EXPECT_LT(clock.Mono(), deadline - 20) << "bytes the station has not seen were slept on";
  EXPECT_EQ(port.held, 40u);

  // Bytes it has seen and left waiting are no news: the wait sleeps on.
  deadline = clock.Mono() + 0.3;
  int waits = 0;
  while (clock.Mono() < deadline && waits < 100) {
    waiter.WaitUntil(deadline);
    ++waits;
  }
  EXPECT_LE(waits, 3) << "bytes left waiting made the wait turn over and over";
  waiter.SetSerialFdSource(nullptr);
}

TEST_F(SdlFrontEndTest, SpeakerQueuesTonesOnTheDevice) {
  SdlSpeaker& speaker = front->Speaker();
  if (!speaker.HasAudio()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  speaker.Tone(1000, 18.2);  // one second
  speaker.Bell();
  EXPECT_GT(speaker.QueuedBytes(), 0u);
  speaker.Tone(1000, 0);  // a tone of no length stops the sound
  EXPECT_EQ(speaker.QueuedBytes(), 0u);
}

// A feed's new texts each ask for a tone, hundreds a second: no more than
// about a second of sound ever waits, whatever is asked.
TEST_F(SdlFrontEndTest, SpeakerQueuesAboutASecondAtMost) {
  SdlSpeaker& speaker = front->Speaker();
  if (!speaker.HasAudio()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  const std::uint32_t second = 22050 * sizeof(std::int16_t);
  for (int i = 0; i < 2000; ++i) {
    speaker.Tone(1200, 2);
    ASSERT_LE(speaker.QueuedBytes(), second + second / 20) << "after tone " << i;
  }
  speaker.Tone(1000, 18.2 * 60);  // a minute asked at once
  EXPECT_LE(speaker.QueuedBytes(), second + second / 20);
  EXPECT_GT(speaker.DroppedTones(), 1000);
}

TEST_F(SdlFrontEndTest, SpeakerDeviceIsOpenOnlyWhileItSounds) {
  SdlSpeaker& speaker = front->Speaker();
  EXPECT_FALSE(speaker.DeviceOpen()) << "opened before any sound";
  EXPECT_GT(speaker.SecondsToCloseCheck(), 1e9) << "a closed device has nothing to check";
  if (!speaker.HasAudio()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  speaker.Tone(1000, 0.2);  // about 11 ms
  EXPECT_TRUE(speaker.DeviceOpen());
  speaker.CloseWhenSilent();
  EXPECT_TRUE(speaker.DeviceOpen()) << "closed while the tone plays";
  // Looked at when it says, it closes within a few looks; every look is
  // some time off, so a wait that follows them never spins.
  for (int look = 0; look < 20 && speaker.DeviceOpen(); ++look) {
    const double toCheck = speaker.SecondsToCloseCheck();
    ASSERT_GT(toCheck, 0) << "look " << look;
    ASSERT_LT(toCheck, 1e9) << "look " << look;
    std::this_thread::sleep_for(std::chrono::duration<double>(toCheck + 0.002));
    speaker.CloseWhenSilent();
  }
  EXPECT_FALSE(speaker.DeviceOpen()) << "still open long after the tone";
  EXPECT_GT(speaker.SecondsToCloseCheck(), 1e9);
  speaker.Bell();
  EXPECT_GT(speaker.QueuedBytes(), 0u) << "a closed device opens again for the next sound";
}

// The device's thread runs while it is open: a wait whose deadline lies
// well past the tone closes it on the way instead of leaving it open until
// the next turn of the station.
TEST_F(SdlFrontEndTest, AWaitClosesTheSpeakerOnceItsToneHasPlayed) {
  SdlSpeaker& speaker = front->Speaker();
  if (!speaker.HasAudio()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  speaker.Tone(1000, 1);  // about 55 ms
  const MonoTime deadline = clock.Mono() + 1.5;
  while (clock.Mono() < deadline) front->Waiter().WaitUntil(deadline);
  EXPECT_FALSE(speaker.DeviceOpen()) << "the device stayed open through a wait long past its tone";
}

TEST(SdlSpeaker, StaysSilentWithoutAnAudioDevice) {
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  SdlSpeaker speaker;
  EXPECT_FALSE(speaker.HasAudio());
  speaker.Tone(800, 5);
  speaker.Bell();
  EXPECT_EQ(speaker.QueuedBytes(), 0u);
  SDL_Quit();
}

TEST(SdlOpen, NoDisplayGivesNoFrontEndAndAReason) {
  setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  Framebuffer screen;
  KeyQueue keys;
  std::string error;
  EXPECT_EQ(OpenSdlFrontEnd(screen, keys, nullptr, 0, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace velk

namespace velk {

TEST(FramePacerTest, OnePicturePerFrame) {
  struct Row {
    const char* name;
    double shownAt;
    double now;
    bool due;
  };
  const Row rows[] = {
      {"a frame later", 10.0, 10.0 + kFrameSeconds, true},
      {"within the frame", 10.0, 10.0 + kFrameSeconds / 2, false},
      {"at once", 10.0, 10.0, false},
      {"long after", 10.0, 99.0, true},
      {"a clock that went back", 10.0, 5.0, true},
  };
  for (const Row& row : rows) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.Due(row.shownAt)) << row.name << ": the first picture waits for nothing";
    pacer.Shown(row.shownAt);
    EXPECT_EQ(pacer.Due(row.now), row.due) << row.name;
    EXPECT_DOUBLE_EQ(pacer.NextDue(), row.shownAt + kFrameSeconds) << row.name;
  }
}

TEST_F(SdlFrontEndTest, ABurstOfChangesIsShownOncePerFrameAndTheLastOneIsShown) {
  // Hundreds of wakes with a change each, as under a busy feed: the window
  // shows no more pictures than frames passed, and the wait that follows
  // shows the last change without another wake from the station.
  front->Waiter().WaitUntil(MonoTime{0});
  const long before = front->Window().PicturesShown();
  const double start = SteadySeconds();
  for (int i = 0; i < 300; ++i) {
    screen.FillBox(0, 0, 7, 7, 1 + i % 14);
    front->Waiter().WaitUntil(MonoTime{0});
  }
  const double elapsed = SteadySeconds() - start;
  const long shown = front->Window().PicturesShown() - before;
  EXPECT_LE(shown, static_cast<long>(elapsed / kFrameSeconds) + 2) << "in " << elapsed << " s";
  EXPECT_GE(shown, 1);
  screen.FillBox(0, 0, 7, 7, 15);
  front->Waiter().WaitUntil(clock.Mono() + 0.2);
  EXPECT_FALSE(front->Window().MayHaveNews()) << "the last change was never shown";
  EXPECT_EQ(front->Window().ReadBack().At(2, 2), RgbOf(15));
}

}  // namespace velk
