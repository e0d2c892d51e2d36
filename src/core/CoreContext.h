// What the routines of core work on, as references into whatever holds them:
// the assembled Station, or the context of a folder above that carries these
// members on by the same names. Copying a context copies references, so they
// are passed by value.
#pragma once

#include "core/CoreState.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"

namespace velk {

// The screen and what decides what may be written on it: the layout and the
// held notice of the core state, and the clock a notice is held on.
struct ScreenContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  ScreenContext(Holder& h) : screen(h.screen), core(h.core), clock(h.clock) {}

  Framebuffer& screen;
  CoreState& core;
  StationClock& clock;

  MonoTime Mono() const { return clock.Mono(); }
};

// The screen with the keys, the wait, the speaker, the station directory and
// the settings: what the modal waits and the error trap use.
struct CoreContext {
  template <class Holder>
  CoreContext(Holder& h)
      : screen(h.screen),
        keys(h.keys),
        dir(h.dir),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        core(h.core),
        cfg(h.cfg) {}

  Framebuffer& screen;
  KeyQueue& keys;
  StationDir& dir;
  StationClock& clock;
  MutedSpeaker& speaker;
  Waiter*& waiter;
  CoreState& core;
  Settings& cfg;

  MonoTime Mono() const { return clock.Mono(); }
};

// Sleeps (or lets simulated time pass) until input may wait or `seconds` pass.
inline void Sleep(Waiter& waiter, const StationClock& clock, double seconds) {
  waiter.WaitUntil(clock.Mono() + (seconds < 0 ? 0 : seconds));
}

}  // namespace velk
