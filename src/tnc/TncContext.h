// What the routines of tnc work on, as references into whatever holds them:
// the assembled Station, or the context of a folder above that carries these
// members on by the same names. Passed by value (a handful of references).
#pragma once

#include <memory>

#include "core/CoreState.h"
#include "core/Link.h"
#include "core/Settings.h"
#include "tnc/TncState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "stations/TableState.h"

namespace velk {

// The two links and what reading and writing them needs: the lines taken
// off them, the wait between reads, the line speed of the settings.
struct LinkContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  LinkContext(Holder& h) : clock(h.clock), waiter(h.waiter), radio(h.radio), feed(h.feed), cfg(h.cfg), tnc(h.tnc) {}

  StationClock& clock;
  Waiter*& waiter;
  StationLink& radio;
  StationLink& feed;
  Settings& cfg;
  TncState& tnc;

  MonoTime Mono() const { return clock.Mono(); }
};

// Everything the links' set-up, watch and terminal use besides: the screen,
// the keys, the speaker, the station directory, the pointing device's
// channel, the core state and the tables (the own call and position).
struct TncContext {
  template <class Holder>
  TncContext(Holder& h)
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
        tables(h.tables),
        cfg(h.cfg) {}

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
  StationTables& tables;
  Settings& cfg;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
