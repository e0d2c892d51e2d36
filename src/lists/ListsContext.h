// What the list screens and the commands on a hooked station work on: the
// list state and the blocks of the station beneath the lists that these
// routines read or hand on (the traffic, the map, the satellites), as
// references under the station's own names. Passed by value.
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
#include "lists/ListState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Processes.h"
#include "platform/Serial.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "position/PositionState.h"
#include "satellite/SatelliteState.h"

namespace velk {

struct ListsContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  ListsContext(Holder& h)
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
        lists(h.lists),
        decode(h.decode),
        traffic(h.traffic),
        map(h.map),
        cfg(h.cfg),
        position(h.position),
        sat(h.sat),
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
  ListState& lists;
  DecodeState& decode;
  TrafficState& traffic;
  MapView& map;
  Settings& cfg;
  PositionState& position;
  SatelliteState& sat;
  IntakeState& intake;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
