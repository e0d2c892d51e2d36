// The settings row: the line of mode and filter indicators ("| TNC ", "| JUNK ", ...)
// that tells the operator at a glance how the station is set, with the
// status line under it.
#include "map/SettingsRow.h"

#include "core/Basic.h"
#include "core/Prompts.h"

namespace velk {

namespace {

constexpr Colour kFrameColour = Colour::LightRed;

int Px(double v) { return static_cast<int>(v); }

}  // namespace

std::string StatusLineText(const StatusLineFields& f) {
  std::string t;
  t += f.xmt ? " XMT " : " xmt ";
  t += f.log ? "| LOG " : "| log ";
  t += f.uplinks ? "| UP " : "| up ";
  t += f.deadReckoning ? "| DR " : "| dr ";
  t += f.positionFilter ? "| pfl " : "| PFL ";
  if (f.otherFilterOff) t += "| OTHR ";
  else t += f.special ? "|*SPCL*" : "| BCNS ";
  t += f.gridInTo ? "|GRDinTO" : "| noGRD ";
  t += f.fade ? "| FADE " : "| fade ";
  t += "|" + Pad(Mid(f.statusText, 2, 15), 15) + "| F1 for HELP! ";
  return t;
}

void StatusLine(MapContext s) {
  const Settings& c = s.cfg;
  StatusLineFields f;
  f.xmt = c.xmtEnabled != 0 && c.tncPortOn != 0;
  f.log = c.logOn != 0;
  f.uplinks = c.uplinksEnabled != 0;
  f.deadReckoning = s.map.plot.deadReckoning != 0;
  f.positionFilter = s.tables.finePosFilter != 0;
  f.special = c.ignoreMode != 0;
  f.otherFilterOff = c.otherFilter == 0;
  f.gridInTo = c.gridInToFilter != 0;
  f.fade = c.fadeOn != 0;
  f.statusText = s.tables.Beacons[0].record.text;
  const int row = s.core.textRows - 1;
  // A notice the operator must read (a save that failed or succeeded) keeps
  // the row until the next key.
  if (NoticeHeld(s, row)) return;
  s.screen.Print(row, 1, Pad(StatusLineText(f), 80), s.map.foreground, s.map.background);
  const double rh = s.core.RowHeight();
  s.screen.Box(0, Px(rh * (row - 1)), 639, Px(rh * row - 1), kFrameColour);
}

std::string SettingsRowText(MapContext s) {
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

void SettingsRow(MapContext s) {
  // VIEW needs every row above the prompt line for the lines it shows.
  if (s.core.screenMode == ScreenMode::View) return;
  const int row = s.core.textRows - 2;
  s.screen.Print(row, 1, Pad(SettingsRowText(s), 80), s.map.foreground, s.map.background);
  StatusLine(s);
  const double rh = s.core.RowHeight();
  s.screen.Box(0, static_cast<int>(rh * (row - 1)), 639, static_cast<int>(rh * (row + 1)) - 1, kFrameColour);
}

}  // namespace velk
