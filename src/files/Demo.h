// The demonstration station: a station directory of its own, already set up
// (callsign, position, a view over the demo traffic), so the demo starts on
// the map instead of in the new-user dialogue.
#pragma once

#include <string>
#include "files/FilesContext.h"

namespace velk {


// Writes the demo configuration into the station directory of `s` unless a
// configuration file is already there (the operator's changes stay).
// Returns an error text, empty on success.
std::string PrepareDemoConfig(FilesContext s);

}  // namespace velk
