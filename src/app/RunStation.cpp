// Start-up in its fixed order, then the main loop until the run ends.
#include "app/RunStation.h"

#include "app/Keys.h"

#include <cstdio>
#include <exception>
#include <new>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "app/Help.h"
#include "files/Backup.h"
#include "files/DosShell.h"
#include "files/History.h"
#include "files/Logs.h"
#include "map/SettingsRow.h"
#include "map/DxOverlay.h"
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
#include "prompts/Prompts.h"
#include "stations/Stamps.h"
#include "app/Station.h"
#include "files/Backup.h"
#include "files/Config.h"
#include "map/Cursor.h"
#include "map/MapList.h"
#include "stations/Tables.h"
#include "tnc/Ports.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr double kFirstTransmitDelaySeconds = 2;  // from the TNC set-up to the first beacon and report

constexpr int kHorizonEntries = 200;

}  // namespace

void ReadHorizon(Station& s) {
  const auto text = s.dir.ReadFile("SYSTEM\\HORIZON.DAT");
  if (!text) return;  // a missing horizon file is not an error
  auto& h = s.core.horizon;
  int count = 0;
  for (const std::string& line : SplitLines(*text)) {
    if (count >= kHorizonEntries) break;  // the table holds 200 entries; the rest is ignored
    // Four numbers, then text that is skipped. A line whose numbers cannot
    // be read (or lie beyond any number the drawing can use) is passed over.
    ItemReader in(line);
    double v[4] = {0, 0, 0, 0};
    for (double& x : v) x = in.Num();
    if (!in.ok()) continue;
    ++count;
    for (std::size_t k = 0; k < 4; ++k) h[k][static_cast<std::size_t>(count)] = v[k];
  }
  s.core.horizonCount = count;
}

std::string ReadOrAskConfiguration(Station& s) {
  const bool haveConfig = ReadConfig(s);
  bool firstRun = !haveConfig;
  std::string damage;
  if (haveConfig && !s.cfg.lastProblem.ok()) {
    // A damaged file keeps what was read before the fault; the trap sounds
    // it, and the fault is named on the screen and on the error output.
    s.core.errFileName = s.cfg.configFileName;
    TrapError(s, s.cfg.lastProblem.errorNumber);
    std::string name = s.cfg.configFileName;
    if (!name.empty() && name[0] == '\\') name.erase(0, 1);
    const std::string text = name + " damaged: " + s.cfg.lastProblem.detail;
    ShowErrorText(s, text, 3600);
    std::fprintf(stderr, "velk: %s\n", text.c_str());
    damage = text;
    // A file that ends before its first line (what a failed save can leave)
    // held nothing: the station is set up as on a first run.
    firstRun = s.cfg.lastProblem.line == 1 && RTrim(OwnCall(s.tables)).empty();
  }
  if (firstRun) {
    NewUserSetup(s);
    ApplyMapSettings(s);
    // The pager's own prompt on the last page is the key that leaves it.
    ShowNewUserHelp(s);
  } else if (RTrim(OwnCall(s.tables)).empty()) {
    // Nothing goes on the air without a callsign: a file whose first line
    // lost it keeps everything else and asks for the call alone.
    AskOwnCallsign(s);
  }
  return damage;
}

void OpenPortsAtStart(Station& s) {
  // The End key brings the operator back to the view the station started with.
  s.map.homeView = {s.map.mapCentreLat, s.map.mapCentreLon, s.map.viewRange};
  OpenPorts(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  const MonoTime now = s.Mono();
  s.traffic.beaconNext = now + kFirstTransmitDelaySeconds;
  s.traffic.positNext = now + kFirstTransmitDelaySeconds;
  if (s.core.videoMode == DisplayAdapter::Vga || s.core.videoMode == DisplayAdapter::Ega) {
    s.map.foreground = 15;
    s.map.background = 0;
  }
  SettingsRow(s);
}

void StartStation(Station& s, const std::string& dosCommandLine) {
  CoreState& c = s.core;
  // 1. Program defaults; 2. the tables are allocated by their constructors.
  c.videoMode = DisplayAdapter::Vga;
  c.screenMode = ScreenMode::Other;
  c.textRows = 25;
  // 3-4. Display test.
  DisplayTest(s);
  // 5. The map cursor sprite.
  BuildCursorSprite(s);
  // Saves cut short by a killed program leave their temporary files; they
  // would pile up run after run.
  s.dir.RemoveStaleTempFiles();
  // 7. Command line and configuration defaults.
  LoadConfigDefaults(s, dosCommandLine);
  // 8. The remaining defaults.
  s.tables.hourSlot = 0;
  // 9. The settings file, or the new-user sequence on a first run.
  const std::string configDamage = ReadOrAskConfiguration(s);
  // A run that ended during the first-run questions (a script that ran out,
  // a signal) goes no further: no link is opened under a placeholder call.
  if (s.core.quit || s.waiter->QuitRequested()) return;
  // A TNC link named on the command line is used whatever the settings say.
  if (s.radio.port || s.radio.commandLine || s.feed.commandLine || !s.cfg.feedLink.empty()) s.cfg.tncPortOn = -1;
  // The table size: the command line's becomes the setting (saved with it).
  if (s.cfg.stationsOnCommandLine > 0) s.cfg.stationsHeld = s.cfg.stationsOnCommandLine;
  SizeTables(s.tables, s.cfg.stationsHeld);
  // 10. The configured view (a centre of 0, 0 counts as none) and the map list.
  TakeConfiguredView(s);
  ReadMapList(s);
  if (s.core.quit) return;
  // 11-12. Backup reload, first picture.
  if (s.cfg.reloadBackup) {
    ReloadBackup(s, s.cfg.netPath + "BACKUP.TRK");
  }
  const std::string backupNotice = s.cfg.reloadBackup ? std::string() : BackupThereNotice(s);
  if (s.cfg.ownGps1 || s.cfg.ownGps2) {
    SetNoPosition(s.tables.Posits[0].record);
    ShowPositsList(s);
    c.mapPageValid = false;
  } else if (!s.cfg.reloadBackup) {
    SelectAndDraw(s);
  }
  // 13. Ports and the TNC.
  c.hookedLine = -1;
  OpenPortsAtStart(s);
  Pause(s, 0.02);
  if (s.radio.port) s.radio.port->ReadAll();
  // 14. Horizon table.
  ReadHorizon(s);
  // A backup the start did not reload is pointed out, with the way to
  // reload it, where the first lines heard do not write over it at once.
  if (!backupNotice.empty()) {
    PromptLine(s, backupNotice, Colour::Yellow);
    HoldNotice(s, s.core.textRows - 1, 20);
  }
  // The map drew over the first word of a damaged configuration: it is said
  // again where it stays for a minute.
  if (!configDamage.empty()) ShowErrorText(s, configDamage, 60);
  // 15.
  c.errFileName = "COMM";
}

int RunStation(Station& s, const std::string& dosCommandLine) {
  int fatal = 0;
  try {
    StartStation(s, dosCommandLine);
    while (!s.core.quit && !s.waiter->QuitRequested()) {
      if (s.waiter->TakeCloseRequest()) {
        // The window's close button: the quit screen asks, as the Q key does.
        s.core.key = "Q";
        DispatchKey(s);
        continue;
      }
      if (!LoopTurn(s) && s.keys.Empty()) SleepUntilNextEvent(s);
    }
    // The operator interrupted the program: it ends as the quit key ends it,
    // without the question (nobody is there to answer), so restoring only
    // what a quit restores and switching on no beacon nobody agreed to.
    if (!s.core.quit && s.waiter->OrderlyQuit()) {
      RestoreTnc(s);
      // Nobody is there to ask whether to end without the saves: the
      // failure status says so.
      s.core.failedSaves.clear();
      if (!WriteBackup(s, PlaceName("BAKS", "BACKUP.TRK"))) s.core.exitStatus = 1;
    }
  } catch (const FatalStationError& e) {
    fatal = e.errorNumber;
  } catch (const std::bad_alloc&) {
    fatal = err::OutOfMemory;
  } catch (const std::exception&) {
    // A fault in the station's own state: it ends in order, with the dump,
    // like every other error the trap cannot continue from.
    fatal = err::Internal;
  }
  if (!s.core.keptBackupNotice.empty()) std::fprintf(stderr, "velk: %s\n", s.core.keptBackupNotice.c_str());
  if (fatal == 0 && s.core.failedStart.empty()) {
    if (s.core.exitStatus != 0) {
      for (const std::string& failure : s.core.failedSaves) std::fprintf(stderr, "velk: not saved: %s\n", failure.c_str());
    }
    return s.core.exitStatus;
  }
  if (fatal == 0) {
    // Start-up could not go on (no map list, no maps): said on the screen,
    // said again here for whoever started the program, and a failure status.
    std::fprintf(stderr, "velk: %s\n", s.core.failedStart.c_str());
    return 1;
  }
  EndAfterFatalError(s, fatal, {s.tables.curBeacon, s.tables.curPosit});
  return 1;
}

}  // namespace velk
