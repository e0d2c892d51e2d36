/*
 * Checks what the map drawing leaves on the screen: polylines, labels, border boxes, the scale and
 * altitude bars, and the texts and switches that go with them. Many tests fill slot 0 of a Station
 * by hand, call one drawing function and read pixels or text rows back; the plain file test goes
 * the whole way from files on disk to the picture. The view together with the slot's reference
 * point and scale fixes where a stored point lands, so the expected pixels are worked out from
 * those numbers. Feature switches are -1 for on and 0 for off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/Basic.h"
#include "../platform/FramebufferTestArt.h"
#include "app/Station.h"
#include "map/MapDraw.h"
#include "map/SettingsRow.h"
#include "map/MapList.h"
#include "map/Projection.h"
#include "platform/Keyboard.h"

namespace velk {
namespace {

// A view where one map unit is one pixel on both axes: centre (40 N, 100 W),
// range 100, and cosLat chosen so that lonFactor is 1. The map's corner
// (41 N, 101 W) lands at (220, 75), so the unit point (X, Y) is at
// (220 + X, 75 + Y).
class MapDrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    s.manualClock.Set(1000);
    MapView& v = s.map;
    v.mapCentreLat = v.cursorLat = 40;
    v.mapCentreLon = v.cursorLon = 100;
    v.viewRange = 100;
    // Set by hand and not through UpdateCosLat, because the real cosine of 40 degrees would spoil
    // the scale of one unit to one pixel.
    v.cosLat = 1 / 1.3714286;
    MapSlot& slot = v.slots[0];
    // Padded with blanks to twelve characters, the form the list entries further down use as well.
    slot.name = "TEST.MAP    ";
    slot.refLat = 41;
    slot.refLon = 101;
    slot.scale = 100;
  }
  // A polyline of `code` along map row y from x = 10 to x = 60.
  void AddLine(int code, int y) {
    auto& p = s.map.slots[0].points;
    // A pair with X = 0 opens a new polyline and carries its code in Y, so the points drawn here
    // keep X at 10 or more.
    p.push_back({0, code});
    p.push_back({10, y});
    p.push_back({60, y});
  }
  int At(int x, int y) const { return s.screen.Point(x, y); }
  Station s;
};

TEST_F(MapDrawFixture, PolylinesTakeTheirFeatureColoursAndStyles) {
  // Map rows 10 to 50 land on screen rows 85 to 125, the corner being at y = 75.
  AddLine(2, 10);
  AddLine(12, 20);
  AddLine(8, 30);
  AddLine(3, 40);
  AddLine(14, 50);
  struct Row {
    const char* name;
    int dim, water, roads;
    int green, road, water3, yellow;
  };
  // Dim takes 8 off the bright codes, 12 to 4 and 14 to 6, and leaves 2 and 3 as they are. Water
  // off removes code 3, roads off code 12.
  const Row rows[] = {
      {"all on", 0, -1, -1, 2, 12, 3, 14},
      {"dim", -1, -1, -1, 2, 4, 3, 6},
      {"water off", 0, 0, -1, 2, 12, 0, 14},
      {"roads off", 0, -1, 0, 2, 0, 3, 14},
  };
  for (const Row& r : rows) {
    s.map.feat.dim = r.dim;
    s.map.feat.water = r.water;
    s.map.feat.roads = r.roads;
    // No Cls is needed between the rows: mode 0 clears the page, or a line switched off would
    // still show from the row before.
    DrawMapLines(s);
    EXPECT_EQ(At(230, 85), r.green) << r.name << ": start pixel";
    EXPECT_EQ(At(255, 85), r.green) << r.name;
    EXPECT_EQ(At(280, 85), r.green) << r.name;
    EXPECT_EQ(At(255, 95), r.road) << r.name;
    EXPECT_EQ(At(255, 115), r.water3) << r.name;
    EXPECT_EQ(At(255, 125), r.yellow) << r.name;
    EXPECT_EQ(At(285, 85), 0) << r.name << ": nothing past the end";
    // Code 8 is dashed and never dimmed.
    std::set<int> dashed;
    // Both colours must turn up: 8 alone would be a solid line, 0 alone a missing one.
    for (int x = 231; x < 280; ++x) dashed.insert(At(x, 105));
    EXPECT_EQ(dashed, (std::set<int>{0, 8})) << r.name;
  }
  EXPECT_EQ(s.map.slots[0].useCount, 4) << "each drawing counts";
  EXPECT_EQ(s.map.drawMode, 0);
  EXPECT_TRUE(s.core.mapPageValid);
}

TEST_F(MapDrawFixture, AKeyStopsTheDrawingAndIsKept) {
  AddLine(2, 10);
  AddLine(2, 20);
  // The key is waiting before the drawing starts, so the first poll finds it. It must end up in
  // pushedKey and not be lost.
  s.keys.Push("Q");
  DrawMapLines(s);
  EXPECT_EQ(s.core.pushedKey, "Q");
  EXPECT_TRUE(s.keys.Empty());
  EXPECT_EQ(At(230, 85), 2) << "the start point is drawn before the poll";
  EXPECT_EQ(At(255, 85), 0);
  EXPECT_EQ(At(255, 95), 0);
  EXPECT_NE(s.screen.TextRow(25).find("Statute Mi"), std::string::npos) << "the foot is still drawn";
}

TEST_F(MapDrawFixture, CompressedMapsShrinkWithTheLowScreen) {
  struct Row {
    const char* name;
    PointEncoding encoding;
    int y;  // stored Y of the line's far end
  };
  // Plain points were scaled by 0.5714 when read (70 -> 40); compressed ones are not.
  const Row rows[] = {{"compressed", PointEncoding::Compressed, 70}, {"plain", PointEncoding::Plain, 40}};
  for (const Row& r : rows) {
    Station t;
    t.screen.SetMode(VideoMode::Ega200x16);
    // 200 / 350 = 0.5714286 is the height of the low screen against the usual one, and 100 is its
    // middle row.
    t.core.vertFactor = 0.5714286;
    t.core.centreY = 100;
    t.map.mapCentreLat = 40;
    t.map.mapCentreLon = 100;
    t.map.viewRange = 100;
    t.map.cosLat = 1 / 1.3714286;
    MapSlot& slot = t.map.slots[0];
    slot.refLat = 41;
    slot.refLon = 101;
    slot.scale = 100;
    slot.encoding = r.encoding;
    // The line runs down at x = 220 + 10 = 230 from y = 42.86. A compressed end left unshrunk
    // would reach 42.86 + 70 = 112.86 and light row 86; a plain end shrunk a second time would
    // stop at 42.86 + 22.86 = 65.72 and leave row 80 dark.
    slot.points = {{0, 2}, {10, 0}, {10, r.y}};
    DrawMapLines(t);
    // The corner is at y = 100 - 57.14; the end 40 rows lower.
    EXPECT_EQ(t.screen.Point(230, 80), 2) << r.name;
    EXPECT_EQ(t.screen.Point(230, 86), 0) << r.name;
  }
}

TEST_F(MapDrawFixture, CoarseMapsAreNotDrawnWhenZoomedTooFar) {
  struct Row {
    const char* name;
    double scale, range;
    bool drawn;
  };
  const Row rows[] = {
      {"scale 10 at range 16", 10, 16, false},
      {"scale 10 at range 32", 10, 32, true},
      {"scale 100 at range 4", 100, 4, true},
      {"scale 100 at range 2", 100, 2, false},
  };
  // Scale times range is 160 and 200 in the rows left out, 320 and 400 in those drawn: the finer
  // the map, the closer the view may go.
  for (const Row& r : rows) {
    Station t;
    t.map.viewRange = r.range;
    t.map.slots[0].scale = r.scale;
    // One short line through the centre of the screen.
    t.map.slots[0].refLat = 0;
    t.map.slots[0].refLon = 0;
    t.map.slots[0].points = {{0, 15}, {1, 0}, {2, 0}};
    DrawMapLines(t);
    int lit = 0;
    // Row 175 is enough, since the reference point is the centre of the view and the line has Y =
    // 0.
    for (int x = 300; x <= 420; ++x) lit += t.screen.Point(x, 175) == 15;
    EXPECT_EQ(lit > 0, r.drawn) << r.name;
  }
}

TEST_F(MapDrawFixture, DrawModesDecideWhatIsClearedAndDrawn) {
  AddLine(2, 10);
  // A mark away from the line, which tells later whether the page was cleared.
  s.screen.PSet(5, 200, 9);
  s.map.drawMode = 1;
  DrawMapLines(s);
  EXPECT_EQ(At(5, 200), 9) << "mode 1 keeps the screen";
  EXPECT_EQ(At(255, 85), 0) << "mode 1 draws no vectors";
  EXPECT_EQ(s.map.drawMode, 0);
  s.map.drawMode = 99;
  DrawMapLines(s);
  EXPECT_EQ(At(5, 200), 9) << "mode 99 keeps the screen";
  EXPECT_EQ(At(255, 85), 2);
  // No mode is set here: the call before has put drawMode back to 0, so this is an ordinary
  // clearing draw.
  DrawMapLines(s);
  EXPECT_EQ(At(5, 200), 0) << "mode 0 clears";
  s.map.feat.all = 0;
  DrawMapLines(s);
  EXPECT_EQ(At(255, 85), 0) << "All off draws no vectors";
  EXPECT_NE(s.screen.TextRow(1).find(" Features OFF = A "), std::string::npos);
}

TEST_F(MapDrawFixture, FarPointsKeepTheDirectionOfTheirLine) {
  // A line from far left to far right through the middle row, its ends far
  // outside any integer the screen knows.
  // At range 0.25 a unit of this map is 16.67 pixels and its corner lies
  // 28000 pixels left of the centre, beyond the limits of Xval.
  s.map.viewRange = 0.25;
  s.map.slots[0].scale = 2400;
  s.map.slots[0].refLat = 40;
  s.map.slots[0].refLon = 100.7;
  // 1680 units are 1680 * 16.67 = 28000 pixels, so the first line ends exactly at the centre, x =
  // 320. The second lies 3 * 16.67 = 50 pixels lower, on row 225, and runs out past the right
  // edge.
  s.map.slots[0].points = {{0, 5}, {1, 0}, {1680, 0}, {0, 6}, {1, 3}, {3600, 3}};
  DrawMapLines(s);
  EXPECT_EQ(At(0, 175), 5);
  EXPECT_EQ(At(310, 175), 5);
  EXPECT_EQ(At(330, 175), 0) << "the line ends at the centre, not where a pinned corner would put it";
  EXPECT_EQ(At(0, 225), 6);
  EXPECT_EQ(At(639, 225), 6);
}

TEST_F(MapDrawFixture, LabelsShowUpToTheirRange) {
  // A label is its text, latitude, longitude and the largest range at which it still shows. TOPROW
  // lies 1.6 degrees up, at range 100 that is 160 pixels, so it would stand at y = 15.
  s.map.slots[0].labels = {
      {"ABC", 40, 100, 8},
      {"$/9HOME", 40 - 100.0 / 100 * 0.7, 100, 100},
      {"TOPROW", 40 + 1.6, 100, 100},
  };
  struct Row {
    const char* name;
    double range;
    bool abc;
  };
  const Row rows[] = {{"at its range", 8, true}, {"beyond its range", 16, false}};
  for (const Row& r : rows) {
    s.map.viewRange = r.range;
    // The range was changed by hand, so the scale must be worked out again before the labels are
    // placed.
    RecomputeScale(s.map, s.core);
    s.screen.Cls();
    DrawMapLabels(s);
    // At (320, 175): row CINT(12.5) = 12, ending just left of column 40.
    EXPECT_EQ(s.screen.TextRow(12).substr(36, 3) == "ABC", r.abc) << r.name;
  }
  s.map.viewRange = 100;
  RecomputeScale(s.map, s.core);
  s.screen.Cls();
  // CINT rounds a half to the even number: 175 / 14 = 12.5 gives row 12 above, but 245 / 14 = 17.5
  // gives row 18 here.
  DrawMapLabels(s);
  // The symbol label at y = 245: row CINT(17.5) = 18, name without "$/9".
  EXPECT_EQ(s.screen.TextRow(18).substr(35, 4), "HOME");
  EXPECT_EQ(s.screen.TextDump().find("TOPROW"), std::string::npos) << "no label in the top rows";
  s.map.feat.labels = 0;
  s.screen.Cls();
  DrawMapLabels(s);
  EXPECT_EQ(s.screen.TextDump().find("HOME"), std::string::npos);
}

TEST_F(MapDrawFixture, LabelWriterKeepsTextOnScreen) {
  struct Row {
    const char* name;
    double x, y;
    bool written;
  };
  // A text cell is 8 by 14 pixels: x = 632 is 79 cells across, y = 28 is row 2 and y = 336 is row
  // 24. A refused label must be absent, not moved to a place where it would fit.
  const Row rows[] = {
      {"middle", 320, 175, true},
      {"too close to the left", 40, 175, false},
      {"right edge", 632, 175, false},
      {"top rows", 320, 28, false},
      {"bottom row", 320, 336, false},
      {"off screen", -1e9, 1e9, false},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    WriteLabel(s, r.x, r.y, "NAME", 0);
    EXPECT_EQ(s.screen.TextDump().find("NAME") != std::string::npos, r.written) << r.name;
  }
  s.screen.Cls();
  WriteLabel(s, 320, 175, "$", 0);  // a bare dollar sign must not read past its end
  WriteLabel(s, 320, 175, "$x", 0);

  // An area symbol on a label has no second point: it marks the label's
  // point and paints nothing from the screen corner.
  // Colours 10 to 15 carry shapes 0 to 5 in colour 1.
  for (const char* text : {"$lA", "$lB", "$lD", "$lE", "$lF"}) {
    s.screen.Cls();
    WriteLabel(s, 320, 175, text, 0);
    EXPECT_EQ(s.screen.Point(100, 100), 0) << text;
    // The limit lets the mark at the label's point through but catches a filled area.
    EXPECT_LT(testart::LitPixels(s.screen), 5) << text;
  }
}

TEST_F(MapDrawFixture, BorderBoxesTakeTheColourOfTheirSize) {
  struct Row {
    const char* name;
    double range;
    int colour;
  };
  const Row rows[] = {{"64", 64, 14}, {"128", 128, 15}, {"256", 256, 9}, {"512", 512, 10}, {"4096", 4096, 13}};
  for (const Row& r : rows) {
    Station t;
    t.map.viewRange = 8192;
    RecomputeScale(t.map, t.core);
    t.map.bordersOn = -1;
    // With the threshold at half the range, each box is the same one step up, so the colour can
    // differ by the map's size alone.
    t.map.altScale = r.range / 2;
    MapBrdrs(t, 0, 0, r.range, "", false);
    std::set<int> colours;
    for (auto p : t.screen.PagePixels(0)) colours.insert(p);
    EXPECT_EQ(colours, (std::set<int>{0, r.colour})) << r.name;
  }
  // Larger maps than four steps up are outlined in black; smaller than the
  // size threshold are left out.
  Station t;
  t.map.viewRange = 8192;
  RecomputeScale(t.map, t.core);
  t.map.bordersOn = -1;
  t.map.altScale = 64;
  // The page is painted blue first because a black outline would not show on black. 4096 lies
  // beyond four steps up, 64 * 16 = 1024, and must add colour 0; a coloured box for range 32 would
  // add a third value to the set.
  t.screen.FillBox(0, 0, 639, 349, 1);
  MapBrdrs(t, 0, 0, 4096, "", false);
  MapBrdrs(t, 0, 0, 32, "", false);
  std::set<int> colours;
  for (auto p : t.screen.PagePixels(0)) colours.insert(p);
  EXPECT_EQ(colours, (std::set<int>{0, 1}));
}

TEST_F(MapDrawFixture, HierarchyPassFillsTheSmallerMaps) {
  struct Row {
    const char* name;
    double range;
    int centre;
  };
  const Row rows[] = {{"small map filled", 512, 10}, {"whole-world map left open", 4096, 0}};
  for (const Row& r : rows) {
    Station t;
    t.map.viewRange = 8192;
    RecomputeScale(t.map, t.core);
    t.map.bordersOn = -1;
    t.map.altScale = 128;
    // The last argument asks for the filling pass. The middle of the box is sampled because an
    // outline alone leaves it 0.
    MapBrdrs(t, 0, 0, r.range, "", true);
    EXPECT_EQ(t.screen.Point(320, 175), r.centre) << r.name;
  }
}

TEST_F(MapDrawFixture, TiltedViewHidesLabelsNearTheHorizon) {
  s.map.view3D = true;
  s.map.viewRange = 100;
  RecomputeScale(s.map, s.core);
  // FAR is 40 degrees north of the centre. Its range of 100 would allow it, so only the tilt can
  // keep it out.
  s.map.slots[0].labels = {{"NEAR", 40, 100, 100}, {"FAR", 80, 100, 100}};
  DrawMapLabels(s);
  // The centre goes to y = 291.7: row CINT(20.8) = 21.
  EXPECT_EQ(s.screen.TextRow(21).substr(35, 4), "NEAR");
  EXPECT_EQ(s.screen.TextDump().find("FAR"), std::string::npos);
}

TEST_F(MapDrawFixture, BordersAccumulateAsTheSizeChanges) {
  MapView& v = s.map;
  v.viewRange = 8192;
  RecomputeScale(s.map, s.core);
  v.mapCount = 2;
  // Entry 0 is a filler: the list counts from 1, so a mapCount of 2 goes with three entries.
  v.maps = {MapListEntry{}, MapListEntry{"BIG.MAP     ", 40, 100, 2048, ""},
            MapListEntry{"SMALL.MAP   ", 40, 100, 200, ""}};
  v.maps[1].range = 1000;
  v.mapListName = "MAPLIST.USA";
  v.bordersOn = -1;
  v.altScale = 128;
  ShowBorders(s);
  EXPECT_NE(s.screen.TextRow(24).find("Showing BORDERS of all MAPS in  MAPLIST.USA  file with ranges of about 128mi."),
            std::string::npos);
  EXPECT_NE(s.screen.TextRow(25).find("Use SPACE BAR to cancel."), std::string::npos);
  const auto first = s.screen.PagePixels(0);
  // The second argument is a factor and not the new scale: 128 * 2 = 256.
  ChangeAltScale(s, 2);  // F4: the small map drops out, the large one shows
  EXPECT_EQ(v.altScale, 256);
  const auto second = s.screen.PagePixels(0);
  int kept = 0, lit = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Black pixels are passed over, and so are the rows below 300, where the foot text changes
    // with the range.
    if (first[i] == 0 || i / 640 > 300) continue;
    ++lit;
    kept += second[i] == first[i];
  }
  // Without this check an empty first picture would pass the next one as 0 == 0.
  EXPECT_GT(lit, 0);
  EXPECT_EQ(kept, lit) << "the earlier boxes stay on screen";
}

TEST_F(MapDrawFixture, FootLinesAndNotices) {
  struct Row {
    const char* name;
    int metric;
    double range;
    const char* text;
  };
  // 16 miles are 16 * 1.609 = 25.74 km. Blanks fill each bar to 25 characters, so its closing mark
  // stays in one column, and a fraction is written without the leading zero.
  const Row rows[] = {
      {"statute", 0, 16, "|<--16 Statute Mi -->   |"},
      {"metric", 1, 16, "|<--25.74 Kilometers -->|"},
      {"small range", 0, 0.125, "|<--.125 Statute Mi --> |"},
  };
  for (const Row& r : rows) {
    s.map.metricUnits = r.metric;
    s.map.viewRange = r.range;
    s.screen.Cls();
    ScaleBar(s);
    EXPECT_EQ(s.screen.TextRow(25).substr(15, std::string(r.text).size()), r.text) << r.name;
  }
  s.tables.trackCount = 101;
  TrackMemoryLine(s);
  EXPECT_EQ(s.screen.TextRow(25).substr(53, 25), "Track Memory is 50 % full");
  // x = 416 is the cell just before the text, which starts at 53 * 8 = 424.
  EXPECT_EQ(At(416, 340), 4);
}

TEST_F(MapDrawFixture, AltitudeBarCountsThousandsOfFeet) {
  s.map.view3D = true;
  s.map.altScale = 1;
  // In the tilted view ShowBorders gives the altitude bar. It counts up from row 21, with 1,000
  // feet times altScale for every four rows: row 17 is 1,000 and row 5 is 4,000. At altScale 4096,
  // row 13 is 2 * 4,096,000 = 8,192,000.
  ShowBorders(s);
  EXPECT_EQ(s.screen.TextRow(3).substr(73, 7), "ALT(ft)");
  EXPECT_EQ(s.screen.TextRow(21).substr(71, 9), "        0");
  EXPECT_EQ(s.screen.TextRow(17).substr(71, 9), "    1,000");
  EXPECT_EQ(s.screen.TextRow(5).substr(71, 9), "    4,000");
  EXPECT_EQ(At(600, 200), 8);
  ChangeAltScale(s, 4096);
  EXPECT_EQ(s.screen.TextRow(17).substr(71, 9), "4,096,000");
  EXPECT_EQ(s.screen.TextRow(13).substr(71, 9), "8,192,000");
}

TEST_F(MapDrawFixture, FeaturesMenuSwitchesAndSaysWhatToRedraw) {
  struct Row {
    const char* name;
    const char* keys;
    int result;
    MapFeatures after;
  };
  MapFeatures on;
  MapFeatures allOff = on;
  // All off clears these four switches and leaves the others, borders and calls among them, as
  // they were.
  allOff.all = allOff.water = allOff.roads = allOff.labels = 0;
  MapFeatures noCalls = on;
  noCalls.calls = 0;
  MapFeatures dim = on;
  dim.dim = -1;
  MapFeatures tint = on;
  tint.tint = -1;
  // Calls or headings switched back on answer 2 and labels 3. Switching off, Dim and the tint
  // answer 1, as does an unknown key; 0 means that no key came.
  const Row rows[] = {
      {"no key", "", 0, on},
      {"unknown key", "Z", 1, on},
      {"dim", "D", 1, dim},
      {"all off", "A", 1, allOff},
      {"all off and on again", "AA", 1, on},
      {"calls off", "C", 1, noCalls},
      {"calls back on", "CC", 2, on},
      {"labels back on", "LL", 3, on},
      {"headings back on", "HH", 2, on},
      {"tint", "T", 1, tint},
  };
  for (const Row& r : rows) {
    Station t;
    int result = -1;
    const std::string keys = r.keys;
    // With no keys the loop below does not run, so the menu is called once here; otherwise result
    // would stay at -1.
    if (keys.empty()) result = FeaturesMenu(t);
    for (char k : keys) {
      t.keys.Push(std::string(1, k));
      // One call takes one key, so "AA" is two calls on the same station, and the last answer is
      // the one compared.
      result = FeaturesMenu(t);
    }
    const MapFeatures& f = t.map.feat;
    EXPECT_EQ(result, r.result) << r.name;
    EXPECT_EQ(f.all, r.after.all) << r.name;
    EXPECT_EQ(f.borders, r.after.borders) << r.name;
    EXPECT_EQ(f.calls, r.after.calls) << r.name;
    EXPECT_EQ(f.dim, r.after.dim) << r.name;
    EXPECT_EQ(f.headings, r.after.headings) << r.name;
    EXPECT_EQ(f.labels, r.after.labels) << r.name;
    EXPECT_EQ(f.roads, r.after.roads) << r.name;
    EXPECT_EQ(f.water, r.after.water) << r.name;
    EXPECT_EQ(f.tint, r.after.tint) << r.name;
  }
  // All back on also switches Dim off; borders keep their state when All goes off.
  Station t;
  t.map.feat.dim = -1;
  t.map.feat.borders = 0;
  t.keys.Push("A");
  FeaturesMenu(t);
  EXPECT_EQ(t.map.feat.borders, 0);
  t.keys.Push("A");
  FeaturesMenu(t);
  EXPECT_EQ(t.map.feat.dim, 0);
  // Borders went in as 0 and come out as -1: switching All on sets them and does not bring back
  // their earlier state.
  EXPECT_EQ(t.map.feat.borders, -1);
  // The tint is refused on the CGA screen.
  Station cga;
  cga.core.videoMode = DisplayAdapter::Cga;
  cga.keys.Push("T");
  FeaturesMenu(cga);
  EXPECT_EQ(cga.map.feat.tint, 0);
  EXPECT_EQ(cga.map.foreground, 15);
}

TEST_F(MapDrawFixture, SpaceShowsTheKeptMapPageOrRedraws) {
  AddLine(2, 10);
  s.core.twoPages = 1;
  s.map.mapCount = 1;
  // The list entry bears the name of slot 0, which already holds the points; this test writes no
  // map file.
  s.map.maps = {MapListEntry{}, MapListEntry{"TEST.MAP    ", 40, 100, 20000, ""}};
  s.map.everLoaded = true;
  DrawMapLines(s);
  ASSERT_EQ(s.screen.VisiblePage(), 1);
  EXPECT_EQ(s.screen.PixelOf(1, 255, 85), 2);
  // A list on page 0.
  s.screen.SetPages(0, 0);
  s.core.screenMode = ScreenMode::Positions;
  s.map.bordersOn = -1;
  // Each drawing raises useCount by one, so it tells a page flip from a new drawing that would
  // look the same.
  const double useCount = s.map.slots[0].useCount;
  ShowMap(s);
  EXPECT_EQ(s.screen.VisiblePage(), 1);
  EXPECT_EQ(s.map.bordersOn, 0);
  EXPECT_EQ(s.map.slots[0].useCount, useCount) << "a page flip, no drawing";
  // Once the map page is stale the map is drawn again.
  s.screen.SetPages(0, 0);
  s.core.mapPageValid = false;
  ShowMap(s);
  EXPECT_EQ(s.map.slots[0].useCount, useCount + 1);
  EXPECT_TRUE(s.core.mapPageValid);
}

TEST(MapDrawTest, PlainMapFileIsDrawnWhereItsPointsLie) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / "velk-mapdraw-plain";
  // The directory has a fixed name, so whatever an earlier run left there is cleared first.
  fs::remove_all(home);
  fs::create_directories(home / "MAPS");
  std::ofstream(home / "MAPLIST.TST", std::ios::binary)
      << "40 ,lat\r\n100 ,lon\r\n100 ,range\r\n0 ,\r\n* BEGIN *\r\nPLAIN.MAP,40,100,3000\r\n";
  // Reference latitude, longitude and units per degree head the file. The pair 0,0 announces a
  // polyline with its colour on the next line, and 0,-1 ends the lines, after which each label has
  // its position and its range.
  std::ofstream(home / "MAPS" / "PLAIN.MAP", std::ios::binary)
      << "41 ,lat\r\n101 ,lon\r\n100 ,units per degree\r\n0 ,\r\n0 ,\r\n0 ,\r\n0 ,\r\nPlain\r\n"
         "0,0\r\n2 ,green\r\n10,10\r\n60,10\r\n60,60\r\n"
         "0,0\r\n13 ,magenta\r\n10,100\r\n60,100\r\n"
         "0,-1\r\n0 ,labels follow\r\nCITY,40,100,64\r\nTOWN,40,100,32\r\n";
  Station s;
  s.dir.SetHome(home);
  s.manualClock.Set(1000);
  s.map.mapListName = "MAPLIST.TST";
  // The list is read first because the selection works on its entries.
  ReadMapList(s);
  SelectAndDraw(s);
  ASSERT_FALSE(s.core.quit);
  // The list's range 100 is taken down to 64, so a unit is 1.5625 pixels and
  // the map's corner lies 100 units up and left of the centre.
  ASSERT_EQ(s.map.viewRange, 64);
  // The scale is 100 * 100 / 64 = 156.25 pixels a degree, so a unit is 1.5625 pixels high. Its
  // width takes lonFactor as well, which is not forced to 1 here.
  const double ky = 1.5625, kx = ky * s.map.lonFactor;
  const auto px = [&](double x) { return static_cast<int>(std::lround(320 + (x - 100) * kx)); };
  const auto py = [&](double y) { return static_cast<int>(std::lround(175 + (y - 100) * ky)); };
  EXPECT_EQ(s.screen.Point(px(35), py(10)), 2);
  EXPECT_EQ(s.screen.Point(px(60), py(35)), 2) << "the polyline turns down";
  EXPECT_EQ(s.screen.Point(px(35), py(100)), 13);
  // Two points beside the green line: the first lies inside its bend, the second past its turn at
  // X = 60.
  EXPECT_EQ(s.screen.Point(px(35), py(20)), 0);
  EXPECT_EQ(s.screen.Point(px(80), py(10)), 0);
  EXPECT_EQ(s.screen.TextRow(12).substr(35, 4), "CITY");
  EXPECT_EQ(s.screen.TextDump().find("TOWN"), std::string::npos) << "range 100 is beyond 32";
  EXPECT_EQ(s.screen.TextRow(1).find("  Drawing  PLAIN.MAP"), 53u);
  EXPECT_EQ(s.map.slots[0].useCount, 1);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Map);
  fs::remove_all(home);
}

TEST(MapDrawTest, StatusLineShowsEachSetting) {
  StatusLineFields f;
  // The first character is dropped and the next 15 are shown, which cuts the text after "text".
  f.statusText = "XMy station text here";
  EXPECT_EQ(StatusLineText(f),
            " XMT | LOG | UP | dr | PFL | BCNS |GRDinTO| FADE |My station text| F1 for HELP! ");
  f.xmt = f.log = f.uplinks = f.gridInTo = f.fade = false;
  // Capitals mean on for XMT, LOG, UP, DR and FADE, but positionFilter works the other way round:
  // set, it gives the small pfl. The special switch puts *SPCL* in the place of BCNS.
  f.deadReckoning = f.positionFilter = f.special = true;
  f.statusText = "";
  EXPECT_EQ(StatusLineText(f), " xmt | log | up | DR | pfl |*SPCL*| noGRD | fade |" + std::string(15, ' ') +
                                   "| F1 for HELP! ");
  f.otherFilterOff = true;
  EXPECT_NE(StatusLineText(f).find("| OTHR "), std::string::npos);
}

TEST(MapDrawTest, SymbolLabelColours) {
  struct Row {
    char c;
    int colour;
  };
  // The character is a hexadecimal digit in capitals, so A is 10 and F is 15. A blank, Z and the
  // small a are no such digits and fall back to 15.
  const Row rows[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {' ', 15}, {'Z', 15}, {'a', 15}};
  for (const Row& r : rows) EXPECT_EQ(LabelSymbolColour(r.c), r.colour) << "'" << r.c << "'";
}

TEST(MapDrawTest, ThousandsAreGrouped) {
  struct Row {
    double value;
    const char* text;
  };
  // The text is set to the right in nine characters, which 9,999,998 fills exactly.
  const Row rows[] = {{0, "        0"}, {999, "      999"}, {1000, "    1,000"}, {9999998, "9,999,998"}};
  for (const Row& r : rows) EXPECT_EQ(FormatThousands(r.value), r.text) << r.value;
}

}  // namespace
}  // namespace velk
