// Opening and closing the desktop front end as one piece.
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>

#include <cstdlib>

namespace velk {

SdlFrontEnd::~SdlFrontEnd() {
  waiter_.reset();
  speaker_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

std::unique_ptr<SdlFrontEnd> OpenSdlFrontEnd(const Framebuffer& screen, KeyQueue& keys, Clock* clock, int scale,
                                             std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlFrontEnd> {
    if (error) *error = why;
    return nullptr;
  };
  // Without a display (a login over ssh) SDL's own complaint would name a
  // runtime directory rather than the missing display; an explicit video
  // driver (a dummy one for tests) is SDL's to try.
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    return fail("there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  // Without a graphics card (a virtual display, a remote desktop, a machine
  // with no GPU driver) the renderer is Mesa's llvmpipe, which starts a
  // rasterising thread for every processor and wakes each of them several
  // times for every picture shown: a 640x480 picture gains nothing from them,
  // and an idle station showing its status line every few seconds would wake
  // dozens of times a second. Drawing on the calling thread costs the same
  // processor time. An operator's own setting is kept; other drivers ignore
  // it. It is read when the renderer starts, and programs started from the
  // station's shell do not inherit it.
  const bool ownRendererThreads = std::getenv("LP_NUM_THREADS") == nullptr;
  if (ownRendererThreads) setenv("LP_NUM_THREADS", "0", 1);
  // SDL's own signal handlers stay on: an interrupt or terminate signal
  // arrives as SDL's quit event, so the station ends through its quit path
  // without asking (TNC restored, backup saved) instead of dying where it
  // stands.
  const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  std::unique_ptr<SdlFrontEnd> front;
  std::string why;
  if (videoStarted) {
    front.reset(new SdlFrontEnd());
    front->window_ = SdlWindow::Create(screen, scale, &why);
  }
  if (ownRendererThreads) unsetenv("LP_NUM_THREADS");
  if (!videoStarted) {
    why = std::string("no display: ") + SDL_GetError();
    SDL_Quit();
    return fail(why);
  }
  if (!front->window_) {
    front.reset();  // shuts SDL down again
    return fail(why);
  }
  front->speaker_ = std::make_unique<SdlSpeaker>();
  front->waiter_ = std::make_unique<SdlWaiter>(*front->window_, keys, clock);
  front->waiter_->SetSpeaker(front->speaker_.get());
  front->window_->Present();
  return front;
}

}  // namespace velk
