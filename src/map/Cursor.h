// The map cursor and the view commands: the exclusive-or cursor sprite with
// its position readout, cursor steps, zoom and re-centre, the stored views,
// fit-all, and the pointing device on the second serial port.
#pragma once

#include <string>
#include <vector>

#include "map/MapContext.h"

namespace velk {

struct MapView;

// A circle of radius 4 in colour 14, captured as the 9 x 7 cursor sprite.
void BuildCursorSprite(MapContext s);
// Erases the cursor where it was, draws it at cursorLat/cursorLon, updates
// the position text and draws (or defers) the readout.
void DrawCursor(MapContext s);
// The main loop's turn: redraws a deferred readout once keys stop repeating.
void RedrawPendingReadout(MapContext s);
// The range and cursor position in the top-left corner of the map.
void DrawReadout(MapContext s);
// "DDMM.mmN/DDDMM.mmW" of a position; S and E for negative values.
std::string PositionText(double lat, double lon);

void StepCursor(MapContext s, double dx, double dy);
// Multiplies the range by factor, centres on the cursor and redraws.
void ZoomRecentre(MapContext s, double factor);
// Esc: the cursor back to the centre, without a redraw.
void CursorToCentre(MapContext s);

struct GeoPoint {
  double lat = 0;
  double lon = 0;
};
// Centre and a power-of-two range that hold every given position; positions
// with a zero coordinate take no part. False (and the view unchanged) when
// none is left.
bool FitAllOver(MapView& v, const std::vector<GeoPoint>& positions);
// F9: fit the view to every station heard, then redraw.
void FitAll(MapContext s);

// Digit keys 1, 3, 5, 7, 9: the stored view, when it is not empty, then a
// redraw. Returns whether the entry was used.
bool RecallHotView(MapContext s, int digit);
// MapCommandsMenu Save: asks for 3, 5, 7 or 9 and stores the view there.
void StoreHotView(MapContext s);
// End: the configured home view, then a redraw.
void RecallHomeView(MapContext s);
// Start-up: the configured centre and range become the view and the home
// view (after the configuration is read, before the map list).
void TakeConfiguredView(MapContext s, double lat, double lon, double range);
// The same for the view the configuration file already put into s.map.
void TakeConfiguredView(MapContext s);

// The pointing device: reads the waiting packets and turns them into cursor
// motion and command keys (left in s.core.key for the loop to dispatch).
void ReadPointer(MapContext s);

}  // namespace velk
