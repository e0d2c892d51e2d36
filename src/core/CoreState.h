// Loop, timer and display state of the station core: what the start-up
// sequence decides about the screen, and what the main loop keeps between turns.
// All times are seconds of the station clock since midnight.
#pragma once

#include <string>

namespace velk {

struct CoreState {
  // Outcome of the display test at start-up.
  std::string videoMode = "VGA";   // "VGA", "EGA" or "CGA"
  int twoPages = 0;                // 1 when a second graphics page works
  int textRowsMax = 25;            // 43 when the 43-row layout is available
  int textRows = 25;               // the layout in use
  double vertFactor = 1;           // 1, or 200/350 on CGA
  int centreY = 175;               // map centre row: 175, or 100 on CGA
  std::string screenMode = "OTHR"; // what the screen shows: "MAP", "VIEW", "POSITS", ...

  std::string errFileName;         // named by the error trap for file errors
  double nextHousekeeping = 0;
  double lastRxTime = 0;
  double lastKeyTime = 0;
  std::string key;                 // the key (or TNC line) being handled
  std::string pushedKey;           // a key kept from an interrupted map drawing
  std::string cmdKey;              // the answer of the last menu prompt
  double pendingFixTime = 0;

  bool quit = false;               // set when the run should end

  // Pixel rows of one text row: 14 or 8 times vertFactor.
  double RowHeight() const { return (textRows == 43 ? 8.0 : 14.0) * vertFactor; }
};

}  // namespace velk
