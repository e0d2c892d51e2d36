// What the prompts that wait for the operator work on, as references into
// whatever holds them: the assembled Station, or the context of a folder
// above that carries these members on by the same names. Passed by value.
#pragma once

#include <memory>

#include "core/CoreState.h"
#include "core/Link.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"
#include "platform/Waiter.h"
#include "tnc/TncState.h"

namespace velk {

// The screen and the keys, the pointing device's channel (its buttons answer
// too), the wait, and the two links, whose lines are kept while a prompt waits.
struct PromptsContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  PromptsContext(Holder& h)
      : screen(h.screen),
        keys(h.keys),
        clock(h.clock),
        waiter(h.waiter),
        radio(h.radio),
        feed(h.feed),
        pointerPort(h.pointerPort),
        core(h.core),
        tnc(h.tnc),
        cfg(h.cfg) {}

  Framebuffer& screen;
  KeyQueue& keys;
  StationClock& clock;
  Waiter*& waiter;
  StationLink& radio;
  StationLink& feed;
  std::unique_ptr<SerialPort>& pointerPort;
  CoreState& core;
  TncState& tnc;
  Settings& cfg;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
