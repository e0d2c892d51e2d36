// What the intake works on, as references into whatever holds them: the
// assembled Station, or the context of a folder above that carries these
// members on by the same names. Passed by value (a handful of references);
// it converts to the contexts of the links and of the tables.
#pragma once

#include <memory>

#include "core/CoreState.h"
#include "core/Link.h"
#include "core/LinkTraffic.h"
#include "core/Settings.h"
#include "decode/DecodeState.h"
#include "intake/IntakeState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "stations/TableState.h"
#include "tnc/TncState.h"

namespace velk {

struct IntakeContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  IntakeContext(Holder& h)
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
