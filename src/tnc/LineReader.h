// Assembles the TNC's monitor output into lines. The TNC ends every frame it
// hears with a carriage return, but the serial driver hands over whatever has
// arrived, so a line may come in pieces over several reads; the pieces wait
// in a LineBuffer until the line end arrives or the read gives up.
#pragma once

#include <string>

#include "core/LineBuffer.h"

namespace velk {

struct Station;

// Drops control characters from the start of a line: the line feed that
// follows the previous carriage return and other line noise. A leading STX
// (code 2) opens a navigation-receiver data block and keeps the line as it is.
std::string StripLineNoise(std::string line);

// Reads one line from channel 1: waits (through the station's waiter) until a
// line end is in the buffer or `timeoutSeconds` have passed on the
// station clock; after a time-out the result is whatever had arrived, possibly
// empty. The line is also kept in s.core.key, the variable the decoder reads.
std::string ReadLine(Station& s, double timeoutSeconds = kLineTimeoutSeconds);


}  // namespace velk
