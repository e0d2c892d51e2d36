#include "lists/StationLine.h"

#include <string>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "decode/ViewScreen.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kBeaconColour = Colour::LightGreen;
constexpr Colour kPositColour = Colour::LightCyan;

}  // namespace

void ShowStationLine(ListsContext s, std::string_view record, StationLineKind kind) {
  const bool beacon = kind == StationLineKind::Beacon;
  const std::string_view label = beacon ? " Bcn" : " Pos";
  const Colour colour = beacon ? kBeaconColour : kPositColour;
  const ScreenMode mode = s.core.screenMode;
  // The screen saver's screen stays blank; the packets go on into the tables.
  if (mode == ScreenMode::ScreenSaver) return;
  if ((beacon && mode == ScreenMode::LatestBeacons) || (!beacon && mode == ScreenMode::Positions)) {
    const int index = beacon ? s.tables.curBeacon : s.tables.curPosit;
    const int first = beacon ? s.tables.beaconPageStart : s.lists.positPageStart;
    const int row = index - first + 6;
    // The message lines kept at the bottom of the screen stay readable.
    const int firstMessageRow = s.core.textRows - 1 - s.traffic.inCount - s.traffic.outCount;
    if (index >= 0 && row >= 1 && row <= 22 && row < firstMessageRow) {
      // While a feed runs, the list's last three columns say where the
      // station was last heard; its row keeps them.
      const std::string line = Left(record, 80);
      s.screen.Print(row, 1, s.feed.port && index > 0 ? WithHeardOnMark(s.links.heard, line, Left(record, 9)) : line, Colour::White);
    }
    return;
  }
  if (mode != ScreenMode::View) {
    PromptLine(s, std::string(label) + ":" + Left(record, 74), colour);
    return;
  }
  ViewFrame(s, colour, beacon ? ViewFrameWidth::Row : ViewFrameWidth::Left);
}

}  // namespace velk
