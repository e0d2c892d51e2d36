// The TNC input loop: every line the TNC prints goes from here to the packet
// decoder, its packet is applied, and the position records it leaves are
// posted to the station tables. Also the packet line on the bottom row of
// the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Link.h"

namespace velk {

struct Station;
struct AppliedPacket;

// The most held lines (those kept while a prompt was up) handled in one turn
// of the main loop.
inline constexpr std::size_t kHeldLinesPerTurn = 500;

// Called by the main loop when bytes wait on a link or lines were held;
// handles the held lines first (a slice of them a turn), then every line
// that is complete, and a partial one of the radio whose carriage return
// does not come; then the feed's lines.
void TncInput(Station& s);
// The feed's complete lines alone.
void FeedInput(Station& s);
// Handles one line that came on `via`: the step across the links (a
// duplicate stops here), the view ring, the counter, the decoder and the
// packet's application, then the posting of what it produced, and any second
// line that was split off.
void ProcessTncLine(Station& s, std::string line, LinkKind via = LinkKind::Radio);
// Posts what the current line produced, in this order: a radio-GPS record a
// newer fix displaced, a radio-GPS record its course line completed, then
// the packet's own report (applied.positRecord) for the station the tables'
// cursor was left on, `decodedPosit` (-1 none).
void PostDecodedPositions(Station& s, int decodedPosit, const AppliedPacket& applied);
// Writes text on the bottom row from `column` (the raw packet at 6, the status
// label at 2), unless the bottom row belongs to something else just now.
void ShowPacketLine(Station& s, int column, std::string_view text);

}  // namespace velk
