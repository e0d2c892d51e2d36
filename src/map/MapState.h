// The map screen's state, held inside the Station: where the view is centred
// and how far it reaches, the cursor, the stored views, the map list read from
// disk, the four decoded maps kept in memory, and the switches that decide
// what a map drawing shows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/MapFile.h"
#include "map/PlotState.h"
#include "platform/Framebuffer.h"

namespace velk {

// A remembered view: centre and range. A latitude of 0 marks an empty entry.
struct HotView {
  double lat = 0;
  double lon = 0;
  double range = 0;
};

// One decoded map held in memory.
struct MapSlot {
  std::string name;      // as the map list spells it, 12 characters; empty when free
  double refLat = 0;     // north-west corner of the map
  double refLon = 0;     // west positive
  double scale = 1;      // map units per degree
  // Plain points arrive already scaled to the screen's rows; compressed ones
  // are scaled when they are drawn.
  PointEncoding encoding = PointEncoding::Plain;
  std::vector<MapPoint> points;
  std::vector<MapLabel> labels;
  double useCount = 0;   // grows each time the map is drawn
};

inline constexpr int kMapSlots = 4;

// Feature switches: -1 on, 0 off, as every flag of the station.
struct MapFeatures {
  int all = -1;
  int borders = -1;
  int calls = -1;
  int dim = 0;
  int headings = -1;
  int labels = -1;
  int roads = -1;
  int water = -1;
  int tint = 0;
};

struct MapView {
  // The view. Longitudes are west positive.
  double mapCentreLat = 0;
  double mapCentreLon = 0;
  double viewRange = 8192;
  double cosLat = 1;
  double pxPerDegLat = 10000.0 / 8192.0;
  double lonFactor = 1.3714286;
  double cursorStep = 10000.0 / 8192.0;

  // The cursor.
  double cursorLat = 0;
  double cursorLon = 0;
  double cursorX = 0;  // where the sprite was last put
  double cursorY = 0;
  std::string cursorText = "0000.00N/00000.00W";  // the cursor as position text
  Sprite cursorSprite;
  bool view3D = false;

  // Stored views: the configured home, and the digit keys 0..10.
  HotView homeView;
  std::array<HotView, 11> hotViews{};
  bool centreConfigured = false;  // the configuration gave a centre other than 0, 0
  double altScale = 256;

  // The CONTROLS menu's K/m switch: kilometres instead of nautical and
  // statute miles in the readout and the scale bar.
  int metricUnits = 0;

  // The map list.
  std::string mapListName = "MAPLIST.TRK";
  std::vector<MapListEntry> maps = std::vector<MapListEntry>(1);  // entries 1..mapCount
  int mapCount = 0;
  HotView listDefault;
  bool newUserHintExtra = false;  // the list asks the hint box to mention OPS-COMM
  std::string ssidSymbols;        // replacement SSID symbols from the list head, if any

  // The map cache and the selection.
  std::array<MapSlot, kMapSlots> slots{};
  int selectedMap = 1;
  int altMap = 1;
  int slotShown = 0;
  int nextSlot = 0;
  int lockedSlot = -1;
  bool everLoaded = false;
  std::string missingMapFile;  // the file the last load looked for in vain
  // A notice about the map files (one missing or damaged, the map list
  // replaced) shown on the top row over the next map drawn, and kept there
  // until a key; the files already reported on the error output.
  std::string mapNotice;
  bool mapNoticeShown = false;
  std::vector<std::string> reportedMapFiles;
  int drawMode = 0;  // 0 full drawing, 1 no clear and no vectors, 99 no clear

  // The maps of the operator's own area, made beside the station by the map
  // generator whenever the own position lands far from every set made.
  struct OwnAreaJob {
    std::string generator;  // the generator program; empty: no maps are made
    int process = 0;        // the generator running now, 0 none
    double lat = 0;         // the centre it is making, degrees (west positive)
    double lon = 0;
    bool gaveUp = false;    // it cannot run here: not tried again this run
    // The position last found to have its set, so the index is read again
    // only when the station has moved.
    bool checked = false;
    double checkedLat = 0, checkedLon = 0;
  } ownArea;

  // What the drawing shows.
  MapFeatures feat;
  int bordersOn = 0;  // the border boxes and their legend use the bottom rows
  int hierarchyOn = 0;
  int foreground = 15;  // screen text colours; the tint swaps them
  int background = 0;

  bool zoomBarShown = false;
  double zoomSavedLat = 0;
  double zoomSavedLon = 0;

  // The circle ShowHooked drew around the map cursor, so the next one can erase it.
  bool hookCircleDrawn = false;
  double hookCircleX = 0;
  double hookCircleY = 0;
  // Rows of altitude and weather shown above the hooked station's lines.
  int hookValueRows = 0;

  // Maps drawn anew (not just refreshed) since the start: the satellite
  // tracker names the satellites again over each fresh one.
  unsigned freshMaps = 0;

  // Station plotting: its filters, switches and the last leader line.
  PlotState plot;
};

}  // namespace velk
