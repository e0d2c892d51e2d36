// The digipeater path of the own packets. The TNC holds one UNPROTO path;
// changing it costs a command-mode excursion, so the station remembers which
// path the TNC holds (cfg.tncPath) and changes it only when the next packet
// needs another one.
#pragma once

#include <string>
#include <string_view>
#include "traffic/TrafficContext.h"

namespace velk {


// Makes `wantedPath` the TNC's path (kept in s.traffic.wantedPath). Nothing
// is sent when the TNC holds it already; otherwise it waits until 5 s have
// passed since the last packet so the change cannot cut into it.
void SetPath(TrafficContext s, const std::string& wantedPath);
// Selects the named path whose two-letter name begins `route` (the first two
// characters of an outgoing message line). False when no path has that
// name: the packet then goes over whatever path the TNC holds.
bool UseNamedPath(TrafficContext s, std::string_view route);
// Asks the TNC for its UNPROTO setting and takes the path from the answer
// into cfg.unprotoPath ("" when the TNC has none).
void ReadTncPath(TrafficContext s);
// Where a TNC answer to "UN" holds the path: the text from the blank before
// "VIA", or "" when there is none where a path can stand.
std::string PathFromUnprotoAnswer(std::string_view answer);
// OPERATIONS "UnprotoVIA" and key U: the operator sets the default path.
void EnterUnprotoPath(TrafficContext s);

}  // namespace velk
