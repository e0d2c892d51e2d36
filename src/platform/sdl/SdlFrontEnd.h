// The desktop front end of the station: one window, its keyboard and the
// sound card, opened together. The program asks for it at start and runs
// headless when there is no display. This header needs no SDL headers.
#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/sdl/SdlSpeaker.h"
#include "platform/sdl/SdlWaiter.h"
#include "platform/sdl/SdlWindow.h"

namespace velk {

class SdlFrontEnd {
 public:
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  SdlWindow& Window() { return *window_; }
  SdlWaiter& Waiter() { return *waiter_; }
  SdlSpeaker& Speaker() { return *speaker_; }

 private:
  friend std::unique_ptr<SdlFrontEnd> OpenSdlFrontEnd(const Framebuffer&, KeyQueue&, Clock*, int,
                                                      std::string*);
  SdlFrontEnd() = default;

  // Destroyed in reverse: the waiter's thread first, the window last.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlSpeaker> speaker_;
  std::unique_ptr<SdlWaiter> waiter_;
};

// Opens the window (scale 0: chosen from the desktop size), the keyboard and
// the sound. nullptr when there is no display, with the reason in *error
// when given; the program says it and how to run without a window.
// clock is the base clock the waiter reads its deadlines on.
std::unique_ptr<SdlFrontEnd> OpenSdlFrontEnd(const Framebuffer& screen, KeyQueue& keys, Clock* clock,
                                             int scale = 0, std::string* error = nullptr);

}  // namespace velk
