// What the own transmissions, the message lines and the own position work on:
// the traffic state and the blocks of the station beneath it that these
// routines read or hand on (the map, the position, the TNC), as references
// under the station's own names. Passed by value: copying it copies references.
#pragma once

#include "intake/IntakeState.h"

#include <memory>

#include "core/CoreState.h"
#include "decode/DecodeState.h"
#include "core/Link.h"
#include "core/LinkTraffic.h"
#include "map/MapState.h"
#include "core/Settings.h"
#include "stations/TableState.h"
#include "tnc/TncState.h"
#include "traffic/TrafficState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Processes.h"
#include "platform/Serial.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "position/PositionState.h"

namespace velk {

struct TrafficContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  TrafficContext(Holder& h)
      : screen(h.screen),
        keys(h.keys),
        dir(h.dir),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        processes(h.processes),
        radio(h.radio),
        feed(h.feed),
        pointerPort(h.pointerPort),
        core(h.core),
        tnc(h.tnc),
        links(h.links),
        tables(h.tables),
        decode(h.decode),
        traffic(h.traffic),
        map(h.map),
        cfg(h.cfg),
        position(h.position),
        intake(h.intake) {}

  Framebuffer& screen;
  KeyQueue& keys;
  StationDir& dir;
  StationClock& clock;
  MutedSpeaker& speaker;
  Waiter*& waiter;
  ProcessRunner*& processes;
  StationLink& radio;
  StationLink& feed;
  std::unique_ptr<SerialPort>& pointerPort;
  CoreState& core;
  TncState& tnc;
  LinkTraffic& links;
  StationTables& tables;
  DecodeState& decode;
  TrafficState& traffic;
  MapView& map;
  Settings& cfg;
  PositionState& position;
  IntakeState& intake;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
