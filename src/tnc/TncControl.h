// Talking to the TNC's own command interpreter: the initialisation sequence
// sent when the ports open and after a change of modes, and the pause after
// every line sent, stretched on slow links so the TNC keeps up.
#pragma once

namespace velk {

struct Station;

// Sends the whole initialisation: command mode, the init file, the unproto
// destination and path, the own call, back to converse mode.
void InitTnc(Station& s);
// The wait after a line sent to the TNC; short waits last longer on slow links.
void Pause(Station& s, double seconds);

}  // namespace velk
