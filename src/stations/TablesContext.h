// What the table operations work on, as references into whatever holds them:
// the assembled Station, or the context of a folder above that carries these
// members on by the same names. Passed by value (a handful of references).
#pragma once

#include "core/CoreState.h"
#include "core/Settings.h"
#include "stations/TableState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Speaker.h"
#include "platform/Waiter.h"

namespace velk {

struct TablesContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  TablesContext(Holder& h)
      : screen(h.screen),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        core(h.core),
        cfg(h.cfg),
        tables(h.tables) {}

  Framebuffer& screen;
  StationClock& clock;
  MutedSpeaker& speaker;
  Waiter*& waiter;
  CoreState& core;
  Settings& cfg;
  StationTables& tables;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
