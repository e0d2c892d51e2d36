// Loop, timer and display state of the station core: what the start-up
// sequence decides about the screen, and what the main loop keeps between turns.
// Timers are moments on the monotonic clock (MonoTime).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Pointer.h"
#include "core/Random.h"
#include "platform/Clock.h"
#include "platform/Serial.h"

#include "core/ScreenMode.h"


namespace velk {

// The display adapter the start-up test settled on: the 640 x 350 screen of a
// VGA or EGA, or the 640 x 200 one of a CGA (which sets the map geometry).
enum class DisplayAdapter { Vga, Ega, Cga };

struct CoreState {
  // Outcome of the display test at start-up.
  DisplayAdapter videoMode = DisplayAdapter::Vga;  // the display the screen mode test found
  int twoPages = 0;                // 1 when a second graphics page works
  int textRowsMax = 25;            // 43 when the 43-row layout is available
  int textRows = 25;               // the layout in use
  double vertFactor = 1;           // 1, or 200/350 on CGA
  int centreY = 175;               // map centre row: 175, or 100 on CGA
  ScreenMode screenMode = ScreenMode::Other;  // what the screen shows

  std::string errFileName;         // named by the error trap for file errors
  MonoTime lastHousekeeping;       // the last housekeeping pass, with a little jitter
  MonoTime lastRxTime;
  MonoTime lastKeyTime;
  std::string key;                 // the key (or TNC line) being handled
  // What became of the line being handled ("Hrd:", "VLK:", "SKP:", "Add:", ...):
  // every part that takes a received line says it here.
  std::string statusLabel;
  std::string pushedKey;           // a key kept from an interrupted map drawing
  std::string cmdKey;              // the answer of the last menu prompt
  std::optional<MonoTime> pendingFixTime;  // a radio-GPS fix waits for its course line since

  RandomState random;
  int hookedLine = -1;             // Posits index of the hooked list line, -1 none
  bool readoutPending = false;     // the cursor readout waits to be redrawn
  bool mapPageValid = false;       // the map page holds the current map
  // The pointing device on channel 2: a packet still arriving, and the
  // motion read while a prompt waited, for the map cursor once it is answered.
  PointerReader pointer;

  bool alarmShown = false;         // the alarm station has been brought on screen
  bool screenSaved = false;        // the screen saver blanked the screen
  // A notice the operator must be able to read (an error, the return from
  // terminal mode) holds its row until this moment or the next key.
  std::optional<MonoTime> noticeHeldUntil;
  int noticeRow = 0;               // the row it holds
  MonoTime lastChannelLoad;        // the last channel-load display
  // The horizon table: four arrays 0..200, entries from 1.
  std::array<std::array<double, 201>, 4> horizon{};
  int horizonCount = 0;            // entries read into the horizon table
  bool quit = false;               // set when the run should end
  // Why the run could not go on (a missing map list, no maps): the program
  // ends with a failure status and repeats the reason where it was started.
  std::string failedStart;
  // Saves that failed since the last quit question, each "file: reason";
  // the quit asks before it ends a run that would lose them.
  std::vector<std::string> failedSaves;
  // While saves fail (a full or read-only disk) the automatic ones (the full
  // track history, the log lines scrolling out) wait until this moment
  // before they try again; a save that succeeds clears it.
  std::optional<MonoTime> saveRetryAt;
  // The track history file the last save made ("" none): the next save of
  // the same minute takes the name after it.
  std::string lastHistoryName;
  // A backup that would have replaced a fuller one keeps the old one beside
  // it; what was kept, for the operator at the end of the run ("" none).
  std::string keptBackupNotice;
  // The last typed answer was cancelled with Esc (it came back empty).
  bool promptEscaped = false;
  // The exit status of a run the operator ended although saves had failed.
  int exitStatus = 0;

  // Keys and menus.
  int newBulletin = 0;             // -1 when a bulletin not seen before arrived
  MonoTime lastBulletinNotice;     // when the notice was last shown
  bool onScreenHelp = false;       // the on-screen help panel is up
  int helpTop = 0;                 // first line of the panel's text shown
  // FIXME: these switches belong to the satellite, list and plotting state;
  // they live here until those land.
  int satOverlay = 0;              // W: satellites drawn on the map
  int fastOrbits = 0;              // Alt-F: the fast orbit preview
  int justOn = 0;                  // the SHOW JUST filter applies
  MonoTime fadeOffTime;            // when the fade display was turned off

  // Error trap.
  int lastError = 0;               // number of the last trapped error, 0 none
  std::string traceText;           // the routine running now ("In DoRcvPkt", ...)

  // Pixel rows of one text row: 14 or 8 times vertFactor.
  double RowHeight() const { return (textRows == 43 ? 8.0 : 14.0) * vertFactor; }
};

}  // namespace velk
