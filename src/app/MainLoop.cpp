// The main loop and its periodic housekeeping pass. One thread: each turn
// serves the timers, the TNC, the pointing device and the keyboard, then the
// loop sleeps until the next of them can have something to do.
#include <algorithm>
#include <cmath>

#include "prompts/Prompts.h"
#include "app/Keys.h"
#include "core/ErrorTrap.h"
#include "files/Backup.h"
#include "files/DosShell.h"
#include "files/History.h"
#include "files/Logs.h"
#include "map/DxOverlay.h"
#include "map/OwnAreaMaps.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "position/Nmea.h"
#include "position/DfPhg.h"
#include "position/NmeaSetup.h"
#include "satellite/SatTracker.h"
#include "traffic/MessageScreens.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"
#include "traffic/Messages.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"
#include "lists/Lists.h"
#include "core/Random.h"
#include "app/RunStation.h"
#include "stations/Stamps.h"
#include "app/Station.h"
#include "map/Cursor.h"
#include "map/MapList.h"
#include "position/Nmea.h"
#include "stations/Tables.h"
#include "tnc/LineReader.h"
#include "tnc/Links.h"
#include "tnc/TncControl.h"
#include "app/TableChanges.h"
#include "app/TncInput.h"
#include "traffic/Gateway.h"
#include "platform/Colour.h"

namespace velk {

namespace {

// The housekeeping pass comes this long after the last one.
constexpr double kHousekeepingSeconds = 4.5;
constexpr double kLongestSleepSeconds = 5;
constexpr double kFixDelaySeconds = 2.3;
constexpr double kReadoutDelaySeconds = 0.1;
// The read-out itself is drawn only once the keys have paused this long
// (DrawCursor); a loop woken between the two finds it still pending and, with
// nothing to sleep for, would turn on without waiting until then.
constexpr double kReadoutDrawSeconds = 0.15;
// Bytes that must wait before the TNC buffer is served.
constexpr std::size_t kTncThreshold = 9;

bool TncReady(Station& s) {
  if (!s.cfg.tncPortOn || s.cfg.linkKind != "TNC") return false;
  // Lines kept while a prompt was up are handled whatever the port holds.
  if (!s.tnc.heldLines.empty()) return true;
  return s.radio.port && s.radio.port->BytesWaiting() > kTncThreshold;
}

// Seconds the waiting radio-GPS fix has waited.
double FixWaitedSeconds(const Station& s, MonoTime now) { return now - *s.core.pendingFixTime; }

// The hour the heard log's current slot stands for; a slot number read from
// outside that lies past the table counts as no hour yet.
int SlotHour(const StationTables& t) {
  if (t.hourSlot < 0 || t.hourSlot >= kHourSlots) return -1;
  return t.slotHours[static_cast<std::size_t>(t.hourSlot)];
}

}  // namespace

void Housekeeping(Station& s) {
  CoreState& c = s.core;
  const MonoTime now = s.Mono();
  c.lastHousekeeping = now + Rnd(c.random);
  const int hour = MakeStamps(s);
  Randomize(c.random, s.clock.SecondsSinceMidnight());
  if (now - c.lastRxTime > 9) s.position.fixPending = 0;
  NetSave(s);
  if (hour != SlotHour(s.tables)) HourTick(s);
  // The alarm repeats on every pass until the operator releases it.
  if (s.tables.alarmDue) {
    // The beeps are paced; with sound off there is nothing to pace.
    if (s.speaker.Sounding()) {
      for (int beep = 0; beep < 8; ++beep) {
        s.speaker.Tone(2000, 1);
        Wait(s, 0.1);
      }
    }
    if (!c.alarmShown) {
      c.alarmShown = true;
      s.tables.curPosit = s.tables.alarmPosit;
      GoToStation(s, s.tables.alarmPosit);
    }
  }
  if (s.cfg.screenSaver && now - c.lastKeyTime > 300 && !c.screenSaved) {
    // The blanked screen is a text screen of its own: nothing heard may
    // draw symbols or labels on it.
    TextScreenPage(s);
    s.screen.Cls();
    c.screenMode = ScreenMode::ScreenSaver;
    s.screen.Print(1, 1, "ScrnSaved...", Colour::LightGrey);
    c.screenSaved = true;
  }
  // Serial links that dropped try to come back. While the TNC link is down
  // nothing can go out: the due packets wait for it instead of being taken
  // for sent.
  // A link that came up since the last pass gets its set-up first.
  ServiceTncLink(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  if (s.pointerPort) s.pointerPort->Service(s.clock.Wall());
  // The own packets go out while either link can take them; each goes only
  // where it can.
  const bool radioReady = !s.radio.Down() && (!s.radio.port || s.radio.port->CanTransmit());
  if (radioReady || FeedCanTransmit(s)) TransmitService(s);
  ShowTransmitStatus(s);
  ShowTncLinkNotice(s);
  ServiceGateway(s);
  if (s.tables.logSaveDue) {
    s.tables.logSaveDue = 0;
    s.traffic.forceFileSave = 0;
    SaveLog(s);
  }
  if (now - c.lastChannelLoad > 15) {
    c.lastChannelLoad = now;
    ChannelLoad(s);
  }
  if (!s.cfg.fadeOn && now - c.fadeOffTime > 9999) s.cfg.fadeOn = -1;
  // The maps of the own area: a generator that finished, or one to start.
  ServiceOwnAreaMaps(s);
  // A heard space station makes the beacon go out soon and often, until an
  // own packet is seen coming back.
  DecodeState& d = s.decode;
  if (s.cfg.spaceMode && !d.successMark && d.spaceHeardTime && now - *d.spaceHeardTime < 9) {
    d.spaceHeardTime.reset();
    s.cfg.beaconInterval = 4;
    s.traffic.beaconNext = now + 15 * Rnd(c.random);
  } else if (now - d.successTime > 600) {
    d.successMark = 0;
  }
  if (c.screenMode == ScreenMode::Antenna || (c.screenMode == ScreenMode::Map && c.satOverlay && !s.map.view3D)) {
    SatTracker(s, false);
  }
}

bool LoopTurn(Station& s) {
  CoreState& c = s.core;
  bool worked = false;
  c.lastError = 0;
  const MonoTime now = s.Mono();
  if (now - c.lastHousekeeping > kHousekeepingSeconds) {
    Housekeeping(s);
    worked = true;
  }
  if (c.pendingFixTime && FixWaitedSeconds(s, s.Mono()) > kFixDelaySeconds) {
    PostPendingFixNow(s);
    worked = true;
  }
  // What the lines taken in while a prompt waited changed reaches the screen.
  if (s.intake.pending) {
    ShowChangesBehindPrompt(s);
    worked = true;
  }
  if (TncReady(s)) {
    TncInput(s);
    worked = true;
  }
  if (s.cfg.tncPortOn && (!s.feed.heldLines.empty() ||
                         (s.feed.port && (s.feed.port->BytesWaiting() > 0 || s.feed.rxBuffer.HasLine())))) {
    FeedInput(s);
    worked = true;
  }
  c.key.clear();
  if (s.cfg.pointerOn && s.pointerPort && (s.pointerPort->BytesWaiting() > 2 || s.core.pointer.HasHeldMotion())) {
    ReadPointer(s);
    worked = true;
  }
  if (c.fastOrbits) SatTracker(s, false);
  // A key kept from an interrupted map drawing goes first; a key typed since
  // stays in the keyboard queue for the next turn instead of being dropped.
  if (c.key.empty() && !c.pushedKey.empty()) {
    c.key = c.pushedKey;
    c.pushedKey.clear();
  } else if (c.key.empty()) {
    c.key = s.keys.ReadKey();
  }
  if (c.readoutPending && s.Mono() - c.lastKeyTime > kReadoutDelaySeconds) RedrawPendingReadout(s);
  if (!c.key.empty()) {
    if (c.screenSaved) {
      // Any key brings the map back and does only that: a command of the
      // key would draw over a map that is still being finished.
      c.screenSaved = false;
      c.lastKeyTime = s.Mono();
      SelectAndDraw(s);
      return true;
    }
    DispatchKey(s);
    worked = true;
  }
  return worked;
}

void SleepUntilNextEvent(Station& s) {
  const CoreState& c = s.core;
  const MonoTime now = s.Mono();
  // The next housekeeping pass, measured as the loop's test measures it.
  double delay = kHousekeepingSeconds - (now - c.lastHousekeeping) + 0.001;
  if (c.pendingFixTime) delay = std::min(delay, kFixDelaySeconds - FixWaitedSeconds(s, now) + 0.001);
  if (c.readoutPending) delay = std::min(delay, kReadoutDrawSeconds - (now - c.lastKeyTime) + 0.001);
  // The fast orbit preview takes a step every turn, so its turns come at a steady pace.
  if (c.fastOrbits) delay = std::min(delay, kFastOrbitTurnSeconds);
  // Lines kept while a prompt was up are still to be handled: no sleep.
  if ((!s.tnc.heldLines.empty() || !s.feed.heldLines.empty()) && s.cfg.tncPortOn) delay = 0;
  // The pass's jitter can put it up to a second further off; the loop still
  // looks in every few seconds.
  delay = std::clamp(delay, 0.0, kLongestSleepSeconds);
  s.Sleep(delay);
}

}  // namespace velk
