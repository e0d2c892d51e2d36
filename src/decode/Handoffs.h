// The decoders of other parts of the station that the packet classifier hands
// a line to: messages, bulletins, raw GPS sentences, navigation-receiver data,
// telemetry, queries and the connected-mode terminal. The line is s.core.key;
// the header values are in s.decode. Each does nothing yet: the developer of
// the routine moves it to its own file and removes it here.
#pragma once

#include <string_view>

#include "telemetry/Telemetry.h"

namespace velk {

struct Station;

// A connect notice ("*** CON...") opens the terminal mode with the TNC.
void Terminal(Station& s, std::string_view trigger, std::string_view notice);
// A raw GPS sentence (or its course continuation line); the header ends at
// `headerColumn` (0 for a continuation line without a header).
void DoNmea(Station& s, int headerColumn);
// A navigation-receiver data block (info[1] is character 2); may rewrite the
// line into a position report and set s.tnc.nextLine.
void ArnavBurst(Station& s);
// A general query "?VELK?".
void AnswerQuery(Station& s);
// A message in the destination field: sender call (9 characters) + text.
void StoreIncoming(Station& s, std::string_view text);
// A message or acknowledgement (9-character addressee, ":" and the text).
void ReceiveMessage(Station& s);
// SpreFix and TelemetryPage are declared in telemetry/Telemetry.h.

}  // namespace velk
