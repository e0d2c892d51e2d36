// The input path's step for lines of both links, taken before a line is
// decoded: it notes where the sender was heard, drops a packet the other
// link brought within the last 30 s (so it is shown and logged once), and,
// while the receive gateway runs, passes radio packets to the feed and puts
// network messages for stations heard on the radio in the queue the
// transmit side sends on the radio.
#pragma once

#include <string>

#include "core/Link.h"
#include "intake/IntakeContext.h"

namespace velk {


// False when the line is a duplicate across the links and must not be
// decoded. `via` is the link it came on.
bool TakeLinkLine(IntakeContext s, const std::string& line, LinkKind via);
// A line taken: it goes into the view ring, and a monitored frame is counted.
void NoteLineHeard(TncState& tnc, const std::string& line);

}  // namespace velk
