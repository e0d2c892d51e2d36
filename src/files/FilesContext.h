// What the station's files work on: the configuration, the backups, the logs
// and the history replay read and write nearly every block of the station,
// held here as references under the station's own names. Passed by value.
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
#include "platform/Shell.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "position/PositionState.h"
#include "satellite/SatelliteState.h"

namespace velk {

struct FilesContext {
  // A holder is anything that has these members by these names: the
  // assembled Station, or the context of a folder above that carries them on.
  template <class Holder>
  FilesContext(Holder& h)
      : screen(h.screen),
        keys(h.keys),
        dir(h.dir),
        clock(h.clock),
        speaker(h.speaker),
        waiter(h.waiter),
        shell(h.shell),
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
  Shell*& shell;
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
