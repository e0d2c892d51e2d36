#include "decode/ViewScreen.h"

#include <string>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kViewTextColour = Colour::White;
constexpr Colour kBannerColour = Colour::LightRed;
constexpr int kLeftFrameColumns = 5;
constexpr const char* kBanner =
    " VIEW MODE!  Colors show results of VELK parsing.  CANCEL WITH ANY OTHER SCREEN.";
constexpr const char* kRingTitle = " *** LAST 12 packets in VIEW BUFFER:";

int Y(ScreenContext s, double rows) { return static_cast<int>(s.core.RowHeight() * rows); }

void FrameRow(ScreenContext s, int row, Colour colour, int lastColumn) {
  s.screen.Box(0, Y(s, row - 1), lastColumn * 8 - 1, Y(s, row) - 1, colour);
}

// The newest line sits above the prompt line: that row belongs to the
// prompts and the status line, and must never scroll into the list.
int NewestRow(ScreenContext s) { return s.core.textRows - 2; }

}  // namespace

void ViewPrint(ScreenContext s, std::string_view text) {
  const int last = NewestRow(s);
  for (int row = 1; row < last; ++row) {
    s.screen.Print(row, 1, Pad(s.screen.TextRow(row + 1), 80), kViewTextColour);
  }
  s.screen.Print(last, 1, Pad(Left(text, 80), 80), kViewTextColour);
}

void ViewFrame(ScreenContext s, Colour colour, ViewFrameWidth width) {
  FrameRow(s, NewestRow(s), colour, width == ViewFrameWidth::Row ? 80 : kLeftFrameColumns);
}

void ShowView(ScreenContext s, const TncState& tnc, ViewEntry entry) {
  if (s.core.screenMode != ScreenMode::View) {
    s.core.screenMode = ScreenMode::View;
    TextScreenPage(s);
    // The view needs the whole text screen: the fast orbit preview, which
    // draws over it on every pass, stops with the clear.
    s.screen.Cls();
    s.core.fastOrbits = 0;
  }
  const int bottom = s.core.textRows;
  s.screen.Print(bottom, 1, Pad(kBanner, 80), kViewTextColour);
  FrameRow(s, bottom, kBannerColour, 80);
  if (entry != ViewEntry::Enter) return;
  ViewPrint(s, kRingTitle);
  ViewFrame(s, kBannerColour, ViewFrameWidth::Row);
  // Oldest first: the slot written next holds the oldest line.
  const int start = tnc.viewIndex >= 0 && tnc.viewIndex < kViewRingSlots ? tnc.viewIndex : 0;
  for (int i = 0; i < kViewRingSlots; ++i) {
    const std::string& slot = tnc.viewRing[static_cast<std::size_t>((start + i) % kViewRingSlots)];
    ViewPrint(s, " " + Left(slot, 79));
  }
}

}  // namespace velk
