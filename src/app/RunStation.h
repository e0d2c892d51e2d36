// The whole station run: start-up in its fixed order, then the main loop,
// turn after turn, until the quit command, the end of a script, or the
// window closing.
#pragma once

#include <string>

namespace velk {

struct Station;

// Start-up and the loop. Returns the process exit code.
int RunStation(Station& s, const std::string& dosCommandLine);

// Start-up alone (the steps before the loop), for tests.
void StartStation(Station& s, const std::string& dosCommandLine);
// Step 9 of start-up: reads the configuration; a missing or empty file runs
// the first-run dialogue, a damaged one is reported (screen and stderr) and
// keeps what could be read, and a blank own callsign is asked for.
// Returns the text that names the damage ("" for a sound file), for the
// start to show again once the map is drawn over the first notice.
std::string ReadOrAskConfiguration(Station& s);
// Step 13 of start-up: the home view the End key returns to, the ports and
// the TNC's set-up, the first beacon and position report due 2 s later, the
// screen's text colours and the settings rows.
void OpenPortsAtStart(Station& s);
// One turn of the main loop; returns true when the turn did some work (a key,
// a line from the TNC, a housekeeping pass), false when it found nothing.
bool LoopTurn(Station& s);
// Sleeps until the next timer of the loop is due or input may wait.
void SleepUntilNextEvent(Station& s);
// The periodic pass.
void Housekeeping(Station& s);
// The display test: chooses the best screen mode the display accepts.
void DisplayTest(Station& s);
// Reads "SYSTEM\HORIZON.DAT" into the horizon table when the file exists.
void ReadHorizon(Station& s);

}  // namespace velk
