// What the own position sources work on: their own state, the radio link a
// navigation receiver speaks on, the tables the own records go into, the map
// they are plotted on, and the services they show and sound through. Each
// member bears the name it has in the assembled station, so a routine reads
// `s.position.ggaOnly` whether it was handed the station or this.
#pragma once

#include "intake/IntakeState.h"

#include "core/LinkTraffic.h"

#include <memory>

#include "core/CoreState.h"
#include "decode/DecodeState.h"
#include "core/Link.h"
#include "map/MapState.h"
#include "position/PositionState.h"
#include "core/Settings.h"
#include "stations/TableState.h"
#include "tnc/TncState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Processes.h"
#include "platform/Serial.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"

namespace velk {

struct PositionContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  PositionContext(Holder& h)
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
        tables(h.tables),
        decode(h.decode),
        map(h.map),
        cfg(h.cfg),
        position(h.position),
        links(h.links),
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
  StationTables& tables;
  DecodeState& decode;
  MapView& map;
  Settings& cfg;
  PositionState& position;
  LinkTraffic& links;
  IntakeState& intake;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
