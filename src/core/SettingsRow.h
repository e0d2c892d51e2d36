// The settings row: the line of mode and filter indicators ("| TNC ", "| JUNK ", ...)
// that tells the operator at a glance how the station is set.
#pragma once

namespace velk {

struct Station;

void SettingsRow(Station& s);

}  // namespace velk
