// Opening and closing the desktop front end as one piece.
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>

#include <cstdio>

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
    std::fprintf(stderr, "velk: no window (%s); running without one\n", why.c_str());
    if (error) *error = why;
    return nullptr;
  };
  // SDL's own signal handlers stay on: an interrupt or terminate signal
  // arrives as a window close, so the station quits through its quit path
  // (TNC restored, backup saved) instead of dying where it stands.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string why = std::string("no display: ") + SDL_GetError();
    SDL_Quit();
    return fail(why);
  }
  std::unique_ptr<SdlFrontEnd> front(new SdlFrontEnd());
  std::string why;
  front->window_ = SdlWindow::Create(screen, scale, &why);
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
