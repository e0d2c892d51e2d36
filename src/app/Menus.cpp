// The one-line menus of the single keys: each item is one letter, and each
// letter hands the work to the part of the station that does it.
#include "app/Menus.h"

#include "app/LinkSetup.h"
#include "app/TableChanges.h"
#include "files/Backup.h"
#include "map/MapList.h"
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
#include "lists/Lists.h"
#include "prompts/Prompts.h"
#include "map/SettingsRow.h"
#include "app/Station.h"
#include "map/MapDraw.h"
#include "map/Plot.h"
#include "stations/Tables.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kNoticeColour = Colour::Yellow;

void BlankBottomRow(Station& s) { s.screen.Print(s.core.textRows, 1, std::string(80, ' '), Colour::White); }

}  // namespace

void ControlsMenu(Station& s) {
  StatusLine(s);
  const std::string answer = MenuPrompt(s, kControlsPrompt);
  Settings& c = s.cfg;
  if (answer == "D") ToggleDeadReckoning(s);
  else if (answer == "F") FiltersMenu(s);
  else if (answer == "K") s.map.metricUnits = Toggle(s.map.metricUnits);
  else if (answer == "L") c.logOn = Toggle(c.logOn);
  else if (answer == "X") c.xmtEnabled = Toggle(c.xmtEnabled);
  else if (answer == "U") c.uplinksEnabled = Toggle(c.uplinksEnabled);
  // FILTERS draws the rows itself, and its notice must stay on the prompt line.
  if (answer != "F") SettingsRow(s);
}

void FiltersMenu(Station& s) {
  const std::string answer = MenuPrompt(s, kFiltersPrompt);
  Settings& c = s.cfg;
  bool junkTurnedOn = false;
  if (answer == "D") {
    c.directOnly = Toggle(c.directOnly);
  } else if (answer == "F") {
    c.fadeOn = Toggle(c.fadeOn);
    // Housekeeping turns the fading back on a long while after this.
    if (c.fadeOn == 0) s.core.fadeOffTime = s.Mono();
  } else if (answer == "G") {
    c.gridInToFilter = Toggle(c.gridInToFilter);
  } else if (answer == "H") {
    c.hopFilter = !c.hopFilter;
  } else if (answer == "J") {
    c.junkFilter = Toggle(c.junkFilter);
    junkTurnedOn = c.junkFilter != 0;
  } else if (answer == "P") {
    s.tables.finePosFilter = Toggle(s.tables.finePosFilter);
  } else if (answer == "O") {
    c.otherFilter = Toggle(c.otherFilter);
  }
  SettingsRow(s);
  // After the rows, which share the prompt line with this notice.
  if (junkTurnedOn) PromptLine(s, kJunkNotice, kNoticeColour);
}

void FileMenu(Station& s) {
  const std::string answer = MenuPrompt(s, kFilePrompt);
  if (answer == "A") {
    LoadBackup(s, BackupLoad::Append);
  } else if (answer == "L") {
    LoadBackup(s, BackupLoad::Replace);
  } else if (answer == "S") {
    SaveBackup(s, "");
  } else if (answer == "D") {
    DosShell(s);
  } else if (answer == "K") {
    SatTracker(s, true);
  } else if (answer == "O") {
    OrderLists(s);
    ShowLatestBeacons(s);
  } else if (answer == "R") {
    Replay(s, ReplaySource::File);
  } else if (answer == "Z") {
    ClearAll(s);
    ShowLatestBeacons(s);
  } else if (answer == "N") {
    NetSetup(s);
  }
}

void InputsMenu(Station& s) {
  const std::string answer = MenuPrompt(s, kInputsPrompt);
  if (answer == "A") {
    // An object is placed at the map cursor, so it needs the map.
    if (s.core.screenMode == ScreenMode::Map) PlaceObject(s);
  } else if (answer == "B") {
    BeamHeading(s);
  } else if (answer == "M") {
    EnterOwnPosition(s);
  } else if (answer == "P") {
    EditRecordText(s.tables.Posits[0].record, [&s](std::string& text) { PhgEntry(s, 1, text); });
  }
}

void TerminalThenMap(Station& s, std::string_view trigger, std::string_view notice) {
  if (!Terminal(s, trigger, notice)) return;
  // Back from the terminal to the map, not to a blank screen, with the
  // notice that the station goes on.
  SelectAndDraw(s);
  ShowResumeNotice(s);
}

void OperationsMenu(Station& s) {
  const std::string answer = MenuPrompt(s, kOperationsPrompt);
  Settings& c = s.cfg;
  if (answer == "C") {
    TerminalThenMap(s, "C", kTerminalNotice);
  } else if (answer == "F") {
    // "G" makes the find show what it found.
    s.core.cmdKey = "G";
    FindStation(s);
  } else if (answer == "P") {
    if (c.xmtEnabled != 0) {
      SetPath(s, c.unprotoPath);
      SendLine(s, "Ping! (test pkt" + c.unprotoPath);
    }
  } else if (answer == "Q") {
    QueryCommand(s);
  } else if (answer == "R") {
    Replay(s, ReplaySource::TrackHistory);
  } else if (answer == "U") {
    EnterUnprotoPath(s);
  }
  BlankBottomRow(s);
}

std::string SetupMenu(Station& s) {
  const std::string answer = MenuPrompt(s, kSetupPrompt);
  std::string result;
  if (answer == "G") GpsOptionsMenu(s);
  else if (answer == "L") LinksMenu(s);
  else if (answer == "M") result = ModesMenu(s);
  else if (answer == "O") OtherSetupMenu(s);
  else if (answer == "P") SetPositPeriod(s);
  else if (answer == "S") result = "SAVE";
  else if (answer == "T") InitTnc(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  BlankBottomRow(s);
  StatusLine(s);
  return result;
}

}  // namespace velk
