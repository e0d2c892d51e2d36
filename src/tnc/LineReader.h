// Assembles the TNC's monitor output into lines. The TNC ends every frame it
// hears with a carriage return, but the serial driver hands over whatever has
// arrived, so a line may come in pieces over several reads; the pieces wait
// in a LineBuffer until the line end arrives or the read gives up.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/LineBuffer.h"
#include "tnc/TncContext.h"

namespace velk {

// Drops control characters from the start of a line: the line feed that
// follows the previous carriage return and other line noise. A leading STX
// (code 2) opens a navigation-receiver data block and keeps the line as it is.
std::string StripLineNoise(std::string line);

// Reads one line from channel 1: waits (through the station's waiter) until a
// line end is in the buffer or `timeoutSeconds` have passed on the
// station clock; after a time-out the result is whatever had arrived, possibly
// empty.
// `ended`, when given, says whether the line came with its line end.
std::string ReadLine(LinkContext s, double timeoutSeconds = kLineTimeoutSeconds, bool* ended = nullptr);

// True for a line in the monitor's "SRC>DST...:" header form: a frame
// heard, not a reply of the TNC's command interpreter.
bool IsMonitoredLine(std::string_view line);

// Reads one line of the TNC's reply in command mode. Monitored frames that
// arrive meanwhile are not the reply: they are kept in s.tnc.heldLines for
// the decoder and the read goes on for the rest of its time. Prompts run
// together with a frame ("cmd:K1ABC>APRS:...", "cmd:cmd:K1ABC>APRS:...")
// count as the reply and the frame is held; a frame whose end has not come
// when the time is up waits in the buffer, never taken cut.
std::string ReadTncReply(LinkContext s, double timeoutSeconds = kLineTimeoutSeconds);

// The most lines kept for the decoder while the station cannot take them
// (a command reply is awaited, a prompt waits for the operator): about eight
// minutes of a feed at 500 lines a second.
inline constexpr std::size_t kMaxHeldLines = 250000;

// Where a wait can only keep what comes (the quit question of the TNC's
// control; the prompts serve the links through the intake): the lines complete on
// the links are taken off them and kept in s.tnc.heldLines (the radio's)
// and s.feed.heldLines, in the order they came, for the main loop to decode once control is back with it. A line
// still arriving stays in the buffer. Returns the number of lines taken.
std::size_t HoldLinesWhileWaiting(LinkContext s);
// The next line complete on `link` (read from its port as needed), without
// its line noise; `monitoredOnly`: what is no packet is passed over. Nothing
// when no complete line waits.
std::optional<std::string> TakeWaitingLine(StationLink& link, bool monitoredOnly);

// Drops what the TNC has printed (its echoes and prompts) except monitored
// frames, which are kept for the decoder; a frame still arriving stays in the
// buffer to be completed.
void DiscardTncReplies(LinkContext s);

}  // namespace velk
