// Drawing the map screen: the vectors and labels of a cached map, the foot
// lines (scale bar, track memory, status line), the notices at the top, the
// border boxes of the listed maps, the altitude bar of the 3-D view, and the
// FEATURES and MapCommandsMenu menus.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "map/MapContext.h"

namespace velk {

// The page the map is drawn on: 1 when the display has two pages, else 0.
int MapPage(const CoreState& core);
// Whether drawing on the map page now lands on a map: always with two pages,
// with one only while the map is on screen.
bool MapPageShowable(const CoreState& core);

// Makes the map page the drawing page for as long as it lives, leaving the
// visible page alone.
class MapPageScope {
 public:
  MapPageScope(Framebuffer& screen, const CoreState& core);
  ~MapPageScope();
  MapPageScope(const MapPageScope&) = delete;
  MapPageScope& operator=(const MapPageScope&) = delete;

 private:
  Framebuffer& screen_;
  int oldActive_;
};

// Space: the border display ends and the map comes back, by showing the map
// page again while it still holds the map, else by drawing it anew.
void ShowMap(MapContext s);

// Draws the slot chosen for the view (or the locked slot), as drawMode says.
void DrawMapLines(MapContext s);
void DrawMapLabels(MapContext s);
// Writes a label so that it ends just left of the point; a leading "$" draws
// a symbol at the point first. rowOffset moves the text up by rows.
void WriteLabel(MapContext s, double x, double y, std::string_view text, double rowOffset);
// The text cells a label's text of this length takes (the symbol aside);
// none when it would not be shown there.
struct LabelCells {
  int row = 0;
  int column = 0;  // of its first character
  int length = 0;
};
std::optional<LabelCells> PlaceLabel(const CoreState& core, double x, double y, std::size_t length,
                                     double rowOffset);
// The colour character of a symbol label: a digit is its value, "A" and up
// count from 10 ("F" is 15); anything else is white.
int LabelSymbolColour(char c);

// The centre mark and, while borders are shown, the box of one listed map.
void MapBrdrs(MapContext s, double lon, double lat, double range, std::string_view name,
              bool hierarchyPass);
void ShowBorders(MapContext s);
void AltitudeBar(MapContext s);
// F3 and F4: halve or double altScale, then the borders or the altitude bar again.
void ChangeAltScale(MapContext s, double factor);

void ScaleBar(MapContext s);
void FeaturesOffLine(MapContext s);
void TrackMemoryLine(MapContext s);

// 0 nothing to redraw, 1 the map, 2 the stations, 3 the labels.
int FeaturesMenu(MapContext s);
// What the MAP commands menu leaves for a higher menu to run.
enum class MapMenuChoice { Done, PlotsMenu };
// The MAP commands menu: runs its own commands and returns the ones that
// belong to other parts of the station (the PLOTS menu).
MapMenuChoice MapCommandsMenu(MapContext s);

// PRINT USING "#,###,###".
std::string FormatThousands(double value);

}  // namespace velk
