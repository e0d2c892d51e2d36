// The one object that holds everything the station knows: tables, settings,
// view, buffers, and the platform services it talks through. Routines of
// every subsystem take a Station& and work on it; there is no other mutable
// global state, so a test builds a Station, feeds it, and inspects it.
// `Station s;` is a valid start: it runs on in-memory doubles (a manual
// clock, a recording speaker, no serial ports) until the program plugs in the
// real ones.
#pragma once

#include <memory>

#include "core/CoreState.h"
#include "decode/DecodeState.h"
#include "core/Link.h"
#include "core/LinkTraffic.h"
#include "core/Settings.h"
#include "map/MapState.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"
#include "platform/Processes.h"
#include "platform/Shell.h"
#include "platform/Speaker.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "position/PositionState.h"
#include "satellite/SatelliteState.h"
#include "lists/ListState.h"
#include "stations/TableState.h"
#include "telemetry/TelemetryState.h"
#include "tnc/TncState.h"
#include "intake/IntakeState.h"
#include "traffic/TrafficState.h"

namespace velk {

struct Station {
  Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // --- Platform services -------------------------------------------------
  Framebuffer screen;
  KeyQueue keys;
  StationDir dir;
  StationClock clock;                 // reads `manualClock` unless replaced
  MutedSpeaker speaker;               // sounds on `recordingSpeaker` unless replaced; silent while sound is off
  Waiter* waiter = nullptr;           // points at `jumpWaiter` unless replaced
  Shell* shell = nullptr;             // points at `recordingShell` unless replaced
  ProcessRunner* processes = nullptr; // points at `recordingProcesses` unless replaced
  StationLink radio{LinkKind::Radio};       // channel 1: the TNC, whatever kind it is
  StationLink feed{LinkKind::Feed};         // the network feed
  std::unique_ptr<SerialPort> pointerPort;  // channel 2, null when closed

  // The doubles a default Station runs on.
  ManualClock manualClock;
  RecordingSpeaker recordingSpeaker;
  RecordingShell recordingShell;
  RecordingProcessRunner recordingProcesses;
  JumpWaiter jumpWaiter{manualClock};

  // --- Station state, one block per subsystem ----------------------------
  CoreState core;          // loop, timers, display geometry, prompts
  TncState tnc;            // serial line assembly and TNC control
  LinkTraffic links;       // across the two links: duplicates, where stations were heard, the gateway
  StationTables tables;    // Posits, Beacons, Headers, logs, shared indices
  ListState lists;         // list pages, list cursor, hook circle
  DecodeState decode;      // packet classification and decoding
  TrafficState traffic;    // own packets, schedules, messages, objects
  MapView map;             // map view, cursor, map cache
  Settings cfg;            // settings saved in the configuration file
  PositionState position;  // GPS options, own GPS course, time lock, NMEA log
  SatelliteState sat;      // element sets, satellite positions, the antenna page
  TelemetryState telemetry;  // the definition set the telemetry page was drawn with
  IntakeState intake;      // what the lines taken in behind a prompt left for the screen


  // Now on the monotonic clock: what every timer is set from and measured on.
  // (Stamps read the wall clock: clock.Wall(), clock.TimeText().)
  MonoTime Mono() const { return clock.Mono(); }
  // Sleeps (or lets simulated time pass) until input may wait or `seconds` pass.
  void Sleep(double seconds) { waiter->WaitUntil(Mono() + (seconds < 0 ? 0 : seconds)); }
};

}  // namespace velk
