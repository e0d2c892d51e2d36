// The VIEW screen: every monitored line scrolls up the text screen as it
// arrives, and the decoders frame the newest row in the colour of what they
// made of it (3 GPS sentence, 4 query, 5 traffic for others, 10 new beacon
// text, 11 position, 12 gateway-filtered).
#pragma once

#include <string_view>

#include "core/CoreContext.h"
#include "platform/Colour.h"
#include "tnc/TncState.h"

namespace velk {

enum class ViewEntry { Refresh, Enter };
enum class ViewFrameWidth { Row, Left };

// Key "V" (ViewEntry::Enter) switches to the VIEW screen and lists the view
// ring (kept in `tnc`); after every other key while the screen shows VIEW (Refresh) it only
// redraws the banner on the bottom row.
void ShowView(ScreenContext s, const TncState& tnc, ViewEntry entry);
inline void ShowView(ScreenContext s, const TncState& tnc) { ShowView(s, tnc, ViewEntry::Enter); }
// Scrolls rows 1 .. third-last up by one and prints text on the third-last row;
// the prompt line under it keeps its own text.
void ViewPrint(ScreenContext s, std::string_view text);
// Frames the newest view row (the third-last row): across the row, or a
// short box at its left end.
void ViewFrame(ScreenContext s, Colour colour, ViewFrameWidth width);

}  // namespace velk
