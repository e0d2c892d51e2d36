// What the list screens keep between keys: where each list's page starts,
// where the list cursor sits. Page starts persist for the whole run, so returning to a list shows the same page.
#pragma once

#include <string>

namespace velk {

// Text rows of list entries; rows 1-5 hold the title box, the title, the
// column heading and the dash line.
inline constexpr int kFirstListRow = 6;
inline constexpr int kLastListRow = 22;
inline constexpr int kPageStep = 16;

struct ListState {
  int allPageStart = 0;      // first AllLog line shown (ALL)
  int positPageStart = 0;    // first Posits index shown (POSITIONS)
  int weatherPageStart = 0;  // first line shown of the weather list (its stations in table order)
  // The beacon lists share StationTables::beaconPageStart, which DeleteBeacon keeps in range.
  int pageEnd = 0;           // last index shown on the current page
  double listCursorX = 131;  // pixel column of the list cursor: 131, or 76 on HEARD
  double listCursorY = 63;   // pixel row of the list cursor (4.5 text rows)
  bool listCursorDrawn = false;
};

}  // namespace velk
