/*
 * Checks the map cursor from the drawing up: the ring sprite, the exclusive-or draw that must
 * cancel itself, steps by keys and by pointer packets, the readout in the top left corner, and the
 * helpers that fit, store and write positions. The fixture sets the view first, then the scale,
 * then the sprite, and the tests read back pixels, text rows and state of a Station. Longitudes
 * count positive to the west, so a move to the right lowers the longitude. A manual clock decides
 * when the readout may appear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Basic.h"
#include "app/Station.h"
#include "map/Cursor.h"
#include "map/MapKeys.h"
#include "map/Projection.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"

namespace velk {
namespace {

// A station showing the map at (45 N, 90 W), range 100, with the readout
// drawn at once (the last key was long ago).
class CursorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    s.core.screenMode = ScreenMode::Map;
    s.manualClock.Set(1000);
    s.core.lastKeyTime = MonoTime{};
    s.map.mapCentreLat = s.map.cursorLat = 45;
    s.map.mapCentreLon = s.map.cursorLon = 90;
    s.map.viewRange = 100;
    // Centre and range are set before these calls because both work from the view as it stands.
    UpdateCosLat(s.map);
    RecomputeScale(s.map, s.core);
    BuildCursorSprite(s);
  }
  std::vector<std::uint8_t> Page() const { return s.screen.PagePixels(0); }
  Station s;
};

TEST_F(CursorFixture, SpriteIsAYellowRingAroundItsCentre) {
  const Sprite& c = s.map.cursorSprite;
  ASSERT_EQ(c.width, 9);
  ASSERT_EQ(c.height, 7);
  // Pixels lie row by row, nine to a row, so 3 * 9 + 4 = 31 is row 3, column 4, the middle of the
  // sprite.
  EXPECT_EQ(c.pixels[3 * 9 + 4], 0) << "centre of the ring";
  int yellow = 0;
  for (auto p : c.pixels) yellow += p == 14;
  EXPECT_GT(yellow, 8);
  EXPECT_EQ(s.screen.Point(4, 3), 0) << "building the sprite leaves no mark";
}

TEST_F(CursorFixture, ExclusiveOrCursorLeavesNoTrace) {
  s.core.lastKeyTime = s.Mono();  // readout deferred: only the cursor touches the screen
  s.screen.Line(0, 175, 639, 175, 2);  // a map line under the cursor
  // Kept before the first draw: two exclusive-or draws at one place must restore exactly these
  // pixels.
  const auto before = s.screen.PagePixels(0);
  DrawCursor(s);
  EXPECT_EQ(s.map.cursorX, 320);
  EXPECT_EQ(s.map.cursorY, 175);
  // Yellow over green gives 14 ^ 2 = 12, and 12 ^ 14 gives 2 back, which is how the map line
  // survives the cursor.
  EXPECT_EQ(s.screen.Point(320 + 4, 175), 14 ^ 2) << "ring crosses the map line";
  // Steps out of the map area (cursor not drawn) and back: nothing remains.
  StepCursor(s, 400, 0);
  StepCursor(s, -400, 0);
  StepCursor(s, 10, 0);
  StepCursor(s, -10, 0);
  CursorToCentre(s);
  // The cursor is drawn once at the centre; erasing it must give the map back.
  s.screen.PutXor(316, 172, s.map.cursorSprite);
  // The corner (316, 172) used above is the centre (320, 175) less 4 and 3 pixels, half the sprite
  // rounded down. Any other corner would leave two broken rings on the page.
  const auto after = s.screen.PagePixels(0);
  EXPECT_EQ(before, after);
}

TEST_F(CursorFixture, CursorOutsideTheMapAreaIsNotDrawn) {
  struct Row {
    const char* name;
    double dx, dy;
    bool drawn;
  };
  const Row rows[] = {
      {"inside", 0, 0, true},
      {"right edge", 315.5, 0, false},
      {"left edge", -316.5, 0, false},
      {"top edge", 0, -172.5, false},
      {"bottom edge", 0, 168.5, false},
      {"just inside the bottom", 0, 166.5, true},
  };
  for (const Row& r : rows) {
    // Each row gets a new station, so a ring drawn for one row cannot count for the next.
    Station t;
    t.core.screenMode = ScreenMode::Map;
    t.manualClock.Set(1000);
    t.map.viewRange = 100;
    UpdateCosLat(t.map);
    RecomputeScale(t.map, t.core);
    // Turns the pixel offset into degrees. Both signs flip because longitude grows to the left and
    // latitude grows upward. With dy = 166.5 the cursor stands near y = 175 + 166.5 = 341.5 and is
    // drawn; with 168.5 it stands near 343.5 and is not.
    t.map.cursorLon = -r.dx / (t.map.pxPerDegLat * t.map.lonFactor);
    t.map.cursorLat = -r.dy / t.map.pxPerDegLat;
    DrawCursor(t);
    int lit = 0;
    for (auto p : t.screen.PagePixels(0)) lit += p == 14;
    // Only the readout box is yellow-free (colour 12); any 14 is the cursor.
    EXPECT_EQ(lit > 0, r.drawn) << r.name;
  }
}

TEST_F(CursorFixture, StepsMoveByTheSameDivisorOnBothAxes) {
  StepCursor(s, 0, -5);
  EXPECT_NEAR(s.map.cursorLat, 45 + 5 / s.map.cursorStep, 1e-12);
  StepCursor(s, 5, 0);
  EXPECT_NEAR(s.map.cursorLon, 90 - 5 / s.map.cursorStep, 1e-12);
  // A digit key is a step of 20: the latitude goes from 5 to 25 parts of cursorStep above 45, and
  // the key 4 takes the longitude from 5 parts below 90 to 15 parts above it.
  EXPECT_TRUE(MapKey(s, "8"));
  EXPECT_NEAR(s.map.cursorLat, 45 + 25 / s.map.cursorStep, 1e-12);
  EXPECT_TRUE(MapKey(s, "4"));
  EXPECT_NEAR(s.map.cursorLon, 90 + 15 / s.map.cursorStep, 1e-12);
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::Down)));
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::Left)));
  // Esc brings the cursor back without touching the map.
  s.screen.PSet(100, 100, 5);
  EXPECT_TRUE(MapKey(s, "\x1b"));
  EXPECT_EQ(s.map.cursorLat, 45);
  EXPECT_EQ(s.map.cursorLon, 90);
  EXPECT_EQ(s.screen.Point(100, 100), 5);
  EXPECT_FALSE(MapKey(s, "Q"));
  // On a list page the arrows belong to the list.
  s.core.screenMode = ScreenMode::Positions;
  // Arrow keys were accepted on the map above, so the screen mode alone makes the difference here.
  EXPECT_FALSE(MapKey(s, ExtendedKey(scan::Up)));
}

TEST_F(CursorFixture, ReadoutShowsRangeAndPosition) {
  struct Row {
    const char* name;
    int metric;
    double range;
    double lat, lon;
    const char* row1;
    const char* row2;
    const char* row3;
  };
  // The sign picks the letter and the fraction becomes minutes: -33.875 gives S and 0.875 * 60 =
  // 52.50, -151.2 gives E and 0.2 * 60 = 12.00.
  const Row rows[] = {
      {"nautical miles", 0, 100, 45.5, 90.25, " Rng 100 Nmiles ", " Lat  45 30.00N", " Lon 090 15.00W"},
      {"metric above 4", 1, 64, -33.875, -151.2, " Rng 120 Kmetrs ", " Lat  33 52.50S", " Lon 151 12.00E"},
      {"metric at 2", 1, 2, 0.5, 0.5, " Rng   4 Kmetrs ", " Lat  00 30.00N", " Lon 000 30.00W"},
      {"small nautical", 0, 8, 10, 100, " Rng   8 Nmiles ", " Lat  10 00.00N", " Lon 100 00.00W"},
  };
  for (const Row& r : rows) {
    Station t;
    t.core.screenMode = ScreenMode::Map;
    t.manualClock.Set(1000);
    t.map.metricUnits = r.metric;
    t.map.viewRange = r.range;
    t.map.mapCentreLat = t.map.cursorLat = r.lat;
    t.map.mapCentreLon = t.map.cursorLon = r.lon;
    UpdateCosLat(t.map);
    RecomputeScale(t.map, t.core);
    DrawCursor(t);
    EXPECT_EQ(Left(t.screen.TextRow(1), 16), r.row1) << r.name;
    EXPECT_EQ(Left(t.screen.TextRow(2), 15), r.row2) << r.name;
    EXPECT_EQ(Left(t.screen.TextRow(3), 15), r.row3) << r.name;
    EXPECT_FALSE(t.core.readoutPending) << r.name;
  }
}

TEST_F(CursorFixture, ReadoutWaitsWhileKeysRepeat) {
  // The key is 0.05 s old here, 0.07 s at 1000.02 and 0.55 s at 1000.5, so the limit lies between
  // the last two. The pending flag lets RedrawPendingReadout finish what DrawCursor put off.
  s.core.lastKeyTime = s.Mono() - 0.05;
  DrawCursor(s);
  EXPECT_TRUE(s.core.readoutPending);
  EXPECT_EQ(Left(s.screen.TextRow(1), 4), "    ");
  s.manualClock.Set(1000.02);
  RedrawPendingReadout(s);
  EXPECT_TRUE(s.core.readoutPending) << "keys still repeating";
  s.manualClock.Set(1000.5);
  RedrawPendingReadout(s);
  EXPECT_FALSE(s.core.readoutPending);
  EXPECT_EQ(Left(s.screen.TextRow(1), 4), " Rng");
}

TEST(CursorTest, PositionTextHasTheReportForm) {
  struct Row {
    const char* name;
    double lat, lon;
    const char* text;
  };
  // Latitude has two digits of degrees and longitude three, followed by the minutes: 38.99 gives
  // 38 and 0.99 * 60 = 59.40. Cutting matters for 10.99999, whose 59.9994 minutes would round to
  // 60.00. Zero counts as N and W.
  const Row rows[] = {
      {"north west", 38.99, 77.0125, "3859.40N/07700.75W"},
      {"south east", -33.5, -151.25, "3330.00S/15115.00E"},
      {"zero", 0, 0, "0000.00N/00000.00W"},
      // The minutes are cut, not rounded, as in every position text of the station.
      {"minutes just short of a degree", 10.99999, 20.99999, "1059.99N/02059.99W"},
  };
  for (const Row& r : rows) EXPECT_EQ(PositionText(r.lat, r.lon), r.text) << r.name;
}

TEST(CursorTest, FitAllTakesAPowerOfTwoAroundAllStations) {
  struct Row {
    const char* name;
    std::vector<GeoPoint> points;
    bool fitted;
    double lat, lon, range;
  };
  // The centre is the middle of the extremes, (40 + 42) / 2 = 41, and the range is the next power
  // of two above b: 61 gives 64, 181 gives 256 and 1 gives 2. In the fourth row a longitude of 95
  // that took part would move the centre to (80 + 95) / 2 = 87.5.
  const Row rows[] = {
      {"tall spread", {{40, 80}, {42, 81}}, true, 41, 80.5, 64},  // b = 61
      {"wide spread", {{40, 80}, {40.5, 90}}, true, 40.25, 85, 256},  // b = 181
      {"one station", {{40, 80}}, true, 40, 80, 2},  // b = 1
      {"zero coordinates skipped", {{40, 80}, {0, 95}, {41, 0}, {42, 81}}, true, 41, 80.5, 64},
      {"nothing to fit", {{0, 0}}, false, 7, 8, 16},
  };
  for (const Row& r : rows) {
    MapView v;
    // No fitted row expects these start values, so the last row proves that a failed fit leaves
    // the view as it was.
    v.mapCentreLat = 7;
    v.mapCentreLon = 8;
    v.viewRange = 16;
    EXPECT_EQ(FitAllOver(v, r.points), r.fitted) << r.name;
    EXPECT_NEAR(v.mapCentreLat, r.lat, 1e-9) << r.name;
    EXPECT_NEAR(v.mapCentreLon, r.lon, 1e-9) << r.name;
    EXPECT_EQ(v.viewRange, r.range) << r.name;
  }
}

TEST_F(CursorFixture, SaveStoresTheViewInAnOddDigit) {
  struct Row {
    const char* name;
    const char* answer;
    int digit;
  };
  const Row rows[] = {{"five", "5", 5}, {"nine", "9", 9}, {"four is refused", "4", -1},
                      {"one is the list's", "1", -1}, {"no answer", "", -1}};
  for (const Row& r : rows) {
    Station t;
    t.map.mapCentreLat = 12;
    t.map.mapCentreLon = 34;
    t.map.viewRange = 256;
    // The answer is queued first because StoreHotView takes it from the keyboard queue; an empty
    // answer queues nothing.
    if (*r.answer) t.keys.Push(r.answer);
    StoreHotView(t);
    // A digit of -1 matches no slot, so after a refused answer all eleven slots must still hold
    // latitude 0.
    for (int d = 0; d <= 10; ++d) {
      const HotView& h = t.map.hotViews[static_cast<std::size_t>(d)];
      if (d == r.digit) {
        EXPECT_EQ(h.lat, 12) << r.name;
        EXPECT_EQ(h.lon, 34) << r.name;
        EXPECT_EQ(h.range, 256) << r.name;
      } else {
        EXPECT_EQ(h.lat, 0) << r.name << " digit " << d;
      }
    }
  }
}

TEST_F(CursorFixture, PointerMovesTheCursorAndShowsTheZoomBar) {
  auto port = std::make_unique<MemorySerial>();
  // The station owns the port after the move; this plain pointer serves to feed bytes as long as
  // pointerPort keeps the object.
  MemorySerial* p = port.get();
  s.pointerPort = std::move(port);
  DrawCursor(s);
  // Motion only: dx = +3, dy = -2 (254 - 128 = 126 ... -2 is 0xFE with dyHigh 128).
  p->Feed(std::string{static_cast<char>(192 + 8), static_cast<char>(128 + 3),
                      static_cast<char>(128 + 126)});
  ReadPointer(s);
  EXPECT_NEAR(s.map.cursorLon, 90 - 3 / s.map.cursorStep, 1e-9);
  EXPECT_NEAR(s.map.cursorLat, 45 + 2 / s.map.cursorStep, 1e-9);
  EXPECT_TRUE(s.core.key.empty());

  // Second button on the map: the zoom bar appears, the position is kept.
  p->Feed(std::string{static_cast<char>(192 + 16), static_cast<char>(128), static_cast<char>(128)});
  ReadPointer(s);
  EXPECT_TRUE(s.map.zoomBarShown);
  EXPECT_TRUE(s.core.pointer.flush);
  EXPECT_NE(s.screen.TextRow(12).find("ZOOM .1 .2 .5  1  2  4  8  16"), std::string::npos);
  // The flush swallows whatever follows the button.
  p->Feed("\xd0\x80\x80");
  // The same packet as the button above, 0xD0 being 192 + 16. It must be thrown away and not count
  // as a second press.
  ReadPointer(s);
  EXPECT_FALSE(s.core.pointer.flush);
  EXPECT_EQ(p->BytesWaiting(), 0u);

  // First button over the "4" of the bar: range x 4 and Home around the kept position.
  s.map.cursorX = 380;
  // This latitude must be lost: the click brings back the position kept when the bar appeared, not
  // the one the cursor has by then.
  s.map.cursorLat = 10;
  p->Feed(std::string{static_cast<char>(192 + 32), static_cast<char>(128 + 5), static_cast<char>(128)});
  ReadPointer(s);
  EXPECT_FALSE(s.map.zoomBarShown);
  EXPECT_EQ(s.map.viewRange, 400);
  EXPECT_NEAR(s.map.cursorLat, 45 + 2 / s.map.cursorStep, 1e-9);
  EXPECT_EQ(s.core.key, ExtendedKey(scan::Home));
}

TEST_F(CursorFixture, PointerButtonInTheReadoutCornerAsksForThePositions) {
  auto port = std::make_unique<MemorySerial>();
  MemorySerial* p = port.get();
  s.pointerPort = std::move(port);
  s.map.cursorX = 50;
  s.map.cursorY = 20;
  p->Feed(std::string{static_cast<char>(192 + 32), static_cast<char>(128), static_cast<char>(128)});
  ReadPointer(s);
  EXPECT_EQ(s.core.key, "P");
  s.core.key.clear();
  // A flush left over from the first press would swallow the next packet.
  s.core.pointer.flush = false;
  // Y stays at 20 and X alone leaves the corner, so the same button now gives Enter instead of P.
  s.map.cursorX = 300;
  p->Feed(std::string{static_cast<char>(192 + 32), static_cast<char>(128), static_cast<char>(128)});
  ReadPointer(s);
  EXPECT_EQ(s.core.key, "\r");
  // A partial packet waits for the rest; stray bytes are skipped.
  s.core.pointer.flush = false;
  s.core.key.clear();
  // The 5 lacks the high bit and is dropped, while 192 opens a packet that must survive until the
  // next call brings its other two bytes. There 128 + 10 is a move of 10 to the right.
  p->Feed(std::string{static_cast<char>(5), static_cast<char>(192)});
  ReadPointer(s);
  p->Feed(std::string{static_cast<char>(128 + 10), static_cast<char>(128)});
  ReadPointer(s);
  EXPECT_NEAR(s.map.cursorLon, 90 - 10 / s.map.cursorStep, 1e-9);
}

}  // namespace
}  // namespace velk
