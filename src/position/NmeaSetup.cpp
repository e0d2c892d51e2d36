/*
 * Carries out the operator's setup choices. A menu waits for one upper-cased key from MenuPrompt,
 * then flips a flag in the settings or position state, or asks for a typed value; a time-out,
 * Enter or Esc gives an empty key that matches no branch. The context holds references, so changes
 * made through the by-value parameter reach the station itself. Mode changes go on to the TNC and
 * blank the indicator, which ShowModeIndicator draws again from the word ModeWord picks out of the
 * same flags.
 */
#include "position/NmeaSetup.h"

#include <cmath>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "map/SettingsRow.h"
#include "map/Hooked.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "position/GridPlot.h"
#include "position/Nmea.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr std::string_view kGpsPrompt = "GPS OPTNS:  ARNAV, GGA, NMEAlog, Timesync";
constexpr std::string_view kModesPrompt = "MODES:  Altnet, GdSq-in-BCN, Ignore, Space";
constexpr std::string_view kOtherPrompt =
    "OTHER SETUP:  Avg-gnd-lvl, Beeps, EGA, Forms, Num-stns, ScrnSavr, Zone";
constexpr std::string_view kWaitingForTime = " WAITING FOR NEXT GPS TIME... ";
constexpr Colour kTextColour = Colour::White;
constexpr Colour kIndicatorColour = Colour::Yellow;

// Flags are -1 for on and 0 for off, and ~ swaps exactly these two: ~0 is -1 and ~-1 is 0. A flag
// set to 1 would turn into -2, still on, so on must be stored as -1.
int Toggle(int flag) { return ~flag; }

// The display modes the operator may choose by number.
struct DisplayChoice {
  int number;
  VideoMode mode;
};
constexpr DisplayChoice kDisplayChoices[] = {
    {2, VideoMode::Cga200x2}, {8, VideoMode::Ega200x16}, {9, VideoMode::Ega350x16}};

void ChangeDisplayMode(PositionContext s) {
  const std::string answer = InputPrompt(s, "Enter display mode (2 = CGA, 8 = EGA 200 lines, 9 = EGA 350 lines)");
  if (RTrim(answer).empty()) return;
  const int number = static_cast<int>(Val(answer));
  for (const DisplayChoice& choice : kDisplayChoices) {
    if (choice.number != number) continue;
    // The mode is switched before any geometry changes, so a refused mode leaves the old centre,
    // scale and row count in force.
    if (!s.screen.SetMode(choice.mode)) {
      PromptLine(s, "That display mode is not available here.", Colour::LightRed);
      return;
    }
    CoreState& c = s.core;
    const bool tall = choice.mode == VideoMode::Ega350x16;
    // The centre is half the screen height, 350 / 2 = 175 or 200 / 2 = 100, and the factor is the
    // height relative to 350 lines: 200 / 350 = 0.5714286. Both must be in place before
    // SelectAndDraw.
    c.centreY = tall ? 175 : 100;
    c.vertFactor = tall ? 1 : 0.5714286;
    c.textRows = 25;
    s.screen.SetTextRows(25);
    c.mapPageValid = false;
    SelectAndDraw(s);
    return;
  }
  PromptLine(s, "Display mode must be 2, 8 or 9.", Colour::LightRed);
}

// A number typed on the prompt line; an empty answer keeps the old value.
void AskNumber(PositionContext s, std::string_view prompt, double& value) {
  const std::string answer = InputPrompt(s, prompt);
  // Esc also comes back from InputPrompt as an empty answer, so it keeps the old value too.
  if (!RTrim(answer).empty()) value = Val(answer);
}

// The number of other stations the tables hold. Fewer than now drops the
// oldest stations, so the operator confirms that first.
void AskStations(PositionContext s) {
  Settings& c = s.cfg;
  const std::string answer = InputPrompt(s, "Stations to hold (" + std::to_string(kMinStations) + "-" +
                                                std::to_string(kMaxStations) + ", now " +
                                                std::to_string(s.tables.stations) + ")");
  if (RTrim(answer).empty()) return;
  const double v = Val(answer);
  // Tested as a double, before the cast to int, so a huge number is refused rather than converted;
  // the floor test turns away fractions such as 50.5.
  if (v < kMinStations || v > kMaxStations || v != std::floor(v)) {
    PromptLine(s, " Not changed: the number must be from " + std::to_string(kMinStations) + " to " +
                      std::to_string(kMaxStations), kTextColour);
    return;
  }
  const int n = static_cast<int>(v);
  // One table over the new size is enough to ask: with 120 positions, 80 beacons and n = 100 the
  // question appears. Enter, Esc and the end of the run all count as no and leave everything
  // unchanged.
  if (n < s.tables.positCount || n < s.tables.beaconCount) {
    if (!YesNoPrompt(s, "The oldest stations beyond " + std::to_string(n) + " are dropped. Sure (Y/N)", false)) return;
  }
  c.stationsHeld = n;
  SizeTables(s.tables, n);
  s.core.hookedLine = -1;
  s.core.mapPageValid = false;
}

}  // namespace

void GpsOptionsMenu(PositionContext s) {
  const std::string answer = MenuPrompt(s, kGpsPrompt);
  PositionState& p = s.position;
  if (answer == "A") {
    // Set rather than toggled, so choosing it again leaves it on.
    s.cfg.arnavMode = -1;
  } else if (answer == "G") {
    p.ggaOnly = Toggle(p.ggaOnly);
  } else if (answer == "N") {
    ToggleNmeaLog(s);
  } else if (answer == "T") {
    // This only arms the lock and returns; the notice stays up without the menu waiting for the
    // GPS.
    p.timeLockArmed = -1;
    s.screen.Print(1, 17, kWaitingForTime, kTextColour);
  }
}

std::string ModesMenu(PositionContext s) {
  const std::string answer = MenuPrompt(s, kModesPrompt);
  Settings& c = s.cfg;
  std::string result;
  if (answer == "A") {
    c.altNetMode = Toggle(c.altNetMode);
  } else if (answer == "G") {
    c.gridMode = Toggle(c.gridMode);
    if (c.gridMode != 0) {
      ShowHooked(s, 0);
      // Turning grid mode on clears this filter and turning ignore mode on sets it; turning either
      // off leaves it as it stands.
      c.otherFilter = 0;
    }
    // The own records carry the locator (on) or their time stamp again (off).
    OwnGridBeacon(s);
    result = "DoPos";
  } else if (answer == "I") {
    c.ignoreMode = Toggle(c.ignoreMode);
    if (c.ignoreMode != 0) c.otherFilter = -1;
    StatusLine(s);
  } else if (answer == "S") {
    c.spaceMode = Toggle(c.spaceMode);
    // Arming starts without a success, so ModeWord shows "ARMED ! " until the mark becomes
    // non-zero.
    if (c.spaceMode != 0) s.decode.successMark = 0;
  } else {
    // No mode chosen: the TNC is not set up again and the indicator stays.
    return result;
  }
  // The TNC's unproto destination follows the modes.
  InitTnc(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  // Clears columns 54 to 78, the 17 characters of " Mode is set to  " plus the 8 of the word.
  // ShowModeIndicator draws nothing when no mode applies, so the old word would otherwise remain.
  s.screen.Print(2, 54, std::string(25, ' '), kTextColour);
  return result;
}

void OtherSetupMenu(PositionContext s) {
  const std::string answer = MenuPrompt(s, kOtherPrompt);
  Settings& c = s.cfg;
  if (answer == "A") {
    AskNumber(s, "Enter your average ground level above sea level in Feet", c.groundLevel);
  } else if (answer == "B") {
    c.soundOff = Toggle(c.soundOff);
  } else if (answer == "E") {
    ChangeDisplayMode(s);
  } else if (answer == "F") {
    c.todaysForms = !c.todaysForms;
    PromptLine(s, c.todaysForms ? " Sending today's forms (:CALL:msg, ;OBJECT, =, @...z)"
                                : " Sending the old forms only", kTextColour);
  } else if (answer == "N") {
    AskStations(s);
  } else if (answer == "S") {
    c.screenSaver = Toggle(c.screenSaver);
  } else if (answer == "Z") {
    AskNumber(s, "Enter new time zone (-5 = EST)", c.timeZone);
  }
}

void ToggleQrt(PositionContext s) { s.position.qrtMode = Toggle(s.position.qrtMode); }

std::string ModeWord(PositionContext s) {
  const Settings& c = s.cfg;
  // The last word that applies wins.
  std::string word;
  if (c.amtorMode != 0) word = "AMTOR   ";
  if (c.gridMode != 0) word = "GridSQ  ";
  if (c.ignoreMode != 0) word = "IGNORE  ";
  if (s.tables.stationMode == -1) word = "SLAVE   ";
  if (s.tables.stationMode == 1) word = "MASTER  ";
  if (s.position.nmeaLogOn != 0) word = "NMEA LOG";
  // With grid and space mode both on, this replaces "GridSQ  "; only Alt-NET can still override
  // it.
  if (c.spaceMode != 0) word = s.decode.successMark != 0 ? "SUCCESS " : "ARMED ! ";
  if (c.altNetMode != 0) word = "Alt-NET ";
  return word;
}

void ShowModeIndicator(PositionContext s) {
  const std::string word = ModeWord(s);
  if (word.empty()) return;
  s.screen.Print(2, 54, " Mode is set to  " + word, kTextColour);
  const double h = s.core.RowHeight();
  // Frames text row 2: with a row height of 14 the box runs from y = 14 to 27. At 8 pixels a
  // column, x = 424 is the left edge of column 54.
  s.screen.Box(424, static_cast<int>(h), 622, static_cast<int>(2 * h) - 1, kIndicatorColour);
}

}  // namespace velk
