// Help for the operator: the help menu, the paging viewer for the README
// text files, the on-screen key panel and the new user's first pages. None of
// it touches a table or a setting; it only shows text and gives the screen back.
#include "app/Help.h"

#include <algorithm>
#include <vector>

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
#include "lists/Lists.h"
#include "prompts/Prompts.h"
#include "app/Station.h"
#include "map/MapDraw.h"
#include "map/SymbolChart.h"
#include "platform/Keyboard.h"
#include "platform/StationDir.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kTextColour = Colour::White;
constexpr Colour kPromptColour = Colour::Yellow;
constexpr Colour kMissingColour = Colour::LightRed;
constexpr int kPanelColumn = 41;   // the panel takes the right half of the screen
constexpr int kPanelWidth = 40;
constexpr int kPanelFirstRow = 3;  // below the readout and the status box

std::vector<std::string> ScreenLines(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text)) lines.push_back(ScreenLine(line));
  return lines;
}

// Help pages go on the first page, so the map page keeps the map for the way back.
void TakeTextPage(Station& s) {
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::Help;
}

void ShowMissing(Station& s, std::string_view dosName) {
  PromptLine(s, "File " + std::string(dosName) + " not found!...", kMissingColour);
}

// The bottom row of a viewer page, framed like every prompt that waits.
void MorePrompt(Station& s, const std::string& text) {
  const int row = s.core.textRows;
  s.screen.Print(row, 1, Pad(text, 80), kTextColour);
  const double rh = s.core.RowHeight();
  s.screen.Box(0, static_cast<int>(rh * (row - 1)), 639, static_cast<int>(rh * row) - 1, kPromptColour);
}

int PanelRows(const Station& s) {
  // Down to the row above the settings rows.
  return std::max(1, s.core.textRows - 3 - kPanelFirstRow);
}

void DrawPanel(Station& s, const std::vector<std::string>& lines) {
  const int rows = PanelRows(s);
  const int maxTop = std::max(0, static_cast<int>(lines.size()) - rows);
  s.core.helpTop = std::clamp(s.core.helpTop, 0, maxTop);
  for (int i = 0; i < rows; ++i) {
    const std::size_t index = static_cast<std::size_t>(s.core.helpTop + i);
    const std::string text = index < lines.size() ? lines[index] : std::string();
    s.screen.Print(kPanelFirstRow + i, kPanelColumn, " " + Pad(text, kPanelWidth - 2) + " ", kTextColour, Colour::Blue);
  }
  const double rh = s.core.RowHeight();
  const int x1 = (kPanelColumn - 1) * 8;
  s.screen.Box(x1, static_cast<int>(rh * (kPanelFirstRow - 1)), 639,
               static_cast<int>(rh * (kPanelFirstRow - 1 + rows)) - 1, kPromptColour);
}

std::vector<std::string> OnScreenLines(const Station& s) {
  const std::optional<std::string> text = s.dir.ReadFile(kHelpOnScreenFile);
  if (!text) return {};
  return ScreenLines(*text);
}

}  // namespace

std::string ScreenLine(std::string_view line) {
  std::string out;
  for (char ch : line) {
    if (out.size() >= 80) break;
    if (ch == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else if (static_cast<unsigned char>(ch) < 32 || ch == 127) {
      out += ' ';
    } else {
      out += ch;
    }
  }
  return Left(out, 80);
}

namespace {

int Indent(const std::string& line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Where the page that starts at `top` ends (one past its last line): a full
// page, less the lines of an item that would be cut in two. A line indented
// further than the one above it continues that line's item, so the page ends
// before the item instead (a page of one long item is filled as it is).
int PageEnd(const std::vector<std::string>& lines, int top, int pageRows) {
  const int count = static_cast<int>(lines.size());
  const int full = std::min(count, top + pageRows);
  if (full >= count) return full;
  int end = full;
  auto at = [&](int i) { return lines[static_cast<std::size_t>(i)]; };
  while (end > top + 1 && Indent(at(end)) > 0 && Indent(at(end - 1)) >= 0 && Indent(at(end)) > Indent(at(end - 1))) {
    --end;
  }
  return end > top + 1 ? end : full;
}

}  // namespace

ViewerEnd ViewText(Station& s, std::string_view title, std::string_view text) {
  const std::vector<std::string> lines = ScreenLines(text);
  const int pageRows = std::max(1, s.core.textRows - 1);
  const int count = static_cast<int>(lines.size());
  int top = 0;
  std::vector<int> earlier;  // the tops of the pages before this one, for PgUp
  TakeTextPage(s);
  for (;;) {
    s.screen.Cls();
    const int end = PageEnd(lines, top, pageRows);
    for (int i = top; i < end; ++i) {
      s.screen.Print(1 + i - top, 1, lines[static_cast<std::size_t>(i)], kTextColour);
    }
    const bool lastPage = end >= count;
    const std::string name(title);
    if (lastPage) {
      MorePrompt(s, " End of " + name + ".  PgUp: back,  any other key: leave ? _");
    } else {
      MorePrompt(s, " -- more --  " + name + "  PgDn/Space: next page,  PgUp: back,  Esc: leave ? _");
    }
    const std::string key = ReadKeyWithin(s, kHelpIdleSeconds);
    if (key.empty() || key == "\x1b") return ViewerEnd::Escaped;
    if (key == ExtendedKey(scan::PgUp)) {
      if (!earlier.empty()) {
        top = earlier.back();
        earlier.pop_back();
      }
    } else if (key == ExtendedKey(scan::Home)) {
      top = 0;
      earlier.clear();
    } else if (lastPage) {
      return ViewerEnd::Done;
    } else {
      earlier.push_back(top);
      top = end;
    }
  }
}

ViewerEnd ViewTextFile(Station& s, std::string_view dosName) {
  const std::optional<std::string> text = s.dir.ReadFile(dosName);
  if (!text) {
    ShowMissing(s, dosName);
    return ViewerEnd::Done;
  }
  // The name without its directory reads better on the prompt.
  const std::size_t slash = dosName.rfind('\\');
  const std::string_view title = slash == std::string_view::npos ? dosName : dosName.substr(slash + 1);
  return ViewText(s, title, *text);
}

void ShowOnScreenHelp(Station& s) {
  const std::vector<std::string> lines = OnScreenLines(s);
  if (lines.empty()) {
    ShowMissing(s, kHelpOnScreenFile);
    return;
  }
  Framebuffer& fb = s.screen;
  if (s.core.twoPages != 0 && s.core.mapPageValid && MapPage(s.core) != 0) {
    // The panel goes over a copy of the map, so the map page stays clean.
    fb.CopyPage(MapPage(s.core), 0);
    fb.SetPages(0, 0);
  }
  s.core.onScreenHelp = true;
  s.core.helpTop = 0;
  DrawPanel(s, lines);
}

void ScrollOnScreenHelp(Station& s, int step) {
  if (!s.core.onScreenHelp) return;
  const std::vector<std::string> lines = OnScreenLines(s);
  s.core.helpTop += step;
  DrawPanel(s, lines);
}

void EndOnScreenHelp(Station& s) {
  if (!s.core.onScreenHelp) return;
  s.core.onScreenHelp = false;
  s.core.helpTop = 0;
  // A key that left the map drew its own screen; on the map the panel goes.
  if (s.core.screenMode == ScreenMode::Map) ShowMap(s);
}

void HelpMenu(Station& s) {
  const bool fromMap = s.core.screenMode == ScreenMode::Map;
  const std::string answer = MenuPrompt(s, kHelpPrompt);
  std::string_view file;
  if (answer == "F") file = kHelpFilesFile;
  else if (answer == "H") file = kHelpKeysFile;
  else if (answer == "L") file = kHelpLogoFile;
  else if (answer == "N") file = kHelpNewFile;
  else if (answer == "R") file = kHelpRowsFile;

  if (answer == "O") {
    if (fromMap) ShowOnScreenHelp(s);
    else file = kHelpOnScreenFile;
  } else if (answer == "S") {
    TakeTextPage(s);
    SymbolChart(s);
    MorePrompt(s, " VELK SYMBOLS.  Any key: leave ? _");
    ReadKeyWithin(s, kHelpIdleSeconds);
    if (fromMap) ShowMap(s);
    return;
  }
  if (file.empty()) return;
  const bool found = s.dir.Exists(file);
  ViewTextFile(s, file);
  // Back to the map the help was opened from; a missing file left it as it was.
  if (fromMap && found) ShowMap(s);
}

void ShowNewUserHelp(Station& s) {
  ViewTextFile(s, kNewUserHelpFile);
  ViewTextFile(s, kNewUserSummaryFile);
}

}  // namespace velk
