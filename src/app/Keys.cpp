// The key table of the station: one entry per single key and per extended
// key, each handing the work to the screen, menu or command it stands for.
#include "app/Keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Help.h"
#include "core/Basic.h"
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
#include "app/TableChanges.h"
#include "prompts/Prompts.h"
#include "map/SettingsRow.h"
#include "app/Station.h"
#include "decode/ViewScreen.h"
#include "files/Config.h"
#include "map/Cursor.h"
#include "map/DxOverlay.h"
#include "map/MapDraw.h"
#include "map/MapKeys.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "platform/Keyboard.h"
#include "position/RangePlot.h"
#include "stations/Tables.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr std::string_view kBulletinNotice = " NEW BULLETIN! CK B-PAGE ";
constexpr Colour kBulletinColour = Colour::LightMagenta;
constexpr double kBulletinRepeatSeconds = 10;
constexpr std::string_view kResumeNotice = "VELK HAS RESUMED PROCESSING... Enter next VELK command...";
constexpr double kGoToMaxRange = 32;

bool MapShown(const Station& s) { return s.core.screenMode == ScreenMode::Map; }

// A hooked list line that names another station than the own one.
bool HookedOther(const Station& s) {
  const int h = s.core.hookedLine;
  return h > 0 && h <= s.tables.positCount && h < static_cast<int>(s.tables.Posits.size());
}

// The MAP commands menu, and the PLOTS menu it leads to.
void MapCommands(Station& s) {
  if (MapCommandsMenu(s) == MapMenuChoice::PlotsMenu) PlotsMenu(s);
}

void ResumeNotice(Station& s) {
  const int bottom = s.core.textRows;
  s.screen.Print(bottom, 1, std::string(80, ' '), Colour::White);
  PromptLine(s, kResumeNotice, Colour::Yellow);
}

// Q: the quit screen asks first; only Q there ends the station.
void Quit(Station& s) {
  // With two pages the quit screen goes on the first, so a cancelled quit
  // still finds the map on its page.
  TextScreenPage(s);
  const bool settingsChanged = SettingsChangedSinceSave(s);
  std::string note = settingsChanged ? " Your settings changed since they were last saved (Alt-S then S saves them)." : "";
  // Messages still waiting for their acks are not sent again after the quit.
  if (const int waiting = MessagesWaiting(s.traffic); waiting > 0) {
    if (!note.empty()) note += "\n";
    note += " " + std::to_string(waiting) + (waiting == 1 ? " message still waits" : " messages still wait") +
            " for an ack; after the quit nothing sends them again (R shows them).";
  }
  if (!ConfirmQuit(s, note)) {
    s.core.screenMode = ScreenMode::Quit;
    ResumeNotice(s);
    return;
  }
  s.core.failedSaves.clear();
  if (settingsChanged && YesNoPrompt(s, "Save the changed settings (Y/N) (Y)? ", true)) SaveConfig(s);
  if (!SaveBackup(s, "BACKUP.TRK") || !s.core.failedSaves.empty()) {
    // What would be lost is listed above the question; quitting anyway
    // ends the run with a failure status.
    const int rows = s.core.textRows;
    const int count = std::min(static_cast<int>(s.core.failedSaves.size()), 6);
    s.screen.Print(rows - 3 - count, 1, Pad(" These saves failed:", 80), Colour::LightRed);
    for (int i = 0; i < count; ++i) {
      s.screen.Print(rows - 2 - count + i, 1, Pad("   " + s.core.failedSaves[static_cast<std::size_t>(i)], 80), Colour::LightRed);
    }
    if (!YesNoPrompt(s, "Saving failed. Quit anyway (Y/N) (N)? ", false)) {
      s.core.screenMode = ScreenMode::Quit;
      ResumeNotice(s);
      return;
    }
    s.core.exitStatus = 1;
  }
  // The TNC goes back to its own settings only now that the quit is
  // certain: a quit cancelled at the question above goes on with the TNC
  // still set up for the station.
  RestoreTnc(s);
  // A backup kept from being replaced is said where the run ends (and again
  // on the error output as the program ends).
  if (!s.core.keptBackupNotice.empty()) {
    s.screen.Print(s.core.textRows - 3, 1, Pad(" " + s.core.keptBackupNotice, 80), Colour::Yellow);
  }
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
  // An object just killed (K) has its kill sent before it goes, or the
  // others would keep it for ever.
  SendKillBeforeDelete(s, s.core.hookedLine);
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
  if (s.core.screenMode == ScreenMode::Messages || s.core.videoMode == DisplayAdapter::Cga) KillOldest(s);
  ShowMessages(s);
}

void ControlsKey(Station& s) {
  ControlsMenu(s);
  const std::string& answer = s.core.cmdKey;
  if (answer == "F" || answer == "R") {
    // The fade colours and the filters change how stations are drawn.
    if (MapPageShowable(s.core)) PlotAllStations(s);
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
    // The grid mode changed: the positions show their other form from the top.
    s.lists.positPageStart = 0;
    ShowPositsList(s);
    StatusLine(s);
  }
  SettingsRow(s);
}

void ToggleSatelliteOverlay(Station& s) {
  s.core.satOverlay = Toggle(s.core.satOverlay);
  SettingsRow(s);
}

void ShowMarked(Station& s) {
  // With "*" (or "#") still in cmdKey the plotting labels only the marked stations.
  s.core.justOn = -1;
  SelectAndDraw(s);
}

void InsertKey(Station& s) {
  if (s.core.hookedLine < 0) return;
  s.tables.curPosit = s.core.hookedLine;
  MoveHookedStation(s);
}

void EndKey(Station& s) {
  if (s.core.screenMode == ScreenMode::Antenna) ResetAzElWindow(s);
  else MapKey(s, ExtendedKey(scan::End));
}

void CursorUpDown(Station& s, int step) {
  if (s.core.onScreenHelp) ScrollOnScreenHelp(s, step);
  else if (MapShown(s)) MapKey(s, ExtendedKey(step < 0 ? scan::Up : scan::Down));
  else ListCursorMove(s, step);
}

void EraseBulletinsKey(Station& s) {
  if (s.core.screenMode == ScreenMode::Bulletins) EraseBulletins(s);
}

void QrtKey(Station& s) {
  ToggleQrt(s);
  StatusLine(s);
}

bool IsPageKey(int code) {
  return code == scan::Home || code == scan::PgUp || code == scan::PgDn || code == scan::CtrlPgDn ||
         code == scan::CtrlPgUp;
}

// The table holds routines of the whole Station; a command of a folder below
// takes the part of the station it works on, which the Station converts to.
template <auto Command>
void OnStation(Station& s) {
  Command(s);
}

const std::vector<KeyCommand>& BuildKeyCommands() {
  static const std::vector<KeyCommand> commands = {
      {"\r", OnStation<ListEnter>, "Enter", "act on the station under the list cursor"},
      {"A", OnStation<ShowAll>, "A", "ALL: every packet heard"},
      {"B", OnStation<ShowBulletins>, "B", "bulletins"},
      {"C", ControlsKey, "C", "controls"},
      {"D", DeleteKey, "D", "delete the hooked station, or show the digipeaters used"},
      {"E", OnStation<EraseOwnLine>, "E", "erase"},
      {"F", FileMenu, "F", "FILE menu"},
      {"G", GoToTracked, "G", "go to the tracked station"},
      {"H", OnStation<ShowHeard>, "H", "HEARD log"},
      {"?", HelpMenu, "?", "help"},
      {"I", InputsMenu, "I", "INPUTS menu"},
      {"J", OnStation<ShowJust>, "J", "SHOW JUST one kind of station"},
      {"K", KillKey, "K", "kill the hooked object, or the oldest message"},
      {"L", [](Station& s) { ShowLatestBeacons(s); }, "L", "LATEST beacons"},
      {">", [](Station& s) { ShowLatestBeacons(s); }, ">", "LATEST beacons"},
      {"M", MapCommands, "M", "MAP commands menu"},
      {"O", OperationsMenu, "O", "OPERATIONS menu"},
      {"P", [](Station& s) { ShowPositsList(s); }, "P", "POSITIONS list"},
      {"Q", Quit, "Q", "quit"},
      {"R", OnStation<ShowMessages>, "R", "read messages"},
      {"S", OnStation<EnterMessage>, "S", "send a message"},
      {"T", OnStation<ShowMail>, "T", "traffic monitor"},
      {"U", OnStation<EnterUnprotoPath>, "U", "digipeater path"},
      {"V", [](Station& s) { ShowView(s, s.tnc, ViewEntry::Enter); }, "V", "VIEW the raw lines"},
      {"W", ToggleSatelliteOverlay, "W", "satellites on the map on or off"},
      {"X", OnStation<XmtMenu>, "X", "XMT menu: transmit now"},
      {"Z", [](Station& s) { AzElDisplay(s, true); }, "Z", "antenna azimuth and elevation"},
      {" ", SpaceKey, "Space", "back to the map"},
      {"#", ShowMarked, "#", "only the marked stations"},
      {"*", ShowMarked, "*", "only the marked stations"},
      {"+", [](Station& s) { StepStation(s, 1); }, "+", "next station"},
      {"-", [](Station& s) { StepStation(s, -1); }, "-", "previous station"},
      {"\t", [](Station& s) { SettingsRow(s); }, "Tab", "settings row"},
      {ExtendedKey(scan::Insert), InsertKey, "Insert", "move the hooked station"},
      {ExtendedKey(scan::Up), [](Station& s) { CursorUpDown(s, -1); }, "Up", "cursor up"},
      {ExtendedKey(scan::Down), [](Station& s) { CursorUpDown(s, 1); }, "Down", "cursor down"},
      {ExtendedKey(scan::End), EndKey, "End", "map end key, or reset the antenna window"},
      {AltKey('A'), [](Station& s) { DxOverlay(s); }, "Alt-A", "DX overlay"},
      {AltKey('B'), [](Station& s) { if (EditBeaconText(s)) ShowOwnBeaconLine(s); }, "Alt-B", "edit the beacon text"},
      {AltKey('E'), EraseBulletinsKey, "Alt-E", "erase bulletins (on the bulletin page)"},
      {AltKey('F'), [](Station& s) { s.core.fastOrbits = Toggle(s.core.fastOrbits); }, "Alt-F",
       "fast orbit preview on or off"},
      {AltKey('T'), [](Station& s) { TelemetryPage(s, s.traffic.OutLines(), 1); }, "Alt-T", "telemetry page"},
      {AltKey('W'), OnStation<ShowWeatherList>, "Alt-W", "WEATHER list"},
      {AltKey('S'), SetupKey, "Alt-S", "SETUP menu"},
      {ExtendedKey(scan::F1), HelpMenu, "F1", "help"},
      {ExtendedKey(scan::F6), QrtKey, "F6", "QRT: transmitting off or on"},
  };
  return commands;
}

void RunKeyCommand(Station& s, const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    const int code = static_cast<unsigned char>(key[1]);
    // The antenna page has its own zoom and cursor keys.
    if (s.core.screenMode == ScreenMode::Antenna && AzElKey(s, key)) return;
    if (IsPageKey(code)) {
      if (!PageKey(s, key)) MapKey(s, key);
      return;
    }
  }
  for (const KeyCommand& command : BuildKeyCommands()) {
    if (command.key == key) return command.handler(s);
  }
  // Digits, Esc, Y, Left, Right, F3, F4, F7 and F9 are the map's own keys;
  // the map ignores the keys it does not know.
  MapKey(s, key);
}

// What follows every key, whatever it did.
void AfterKey(Station& s, const std::string& key) {
  CoreState& c = s.core;
  c.key.clear();
  c.cmdKey.clear();
  c.lastKeyTime = s.Mono();
  if (!MapShown(s)) {
    c.hookedLine = -1;
    s.map.bordersOn = 0;
    s.map.hierarchyOn = 0;
    c.justOn = 0;
  }
  if (c.screenMode == ScreenMode::View) ShowView(s, s.tnc, ViewEntry::Refresh);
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

const std::vector<KeyCommand>& KeyCommands() { return BuildKeyCommands(); }

void DispatchKey(Station& s) {
  ReleaseNotice(s);
  const std::string key = UpcaseKey(s.core.key);
  s.core.key = key;
  s.core.cmdKey = key;
  // Keys of any other shape are not keys of this station; they do nothing.
  if (key.size() == 1 || (key.size() == 2 && key[0] == '\0')) RunKeyCommand(s, key);
  AfterKey(s, key);
}


void BulletinNotice(Station& s) {
  CoreState& c = s.core;
  if (c.newBulletin == 0) return;
  const MonoTime now = s.Mono();
  if ((now - c.lastBulletinNotice) <= kBulletinRepeatSeconds) return;
  s.screen.Print(1, 18, kBulletinNotice, Colour::White);
  const double rh = c.RowHeight();
  const int x1 = (18 - 1) * 8;
  const int x2 = x1 + static_cast<int>(kBulletinNotice.size()) * 8 - 1;
  s.screen.Box(x1, 0, x2, static_cast<int>(rh), kBulletinColour);
  for (double hz : {200.0, 700.0, 1500.0}) s.speaker.Tone(hz, 3);
  c.lastBulletinNotice = now;
}

}  // namespace velk
