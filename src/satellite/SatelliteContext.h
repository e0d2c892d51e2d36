// What the satellite tracker works on: the element sets and fixes, the map
// it draws the satellites over, and the services it shows, sounds and files
// through. Each member bears the name it has in the assembled station, so a
// routine reads `s.sat.satsLoaded` whether it was handed the station or this.
#pragma once

#include "intake/IntakeState.h"

#include "decode/DecodeState.h"

#include "core/LinkTraffic.h"

#include <memory>

#include "core/CoreState.h"
#include "core/Link.h"
#include "map/MapState.h"
#include "satellite/SatelliteState.h"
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

struct SatelliteContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  SatelliteContext(Holder& h)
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
        map(h.map),
        cfg(h.cfg),
        sat(h.sat),
        links(h.links),
        decode(h.decode),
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
  MapView& map;
  Settings& cfg;
  SatelliteState& sat;
  LinkTraffic& links;
  DecodeState& decode;
  IntakeState& intake;

  MonoTime Mono() const { return clock.Mono(); }
};

}  // namespace velk
