// Opening the serial channels at start-up: the TNC on channel 1 and, when the
// operator uses one, the pointing device or DeLorme link on channel 2.
#pragma once

#include <optional>

#include "platform/Serial.h"

#include "tnc/TncContext.h"
#include "tnc/TncControl.h"

namespace velk {

struct StationLink;

// Opens the ports the settings name (a TNC port the program already plugged
// in is used as it is) and initialises the TNC (`centre`: BuildUnprotoCmd).
void OpenPorts(TncContext s, MapCentre centre);

// Closes a link and opens `spec` in its place (none: it stays closed), as
// SETUP does when the operator names another link; the radio is set up as
// soon as it is up.
void ReopenLink(TncContext s, StationLink& link, const std::optional<LinkSpec>& spec);

}  // namespace velk
