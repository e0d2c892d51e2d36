// What the position sources keep between lines: the GPS switches the operator
// sets for this run (not saved), the own course the GPS reported, the time
// lock, the NMEA log, and the last values a navigation receiver sent.
#pragma once

#include <string>

namespace velk {

struct PositionState {
  // GPS options of this run; flags are -1 on, 0 off.
  int ggaOnly = 0;          // GGA (with VTG) only; every GGA taken even while a fix waits
  int qrtMode = 0;          // F6: the own course/speed reads ccc/QRT
  double ownCourse = 0;     // degrees, the own course taken from the GPS
  int timeLockArmed = 0;    // the next GPS time sets the clock's minutes and seconds
  int fixPending = 0;       // a radio-GPS fix is being assembled (-1)

  // The NMEA log: every GGA and RMC handled, one line each, while open.
  int nmeaLogOn = 0;
  std::string nmeaLogName;  // DOS name of the open log, "logs\NMEAhhmm.dd"

  // The navigation receiver's last values; a burst that lacks a record keeps them.
  std::string arnavLat = "0000.00N";
  std::string arnavLon = "00000.00W";
  std::string arnavCourse = "000";
  std::string arnavSpeed = "000";
};

}  // namespace velk
