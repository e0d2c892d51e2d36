// Talking to the TNC's own command interpreter: the initialisation sequence
// sent when the ports open and after a change of modes, the short command
// excursions other parts make (the path change, the TNC beacon), the
// operator's terminal mode with the TNC, and the restore at quit. Every line
// is followed by a fixed pause, stretched on slow links so the TNC keeps up;
// the TNC is never asked to acknowledge.
#pragma once

#include <string>
#include <string_view>

#include "tnc/TncContext.h"

namespace velk {


inline constexpr char kCtrlC = '\x03';          // puts the TNC into command mode
inline constexpr double kLinePauseSeconds = 0.02;  // the usual wait after a line
inline constexpr double kTerminalIdleSeconds = 240;  // terminal mode ends after this without a key

// The init and restore files, as DOS names inside the station directory.
inline constexpr std::string_view kInitTaprFile = "SYSTEM\\initTAPR.tnc";
inline constexpr std::string_view kInitAeaFile = "SYSTEM\\initAEA.tnc";
inline constexpr std::string_view kRestoreFile = "SYSTEM\\RESTORE.TNC";

// The wait after a line sent to the TNC; waits under 0.1 s last 2, 4 or 8
// times longer at 4800, 2400 and 1200 baud or less.
void Pause(LinkContext s, double seconds);
// The same wait without the stretching (the gaps between alarm beeps).
void Wait(LinkContext s, double seconds);
// The factor Pause stretches short waits by for the configured TNC speed.
double BaudStretch(std::string_view tncBaud);

// Writes bytes to the TNC as they are; nothing when the port is closed.
void SendTnc(LinkContext s, std::string_view bytes);
// A command or packet line: the text and a carriage return, then Pause(pause).
void SendTncLine(LinkContext s, std::string_view text, double pauseSeconds = kLinePauseSeconds);
// Reads and drops whatever the TNC has sent (its echoes and prompts),
// keeping the monitored frames among it for the decoder.
void DiscardTncInput(LinkContext s);

// The destination command for the current modes: "UN VELK" ("UN APZVLK"
// with today's forms on: the destination names the software, from the
// experimental block), "UN SPCL" (ignore mode), "UN ALTNET", "UN QTH" (grid
// mode), "UN " + own grid square (space mode); later rules win. Also kept
// in s.tnc.unprotoCmd.
inline constexpr std::string_view kTodaysDestination = "APZVLK";
// Where the station stands while its own position is not set: the centre of
// the map (space mode names its grid square).
struct MapCentre {
  double lat = 0;
  double lonWest = 0;  // west positive, as the map keeps it
};
std::string BuildUnprotoCmd(TncContext s, MapCentre centre);

// Sends the whole initialisation: command mode, the init file, the unproto
// destination and path, the own call, back to converse mode.
void InitTnc(TncContext s, MapCentre centre);

// The operator's direct terminal with the TNC (OPERATIONS "COMM", or a
// connect notice "*** CON..." from the decoder): bytes from the TNC go to the
// screen, keys go to the TNC, until Esc, Alt-X or 240 s without a key.
// True when the terminal ran (a TNC port is open); the screen is left blank
// with the resume notice for the caller to draw its own screen under it.
bool Terminal(TncContext s, std::string_view trigger, std::string_view notice);
// The notice that the station goes on, held on the prompt line for a while.
void ShowResumeNotice(TncContext s);
// Puts the TNC into the operator's terminal settings and draws the terminal screen.
void TerminalSetup(TncContext s, std::string_view notice);

// The quit screen: what quitting saves, and the confirmation. True when the
// operator hit Q, or closed the window again while it asked; any other key
// cancels the quit.
// `note` is shown below the text, one line per "\\n"-separated part.
bool ConfirmQuit(TncContext s, std::string_view note = "");
// The TNC side of quitting, once confirmed: the TNC's own beacon, the notes
// on the changed parameters, the restore file, the line-feed setting back.
void RestoreTnc(TncContext s);

}  // namespace velk
