// Opening the serial channels at start-up: the TNC on channel 1 and, when the
// operator uses one, the pointing device or DeLorme link on channel 2.
#pragma once

namespace velk {

struct Station;

// Opens the ports the settings name (a TNC port the program already plugged
// in is used as it is), initialises the TNC, makes the first beacon and
// position report due 2 s later and draws the settings row.
void OpenPorts(Station& s);

}  // namespace velk
