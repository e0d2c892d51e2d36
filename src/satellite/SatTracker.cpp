// The satellite tracker: element-set files in and out through the KEPS menu,
// and the pass that puts each satellite on the antenna page or the map.
#include "satellite/SatTracker.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "prompts/Prompts.h"
#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "map/Projection.h"
#include "map/Symbols.h"
#include "platform/Colour.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"
#include "satellite/Elements.h"
#include "satellite/Orbit.h"

namespace velk {

namespace {

constexpr std::string_view kOwnFile = "VLK.ORB";
constexpr double kFastStepDays = 6.6E-05;
constexpr Colour kTextColour = Colour::White;
// The first column right of the readout box (which ends at x = 123).
constexpr int kAzElColumn = 17;
constexpr Colour kSatColour = Colour::Red;
constexpr Colour kNoticeColour = Colour::LightRed;
constexpr Colour kMapSymbolColour = Colour::White;
constexpr int kFirstOutputRow = 4;

constexpr std::string_view kMenuText[] = {
    "VELK keeps keps for up to 9 satellites in the file VLK.ORB.  It uses the",
    "Object number or Catalog number to identify satellites.  Select option 1",
    "below to initially enter the desired satellite Object numbers.",
    "",
    "VELK will scan files in either the ZODAR or NASA 2-line format to update",
    "the elements in VLK.ORB.  Since VLK.ORB is in the nominal ZODAR format, you",
    "may also load any other ZODAR compatible text file to load instead.  To make",
    "manual changes, you should use a DOS text editor to modify the element sets",
    "as needed.",
    "",
    " 1 - Enter initial NASA Object or Catalog numbers to be tracked.",
    " 2 - Update keps from NASA 2-line formatted file",
    " 3 - Update keps from ZODAR formatted file.",
    " 4 - LOAD a different ZODAR formatted file",
    "",
};

std::string Trim(std::string_view t) { return LTrim(RTrim(t)); }

// A text page of its own: with two display pages the map keeps its page.
void TakeTextPage(SatelliteContext s) {
  TextScreenPage(s);
}

// The running output of the menu's file work. It replaces the explanatory
// text, which has done its job once a file is chosen, and scrolls when the
// rows above the prompt line are full.
void Say(SatelliteContext s, std::string_view text) {
  SatelliteState& sat = s.sat;
  Framebuffer& fb = s.screen;
  const int last = std::max(kFirstOutputRow, s.core.textRows - 3);
  if (sat.printRow < kFirstOutputRow) {
    for (int r = kFirstOutputRow; r <= last; ++r) fb.Print(r, 1, std::string(80, ' '), kTextColour);
    sat.printRow = kFirstOutputRow;
  }
  if (sat.printRow > last) {
    for (int r = kFirstOutputRow; r < last; ++r) fb.Print(r, 1, fb.TextRow(r + 1), kTextColour);
    sat.printRow = last;
  }
  fb.Print(sat.printRow, 1, Pad(text, 80), kTextColour);
  ++sat.printRow;
}

void ShowMenu(SatelliteContext s) {
  Framebuffer& fb = s.screen;
  s.core.screenMode = ScreenMode::ElementSets;
  TakeTextPage(s);
  fb.Cls();
  fb.Box(0, 0, 639, ToPixel(2.3 * s.core.RowHeight()), Colour::LightGrey);
  fb.Print(2, 5, " SATELLITE KEPLERIAN ELEMENTS ", kTextColour);
  int row = 4;
  for (std::string_view line : kMenuText) fb.Print(row++, 1, line, kTextColour);
  s.sat.printRow = 0;
}

int ReadOption(SatelliteContext s) {
  const double v = Val(InputPrompt(s, "Select option (1-4)? "));
  const int option = static_cast<int>(v);
  return option >= 1 && option <= 4 && option == v ? option : 0;
}

// Option 1: the catalog numbers to track, up to 9, ended by an empty answer.
void EnterCatalogNumbers(SatelliteContext s) {
  SatelliteState& sat = s.sat;
  for (int k = 1; k <= kMaxSatellites; ++k) {
    const std::string answer =
        Trim(InputPrompt(s, "Enter NASA Catalog object #'s for desired satellites (ENTER to quit)? "));
    if (answer.empty()) break;
    sat.elements[static_cast<std::size_t>(k)].catalog = Left(answer, 6);
    sat.satsTracked = k;
    sat.satsLoaded = 1;
    // The operator's choice is not to be replaced by the first automatic load.
    sat.elementsState = -1;
  }
}

// A catalog number as compared: blanks dropped and, for a number, its
// leading zeros too, so a typed 7530 is the 07530 of a two-line set.
std::string CatalogKey(std::string_view catalog) {
  std::string key = Trim(catalog);
  const bool digits = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) {
    const std::size_t first = key.find_first_not_of('0');
    key = first == std::string::npos ? "0" : key.substr(first);
  }
  return key;
}

// The tracked entry (1..satsTracked) whose catalog number is `catalog`, 0 none.
int TrackedEntry(const SatelliteState& sat, std::string_view catalog) {
  const std::string wanted = CatalogKey(catalog);
  if (wanted.empty()) return 0;
  const int tracked = std::clamp(sat.satsTracked, 0, kMaxSatellites);
  for (int k = 1; k <= tracked; ++k) {
    if (CatalogKey(sat.elements[static_cast<std::size_t>(k)].catalog) == wanted) return k;
  }
  return 0;
}

// Reads a whole element file through the error trap, which names the file;
// nullopt when it could not be read.
std::optional<std::string> ReadElementFile(SatelliteContext s, const std::string& name) {
  std::optional<std::string> text;
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = name;
  Trapped(s, [&] {
    text = s.dir.ReadFile(name);
    if (text) return 0;
    return s.dir.LastError() != 0 ? s.dir.LastError() : err::FileNotFound;
  });
  s.core.errFileName = shownName;
  return text;
}

// Option 2: the tracked entries found in a two-line file. Returns the
// highest entry updated, 0 when none was.
int UpdateFromTwoLine(SatelliteContext s) {
  SatelliteState& sat = s.sat;
  const std::string name = Trim(InputPrompt(s, "Enter name of NASA 2-line-element file to search? "));
  if (name.empty()) return 0;
  const auto text = ReadElementFile(s, name);
  if (!text) return 0;
  Say(s, "Scanning the file " + name + " for these satellites...");
  const std::vector<std::string> lines = SplitLines(*text);
  int highest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line1 = lines[i];
    if (Left(line1, 1) != "1") continue;
    const int k = TrackedEntry(sat, Mid(line1, 3, 5));
    if (k == 0) continue;
    // A set is taken only whole: a line 1 without its line 2 changes nothing.
    if (i + 1 >= lines.size() || Left(lines[i + 1], 1) != "2") continue;
    const std::string& line2 = lines[i + 1];
    SatElement& e = sat.elements[static_cast<std::size_t>(k)];
    e.name = RTrim(i > 0 ? Left(lines[i - 1], 10) : "");
    Say(s, e.name);
    Say(s, line1);
    TakeTwoLine1(e, line1);
    Say(s, line2);
    TakeTwoLine2(e, line2);
    highest = std::max(highest, k);
    ++i;
  }
  return highest;
}

// Options 3, 4 and the first automatic load: the ZODAR file `name`.
// Returns the highest entry written, or -1 when the file could not be read.
int LoadZodar(SatelliteContext s, const std::string& name, int option) {
  SatelliteState& sat = s.sat;
  sat.elementsState = -1;
  const auto text = ReadElementFile(s, name);
  if (!text) return -1;
  int filled = 0;
  int highest = 0;
  for (SatElement& block : ReadZodarBlocks(*text)) {
    if (filled >= kMaxSatellites) break;
    if (option == 3) {
      const int k = TrackedEntry(sat, block.catalog);
      if (k == 0) continue;
      Say(s, Pad(block.name, 11) + std::string(kZodarLabels[1]) + block.catalog);
      sat.elements[static_cast<std::size_t>(k)] = std::move(block);
      ++filled;
      highest = std::max(highest, k);
    } else {
      ++filled;
      sat.elements[static_cast<std::size_t>(filled)] = std::move(block);
      highest = filled;
    }
  }
  return highest;
}

// An entry that no file or update ever filled: saving it would store a set
// of zeros as if it were elements.
bool EmptyEntry(const SatElement& e) { return e.meanMotion == 0 && e.epochYear == 0 && e.epochDay == 0; }

// The entries a save of VLK.ORB would hold.
int EntriesToSave(const SatelliteState& sat) {
  int count = 0;
  for (int k = 1; k <= std::min(sat.satsLoaded, kMaxSatellites); ++k)
    if (!EmptyEntry(sat.elements[static_cast<std::size_t>(k)])) ++count;
  return count;
}

void SaveOwnFile(SatelliteContext s) {
  SatelliteState& sat = s.sat;
  std::string out;
  for (int k = 1; k <= std::min(sat.satsLoaded, kMaxSatellites); ++k) {
    const SatElement& e = sat.elements[static_cast<std::size_t>(k)];
    if (!EmptyEntry(e)) out += ZodarBlock(e);
  }
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = std::string(kOwnFile);
  if (s.dir.WriteFile(kOwnFile, out)) {
    sat.ownFileSets = EntriesToSave(sat);
  } else {
    TrapError(s, s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo);
  }
  s.core.errFileName = shownName;
}

// The first use after start-up reads the station's own element file before
// anything else, so an update works on the operator's sets and a save can
// never put the built-in set over them. A missing file is said plainly,
// with the way to load element sets.
void LoadOwnFileFirst(SatelliteContext s) {
  SatelliteState& sat = s.sat;
  if (!s.dir.Exists(kOwnFile)) {
    sat.elementsState = -1;
    sat.ownFileSets = 0;
    // The built-in set is decades old: nothing is drawn from it, only from
    // element sets the operator loads.
    sat.satsLoaded = 0;
    PromptLine(s, "VLK.ORB not found: no element sets yet. Load them with F K, option 2 or 4.",
               kNoticeColour);
    s.core.lastError = err::FileNotFound;
    return;
  }
  const int highest = LoadZodar(s, std::string(kOwnFile), 0);
  if (highest < 0) return;
  sat.satsLoaded = highest;
  if (highest > 0) sat.satsTracked = highest;
  sat.ownFileSets = EntriesToSave(sat);
}

// The menu's options and the first automatic load (steps 1 to 5 of a run).
void ElementFileWork(SatelliteContext s, bool withMenu) {
  SatelliteState& sat = s.sat;
  if (sat.elementsState == 0) {
    SetDefaultElements(sat);
    sat.elementsState = 99;
  }
  if (sat.elementsState == 99) LoadOwnFileFirst(s);
  int option = 0;
  if (withMenu) {
    for (;;) {
      ShowMenu(s);
      option = ReadOption(s);
      if (option != 1) break;
      EnterCatalogNumbers(s);
    }
  }
  bool offerSave = false;
  if (option == 2) {
    const int highest = UpdateFromTwoLine(s);
    if (highest > 0) {
      // Entries the update filled are shown and saved with the others.
      sat.satsLoaded = std::max(sat.satsLoaded, highest);
      sat.elementsState = -1;
    }
    // An update that matched nothing has nothing new to save.
    offerSave = highest > 0;
  } else if (option == 3 || option == 4) {
    std::string file(kOwnFile);
    const std::string answer = Upper(Trim(InputPrompt(
        s, option == 4 ? "Enter name of KEPS file to LOAD if not VLK.ORB? "
                       : "Enter name of ZODAR formatted KEPS file to search? ")));
    if (!answer.empty()) file = answer;
    // A file that cannot be read changes nothing (the error names it).
    const int highest = LoadZodar(s, file, option);
    if (highest >= 0) {
      if (option == 3) {
        // An update keeps the entries it did not touch in use.
        sat.satsLoaded = std::max(sat.satsLoaded, highest);
        offerSave = highest > 0;
      } else {
        sat.satsLoaded = highest;
        if (highest > 0) sat.satsTracked = highest;
        offerSave = file != kOwnFile;
      }
    }
  }
  if (offerSave && EntriesToSave(sat) > 0) {
    if (YesNoPrompt(s, "Save these new KEPS to VLK.ORB (Y/N) [Y]? ", true)) {
      // Fewer sets than the file holds would lose some of the operator's:
      // that needs a plain yes.
      const int keep = EntriesToSave(sat);
      bool save = keep >= sat.ownFileSets;
      if (!save) {
        save = YesNoPrompt(s,
                           "VLK.ORB holds " + std::to_string(sat.ownFileSets) + " sets; replace them with these " +
                               std::to_string(keep) + " (Y/N) [N]? ",
                           false);
      }
      if (save) SaveOwnFile(s);
    }
  }
}

int TimeField(const std::string& text, int position) {
  return static_cast<int>(Val(Mid(text, position, 2)));
}

// Where a satellite lands on the antenna page.
double PageX(const AzElWindow& w, double az) { return (az - w.azMin) * 64 / w.scale + 54; }
double PageY(const AzElWindow& w, double el) { return 308 - (el - w.elMin) * 42 / w.scale; }

void DrawOnAzElPage(SatelliteContext s, int k, const SatFix& f) {
  SatelliteState& sat = s.sat;
  const AzElWindow& w = sat.window;
  if (!(f.elevationDeg > w.elMin && f.azimuthDeg >= w.azMin && f.azimuthDeg <= 360)) return;
  Framebuffer& fb = s.screen;
  const double x = PageX(w, f.azimuthDeg);
  const double y = PageY(w, f.elevationDeg);
  const int px = ToPixel(x), py = ToPixel(y);
  if (s.core.fastOrbits != 0) {
    fb.PSet(px, py, kSatColour);  // dots, so a previewed pass leaves its trail
  } else {
    // A filled disc drawn point by point: a flood fill could run out through
    // a circle cut by the screen edge.
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (dx * dx + dy * dy <= 10) fb.PSet(px + dx, py + dy, kSatColour);
  }
  const long row = Cint(y * 25 / 350);
  const long column = Cint(x * 80 / 640);
  if (!(1 < row && row < 25 && 1 < column && column < 70)) return;
  // The azimuth stands above the elevation, both by their first 3
  // characters, right of the cursor's readout box (they were once printed
  // into it, over its latitude and longitude).
  fb.Print(2, kAzElColumn, "Az " + Left(WriteNum(Cint(f.azimuthDeg * 100) / 100.0), 3), kTextColour);
  fb.Print(3, kAzElColumn, "El " + Left(Str(Cint(f.elevationDeg * 100) / 100.0), 3), kTextColour);
  if (sat.satLabels) {
    const std::string& name = sat.elements[static_cast<std::size_t>(k)].name;
    fb.Print(static_cast<int>(row), static_cast<int>(column) + 2,
             Left(name, static_cast<int>(80 - column - 2)), kTextColour, Colour::Cyan);
  }
}

void DrawOnMap(SatelliteContext s, int k, const SatFix& f) {
  MapPageScope page(s.screen, s.core);
  const ScreenPoint p = ProjectPoint(s.map, s.core, f.subLat, f.subLon);
  int colour = ColourNumber(kMapSymbolColour);  // the symbol's drawing string may change it
  DrawSymbol(s, static_cast<char>('0' + k), 0, 0, p.x, p.y, colour);
  if (s.sat.satLabels) WriteLabel(s, p.x, p.y, s.sat.elements[static_cast<std::size_t>(k)].name, 0);
}

}  // namespace

double TrackerUtcSeconds(SatelliteContext s) {
  const std::string t = s.clock.TimeText();
  // Local time is UTC plus the zone, so UTC is the clock less the zone. The
  // result may leave 0..86400: the orbit counts it from the clock's date.
  const double zoneHours = s.cfg.pcClockZulu != 0 ? 0 : s.cfg.timeZone;
  return (TimeField(t, 1) - zoneHours) * 3600 + TimeField(t, 4) * 60 + TimeField(t, 7);
}

void SatellitePass(SatelliteContext s) {
  SatelliteState& sat = s.sat;
  // A map drawn anew since the names last went out has them go out again.
  if (sat.freshMapsSeen != s.map.freshMaps) {
    sat.freshMapsSeen = s.map.freshMaps;
    sat.satLabels = true;
  }
  if (sat.satsLoaded < 1) {
    // Once as the page is drawn, not on every pass.
    if (sat.satLabels) s.speaker.Bell();
    s.screen.Print(22, 30, "NO SATELLITES LOADED", kTextColour);
  }
  const std::string date = s.clock.DateText();
  const double utc = TrackerUtcSeconds(s);
  const Observer obs = MakeObserver(s.map.mapCentreLat, s.map.mapCentreLon);
  const int loaded = std::min(sat.satsLoaded, kMaxSatellites);
  for (int k = 1; k <= loaded; ++k) {
    SatElement& e = sat.elements[static_cast<std::size_t>(k)];
    SatFix& f = sat.fixes[static_cast<std::size_t>(k)];
    e.siderealStart = SiderealAtYearStart(e.epochYear);
    f = Predict(e, DaysIntoYear(date, e.epochYear, utc, sat.fastOffset), obs);
    if (!f.valid) continue;
    if (s.core.screenMode == ScreenMode::Antenna) DrawOnAzElPage(s, k, f);
    else if (s.core.screenMode == ScreenMode::Map) DrawOnMap(s, k, f);
  }
  // The preview runs the clock ahead pass by pass; off, it is the clock again.
  if (s.core.fastOrbits != 0) sat.fastOffset += kFastStepDays;
  else sat.fastOffset = 0;
  sat.satLabels = false;
}

void SatTracker(SatelliteContext s, bool withMenu) {
  s.core.traceText = "In SatTracker";
  ElementFileWork(s, withMenu);
  SatellitePass(s);
}

void SetAzElScale(AzElWindow& w, double scale) {
  if (!std::isfinite(scale)) scale = 32;
  w.scale = std::clamp(scale, 0.5, 64.0);
  w.azMin = static_cast<double>(Cint(w.centreAz)) - 4 * w.scale;
  w.elMin = static_cast<double>(Cint(w.centreEl)) - 3 * w.scale;
}

void AzElDisplay(SatelliteContext s, bool labels) {
  CoreState& c = s.core;
  Framebuffer& fb = s.screen;
  AzElWindow& w = s.sat.window;
  c.screenMode = ScreenMode::Antenna;
  TakeTextPage(s);
  fb.Cls();
  w.scale = std::clamp(std::isfinite(w.scale) ? w.scale : 32, 0.5, 64.0);
  const double sc = w.scale;
  auto X = [&](double az) { return ToPixel(PageX(w, az)); };
  auto Y = [&](double el) { return ToPixel(PageY(w, el)); };
  const int y0 = Y(0);
  // The sky, then the horizon: the surveyed one when it belongs to this
  // place, else a made-up skyline.
  fb.FillBox(0, 5, 634, y0, Colour::Cyan);
  const DecodedPosit own = DecodePosit(s.tables.Posits[0].record);
  const bool ownHorizon = c.horizonCount > 3 && Int(own.lat) == Int(s.map.mapCentreLat) &&
                          Int(own.lon) == Int(s.map.mapCentreLon);
  if (ownHorizon) {
    const int count = std::min(c.horizonCount, static_cast<int>(c.horizon[0].size()) - 1);
    for (int i = 1; i <= count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const double az = c.horizon[0][k], el = c.horizon[1][k], width = c.horizon[2][k];
      // The colour comes from a file: pinned to a whole number, then one of the 16.
      fb.FillBox(X(az), Y(el), X(az + width / 6), 349, ColourFromNumber(ToPixel(c.horizon[3][k])));
    }
  } else {
    const double step = 360 / sc;
    double lastX = 0, lastY = y0;
    for (double x = step; lastX < 1640; x += step) {
      const double y = y0 - 2 - Rnd(c.random) * 300 / sc;
      fb.Line(ToPixel(lastX), ToPixel(lastY), ToPixel(x), ToPixel(y), Colour::DarkGrey);
      // The ground under this stretch of skyline, column by column, so no
      // fill can run out into the sky.
      for (int px = std::max(0, ToPixel(lastX)); px <= std::min(639, ToPixel(x)); ++px) {
        const double top = lastY + (y - lastY) * (px - lastX) / (x - lastX);
        fb.Line(px, ToPixel(top), px, 349, Colour::DarkGrey);
      }
      lastX = x;
      lastY = y;
    }
  }
  // Ground band, horizon line and the two grey scales.
  fb.FillBox(0, Y(-8), 634, 349, Colour::LightGreen);
  fb.Line(0, y0, 640, y0, Colour::Black);
  fb.FillBox(0, 0, 32, 308, Colour::LightGrey);
  fb.FillBox(0, 290, 639, 308, Colour::LightGrey);
  for (int i = 0; i <= 6; ++i) {
    const double v = i * sc + w.elMin;
    if (v < 100 && v == Int(v)) {
      const std::string t = WriteNum(v);
      fb.Print(22 - 3 * i, 1, t.size() < 3 ? std::string(3 - t.size(), ' ') + t : t, Colour::Black, Colour::LightGrey);
    }
    fb.Line(32, 56 + 42 * i, 630, 56 + 42 * i, Colour::DarkGrey);
  }
  for (int i = 0; i <= 9; ++i) {
    const double v = i * sc + w.azMin;
    if (v < 375 && v == Int(v)) fb.Print(22, 8 * i + 6, WriteNum(v), Colour::Black, Colour::LightGrey);
    fb.Line(54 + 64 * i, 18, 54 + 64 * i, 308, Colour::DarkGrey);
  }
  // The map cursor's readout goes on this page, not the map's.
  const int pages = c.twoPages;
  c.twoPages = 0;
  DrawReadout(s);
  c.twoPages = pages;
  s.sat.satLabels = labels;
  s.sat.freshMapsSeen = s.map.freshMaps;
  SatTracker(s, false);
  // The antenna beam: its two beamwidths and the heading's cross.
  const int bx = X(s.cfg.beamAz), by = Y(s.cfg.beamEl);
  fb.Circle(bx, by, s.cfg.vhfBeamwidth, Colour::Blue);
  fb.Circle(bx, by, s.cfg.uhfBeamwidth, Colour::Blue);
  fb.Line(bx - 3, by, bx + 3, by, Colour::Blue);
  fb.Line(bx, by - 2, bx, by + 2, Colour::Blue);
}

void ResetAzElWindow(SatelliteContext s) {
  s.sat.window = AzElWindow{};
  AzElDisplay(s, true);
}

bool AzElKey(SatelliteContext s, const std::string& key) {
  AzElWindow& w = s.sat.window;
  double factor = 0;
  if (key == ExtendedKey(scan::Home)) factor = 1;
  else if (key == ExtendedKey(scan::PgUp)) factor = 2;
  else if (key == ExtendedKey(scan::PgDn)) factor = 0.5;
  else if (key == ExtendedKey(scan::CtrlPgUp)) factor = 8;
  else if (key == ExtendedKey(scan::CtrlPgDn)) factor = 0.125;
  if (factor != 0) {
    SetAzElScale(w, w.scale * factor);
  } else {
    // The cursor keys move the window by one division.
    if (key == ExtendedKey(scan::Left)) w.centreAz -= w.scale;
    else if (key == ExtendedKey(scan::Right)) w.centreAz += w.scale;
    else if (key == ExtendedKey(scan::Up)) w.centreEl += w.scale;
    else if (key == ExtendedKey(scan::Down)) w.centreEl -= w.scale;
    else return false;
    w.centreAz = std::clamp(w.centreAz, 0.0, 360.0);
    w.centreEl = std::clamp(w.centreEl, -90.0, 90.0);
    SetAzElScale(w, w.scale);
  }
  AzElDisplay(s, true);
  return true;
}

void BeamHeading(SatelliteContext s) {
  const std::string answer = InputPrompt(s, "Enter beam AZ,EL");
  const std::size_t comma = answer.find(',');
  const std::string az = LTrim(RTrim(answer.substr(0, comma)));
  const std::string el = comma == std::string::npos ? "" : LTrim(RTrim(answer.substr(comma + 1)));
  // A part left empty keeps its old value.
  if (!az.empty()) s.cfg.beamAz = Val(az);
  if (!el.empty()) s.cfg.beamEl = Val(el);
  AzElDisplay(s, true);
}

}  // namespace velk
