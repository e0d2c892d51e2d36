// The map screen's cursor and view keys.
#include "map/MapKeys.h"

#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "platform/Keyboard.h"

namespace velk {

namespace {

// Returns true only for a key it acted on, so MapKey can try its own keys on the rest.
bool CursorKey(MapContext s, const std::string& key) {
  MapView& v = s.map;
  // Degrees moved by the digit keys, shrinking as cursorStep grows: a step of 4 gives 5 degrees.
  // Longitude is west positive, so "4" adds to move left.
  const double big = 20 / v.cursorStep;
  if (key == ExtendedKey(scan::Up)) StepCursor(s, 0, -5);
  else if (key == ExtendedKey(scan::Down)) StepCursor(s, 0, 5);
  else if (key == ExtendedKey(scan::Left)) StepCursor(s, -5, 0);
  else if (key == ExtendedKey(scan::Right)) StepCursor(s, 5, 0);
  else if (key == "8") v.cursorLat += big, DrawCursor(s);
  else if (key == "2") v.cursorLat -= big, DrawCursor(s);
  else if (key == "4") v.cursorLon += big, DrawCursor(s);
  else if (key == "6") v.cursorLon -= big, DrawCursor(s);
  else if (key == "\x1b") CursorToCentre(s);
  else return false;
  return true;
}

}  // namespace

bool MapKey(MapContext s, const std::string& key) {
  MapView& v = s.map;
  // With a list on screen the arrows, even digits and Esc match nothing below and return false,
  // while the odd digits still recall views.
  if (s.core.screenMode == ScreenMode::Map && CursorKey(s, key)) return true;
  if (key == ExtendedKey(scan::Home)) ZoomRecentre(s, 1);
  else if (key == ExtendedKey(scan::PgDn)) ZoomRecentre(s, 0.5);
  else if (key == ExtendedKey(scan::PgUp)) ZoomRecentre(s, 2);
  else if (key == ExtendedKey(scan::CtrlPgDn)) ZoomRecentre(s, 0.125);
  else if (key == ExtendedKey(scan::CtrlPgUp)) ZoomRecentre(s, 8);
  else if (key == ExtendedKey(scan::End)) RecallHomeView(s);
  else if (key == "1" || key == "3" || key == "5" || key == "7" || key == "9") RecallHotView(s, key[0] - '0');
  else if (key == ExtendedKey(scan::F9)) FitAll(s);
  else if (key == ExtendedKey(scan::F3)) ChangeAltScale(s, 0.5);
  else if (key == ExtendedKey(scan::F4)) ChangeAltScale(s, 2);
  else if (key == ExtendedKey(scan::F7)) {
    // F7 counts as handled even where 43 rows are unavailable, so the caller does not try it
    // elsewhere.
    if (s.core.textRowsMax != 43) return true;
    s.core.textRows = s.core.textRows == 43 ? 25 : 43;
    s.screen.SetTextRows(s.core.textRows);
    s.core.mapPageValid = false;
    SelectAndDraw(s);
  } else if (key == "Y" || key == "y") {
    // Going back to the flat view can raise altScale for good: DrawSelected lifts it to half the
    // view range, so 64 at range 256 becomes 128.
    v.view3D = !v.view3D;
    SelectAndDraw(s);
  } else {
    return false;
  }
  return true;
}

}  // namespace velk
