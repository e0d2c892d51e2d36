// The settings row: the line of mode and filter indicators ("| TNC ", "| JUNK ", ...)
// that tells the operator at a glance how the station is set, with the map's
// status line under it.
#include "core/SettingsRow.h"

#include "core/Basic.h"
#include "core/Station.h"

namespace velk {

namespace {

constexpr int kFrameColour = 12;

}  // namespace

std::string SettingsRowText(const Station& s) {
  const Settings& c = s.cfg;
  std::string t;
  if (c.arnavMode != 0) t += "|ARNAV";
  else if (c.pointerOn != 0) t += "| T/M ";
  else t += "| TNC ";
  t += c.screenSaver != 0 ? "| SCRNSVR " : "| ScrnSvr ";
  // The digipeater-hop test is on by default; the row says when it is off.
  t += c.hopFilter ? "|     " : "|HOPS ";
  if (c.directOnly != 0) t += "|DIRECT";
  else if (c.junkFilter != 0) t += "| JUNK ";
  else t += "| junk ";
  // Short values are right-aligned, so the fields after them stay in their columns.
  t += "|" + Right("       " + Str(c.displayPeriod) + "/" + WriteNum(c.positPeriod), 7);
  t += "|      ";
  t += s.core.satOverlay != 0 ? "|SAT OVERLAY    " : "|    " + std::string(11, ' ');
  t += "| " + Mid(s.map.mapListName, 9, 5) + "    ";
  t += c.soundOff != 0 ? "| beeps " : "| BEEPS ";
  return t;
}

void SettingsRow(Station& s) {
  // VIEW needs every row above the prompt line for the lines it shows.
  if (s.core.screenMode == ScreenMode::View) return;
  const int row = s.core.textRows - 2;
  s.screen.Print(row, 1, Pad(SettingsRowText(s), 80), s.map.foreground, s.map.background);
  if (s.handlers.drawStatusLine) s.handlers.drawStatusLine(s);
  const double rh = s.core.RowHeight();
  s.screen.Box(0, static_cast<int>(rh * (row - 1)), 639, static_cast<int>(rh * (row + 1)) - 1, kFrameColour);
}

}  // namespace velk
