// The settings row: the line of mode and filter indicators ("| TNC ", "| JUNK ", ...)
// that tells the operator at a glance how the station is set, and the status
// line under it (transmit, log, filters, the own status text). They are the
// two rows under the map, in its colours, and show the map list, the plot's
// dead reckoning and the tables' position filter with the settings.
#pragma once

#include <string>

#include "map/MapContext.h"

namespace velk {

// The row's text, field by field, as it is printed.
std::string SettingsRowText(MapContext s);

// What the status line shows, one field per setting.
struct StatusLineFields {
  bool xmt = true;
  bool log = true;
  bool uplinks = true;
  bool deadReckoning = false;
  bool positionFilter = false;
  bool special = false;
  bool otherFilterOff = false;
  bool gridInTo = true;
  bool fade = true;
  std::string statusText;
};
std::string StatusLineText(const StatusLineFields& f);
// Prints the status line on the second-last text row, framed.
void StatusLine(MapContext s);
// Prints the row on the third-last text row, the status line under it, and
// frames both.
void SettingsRow(MapContext s);

}  // namespace velk
