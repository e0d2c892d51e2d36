// The calls the own transmissions make into the map and the beacon list:
// the own symbol and an uplinked object are drawn again when they go out,
// and a new beacon text shows on the own line of the LATEST list.
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "map/Projection.h"
#include "lists/Lists.h"
#include "stations/Tables.h"
#include "traffic/Handoffs.h"
#include "traffic/Packets.h"
#include "traffic/Transmit.h"
#include "TrafficTestStation.h"

namespace velk {
namespace {

using testing::TrafficTest;

// Adds a map whose centre is the own station, so that a drawn symbol can be found by looking at
// the pixels around the middle of the screen.
class HandoffsTest : public TrafficTest {
 protected:
  // A map centred on the own station (38 59.11 N, 76 29.15 W).
  void ShowMapAtHome() {
    s.screen.SetFonts(ScreenFonts{});
    s.core.screenMode = ScreenMode::Map;
    MapView& v = s.map;
    // Degrees plus minutes divided by 60: 38 + 59.11 / 60 is about 38.985. The centre is set
    // before UpdateCosLat, which works on this view.
    v.mapCentreLat = 38 + 59.11 / 60;
    v.mapCentreLon = 76 + 29.15 / 60;
    v.viewRange = 64;
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
  }
  int LitPixelsNearCentre() const {
    int lit = 0;
    // A box of 21 by 21 pixels around (320, 175), where a station at the map centre is drawn.
    for (int y = 165; y <= 185; ++y)
      for (int x = 310; x <= 330; ++x) lit += s.screen.Point(x, y) > 0 ? 1 : 0;
    return lit;
  }
};

TEST_F(HandoffsTest, SymbolsKeptOnTheirOldStampAreDrawnAgainOnTheMap) {
  struct Row {
    const char* name;
    std::string tail;
    bool drawn;
  };
  const Row rows[] = {
      {"weather station keeps its stamp", "3859.11N/07629.15W_000/000Home", true},
      {"moving station keeps its stamp", "3859.11N/07629.15W>090/030Home", true},
      {"standing station is stamped afresh", "3859.11N/07629.15W-000/000Home", false},
  };
  for (const Row& row : rows) {
    // Clears the pixels of the previous row's symbol, which would otherwise count as drawn in the
    // last case.
    s.screen.Cls();
    ShowMapAtHome();
    SetOwnTail(row.tail);
    BuildPosit(s);
    EXPECT_EQ(LitPixelsNearCentre() > 0, row.drawn) << row.name;
  }
}

TEST_F(HandoffsTest, AnUplinkedObjectIsDrawnWhenItIsSent) {
  ShowMapAtHome();
  s.tables.positCount = 1;
  s.tables.Posits[1].record = ReadPositRecord(Pad("FIELD DAY 211430 +211430z3859.11N/07629.15W/object", 80));
  // A send time one second in the past makes the object due, so a single SendObjects call both
  // sends and draws it.
  s.tables.Posits[1].objNext = s.Mono() - 1;
  s.tables.Posits[1].objPeriod = 5;
  SendObjects(s);
  EXPECT_GT(LitPixelsNearCentre(), 0);
  EXPECT_EQ(NewFrames().size(), 1u);
}

TEST_F(HandoffsTest, RedrawingIgnoresIndicesOutsideTheTable) {
  ShowMapAtHome();
  s.tables.positCount = 0;
  // With a count of 0 even index 1 lies outside the table, though a slot for it exists. The others
  // lie below the table, at its slot count and far beyond it.
  for (int index : {-1, 1, s.tables.positSlots, 1000}) {
    RedrawStationSymbol(s, index);
    EXPECT_EQ(LitPixelsNearCentre(), 0) << index;
  }
}

TEST_F(HandoffsTest, NewBeaconTextShowsOnTheOwnLatestLine) {
  struct Row {
    const char* name;
    std::string mode;
    int pageStart;
    bool rewritten;
  };
  const Row rows[] = {
      {"first page of LATEST", "LSL", 0, true},
      {"second page of LATEST", "LSL", 16, false},
      {"positions list", "POSITS", 0, false},
  };
  for (const Row& row : rows) {
    s.screen.Cls();
    s.core.screenMode = ScreenModeNamed(row.mode);
    s.tables.beaconPageStart = row.pageStart;
    // The text is queued before the key is dispatched, because the beacon prompt reads it during
    // DispatchKey.
    s.keys.PushText("Now on HF\r");
    s.core.key = AltKey('B');
    DispatchKey(s);
    const std::string line = s.screen.TextRow(kFirstListRow);
    EXPECT_EQ(line.find("Now on HF") != std::string::npos, row.rewritten) << row.name << ": " << line;
  }
}

}  // namespace
}  // namespace velk
