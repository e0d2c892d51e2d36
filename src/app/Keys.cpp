// The key table of the station: one entry per single key and per extended
// key, each handing the work to the screen, menu or command it stands for.
#include "app/Keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Help.h"
#include "files/Backup.h"
#include "files/DosShell.h"
#include "files/History.h"
#include "files/Logs.h"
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
#include "telemetry/Telemetry.h"
#include "lists/Lists.h"
#include "app/Menus.h"
#include "core/Prompts.h"
#include "core/SettingsRow.h"
#include "core/Station.h"
#include "decode/ViewScreen.h"
#include "files/Config.h"
#include "map/Cursor.h"
#include "map/DxOverlay.h"
#include "map/MapDraw.h"
#include "map/MapKeys.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"
#include "tnc/TncControl.h"

namespace velk {

namespace {

constexpr std::string_view kBulletinNotice = " NEW BULLETIN! CK B-PAGE ";
constexpr int kBulletinColour = 13;
constexpr double kBulletinRepeatSeconds = 10;
constexpr std::string_view kResumeNotice = "VELK HAS RESUMED PROCESSING... Enter next VELK command...";
constexpr double kGoToMaxRange = 32;

bool MapShown(const Station& s) { return s.core.screenMode == "MAP"; }

// A hooked list line that names another station than the own one.
bool HookedOther(const Station& s) {
  const int h = s.core.hookedLine;
  return h > 0 && h <= s.tables.positCount && h < static_cast<int>(s.tables.Posits.size());
}

void ResumeNotice(Station& s) {
  const int bottom = s.core.textRows;
  s.screen.Print(bottom, 1, std::string(80, ' '), 15, 0);
  PromptLine(s, kResumeNotice, 14);
}

// Q: the quit screen asks first; only Q there ends the station.
void Quit(Station& s) {
  // With two pages the quit screen goes on the first, so a cancelled quit
  // still finds the map on its page.
  TextScreenPage(s);
  if (!ConfirmQuit(s)) {
    s.core.screenMode = "QUIT";
    ResumeNotice(s);
    return;
  }
  RestoreTnc(s);
  SaveBackup(s, "BACKUP.TRK");
  s.core.quit = true;
}

// G: the tracked station, or the own one.
void GoToTracked(Station& s) {
  int posit = s.tables.trackPosit;
  if (posit < 0 || posit >= static_cast<int>(s.tables.Posits.size())) posit = 0;
  if (!MapShown(s)) {
    s.core.cmdKey = " ";
    s.map.viewRange = std::min(s.map.viewRange, kGoToMaxRange);
  }
  GoToStation(s, posit);
}

void DeleteKey(Station& s) {
  if (!HookedOther(s)) {
    ShowDigis(s);
    return;
  }
  const bool deleted = DeletePosit(s, s.core.hookedLine);
  if (deleted) {
    s.core.hookedLine = -1;
    SelectAndDraw(s);
  }
}

void KillKey(Station& s) {
  if (HookedOther(s)) {
    s.tables.curPosit = s.core.hookedLine;
    KillObject(s);
    SelectAndDraw(s);
    return;
  }
  if (s.core.screenMode == "MSGS" || s.core.videoMode == "CGA") KillOldest(s);
  ShowMessages(s);
}

void ControlsKey(Station& s) {
  ControlsMenu(s);
  const std::string& answer = s.core.cmdKey;
  if (answer == "F" || answer == "R") {
    // The fade colours and the filters change how stations are drawn.
    if (MapPageShowable(s)) PlotAllStations(s);
  } else if (answer == "P") {
    ShowPositsList(s);
  }
}

void SpaceKey(Station& s) {
  s.map.bordersOn = 0;
  s.map.hierarchyOn = 0;
  s.map.plot.rangePlots = 0;
  s.core.justOn = 0;
  ShowMap(s);
}

void SetupKey(Station& s) {
  s.core.lastError = 0;
  const std::string result = SetupMenu(s);
  if (result == "SAVE") {
    SaveConfig(s);
  } else if (result == "DoPos") {
    ShowPositsList(s);
    StatusLine(s);
  }
  SettingsRow(s);
}

void SingleKey(Station& s, char k) {
  switch (k) {
    case '\r': ListEnter(s); break;
    case 'A': ShowAll(s); break;
    case 'B': ShowBulletins(s); break;
    case 'C': ControlsKey(s); break;
    case 'D': DeleteKey(s); break;
    case 'E': EraseOwnLine(s); break;
    case 'F': FileMenu(s); break;
    case 'G': GoToTracked(s); break;
    case 'H': ShowHeard(s); break;
    case '?': HelpMenu(s); break;
    case 'I': InputsMenu(s); break;
    case 'J': ShowJust(s); break;
    case 'K': KillKey(s); break;
    case 'L':
    case '>': ShowLatestBeacons(s); break;
    case 'M': MapCommandsMenu(s); break;
    case 'O': OperationsMenu(s); break;
    case 'P': ShowPositsList(s); break;
    case 'Q': Quit(s); break;
    case 'R': ShowMessages(s); break;
    case 'S': EnterMessage(s); break;
    case 'T': ShowMail(s); break;
    case 'U': EnterUnprotoPath(s); break;
    case 'V': ShowView(s, ViewEntry::Enter); break;
    case 'W':
      s.core.satOverlay = Toggle(s.core.satOverlay);
      SettingsRow(s);
      break;
    case 'X': XmtMenu(s); break;
    case 'Z': AzElDisplay(s, true); break;
    case ' ': SpaceKey(s); break;
    case '#':
    case '*':
      // With "*" still in cmdKey the plotting labels only the marked stations.
      s.core.justOn = -1;
      SelectAndDraw(s);
      break;
    case '+': StepStation(s, 1); break;
    case '-': StepStation(s, -1); break;
    case '\t': SettingsRow(s); break;
    default:
      // Digits, Esc and Y are the map's own keys.
      MapKey(s, std::string(1, k));
      break;
  }
}

bool IsPageKey(int code) {
  return code == scan::Home || code == scan::PgUp || code == scan::PgDn || code == scan::CtrlPgDn ||
         code == scan::CtrlPgUp;
}

void ExtendedKeyAction(Station& s, const std::string& key) {
  const int code = static_cast<unsigned char>(key[1]);
  // The antenna page has its own zoom and cursor keys.
  if (s.core.screenMode == "ANT" && AzElKey(s, key)) return;
  if (IsPageKey(code)) {
    if (!PageKey(s, key)) MapKey(s, key);
    return;
  }
  if (code == scan::Insert) {
    if (s.core.hookedLine >= 0) {
      s.tables.curPosit = s.core.hookedLine;
      MoveStation(s);
    }
  } else if (code == scan::Up || code == scan::Down) {
    const int step = code == scan::Up ? -1 : 1;
    if (s.core.onScreenHelp) ScrollOnScreenHelp(s, step);
    else if (MapShown(s)) MapKey(s, key);
    else ListCursorMove(s, step);
  } else if (code == scan::End) {
    if (s.core.screenMode == "ANT") ResetAzElWindow(s);
    else MapKey(s, key);
  } else if (key == AltKey('A')) {
    DxOverlay(s);
  } else if (key == AltKey('B')) {
    EditBeaconText(s);
  } else if (key == AltKey('E')) {
    if (s.core.screenMode == "BLTNS") EraseBulletins(s);
  } else if (key == AltKey('F')) {
    s.core.fastOrbits = Toggle(s.core.fastOrbits);
  } else if (key == AltKey('T')) {
    TelemetryPage(s, 1);
  } else if (key == AltKey('S')) {
    SetupKey(s);
  } else if (code == scan::F1) {
    HelpMenu(s);
  } else if (code == scan::F6) {
    ToggleQrt(s);
    StatusLine(s);
  } else {
    // Left, Right, F3, F4, F7 and F9 belong to the map; other keys do nothing.
    MapKey(s, key);
  }
}

// What follows every key, whatever it did.
void AfterKey(Station& s, const std::string& key) {
  CoreState& c = s.core;
  c.key.clear();
  c.cmdKey.clear();
  c.lastKeyTime = s.Now();
  if (!MapShown(s)) {
    c.hookedLine = -1;
    s.map.bordersOn = 0;
    s.map.hierarchyOn = 0;
    c.justOn = 0;
  }
  if (c.screenMode == "VIEW") ShowView(s, ViewEntry::Refresh);
  // "?" opens the same help menu as F1, so it must not close the panel it just opened.
  if (key != ExtendedKey(scan::Up) && key != ExtendedKey(scan::Down) && key != ExtendedKey(scan::F1) &&
      key != "?")
    EndOnScreenHelp(s);
  BulletinNotice(s);
}

}  // namespace

std::string UpcaseKey(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

void DispatchKey(Station& s) {
  const std::string key = UpcaseKey(s.core.key);
  s.core.key = key;
  s.core.cmdKey = key;
  if (key.size() == 1) {
    SingleKey(s, key[0]);
  } else if (key.size() == 2 && key[0] == '\0') {
    ExtendedKeyAction(s, key);
  }
  // Keys of any other shape are not keys of this station; they do nothing.
  AfterKey(s, key);
}


void BulletinNotice(Station& s) {
  CoreState& c = s.core;
  if (c.newBulletin == 0) return;
  const double now = s.Now();
  if (std::fabs(now - c.lastBulletinNotice) <= kBulletinRepeatSeconds) return;
  s.screen.Print(1, 18, kBulletinNotice, 15, 0);
  const double rh = c.RowHeight();
  const int x1 = (18 - 1) * 8;
  const int x2 = x1 + static_cast<int>(kBulletinNotice.size()) * 8 - 1;
  s.screen.Box(x1, 0, x2, static_cast<int>(rh), kBulletinColour);
  if (s.cfg.soundOff == 0) {
    for (double hz : {200.0, 700.0, 1500.0}) s.speaker->Tone(hz, 3);
  }
  c.lastBulletinNotice = now;
}

}  // namespace velk
