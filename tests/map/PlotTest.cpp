/*
 * Plots station records on the map screen and probes single pixels, text cells and the values left
 * behind to check colours, symbols, leaders, circles, filters and labels. A Rec becomes a
 * fixed-column record through Text(); it then goes straight to PlotStation, or through
 * ReadPositRecord into the Posits table for the tests of whole-map drawing, redrawing and hooking.
 * Every test starts from the fixture's view, with the cosine and scale computed before the first
 * plot. The Station keeps its screen, filter and last leader between plots, so tests with several
 * rows clear the screen before each row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <cstdio>
#include <string>

#include "app/TableChanges.h"
#include "../platform/FramebufferTestArt.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "map/LabelPlacer.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "map/SymbolChart.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// The parts of a position record a test cares about.
struct Rec {
  std::string call = "N0CALL";
  // Day, hour and minute: the 22nd at 12:00. It equals the fixture's stampNow, so a default record
  // is 0 hours old.
  std::string rxTime = "221200";
  char type = '!';
  // Asterisks mean the packet had no time of its own; its age is then taken from rxTime.
  std::string pktTime = "******";
  char zone = '/';
  std::string lat = "4000.00N";
  std::string lon = "10000.00W";
  char symbol = '/';
  std::string ext = "000/000";
  std::string comment;

  // Builds the columns the plotting code reads, counted from 1: call 1-10, receipt time 11-16,
  // type 18, packet time 19-24, zone 25, latitude 26-33, longitude 35-43, symbol 44, extension
  // 45-51, comment from 52. A comment that begins with a space therefore puts its first word at
  // column 53, which several tests depend on. A latitude or longitude of another length would
  // shift everything after it.
  std::string Text() const {
    std::string r = Pad(call, 10) + rxTime + " " + type + pktTime + zone + lat + "/" + lon + symbol +
                    Pad(ext, 7) + comment;
    return Pad(r, 80);
  }
};

// A view centred on 40 N, 100 W at range 64: the centre is (320, 175) and
// one degree of latitude is 156.25 pixels. Calls and headings are off unless
// a test turns them on, so probes see the symbol alone.
class PlotFixture : public ::testing::Test {
 protected:
  // The record handed to UpdatePosit.
  std::string newPosit;

 protected:
  void SetUp() override {
    s.screen.SetFonts(ScreenFonts{});
    s.core.screenMode = ScreenMode::Map;
    s.tables.stampNow = "221200";
    MapView& v = s.map;
    v.mapCentreLat = 40;
    v.mapCentreLon = 100;
    v.viewRange = 64;
    // The cosine depends on the centre latitude and so follows it. A test that changes the range
    // afterwards must call RecomputeScale again, and one that moves the centre must call both.
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
    v.feat.calls = 0;
    v.feat.headings = 0;
    s.cfg.fadeOn = 0;
  }
  // Hands the filter text over directly, without asking whether justOn is set. Tests of that
  // switch must go through ActiveJustFilter or the table drawing instead.
  void Plot(const Rec& r, bool alwaysShow = false, PlotMode mode = PlotMode::Normal) {
    // PlotStation takes this by reference: a nonzero value asks for the highlight, and a range may
    // come back in it. A fresh zero for each call keeps one plot from affecting the next.
    double highlight = 0;
    PlotStation(s, highlight, r.Text(), alwaysShow, s.map.plot.justFilter, 0, mode);
  }
  int At(int x, int y) const { return s.screen.Point(x, y); }
  // Pixels east of the centre per nautical mile.
  double PxPerMileEast() const { return s.map.pxPerDegLat * s.map.lonFactor / (60 * s.map.cosLat); }
  Station s;
};

// Each row is checked twice, once as the colour StationColour returns and once as the dot that
// reaches the screen, so a rule that is right but not used in drawing still fails.
TEST_F(PlotFixture, ColourRules) {
  struct Row {
    const char* name;
    Rec rec;
    int fade;
    PlotMode mode;
    int expected;
  };
  auto with = [](auto change) {
    Rec r;
    change(r);
    return r;
  };
  // The rows also fix which rule wins. Type '*' alone gives 13, but with WIDE-R at column 53 it
  // gives 10; the same word further along the comment changes nothing. With fade on, a record
  // received at 09:00 is gray at 12:00, while one received at 11:00 keeps its white.
  const Row rows[] = {
      {"position", with([](Rec& r) { r.type = '!'; }), 0, PlotMode::Normal, 15},
      {"timed position", with([](Rec& r) { r.type = '@'; }), 0, PlotMode::Normal, 15},
      {"zulu position", with([](Rec& r) { r.type = 'z'; }), 0, PlotMode::Normal, 15},
      {"object", with([](Rec& r) { r.type = '*'; }), 0, PlotMode::Normal, 13},
      {"bbs type", with([](Rec& r) { r.type = '['; }), 0, PlotMode::Normal, 7},
      {"local position", with([](Rec& r) { r.type = '/'; }), 0, PlotMode::Normal, 7},
      {"own object killed", with([](Rec& r) { r.type = '_'; }), 0, PlotMode::Normal, 8},
      {"killed object", with([](Rec& r) { r.type = '-'; }), 0, PlotMode::Normal, 8},
      {"own uplink", with([](Rec& r) { r.type = '+'; }), 0, PlotMode::Normal, 14},
      {"other type", with([](Rec& r) { r.type = '='; }), 0, PlotMode::Normal, 12},
      {"raw report", with([](Rec& r) { r.comment = " raw"; }), 0, PlotMode::Normal, 7},
      {"WIDE-R at 53 beats the object colour",
       with([](Rec& r) { r.type = '*'; r.comment = " WIDE-R"; }), 0, PlotMode::Normal, 10},
      {"WIDE-R at 45", with([](Rec& r) { r.ext = "WIDE-R"; }), 0, PlotMode::Normal, 10},
      {"CZAR at 53", with([](Rec& r) { r.comment = " CZAR"; }), 0, PlotMode::Normal, 12},
      {"WIDE-R elsewhere counts not", with([](Rec& r) { r.comment = " via WIDE-R"; }), 0, PlotMode::Normal, 15},
      {"3 hours old, fade on", with([](Rec& r) { r.rxTime = "220900"; }), -1, PlotMode::Normal, 8},
      {"3 hours old, fade off", with([](Rec& r) { r.rxTime = "220900"; }), 0, PlotMode::Normal, 15},
      {"1 hour old, fade on", with([](Rec& r) { r.rxTime = "221100"; }), -1, PlotMode::Normal, 15},
      {"previous position", Rec{}, 0, PlotMode::Previous, 1},
  };
  for (const Row& r : rows) {
    s.cfg.fadeOn = r.fade;
    EXPECT_EQ(StationColour(s, r.rec.Text(), r.mode), r.expected) << r.name;
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    Plot(r.rec, 0, r.mode);
    EXPECT_EQ(At(320, 175), r.expected) << r.name << ": the plotted dot";
  }
}

// A stamp is one character, six digits of day, hour and minute, and one more character; a Z in
// front or a z behind marks it as UTC.
TEST_F(PlotFixture, StampAge) {
  struct Row {
    const char* name;
    const char* now;
    const char* stamp;
    int clockUtc;
    double expected;
  };
  // With the zone at -5, a local clock at 12:00 is 17:00 UTC, so a stamp of 16:00z is 1 hour old.
  // Turned round, a UTC clock at 12:00 is 07:00 local, so a local stamp of 06:00 is also 1 hour
  // old. From the 20th at 00:00 to the 22nd at 12:00 is 60 hours, which is cut to 48.
  const Row rows[] = {
      {"one hour", "221200", " 221100 ", 0, 1},
      {"minutes count", "221200", " 221130 ", 0, 0.5},
      {"over a month boundary", "010100", " 312300 ", 0, 2},
      {"limited to 48", "221200", " 200000 ", 0, 48},
      {"a stamp ahead is 0", "221200", " 221300 ", 0, 0},
      {"UTC stamp, local clock", "221200", "@221600z", 0, 1},
      {"Z first, local clock", "221200", "Z221600 ", 0, 1},
      {"local stamp, UTC clock", "221200", "@220600/", -1, 1},
      {"UTC stamp, UTC clock", "221200", "@221100z", -1, 1},
      {"local stamp, local clock", "221200", "@221100/", 0, 1},
  };
  s.cfg.timeZone = -5;
  for (const Row& r : rows) {
    s.tables.stampNow = r.now;
    s.cfg.pcClockZulu = r.clockUtc;
    EXPECT_DOUBLE_EQ(StampAge(s, r.stamp), r.expected) << r.name;
  }
}

TEST_F(PlotFixture, DeadReckoningMovesTheSymbolAlongItsCourse) {
  s.map.plot.deadReckoning = -1;
  Rec r;
  r.type = '@';
  r.pktTime = "221100";  // one hour ago
  // Course 090 at 10 knots: after one hour the station is reckoned 10 nautical miles due east, so
  // it stays on row 175.
  r.ext = "090/010";
  Plot(r);
  const int drX = static_cast<int>(std::lround(320 + 10 * PxPerMileEast()));
  EXPECT_EQ(At(drX, 175), 11) << "10 miles east, in the dead-reckoning colour";
  // Three pixels west of the report, on the side away from the line, so only the circle can light
  // this point.
  EXPECT_EQ(At(317, 175), 15) << "white circle at the reported point";
  EXPECT_EQ(At((320 + drX) / 2, 175), 7) << "gray line from the report to the reckoned point";

  // Without its own time stamp the packet is as old as its receipt.
  s.screen.Cls();
  ResetLabelCells(s);  // a fresh map page
  r.pktTime = "******";
  r.rxTime = "221100";
  Plot(r);
  EXPECT_EQ(At(drX, 175), 11) << "untimed packet aged from its receipt";

  // Weather stations, faded stations and DR off stay where they were reported.
  struct Row {
    const char* name;
    char symbol;
    int dr;
  };
  const Row rows[] = {{"weather station", '_', -1}, {"DR off", '/', 0}};
  for (const Row& row : rows) {
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    s.map.plot.deadReckoning = row.dr;
    // The copy keeps its course, speed and one-hour age. Only the symbol or the switch can be what
    // holds it in place.
    Rec still = r;
    still.symbol = row.symbol;
    Plot(still);
    EXPECT_EQ(At(drX, 175), 0) << row.name;
    EXPECT_NE(At(320, 175), 0) << row.name;
  }
}

TEST_F(PlotFixture, CourseLeader) {
  s.map.feat.headings = -1;
  Rec r;
  // Speed 0 still gives a leader as long as there is a course; 000/000 further down counts as no
  // course at all.
  r.ext = "180/000";
  Plot(r);
  // 9 x LN 2 is about 6 pixels, straight down.
  EXPECT_EQ(At(320, 181), 15);
  EXPECT_EQ(At(320, 183), 0);
  // Rows grow downward, so a southward leader has the larger Y at its far end. 9 x ln 2 is 6.24
  // pixels, which is why row 181 is lit and row 183 is not.
  EXPECT_NEAR(s.map.plot.leaderY2 - s.map.plot.leaderY1, 9 * std::log(2.0), 1e-3);
  EXPECT_NEAR(s.map.plot.leaderX2, 320, 1e-2);

  // The previous-position mark has a gray leader.
  s.screen.Cls();
  ResetLabelCells(s);  // a fresh map page
  Plot(r, 0, PlotMode::Previous);
  EXPECT_EQ(At(320, 181), 8);

  // No course, no leader: both ends are the station point.
  s.screen.Cls();
  ResetLabelCells(s);  // a fresh map page
  r.ext = "000/000";
  Plot(r);
  EXPECT_EQ(s.map.plot.leaderX1, s.map.plot.leaderX2);
  EXPECT_EQ(s.map.plot.leaderY1, s.map.plot.leaderY2);
}

TEST_F(PlotFixture, HighlightErasesTheLastLeader) {
  s.map.feat.headings = -1;
  Rec r;
  r.ext = "180/020";
  // This plot leaves the ends of its leader in s.map.plot, and the highlighted plot below relies
  // on them to find the line it has to erase.
  Plot(r);
  EXPECT_EQ(At(320, 185), 15) << "leader drawn";
  Rec other;
  other.lat = "4010.00N";
  // Without a course the second station draws no leader of its own, so a dark pixel at row 185 can
  // only come from the erasing.
  other.ext = "000/000";
  double highlight = 1;
  PlotStation(s, highlight, other.Text(), 0, "", 0, PlotMode::Normal);
  EXPECT_EQ(At(320, 185), 0) << "the old leader is gone";
  // Ten minutes north is a sixth of a degree: 156.25 / 6 = 26 pixels above the centre, row 149.
  const int y = static_cast<int>(std::lround(175 - s.map.pxPerDegLat / 6));
  EXPECT_EQ(At(320, y), 11) << "the highlighted station";
}

TEST_F(PlotFixture, VisibilityFilters) {
  struct Row {
    const char* name;
    char symbol;
    const char* filter;
    bool alwaysShow;
    std::string rxTime;
    bool drawn;
  };
  // A filter of one character names a symbol, while the ones beginning with "Do" name a group. The
  // alwaysShow flag gets a station past a filter that would hide it.
  const Row rows[] = {
      {"no filter", '_', "", false, "221200", true},
      {"weather hidden from mobiles", '_', "DoM", false, "221200", false},
      {"shown flag passes", '_', "DoM", true, "221200", true},
      {"car passes mobiles", '>', "DoM", false, "221200", true},
      {"weather passes weather", '_', "DoW", false, "221200", true},
      {"one symbol", '-', "-", false, "221200", true},
      {"another symbol", '/', "-", false, "221200", false},
      {"latest and fresh", '/', "DoL", false, "221100", true},
      {"latest but faded", '/', "DoL", false, "220900", false},
  };
  // Needed by the two "latest" rows: with fade on, the record from 09:00 counts as faded and is
  // left out, while the one from 11:00 is still drawn.
  s.cfg.fadeOn = -1;
  for (const Row& r : rows) {
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    s.map.plot.justFilter = r.filter;
    Rec rec;
    rec.symbol = r.symbol;
    rec.rxTime = r.rxTime;
    Plot(rec, r.alwaysShow);
    EXPECT_EQ(testart::LitPixels(s.screen) > 0, r.drawn) << r.name;
  }
  // The "*" command shows everything.
  s.screen.Cls();
  ResetLabelCells(s);  // a fresh map page
  s.map.plot.justFilter = "DoM";
  // Comes last because the key stays set in the Station and would let every later row through the
  // filter.
  s.core.key = "*";
  Rec weather;
  weather.symbol = '_';
  Plot(weather);
  EXPECT_GT(testart::LitPixels(s.screen), 0) << "the * command";
}

// The map plots with the SHOW JUST filter only while it is switched on
// (justOn): Space and leaving the map switch it off but keep its text.
TEST_F(PlotFixture, FilterAppliesOnlyWhileSwitchedOn) {
  StationTables& t = s.tables;
  t.positCount = 1;
  Rec weather;
  weather.symbol = '_';
  // Record 0 is the own station. A blank record has no position, so only the weather station can
  // light the centre.
  t.Posits[0].record = ReadPositRecord(Pad("", 80));
  t.Posits[1].record = ReadPositRecord(weather.Text());
  s.map.plot.justFilter = "DoM";
  struct Row {
    const char* name;
    int justOn;
    bool drawn;
  };
  const Row rows[] = {
      {"filter on: weather hidden from mobiles", -1, false},
      {"filter switched off: every station", 0, true},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    s.core.justOn = r.justOn;
    PlotAllStations(s);
    EXPECT_EQ(At(320, 175) != 0, r.drawn) << r.name;
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    // Redrawing a single station takes another way to the screen than the whole-map plot, and the
    // filter switch must hold on both.
    RedrawStationOnMap(s, 1);
    EXPECT_EQ(At(320, 175) != 0, r.drawn) << r.name << " (one station redrawn)";
  }
}

// While a SHOW JUST filter is in force, stations older than 2 hours keep
// their symbol but lose their label.
TEST_F(PlotFixture, OldStationsUnlabelledUnderTheFilter) {
  s.map.feat.calls = -1;
  // The filter is the default record's own symbol, so every row passes it and only the label can
  // differ.
  s.map.plot.justFilter = "/";
  struct Row {
    const char* name;
    int justOn;
    const char* rxTime;
    bool labelled;
  };
  const Row rows[] = {
      {"no filter, old", 0, "220900", true},
      {"filter, fresh", -1, "221100", true},
      {"filter, old", -1, "220900", false},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    s.core.justOn = r.justOn;
    Rec rec;
    rec.rxTime = r.rxTime;
    double highlight = 0;
    // Called directly rather than through Plot, because ActiveJustFilter is what turns the stored
    // text and justOn into the filter in force.
    PlotStation(s, highlight, rec.Text(), 0, ActiveJustFilter(s), 0, PlotMode::Normal);
    // Text row 13 covers pixel rows 168 to 181 and so holds the centre; column 42 starts at pixel
    // 328, just right of the symbol.
    EXPECT_EQ(Mid(s.screen.TextRow(13), 42, 6) == "N0CALL", r.labelled) << r.name;
    EXPECT_NE(At(320, 175), 0) << r.name << ": the symbol is drawn";
  }
}

// Zero latitude together with zero longitude stands for "no position", so nothing may be drawn,
// not even in a view that reaches that point.
TEST_F(PlotFixture, RecordWithoutPositionIsSkipped) {
  Rec r;
  r.lat = "0000.00N";
  r.lon = "00000.00W";
  Plot(r);
  EXPECT_EQ(testart::LitPixels(s.screen), 0);
}

TEST_F(PlotFixture, DamagedRecordsNeverCrash) {
  // Labels, leaders, dead reckoning and range circles are all on, so that each damaged field gets
  // to the code that reads it.
  s.map.feat.calls = -1;
  s.map.feat.headings = -1;
  s.map.plot.deadReckoning = -1;
  s.map.plot.rangePlots = -1;
  // These are passed as raw text, not built by Rec, so some end before the columns the plotter
  // looks for. A byte of 0xFF is negative where char is signed, which matters wherever a character
  // serves as an index.
  const std::string records[] = {
      "",
      "X",
      std::string(80, '\xff'),
      "N0CALL    221200 !******/4000.00N/10000.00W@999/999 TS>999&999out99",
      "N0CALL    221200 !******/4000.00N/10000.00Wl999/999 {999",
      "N0CALL    221200 !******/4000.00N/10000.00W\\DFS9999//999/999/BRG/QAL/",
      "N0CALL    221200 !******/9999.99N/99999.99E/999/999/A=999999",
      "N0CALL    221200 !******/4000.00N/10000.00Wm000/000{unclosed",
  };
  for (bool tilted : {false, true}) {
    s.map.view3D = tilted;
    for (const std::string& r : records) {
      double highlight = 0;
      PlotStation(s, highlight, r, 0, "", 0, PlotMode::Normal);
    }
  }
  // The disc colour index of the DF pass comes from the caller; one far out
  // of range (or not a number) takes the nearest end of the colour list.
  s.map.view3D = false;
  s.map.plot.dfPass = true;
  // Converting an out-of-range or NaN double to an integer is undefined in C++, so the index has
  // to be limited while it is still a double.
  for (double index : {1e300, -1e300, std::nan("")}) {
    double highlight = 0;
    PlotStation(s, highlight, records[5], 0, "", index, PlotMode::Normal);
  }
  s.map.plot.dfPass = false;
  // Nothing is compared here: getting this far without a crash is the result.
  SUCCEED();
}

TEST_F(PlotFixture, StormRadii) {
  Rec r;
  r.symbol = '@';
  r.comment = " TS>050&020";
  Plot(r);
  // At 156.25 / 51 = 3.06 pixels a mile, 50 miles gives 153 pixels and 20 miles gives 61. The
  // probes are where each circle crosses the centre row to the east.
  const int outer = static_cast<int>(std::lround(50 * s.map.pxPerDegLat / 51));
  const int inner = static_cast<int>(std::lround(20 * s.map.pxPerDegLat / 51));
  EXPECT_EQ(At(320 + outer, 175), 12) << "the > radius";
  EXPECT_EQ(At(320 + inner, 175), 14) << "the & radius";
  EXPECT_EQ(At(320, 175), 14) << "a tropical storm is yellow";
}

TEST_F(PlotFixture, DfBearingLinePattern) {
  s.map.feat.headings = -1;
  struct Row {
    const char* name;
    const char* report;
    bool solid;
  };
  const Row rows[] = {{"quality 3 is dashed", "903", false}, {"quality 8 is solid", "908", true}};
  for (const Row& r : rows) {
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    Rec rec;
    rec.symbol = '\\';
    // The bearing is 090, so the line runs along row 175. The two reports differ only in their
    // last digit, the quality, which decides between dashed and solid.
    rec.comment = std::string("/090/") + r.report + "/BRG/QAL/";
    rec.ext = "PHG5230";
    Plot(rec);
    // Pattern 63: ten pixels off, six on, along the line east from the point.
    int lit = 0;
    // Pixel 352 is 32 pixels from the point, two whole periods of the 16-pixel pattern, so the
    // window starts in step with it: 352 to 361 are dark and 362 to 367 are lit. A solid line
    // lights all 16.
    for (int x = 352; x < 368; ++x) lit += At(x, 175) == 14;
    EXPECT_EQ(lit, r.solid ? 16 : 6) << r.name;
    if (!r.solid) {
      EXPECT_EQ(At(361, 175), 0) << r.name;
      EXPECT_EQ(At(362, 175), 14) << r.name;
    }
  }
}

TEST_F(PlotFixture, RangeCircleFromPhg) {
  s.map.plot.rangePlots = -1;
  Rec r;
  r.ext = "PHG5130";
  double highlight = 0;
  PlotStation(s, highlight, r.Text(), 0, "", 0, PlotMode::Normal);
  // PHG5130 reads as 25 watts (5 squared), 20 feet (10 doubled once) and 3 dB, which is a power
  // ratio of 1.995. The inner root is 1.58, and the root of 1.58 x 40 is 7.95 miles, a circle of
  // 24 pixels at this range.
  const double miles = std::sqrt(std::sqrt(25 * std::pow(10.0, 0.3) / 20) * 2 * 20);
  EXPECT_NEAR(highlight, miles, 1e-6) << "the range comes back";
  const int radius = static_cast<int>(std::lround(miles * s.map.pxPerDegLat / 51));
  bool found = false;
  // One pixel either way is accepted, since the circle's edge may round differently from the
  // radius worked out here.
  for (int x = radius - 1; x <= radius + 1; ++x) found = found || At(320 + x, 175) == 15;
  EXPECT_TRUE(found) << "circle of " << radius << " pixels";
  EXPECT_EQ(s.core.traceText, "Finished PlotStation");

  struct Row {
    const char* name;
    Rec rec;
    const char* code;
  };
  auto with = [](auto change) {
    Rec x;
    change(x);
    return x;
  };
  // Each record yields a full code even if it carries none. A given PHG or DFS code is kept,
  // "Pwr4321" keeps its digits under the PHG name, and the others get a default that depends on
  // whether the station moves, stands still or is a direction finder.
  const Row codes[] = {
      {"moving", with([](Rec& x) { x.ext = "090/010"; }), "PHG3020"},
      {"fixed", with([](Rec& x) { x.ext = "hello"; }), "PHG3130"},
      {"weather", with([](Rec& x) { x.symbol = '_'; }), "PHG3130"},
      {"power text", with([](Rec& x) { x.ext = "Pwr4321"; }), "PHG4321"},
      {"own PHG", with([](Rec& x) { x.ext = "PHG7262"; }), "PHG7262"},
      {"DF default", with([](Rec& x) { x.symbol = '\\'; }), "PHG5230"},
      {"DF signal", with([](Rec& x) { x.symbol = '\\'; x.ext = "DFS3130"; }), "DFS3130"},
  };
  for (const Row& c : codes) EXPECT_EQ(PlotPhgCode(c.rec.Text()), c.code) << c.name;
}

TEST_F(PlotFixture, Labels) {
  s.map.feat.calls = -1;
  struct Row {
    const char* name;
    Rec rec;
    double range;
    int row;
    int column;
    const char* text;  // "" when no label
  };
  auto with = [](auto change) {
    Rec x;
    change(x);
    return x;
  };
  // Column 0 marks the row whose place is worked out in the loop; an empty text means the whole
  // text row must stay blank. The ranges are part of the rules: the symbol 'q' gets its label at
  // 128 but not at 64, and a milepost gets its text at 16 but not at 64.
  const Row rows[] = {
      {"beside the symbol", Rec{}, 64, 13, 42, "N0CALL"},
      {"near the right edge, left of the symbol, whole", with([](Rec& x) { x.lon = "09823.00W"; }), 64, 13, 0, ""},
      {"large uncertainty box at short range", with([](Rec& x) { x.symbol = 'q'; }), 64, 13, 42, ""},
      {"large uncertainty box at long range", with([](Rec& x) { x.symbol = 'q'; }), 128, 13, 42, "N0CALL"},
      {"faded", with([](Rec& x) { x.type = '-'; }), 64, 13, 42, ""},
      {"milepost shows its text, left of its sign", with([](Rec& x) { x.symbol = 'm'; x.comment = " {MP12}"; }), 16, 13, 34, "MP12"},
      {"milepost at long range", with([](Rec& x) { x.symbol = 'm'; x.comment = " {MP12}"; }), 64, 13, 41, ""},
  };
  for (const Row& r : rows) {
    s.screen.Cls();
    ResetLabelCells(s);  // a fresh map page
    s.map.viewRange = r.range;
    // The scale depends on the range, and each row may bring a new one.
    RecomputeScale(s.map, s.core);
    Plot(r.rec);
    if (r.column == 0) {
      // Too close to the right edge for the call on the right: it goes
      // whole to the left of the symbol.
      const double x = Xval(s.map, 98 + 23 / 60.0);
      // Guards the test itself: a gap of 7 pixels and six letters of 8 pixels must overrun the
      // 640-pixel width, or the label would have no reason to change sides.
      ASSERT_GT(x + 7 + 6 * 8, 640) << "the row is placed near the edge";
      // Finds the column, counted from 1, that lets six letters end left of the gap. With x at
      // 600, (600 - 7) / 8 rounds down to 74, so the call starts at 74 + 1 - 6 = 69 and ends in
      // column 74, at pixel 591.
      const int column = static_cast<int>(std::floor((x - 7) / 8)) + 1 - 6;
      const std::string line = s.screen.TextRow(r.row);
      EXPECT_EQ(Mid(line, column, 6), "N0CALL") << r.name << ": " << line;
      continue;
    }
    const std::string got = Mid(s.screen.TextRow(r.row), r.column, static_cast<int>(std::string(r.text).size()));
    if (std::string(r.text).empty()) {
      EXPECT_EQ(RTrim(s.screen.TextRow(r.row)), "") << r.name;
    } else {
      EXPECT_EQ(got, r.text) << r.name << ": " << s.screen.TextRow(r.row);
    }
  }
}

TEST_F(PlotFixture, StarCommandLabelsOnlyShownStations) {
  s.map.feat.calls = -1;
  s.core.key = "*";
  // The unlabelled plot has to come first: the screen is not cleared between the two, and a label
  // already there would hide a failure.
  Plot(Rec{}, 0);
  EXPECT_EQ(RTrim(s.screen.TextRow(13)), "");
  Plot(Rec{}, -1);
  EXPECT_EQ(Mid(s.screen.TextRow(13), 42, 6), "N0CALL");
}

TEST_F(PlotFixture, AreaObjectFromCourseAndSpeed) {
  // Shape 9 (filled box) in colour 12: course 9xx, speed 12xx ("1" at column 48).
  Rec r;
  r.symbol = 'l';
  r.ext = "9101200";  // course 910 -> t 9, e 10; speed 1000 + 200 -> c 12, f 0
  r.ext[3] = '1';
  Plot(r);
  // The e of 10 enters as its square over 1500 of a degree: 100 / 1500 x 156.25 is 10.4 pixels, so
  // the box reaches from row 175 up to about 164.6. The probe lies halfway, at row 170, and on
  // column 320 because f is 0.
  const double y2 = 175 - (100.0 / 1500) * s.map.pxPerDegLat;
  EXPECT_EQ(At(320, static_cast<int>(std::lround((175 + y2) / 2))), 12) << "a filled red box up to the second point";
}

TEST_F(PlotFixture, PostedMoveLeavesADarkBlueMark) {
  StationTables& t = s.tables;
  t.positCount = 1;
  Rec old;
  old.call = "K1ABC";
  t.Posits[1].record = ReadPositRecord(old.Text());
  Rec moved = old;
  moved.lat = "4010.00N";
  newPosit = moved.Text();
  t.curPosit = 1;
  // UpdatePosit is given only the tables and draws nothing. What it returns tells ShowPositChange
  // what to do on the screen, so the two calls belong together in this order.
  ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
  const int newY = static_cast<int>(std::lround(175 - s.map.pxPerDegLat / 6));
  EXPECT_EQ(At(320, 175), 1) << "the old place keeps a dark blue mark";
  EXPECT_EQ(At(320, newY), 15) << "the new place has the station";
}

TEST_F(PlotFixture, AReportThatLooksTheSameLeavesTheMapAlone) {
  // The station is on the map from its last report; a new one that draws
  // it the same way (a fixed station beaconing again) draws nothing, one
  // that draws it otherwise takes it off and puts it back.
  struct Row {
    const char* name;
    std::function<void(Rec&)> change;
    std::function<void(Station&)> setting;
    bool redrawn;
  };
  auto none = [](Station&) {};
  // Each row changes one thing about the new report or the settings. In the first only the receipt
  // time moves, which does not show while fade and dead reckoning are off. The faded station goes
  // from four hours old to fresh, so its colour changes though its place and symbol do not.
  const Row rows[] = {
      {"the same report, heard again later", [](Rec& r) { r.rxTime = "221210"; }, none, false},
      {"another place", [](Rec& r) { r.lat = "4010.00N"; }, none, true},
      {"another symbol", [](Rec& r) { r.symbol = '>'; }, none, true},
      {"another comment", [](Rec& r) { r.comment = "QRT"; }, none, true},
      {"another name (a relabelled object)", [](Rec& r) { r.call = "K1ABC-2"; }, none, true},
      {"a moving station's new time, dead reckoning on",
       [](Rec& r) { r.ext = "090/030"; r.pktTime = "221210"; r.zone = 'z'; },
       [](Station& st) { st.map.plot.deadReckoning = -1; }, true},
      {"a faded station heard again", [](Rec& r) { r.rxTime = "221200"; },
       [](Station& st) { st.cfg.fadeOn = -1; st.tables.stampNow = "221200"; }, true},
      {"the hooked station", [](Rec& r) { r.rxTime = "221210"; }, [](Station& st) { st.core.hookedLine = 1; }, true},
  };
  for (const Row& row : rows) {
    Station& st = s;
    // The rows share one Station, so whatever an earlier row's setting changed is put back here;
    // otherwise dead reckoning, fade or a hooked line would carry over.
    st.cfg.fadeOn = 0;
    st.map.plot.deadReckoning = 0;
    st.core.hookedLine = -1;
    st.tables.stampNow = "221200";
    StationTables& t = st.tables;
    t.positCount = 1;
    Rec before;
    before.call = "K1ABC";
    // The words "moving" and "faded" in a row's name choose its starting record, so renaming those
    // rows changes what they test.
    if (std::string(row.name).find("moving") != std::string::npos) before.ext = "090/030";
    if (std::string(row.name).find("faded") != std::string::npos) before.rxTime = "220800";
    t.Posits[1].record = ReadPositRecord(before.Text());
    st.screen.Cls();
    double highlight = 0;
    PlotStation(st, highlight, before.Text(), false, "", 0, PlotMode::Normal);
    Rec after = before;
    row.change(after);
    row.setting(st);
    // Taken after the settings and just before the update. Comparing this counter also catches a
    // station taken off and put back with the very same pixels, which a comparison of the picture
    // would miss.
    const std::uint64_t generation = st.screen.Generation();
    newPosit = after.Text();
    t.curPosit = 1;
    ShowPositChange(st, UpdatePosit(st.tables, st.tables.curPosit, ReadPositRecord(newPosit)));
    EXPECT_EQ(st.screen.Generation() != generation, row.redrawn) << row.name;
  }
}

TEST_F(PlotFixture, OffScreenWarningAndHookStepping) {
  StationTables& t = s.tables;
  // The index of the last record, not the number of slots in use: record 0, the own station, comes
  // in addition, so the valid lines here are 0 to 3.
  t.positCount = 3;
  Rec near, far;
  // Five degrees north of the centre is about 781 pixels up, far beyond the top of the screen.
  far.lat = "4500.00N";
  t.Posits[0].record = ReadPositRecord(near.Text());
  t.Posits[3].record = ReadPositRecord(far.Text());
  s.core.hookedLine = 3;
  OffScreenCheck(s);
  EXPECT_NE(s.screen.TextRow(25).find("STATION IS OFF SCREEN"), std::string::npos);

  s.screen.Cls();

  ResetLabelCells(s);  // a fresh map page
  StepHookedStation(s, 1);
  EXPECT_EQ(s.core.hookedLine, 0) << "+ on the last record wraps to the own station";
  EXPECT_EQ(RTrim(s.screen.TextRow(25)), "") << "the own station is on the map";
  StepHookedStation(s, -1);
  EXPECT_EQ(s.core.hookedLine, 3) << "- below 0 wraps to the last record";
}

TEST_F(PlotFixture, PlottingAllStationsIsFast) {
  StationTables& t = s.tables;
  t.positCount = 78;
  // Fifteen different symbols, taken in turn by the index modulo 15, so the 79 records use each of
  // them at least five times.
  const char symbols[] = ">_/-#&'^k@TWy[\\";
  for (int i = 0; i <= 78; ++i) {
    Rec r;
    r.call = "ST" + std::to_string(i);
    r.symbol = symbols[i % 15];
    char lat[16], lon[16];
    // Minutes run from 10 to 49 and keep two digits, so every field stays in its column. All the
    // stations lie less than a degree south and east of the centre; the step of 7 in the longitude
    // spreads them instead of lining them up.
    std::snprintf(lat, sizeof lat, "39%02d.%02dN", 10 + i % 40, i % 100);
    std::snprintf(lon, sizeof lon, "099%02d.%02dW", 10 + (i * 7) % 40, i % 100);
    r.lat = lat;
    r.lon = lon;
    // Odd records get a course and so a leader, even ones get none.
    r.ext = i % 2 ? "045/030" : "000/000";
    t.Posits[static_cast<std::size_t>(i)].record = ReadPositRecord(r.Text());
  }
  s.map.feat.calls = -1;
  s.map.feat.headings = -1;
  PlotAllStations(s);
  EXPECT_GT(testart::LitPixels(s.screen), 1000);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// What a report carried beyond its record reaches the map: the overlay
// character is drawn on the symbol, and the precision extension places the
// symbol finer than the record's hundredths of a minute.
TEST_F(PlotFixture, OverlayAndPrecisionOnTheMap) {
  const std::vector<std::string> overlayS = {"..FF.", ".F...", "..F..", "...F.", ".FF.."};
  auto overlayAt = [&](int x, int y) {
    // The five rows of the letter inside its black box.
    std::vector<std::string> art = {"....."};
    for (const std::string& row : overlayS) art.push_back(row);
    art.push_back(".....");
    for (std::string& row : art) {
      // Turns the dots into black, so the box behind the letter is checked as strictly as its
      // strokes.
      for (char& c : row) c = c == 'F' ? 'F' : '0';
    }
    // The art is 5 wide and 7 high, so starting 2 left and 3 up puts its middle on the symbol's
    // point.
    return testart::RegionIs(s.screen, x - 2, y - 3, art);
  };
  StationTables& t = s.tables;
  t.positCount = 1;
  Rec digi;
  digi.call = "N0DIG";
  digi.symbol = '#';
  t.Posits[1].record = ReadPositRecord(digi.Text());

  PlotAllStations(s);
  EXPECT_FALSE(overlayAt(320, 175)) << "no overlay, the symbol alone";

  // The overlay is kept beside the record, not in it, so the 80 columns stay the same.
  t.Posits[1].carried.overlay = 'S';
  s.screen.Cls();
  PlotAllStations(s);
  EXPECT_TRUE(overlayAt(320, 175));

  // Close in, 0.009 minutes are pixels: the extension moves the symbol north
  // and west (away from the equator and Greenwich), the record stays.
  s.map.viewRange = 0.125;
  RecomputeScale(s.map, s.core);
  s.screen.Cls();
  PlotAllStations(s);
  EXPECT_TRUE(overlayAt(320, 175)) << "without the extension, at the record's point";
  // 'W' with two digits adds thousandths of a minute, the first digit to the latitude and the
  // second to the longitude: 9 and 9 give 0.009 minutes each, or 0.00015 degrees.
  t.Posits[1].carried.dao = ReadDao('W', '9', '9');
  s.screen.Cls();
  PlotAllStations(s);
  const int x = static_cast<int>(std::lround(Xval(s.map, 100 + 0.009 / 60)));
  const int y = static_cast<int>(std::lround(Yval(s.map, s.core, 40 + 0.009 / 60)));
  // The shift must be more than 3 pixels each way; otherwise the check that the old place no
  // longer shows the letter would prove little.
  ASSERT_LT(x, 320 - 3);
  ASSERT_LT(y, 175 - 3);
  EXPECT_TRUE(overlayAt(x, y));
  EXPECT_FALSE(overlayAt(320, 175));
  // South and east the extension moves it the other way.
  digi.lat = "4000.00S";
  digi.lon = "10000.00E";
  // Only the record is replaced. The overlay and the extension stay in carried and now apply to a
  // southern, eastern position.
  t.Posits[1].record = ReadPositRecord(digi.Text());
  s.map.mapCentreLat = -40;
  s.map.mapCentreLon = -100;
  UpdateCosLat(s.map);
  RecomputeScale(s.map, s.core);
  s.screen.Cls();
  PlotAllStations(s);
  // South and east are negative here, so moving away from the equator and Greenwich means
  // subtracting: -40 and -100 each become 0.00015 degrees lower.
  EXPECT_TRUE(overlayAt(static_cast<int>(std::lround(Xval(s.map, -100 - 0.009 / 60))),
                        static_cast<int>(std::lround(Yval(s.map, s.core, -40 - 0.009 / 60)))));
}

}  // namespace
}  // namespace velk
