// The settings row: the line of mode and filter indicators ("| TNC ", "| JUNK ", ...)
// that tells the operator at a glance how the station is set.
#pragma once

#include <string>

namespace velk {

struct Station;

// The row's text, field by field, as it is printed.
std::string SettingsRowText(const Station& s);
// Prints the row on the third-last text row, the status line under it, and
// frames both.
void SettingsRow(Station& s);

}  // namespace velk
