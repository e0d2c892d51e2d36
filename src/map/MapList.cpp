// The map list, the map cache and the redraw sequence of the map screen.
#include "map/MapList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "prompts/Prompts.h"
#include "map/Hooked.h"
#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "map/OwnAreaMaps.h"
#include "core/MapFile.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "map/SymbolChart.h"
#include "stations/Tables.h"
#include "platform/Colour.h"

namespace velk {

namespace {

void ShowCentred(MapContext s, int row, int column, const std::string& text) {
  s.screen.Print(row, column, text, s.map.foreground, s.map.background);
}

// How long a message that ends the run stays up when no key is pressed.
constexpr double kEndMessageSeconds = 30;

// A message that ends the run: the station cannot draw without its maps.
// It stays on the screen until a key (or half a minute) so it can be read,
// and the run ends as a failure with the same text.
void EndRun(MapContext s, const std::string& text, const std::string& detail = "") {
  const int row = s.core.textRows / 2;
  const auto centred = [&](int r, const std::string& line) {
    ShowCentred(s, r, std::max(1, 41 - static_cast<int>(line.size()) / 2), Left(line, 80));
  };
  s.screen.SetPages(0, 0);
  s.screen.Cls();
  centred(row, text);
  if (!detail.empty()) centred(row + 1, detail);
  centred(row + 3, "Hit any key to end VELK.");
  ReadKeyWithin(s, kEndMessageSeconds);
  s.core.quit = true;
  s.core.failedStart = detail.empty() ? text : text + " " + detail;
}

void BottomNotice(MapContext s, const std::string& text, int colour) {
  const int rows = s.core.textRows;
  const double rh = s.core.RowHeight();
  MapPageScope page(s.screen, s.core);
  s.screen.Print(rows, 1, Pad(text, 80), s.map.foreground, s.map.background);
  s.screen.Box(0, ToPixel(rh * (rows - 1)), 639, ToPixel(rh * rows - 1), colour);
}

// A problem with the map files, said once on the error output (for whoever
// started the station) and kept for the top row of the next map drawn.
void ReportMapProblem(MapContext s, const std::string& text) {
  MapView& v = s.map;
  v.mapNotice = text;
  v.mapNoticeShown = false;
  if (std::find(v.reportedMapFiles.begin(), v.reportedMapFiles.end(), text) != v.reportedMapFiles.end()) return;
  v.reportedMapFiles.push_back(text);
  std::fprintf(stderr, "velk: %s\n", text.c_str());
}

// Long enough to count as "until a key": a key ends the hold at once.
constexpr double kMapNoticeSeconds = 24 * 3600.0;

// The top-row notice over a freshly drawn map: the file that should have been
// drawn and is missing, else the last map problem. It stays until a key: the
// status box and the time readouts leave the row alone while it is held.
void ShowMapNotice(MapContext s) {
  MapView& v = s.map;
  std::string text;
  if (!v.missingMapFile.empty() && v.lockedSlot < 0) {
    text = "Missing " + Mid(v.missingMapFile, 6);
    if (std::find(v.reportedMapFiles.begin(), v.reportedMapFiles.end(), text) == v.reportedMapFiles.end()) {
      v.reportedMapFiles.push_back(text);
      std::fprintf(stderr, "velk: map file %s is missing; a wider map is drawn\n", v.missingMapFile.c_str());
    }
  } else if (!v.mapNotice.empty()) {
    if (v.mapNoticeShown && !NoticeHeld(s, 1)) v.mapNotice.clear();  // a key has been pressed
    else text = v.mapNotice;
  }
  if (text.empty()) {
    if (v.mapNoticeShown && s.core.noticeRow == 1) ReleaseNotice(s);
    v.mapNoticeShown = false;
    return;
  }
  MapPageScope page(s.screen, s.core);
  ShowErrorText(s, "  " + text + " ", kMapNoticeSeconds);
  v.mapNoticeShown = true;
}

int SlotHolding(const MapView& v, const std::string& name) {
  if (RTrim(name).empty()) return -1;
  for (int k = 0; k < kMapSlots; ++k)
    if (v.slots[static_cast<std::size_t>(k)].name == name) return k;
  return -1;
}

}  // namespace

void ReadMapList(MapContext s) {
  MapView& v = s.map;
  if (!Upper(v.mapListName).starts_with("MAPLIST")) v.mapListName = std::string(kFallbackMapList);
  // DOS ignores the blanks that pad a short extension.
  const std::string fileName = RTrim(v.mapListName);
  if (!s.dir.Exists(fileName)) {
    // With a centre of its own the station can still run on the fallback
    // list; without one, or when the fallback is missing too, it cannot.
    if (!v.centreConfigured || Upper(fileName) == kFallbackMapList) {
      EndRun(s, "Can't run without " + fileName + " file!");
      return;
    }
    const std::string said = fileName + " missing: using " + std::string(kFallbackMapList);
    TextScreenPage(s);
    s.screen.Cls();
    ShowCentred(s, s.core.textRows / 2, 30, "FILE NOT FOUND");
    ShowCentred(s, s.core.textRows / 2 + 2, 20, Pad(fileName, 12) + " missing: using " + std::string(kFallbackMapList));
    PausePrompt(s, 2);
    v.mapListName = std::string(kFallbackMapList);
    ReadMapList(s);
    // Said again over the map, until a key, in case the screen above went by.
    ReportMapProblem(s, said);
    return;
  }
  const std::optional<std::string> text = s.dir.ReadFile(fileName);
  if (!text) {
    EndRun(s, "Can't read " + fileName + " file!");
    return;
  }
  const MapListDecode decoded = DecodeMapList(*text);
  const MapList& list = decoded.list;
  v.listDefault = {list.defaultLat, list.defaultLon, list.defaultRange};
  v.newUserHintExtra = list.newUserHint;
  if (!list.ssidSymbols.empty()) v.ssidSymbols = list.ssidSymbols;
  v.maps.assign(1, MapListEntry{});
  for (const MapListEntry& e : list.entries) {
    if (static_cast<int>(v.maps.size()) > kMaxMapListEntries) break;
    v.maps.push_back(e);
  }
  v.mapCount = static_cast<int>(v.maps.size()) - 1;
  // The maps made of the operator's own area follow the list's own.
  AppendOwnAreaMaps(s);
  v.hotViews[1] = v.listDefault;

  if (v.mapCount + 1 >= kMapListWarnEntries + 1) {
    const double rows = s.core.textRows;
    TextScreenPage(s);
    s.screen.Cls();
    ShowCentred(s, static_cast<int>(Cint(0.48 * rows)), 25, "Too many MAPS in MAPLIST.map file");
    ShowCentred(s, static_cast<int>(Cint(0.56 * rows)), 16,
                "Remove mapnames for maps you dont need from the file.");
    PausePrompt(s, 4);
  }

  v.cursorLat = v.listDefault.lat;
  v.cursorLon = v.listDefault.lon;
  DrawCursor(s);
  if (!v.centreConfigured) {
    v.mapCentreLat = v.listDefault.lat;
    v.mapCentreLon = v.listDefault.lon;
    v.viewRange = v.listDefault.range;
  } else {
    // The cursor now sits on the list default: Home redraws there, Esc
    // takes it back to the configured centre.
    BottomNotice(s, " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ", 14);
  }
  v.viewRange = RoundRangeDown(v.viewRange);
}

void SelectMap(MapContext s) {
  MapView& v = s.map;
  if (v.lockedSlot >= 0) return;
  const double r = v.viewRange;
  v.selectedMap = 1;
  v.altMap = 1;
  for (int i = 1; i <= v.mapCount; ++i) {
    const MapListEntry& e = v.maps[static_cast<std::size_t>(i)];
    if (std::fabs(v.mapCentreLon - e.lon) * 60 * v.cosLat + r < e.range &&
        std::fabs(v.mapCentreLat - e.lat) * 60 + r < e.range) {
      v.altMap = v.selectedMap;
      v.selectedMap = i;
    }
  }
}

void SelectAndDraw(MapContext s) {
  MapView& v = s.map;
  UpdateCosLat(v);
  SelectMap(s);
  DrawSelected(s);
}

namespace {

// A hook survives a redraw: it stays on its record while that record is on
// the map (a command that follows, D after K, must act on the same one).
// A record that went off the map hands the hook to the station nearest the
// cursor (the new centre), the way Enter on the map finds one. Its lines and
// hook circle are shown again. With no station near, nothing stays hooked.
void Rehook(MapContext s, bool pageCleared) {
  if (s.core.hookedLine < 0) return;
  StationTables& t = s.tables;
  ClampCounts(t);
  // The old hook circle went with the cleared page; erasing it would cut a
  // black ring into the new map.
  if (pageCleared) s.map.hookCircleDrawn = false;
  const int hooked = s.core.hookedLine;
  if (hooked <= t.positCount && hooked < static_cast<int>(t.Posits.size())) {
    const DecodedPosit p = DecodePosit(t.Posits[static_cast<std::size_t>(hooked)].record);
    if ((p.lat != 0 || p.lon != 0) && !OffMap(s, p.lat, p.lon)) {
      ShowHooked(s, hooked);
      return;
    }
  }
  const double near = s.map.viewRange * 0.0008;
  for (int i = t.positCount; i >= 0; --i) {
    const DecodedPosit p = DecodePosit(t.Posits[static_cast<std::size_t>(i)].record);
    if (std::fabs(p.lat - s.map.cursorLat) >= near || std::fabs(p.lon - s.map.cursorLon) >= near) continue;
    s.core.hookedLine = i;
    ShowHooked(s, i);
    return;
  }
  s.core.hookedLine = -1;
}

}  // namespace

void DrawSelected(MapContext s) {
  MapView& v = s.map;
  if (v.lockedSlot < 0) {
    const int entry = std::clamp(v.selectedMap, 0, v.mapCount);
    const std::string name = v.maps[static_cast<std::size_t>(entry)].name;
    const int held = SlotHolding(v, name);
    v.missingMapFile.clear();
    if (held >= 0) v.slotShown = held;
    else LoadMap(s, entry);
    if (!v.everLoaded) {
      EndRun(s, "Can't find MAPS!  Did you use PKUNZIP -d when you installed VELK???",
             "(" + MapFilePath(name) + " is missing from the station directory.)");
      return;
    }
  }
  LimitRange(s.map);
  if (!v.view3D && 2 * v.altScale < v.viewRange) v.altScale = v.viewRange / 2;
  const bool pageCleared = v.drawMode == 0;
  DrawMapLines(s);
  // The map drawn may be a wider one than the view asked for (the operator
  // is told which file should have been there), or a damaged one.
  ShowMapNotice(s);
  v.cursorLat = v.mapCentreLat;
  v.cursorLon = v.mapCentreLon;
  DrawCursor(s);
  DfDiscPlot(s);
  if (s.core.pushedKey.empty() && s.keys.Empty()) {
    MapPageScope page(s.screen, s.core);
    PlotAllStations(s);
  }
  Rehook(s, pageCleared);
  // FIXME: the new-user hint box is redrawn here once start-up shows it.
  {
    MapPageScope page(s.screen, s.core);
    JustBanner(s);
  }
  if (v.view3D) AltitudeBar(s);
}

int ChooseSlot(MapContext s) {
  MapView& v = s.map;
  if (v.nextSlot >= 0 && v.nextSlot < kMapSlots) return v.nextSlot;
  double least = 9999;
  int chosen = 0;
  for (int k = 0; k < kMapSlots; ++k) {
    if (v.slots[static_cast<std::size_t>(k)].useCount < least) {
      least = v.slots[static_cast<std::size_t>(k)].useCount;
      chosen = k;
    }
  }
  v.nextSlot = chosen;
  for (MapSlot& slot : v.slots) slot.useCount = 1;
  return chosen;
}

std::string MapFilePath(const std::string& entryName) {
  const std::string name = RTrim(entryName);
  if (Col(name, 2) == ':' || name.starts_with('\\') || name.starts_with("..")) return name;
  return "MAPS\\" + name;
}

void FillSlot(MapSlot& slot, const std::string& name, MapFileData&& map) {
  slot.name = name;
  slot.refLat = map.refLat;
  slot.refLon = map.refLon;
  // A scale of 0 would make every point infinitely far; one unit per degree
  // keeps such a map harmless.
  slot.scale = map.scale > 0 ? map.scale : 1;
  slot.encoding = map.encoding;
  slot.points = std::move(map.points);
  slot.labels = std::move(map.labels);
}

bool LoadMap(MapContext s, int entry) {
  MapView& v = s.map;
  if (entry < 1 || entry > v.mapCount) {
    v.slotShown = 0;
    return false;
  }
  const MapListEntry& e = v.maps[static_cast<std::size_t>(entry)];
  BottomNotice(s, "   ******   LOADING  NEW  MAP  (" + RTrim(e.name) + ")  INTO  ON-LINE  MEMORY   ******   ",
               12);
  const std::string path = MapFilePath(e.name);
  if (!s.dir.Exists(path)) {
    s.core.lastError = err::FileNotFound;
    v.missingMapFile = path;
    PausePrompt(s, 1);
    v.slotShown = 0;
    return false;
  }
  const std::optional<std::string> text = s.dir.ReadFile(path);
  if (!text) {
    BottomNotice(s, "Maps or MAPS directory not found!", 12);
    v.slotShown = 0;
    return false;
  }
  v.missingMapFile.clear();
  const int k = ChooseSlot(s);
  MapFileDecode decoded = DecodeMapFile(*text, s.core.vertFactor);
  const MapFileVerdict verdict = JudgeMapFile(*text, decoded);
  if (verdict.damage != MapDamage::None) {
    const bool none = decoded.map.points.empty() && decoded.map.labels.empty();
    ReportMapProblem(s, RTrim(e.name) + " damaged: " + verdict.reason + (none ? ", not drawn" : ""));
  }
  MapSlot& slot = v.slots[static_cast<std::size_t>(k)];
  FillSlot(slot, e.name, std::move(decoded.map));
  v.everLoaded = true;
  v.slotShown = k;
  v.nextSlot = k + 1;
  return true;
}

void ChangeMapList(MapContext s) {
  MapView& v = s.map;
  const std::string answer =
      InputPrompt(s, "Current MAPLIST is " + v.mapListName + ".  Enter another extension");
  if (!answer.empty() && answer.size() <= 3) {
    const std::string name = "MAPLIST." + Pad(Upper(answer), 3);
    // A list that is not there would end the run; the one in use stays.
    if (!s.dir.Exists(RTrim(name))) {
      PromptLine(s, RTrim(name) + " not found: still using " + RTrim(v.mapListName) + ".", Colour::LightRed);
      ReadKeyWithin(s, 3);
      return;
    }
    v.mapListName = name;
  }
  ReadMapList(s);
}

namespace {

void SwapAndDraw(MapContext s, int drawMode) {
  MapView& v = s.map;
  // The other map is shown with every station on it.
  s.core.justOn = 0;
  std::swap(v.selectedMap, v.altMap);
  v.drawMode = drawMode;
  DrawSelected(s);
}

}  // namespace

void SwapToAlternateMap(MapContext s) { SwapAndDraw(s, 0); }

void Overlay(MapContext s) { SwapAndDraw(s, 99); }

void ToggleMapLock(MapContext s) {
  MapView& v = s.map;
  const int colour = v.lockedSlot < 0 ? 15 : 0;
  v.lockedSlot = v.lockedSlot < 0 ? v.slotShown : -1;
  MapPageScope page(s.screen, s.core);
  s.screen.Box(1, 1, 639, ToPixel(336 * s.core.vertFactor), colour);
}

void ShowMapDrawn(MapContext s) {
  const MapView& v = s.map;
  const int slot = std::clamp(v.lockedSlot >= 0 ? v.lockedSlot : v.slotShown, 0, kMapSlots - 1);
  MapPageScope page(s.screen, s.core);
  s.screen.Print(1, 54, "  Drawing  " + v.slots[static_cast<std::size_t>(slot)].name, v.foreground,
                 v.background);
}

}  // namespace velk
