// State of this subsystem, held inside the Station.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Settings {
  // Serial links (flags are -1 on, 0 off; speeds are texts as the file keeps them).
  int tncPortOn = 0;                 // a TNC port is configured
  std::string tncPortName = "NONE";  // "COM1:" .. "COM4:" or "NONE"
  std::string tncBaud = "9600";
  std::string linkKind = "TNC";
  std::string port2Name = "NONE";    // the second port, for the pointing device
  std::string port2Baud;
  int pointerOn = 0;                 // the second port carries a pointing device
  int delormeMode = 0;               // the DeLorme link also opens the second port
  int junkFilter = 0;                // hide lines with control characters on the bottom row
};

}  // namespace velk
