// What the telemetry page works on: the definition set it was drawn with,
// the tables whose logs it is built from and where a position packet goes,
// and the screen it is drawn on. Each member bears the name it has in the
// assembled station, so a routine reads `s.telemetry.names` whether it was
// handed the station or this.
#pragma once

#include "core/CoreState.h"
#include "core/Settings.h"
#include "stations/TableState.h"
#include "telemetry/TelemetryState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Speaker.h"
#include "platform/Waiter.h"

namespace velk {

struct TelemetryContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  TelemetryContext(Holder& h)
      : screen(h.screen),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        core(h.core),
        cfg(h.cfg),
        tables(h.tables),
        telemetry(h.telemetry) {}

  Framebuffer& screen;
  StationClock& clock;
  MutedSpeaker& speaker;
  Waiter*& waiter;
  CoreState& core;
  Settings& cfg;
  StationTables& tables;
  TelemetryState& telemetry;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
