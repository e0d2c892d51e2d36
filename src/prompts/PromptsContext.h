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
#include "intake/IntakeContext.h"
#include "tnc/TncState.h"

namespace velk {

// The screen and the keys, the pointing device's channel (its buttons answer
// too), the wait, and what the links are served with while a prompt waits
// (intake/IntakeContext.h): the links, the tables, the decoder's state.
struct PromptsContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  PromptsContext(Holder& h)
      : screen(h.screen),
        keys(h.keys),
        dir(h.dir),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        radio(h.radio),
        feed(h.feed),
        pointerPort(h.pointerPort),
        core(h.core),
        tnc(h.tnc),
        links(h.links),
        tables(h.tables),
        decode(h.decode),
        cfg(h.cfg),
        intake(h.intake) {}

  Framebuffer& screen;
  KeyQueue& keys;
  StationDir& dir;
  StationClock& clock;
  MutedSpeaker& speaker;
  Waiter*& waiter;
  StationLink& radio;
  StationLink& feed;
  std::unique_ptr<SerialPort>& pointerPort;
  CoreState& core;
  TncState& tnc;
  LinkTraffic& links;
  StationTables& tables;
  DecodeState& decode;
  Settings& cfg;
  IntakeState& intake;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
