// What the map's routines work on: the map view and the few state blocks and
// services they draw with, read or start. Each member bears the name it has
// in the assembled station, so a routine reads `s.map.viewRange` or
// `s.screen.Print(...)` whether it was handed the station or this.
#pragma once

#include <memory>

#include "core/CoreState.h"
#include "core/Link.h"
#include "core/LinkTraffic.h"
#include "decode/DecodeState.h"
#include "intake/IntakeState.h"
#include "map/MapState.h"
#include "core/Settings.h"
#include "stations/TableState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Processes.h"
#include "platform/Serial.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "tnc/TncState.h"

namespace velk {

struct MapContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  MapContext(Holder& h)
      : screen(h.screen),
        keys(h.keys),
        dir(h.dir),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        processes(h.processes),
        pointerPort(h.pointerPort),
        radio(h.radio),
        feed(h.feed),
        core(h.core),
        tnc(h.tnc),
        links(h.links),
        tables(h.tables),
        decode(h.decode),
        map(h.map),
        cfg(h.cfg),
        intake(h.intake) {}

  Framebuffer& screen;
  KeyQueue& keys;
  StationDir& dir;
  StationClock& clock;
  MutedSpeaker& speaker;
  Waiter*& waiter;
  ProcessRunner*& processes;
  std::unique_ptr<SerialPort>& pointerPort;
  StationLink& radio;
  StationLink& feed;
  CoreState& core;
  TncState& tnc;
  LinkTraffic& links;        // with the tables and the decoder's state: a prompt serves the links
  StationTables& tables;
  DecodeState& decode;
  MapView& map;
  Settings& cfg;
  IntakeState& intake;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
