#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/Basic.h"
#include "app/Keys.h"
#include "app/RunStation.h"
#include "core/Station.h"
#include "map/MapDraw.h"
#include "map/Projection.h"
#include "platform/Keyboard.h"
#include "satellite/Elements.h"
#include "satellite/Orbit.h"
#include "satellite/SatTracker.h"
#include "stations/Tables.h"

namespace velk {
namespace {

// Test data, made up for these tests: ZODAR blocks with invented names and
// catalog numbers, all on the MIR default orbit.
std::string Block(const std::string& name, const std::string& catalog) {
  SatelliteState sat;
  SetDefaultElements(sat);
  SatElement e = sat.elements[1];
  e.name = name;
  e.catalog = catalog;
  e.elementSet = "1";
  return ZodarBlock(e);
}

// Test data: two-line sets laid out in the NASA columns. The first moves the
// MIR epoch on by a day; the second is an invented set for catalog 20440; the
// third, for 21807, has lost its line 2.
const char* kTwoLineFile =
    "MIR                     \r\n"
    "1 16609U 86017A   95248.20219120  .00002788  00000-0  42780-4 0  9995\r\n"
    "2 16609  51.6459 122.0823 0003414  62.1935 297.9402 15.57354527545244\r\n"
    "TESTSAT-2 XYZ\r\n"
    "1 20440U 90005A   95246.50000000  .00000100  00000-0  10000-4 0  9991\r\n"
    "2 20440  98.5000 200.0000 0011000  90.0000 270.0000 14.30000000287651\r\n"
    "BROKEN\r\n"
    "1 21807U 91050A   95246.50000000  .00000100  00000-0  10000-4 0  9991\r\n";

class SatTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::temp_directory_path() /
           ("velk-sat-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    s.dir.SetHome(home);
    s.screen.SetFonts(ScreenFonts{});
    // 4 September 1995, 00:51:09 on a PC clock four hours behind UTC:
    // 04:51:09 universal time, the MIR epoch to within a few seconds.
    s.manualClock.Set(WallFromCivil(CivilTime{1995, 9, 4, 0, 51, 9}));
    s.cfg.timeZone = -4;
    MapView& v = s.map;
    v.mapCentreLat = 10;
    v.mapCentreLon = -60;
    v.viewRange = 1024;
    UpdateCosLat(v);
    RecomputeScale(s.map, s.core);
  }
  void TearDown() override { std::filesystem::remove_all(home); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(home / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    const auto text = s.dir.ReadFile(name);
    return text ? *text : "";
  }
  void Type(const std::string& text) { s.keys.PushText(text); }
  std::filesystem::path home;
  Station s;
};

TEST_F(SatTrackerTest, FirstPassSetsUpDefaultsAndLoadsTheOwnFile) {
  Write("VLK.ORB", Block("ALPHA", "11111") + Block("BETA", "22222"));
  SatTracker(s, false);
  EXPECT_EQ(s.sat.elementsState, -1);
  EXPECT_EQ(s.sat.satsLoaded, 2);
  EXPECT_EQ(s.sat.satsTracked, 2);
  EXPECT_EQ(s.sat.elements[1].name, "ALPHA");
  EXPECT_EQ(s.sat.elements[2].catalog, "22222");
  EXPECT_TRUE(s.sat.fixes[2].valid);

  // Later passes only compute: a changed file is not read again.
  Write("VLK.ORB", Block("GAMMA", "33333"));
  SatTracker(s, false);
  EXPECT_EQ(s.sat.elements[1].name, "ALPHA");
}

// Without VLK.ORB nothing is drawn from the decades-old built-in set: no
// "MIR" on the antenna page or the map, only the notice how to load some.
TEST_F(SatTrackerTest, MissingOwnFileIsReportedAndNothingIsDrawn) {
  SatTracker(s, false);
  EXPECT_EQ(s.core.lastError, 53) << "file not found, through the error trap";
  EXPECT_EQ(s.sat.elementsState, -1);
  EXPECT_EQ(s.sat.satsLoaded, 0);
  AzElDisplay(s, true);
  EXPECT_EQ(s.screen.TextDump().find("MIR"), std::string::npos) << s.screen.TextDump();
  EXPECT_EQ(Mid(s.screen.TextRow(22), 30, 20), "NO SATELLITES LOADED");
  s.core.lastError = 0;
  SatTracker(s, false);
  EXPECT_EQ(s.core.lastError, 0) << "the first load is tried once";
  // The loaded set is drawn.
  Write("VLK.ORB", Block("MIR", "16609"));
  Type("4\r\r");  // option 4, the offered VLK.ORB
  SatTracker(s, true);
  EXPECT_EQ(s.sat.satsLoaded, 1);
  ASSERT_TRUE(s.sat.fixes[1].valid);
  EXPECT_EQ(s.sat.fixes[1].orbit, 54524);
}

TEST_F(SatTrackerTest, LoadingADifferentFileTakesNineAndOffersTheSave) {
  std::string big;
  for (int k = 1; k <= 12; ++k) big += Block("SAT" + std::to_string(k), std::to_string(40000 + k));
  Write("BIG.TXT", big);
  Type("4\rbig.txt\r\r");  // option 4, the file, Enter for the default Y
  SatTracker(s, true);
  EXPECT_EQ(s.core.screenMode, ScreenMode::ElementSets);
  EXPECT_EQ(s.screen.TextRow(2).substr(4, 30), " SATELLITE KEPLERIAN ELEMENTS ");
  EXPECT_EQ(RTrim(s.screen.TextRow(14)), " 1 - Enter initial NASA Object or Catalog numbers to be tracked.");
  EXPECT_EQ(s.sat.satsLoaded, 9);
  EXPECT_EQ(s.sat.satsTracked, 9);
  EXPECT_EQ(s.sat.elements[9].name, "SAT9");
  const auto saved = ReadZodarBlocks(Read("VLK.ORB"));
  ASSERT_EQ(saved.size(), 9u);
  EXPECT_EQ(saved[8].catalog, "40009");
}

TEST_F(SatTrackerTest, SaveQuestionAnsweredNoKeepsTheOwnFile) {
  Write("VLK.ORB", Block("OWN", "11111"));
  Write("OTHER.ORB", Block("OTHER", "22222"));
  SatTracker(s, false);
  Type("4\rother.orb\rn\r");
  SatTracker(s, true);
  EXPECT_EQ(s.sat.elements[1].name, "OTHER");
  EXPECT_EQ(ReadZodarBlocks(Read("VLK.ORB"))[0].name, "OWN");
}

TEST_F(SatTrackerTest, TwoLineUpdateTakesWholeSetsOfTrackedNumbers) {
  Write("VLK.ORB", Block("MIR", "16609"));
  SatTracker(s, false);
  // Track the three default numbers again.
  s.sat.elements[2].catalog = "20440";
  s.sat.elements[3].catalog = "21807";
  s.sat.satsTracked = 3;
  Write("NASA.TLE", kTwoLineFile);
  Type("2\rNASA.TLE\r\r");
  SatTracker(s, true);
  const SatelliteState& sat = s.sat;
  EXPECT_EQ(sat.elements[1].name, "MIR");
  EXPECT_DOUBLE_EQ(sat.elements[1].epochDay, 248.2021912);
  EXPECT_EQ(sat.elements[2].name, "TESTSAT-2") << "first 10 characters of the line before, trimmed";
  EXPECT_EQ(sat.elements[2].inclination, Single(98.5));
  EXPECT_DOUBLE_EQ(sat.elements[2].meanMotion, 14.3);
  EXPECT_EQ(sat.elements[3].meanMotion, 0) << "a set without its line 2 changes nothing";
  EXPECT_EQ(sat.satsLoaded, 2) << "the updated entries are in use";
  EXPECT_EQ(RTrim(s.screen.TextRow(4)), "Scanning the file NASA.TLE for these satellites...")
      << "the file work's output replaces the explanations";
  EXPECT_EQ(RTrim(s.screen.TextRow(8)), "TESTSAT-2");
  const auto saved = ReadZodarBlocks(Read("VLK.ORB"));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].name, "TESTSAT-2");

  // A file without any tracked number leaves the table as it was.
  Write("NONE.TLE", "X\r\n1 99999U\r\n2 99999\r\n");
  Type("2\rNONE.TLE\rn\r");
  SatTracker(s, true);
  EXPECT_EQ(s.sat.satsLoaded, 2);
  EXPECT_EQ(s.sat.elements[2].name, "TESTSAT-2");
}

TEST_F(SatTrackerTest, ZodarUpdateTouchesOnlyTrackedEntries) {
  Write("VLK.ORB", Block("ONE", "11111") + Block("TWO", "22222"));
  SatTracker(s, false);
  std::string update = Block("TWO NEW", "22222") + Block("STRANGER", "99999");
  update.replace(update.find("Epoch time:     95247"), 21, "Epoch time:     95250");
  Write("UPD.ORB", update);
  Type("3\rupd.orb\rn\r");
  SatTracker(s, true);
  EXPECT_EQ(s.sat.elements[1].name, "ONE");
  EXPECT_EQ(s.sat.elements[2].name, "TWO NEW");
  EXPECT_EQ(s.sat.satsLoaded, 2);
  EXPECT_NE(s.screen.TextDump().find("TWO NEW    Catalog number: 22222"), std::string::npos)
      << "name, a tab to column 12 and the catalog line";
  EXPECT_EQ(s.screen.TextDump().find("STRANGER"), std::string::npos);
}

TEST_F(SatTrackerTest, EnteringCatalogNumbers) {
  Write("VLK.ORB", Block("MIR", "16609"));
  Type("1\r11111\r 22222 \r\r\r");  // option 1, two numbers, Enter ends, then no option
  SatTracker(s, true);
  EXPECT_EQ(s.sat.elements[1].catalog, "11111");
  EXPECT_EQ(s.sat.elements[2].catalog, "22222");
  EXPECT_EQ(s.sat.satsTracked, 2);
  EXPECT_EQ(s.sat.satsLoaded, 1);
  EXPECT_EQ(s.sat.elements[1].name, "MIR") << "the first automatic load does not replace the operator's numbers";
}

// The operator's VLK.ORB is read before any file work, so a first update
// after start-up or a mistyped name never puts the built-in set over it; a
// save with fewer sets than the file held needs a plain yes; a typed number
// without its leading zeros matches; an update that found nothing saves nothing.
TEST_F(SatTrackerTest, FileWorkRightAfterStartUpKeepsTheOwnSets) {
  const std::string own = Block("ONE", "11111") + Block("TWO", "20440") + Block("THREE", "33333");
  const std::string shortTle =
      "LEADZERO\r\n"
      "1 07530U 74089B   95246.50000000  .00000100  00000-0  10000-4 0  9991\r\n"
      "2 07530 101.7000 200.0000 0011000  90.0000 270.0000 12.53000000287651\r\n";
  struct Row {
    const char* name;
    bool ownFile;           // VLK.ORB is there at start
    const char* keys;       // the KEPS menu, as typed
    std::vector<std::string> savedNames;  // VLK.ORB afterwards (empty: not there)
    const char* screenText; // found somewhere on the screen afterwards
  };
  const Row rows[] = {
      {"two-line update first thing", true, "2\rNASA.TLE\r\r", {"ONE", "TESTSAT-2", "THREE"}, ""},
      {"mistyped name", true, "4\rNOSUCH.ORB\r", {"ONE", "TWO", "THREE"}, "NOSUCH.ORB-NotFound"},
      {"fewer sets, not confirmed", true, "4\rSHORT.ORB\r\r\r", {"ONE", "TWO", "THREE"},
       "VLK.ORB holds 3 sets; replace them with these 1"},
      {"fewer sets, confirmed", true, "4\rSHORT.ORB\r\ry\r", {"SHORT"}, ""},
      {"number without its leading zeros", false, "1\r7530\r\r2\rLEAD.TLE\r\r", {"LEADZERO"}, ""},
      {"update that matched nothing", false, "1\r99999\r\r2\rLEAD.TLE\r", {}, ""},
  };
  for (const Row& row : rows) {
    // Each row is a station just started.
    s.sat = SatelliteState{};
    s.screen.Cls();
    std::filesystem::remove(home / "VLK.ORB");
    if (row.ownFile) Write("VLK.ORB", own);
    Write("NASA.TLE", kTwoLineFile);
    Write("LEAD.TLE", shortTle);
    Write("SHORT.ORB", Block("SHORT", "44444"));
    Type(row.keys);
    SatTracker(s, true);
    std::vector<std::string> names;
    for (const SatElement& e : ReadZodarBlocks(Read("VLK.ORB"))) names.push_back(e.name);
    EXPECT_EQ(names, row.savedNames) << row.name;
    EXPECT_NE(s.screen.TextDump().find(row.screenText), std::string::npos) << row.name;
    EXPECT_EQ(s.screen.TextDump().find("COMM"), std::string::npos) << row.name;
  }
}

TEST_F(SatTrackerTest, FreshStationSaysWhichFileIsMissingAndHowToLoadSets) {
  SatTracker(s, false);
  const std::string text = s.screen.TextDump();
  EXPECT_NE(text.find("VLK.ORB not found"), std::string::npos) << text;
  EXPECT_NE(text.find("F K, option 2 or 4"), std::string::npos) << text;
  EXPECT_EQ(text.find("COMM-NotFound"), std::string::npos) << text;
}

TEST_F(SatTrackerTest, ExtremeElementsFromAFileDrawWithoutFault) {
  std::string file;
  for (const char* v : {"3E+38", "-3E+38", "1E-30", "-1", "0"}) {
    file += std::string("Satellite:      X\r\nCatalog number: 1\r\nEpoch time:     ") + v + "\r\n";
    file += "Element set:    1\r\n";
    for (int k = 0; k < 8; ++k) file += std::string("Value:          ") + v + "\r\n";
    file += "Checksum:        0\r\n\r\n";
  }
  Write("VLK.ORB", file);
  SatTracker(s, false);
  EXPECT_EQ(s.sat.satsLoaded, 5);
  AzElDisplay(s, true);
  s.core.screenMode = ScreenMode::Map;
  s.sat.satLabels = true;
  SatTracker(s, false);
  s.core.fastOrbits = -1;
  for (int i = 0; i < 3; ++i) SatTracker(s, false);
}

TEST_F(SatTrackerTest, NoSatellitesLoaded) {
  Write("VLK.ORB", "nothing in here\r\n");
  SatTracker(s, false);
  EXPECT_EQ(s.sat.satsLoaded, 0);
  EXPECT_EQ(Mid(s.screen.TextRow(22), 30, 20), "NO SATELLITES LOADED");
  // The bell sounds as the page is drawn, not on every pass after it.
  AzElDisplay(s, true);
  SatTracker(s, false);
  EXPECT_EQ(s.recordingSpeaker.bells, 1);
}

TEST_F(SatTrackerTest, FastModeRunsTheClockAheadAndResetsWhenOff) {
  Write("VLK.ORB", Block("MIR", "16609"));  // the element set, as the operator loaded it
  SatTracker(s, false);
  s.core.fastOrbits = -1;
  for (int i = 0; i < 3; ++i) SatTracker(s, false);
  EXPECT_NEAR(s.sat.fastOffset, 3 * 6.6E-05, 1e-12);
  const double before = s.sat.fixes[1].meanAnomalyRad;
  SatTracker(s, false);
  // 6.6E-05 days x 15.57 revolutions a day, in radians.
  EXPECT_NEAR(s.sat.fixes[1].meanAnomalyRad - before, 6.6E-05 * 15.57354527 * 6.283185307, 1e-4);
  s.core.fastOrbits = 0;
  SatTracker(s, false);
  EXPECT_EQ(s.sat.fastOffset, 0);
}

TEST_F(SatTrackerTest, FastModePacesTheLoopInsteadOfWaitingForHousekeeping) {
  s.core.lastHousekeeping = s.Mono();
  const double start = s.manualClock.WallSeconds();
  SleepUntilNextEvent(s);
  EXPECT_GT(s.manualClock.WallSeconds() - start, 1) << "without the preview the loop waits for housekeeping";
  s.core.lastHousekeeping = s.Mono();
  s.core.fastOrbits = -1;
  const double fastStart = s.manualClock.WallSeconds();
  SleepUntilNextEvent(s);
  const double waited = s.manualClock.WallSeconds() - fastStart;
  EXPECT_GT(waited, 0) << "no busy loop";
  EXPECT_LE(waited, kFastOrbitTurnSeconds + 1e-9);
}

TEST_F(SatTrackerTest, UniversalTimeIsThePcClockLessTheTimeZone) {
  struct Row {
    double zone;
    int zulu;
    double expected;  // seconds from the start of the clock's date
  };
  const double clock = 51 * 60 + 9;  // the fixture's clock reads 00:51:09
  const Row rows[] = {
      {-5, 0, 5 * 3600 + clock},
      {-8, 0, 8 * 3600 + clock},
      {0, 0, clock},
      {2, 0, -2 * 3600 + clock},   // the UTC day before the clock's date
      {5.5, 0, -5.5 * 3600 + clock},
      {-8, -1, clock},             // a PC clock on UTC is taken as it is
  };
  for (const Row& row : rows) {
    s.cfg.timeZone = row.zone;
    s.cfg.pcClockZulu = row.zulu;
    EXPECT_EQ(TrackerUtcSeconds(s), row.expected) << "zone " << row.zone << " zulu " << row.zulu;
  }
}

// The antenna page from 10 N, 60 W, where MIR stands at azimuth 146.40 and
// elevation 10.24 (the independent values of the orbit tests).
TEST_F(SatTrackerTest, AntennaPageOnTheCharacterGrid) {
  Write("VLK.ORB", Block("MIR", "16609"));  // the element set, as the operator loaded it
  SatTracker(s, false);
  s.map.cursorText = "3944.50N/10459.00W";  // the cursor on a hooked station
  AzElDisplay(s, true);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Antenna);
  struct Cell {
    const char* name;
    int row, column;
    std::string text;
  };
  const Cell cells[] = {
      {"elevation scale at elMin", 22, 1, "-64"},
      {"elevation 0", 16, 1, "  0"},
      {"elevation 96", 7, 1, " 96"},
      {"azimuth scale at azMin", 22, 6, "54"},
      {"azimuth 150", 22, 30, "150"},
      {"azimuth 342", 22, 78, "342"},
      {"satellite azimuth", 2, 17, "Az 146"},
      {"satellite elevation", 3, 17, "El  10"},
      // x = (146.40 - 54) x 2 + 54 = 238.8, y = 308 - 74.24 x 42 / 32 = 210.6:
      // row CINT(15.04) = 15, column CINT(29.85) = 30, the name 2 further.
      {"satellite name", 15, 32, "MIR"},
      // The cursor's readout box keeps its rows whole beside them.
      {"readout", 1, 1, " Rng1024 Nmiles "},
      {"readout latitude", 2, 1, " Lat  39 44.50N"},
      {"readout longitude", 3, 1, " Lon 104 59.00W"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(Mid(s.screen.TextRow(c.row), c.column, static_cast<int>(c.text.size())), c.text) << c.name;
  EXPECT_EQ(Mid(s.screen.TextRow(7 - 3), 1, 3), "   ") << "128 is above the scale's 100";
  EXPECT_EQ(s.screen.Point(239, 211), 4) << "the satellite's disc";
  EXPECT_EQ(s.screen.Point(100, 100), 3) << "sky";
  EXPECT_EQ(s.screen.Point(10, 100), 7) << "left scale";
  EXPECT_EQ(s.screen.Point(300, 320), 10) << "ground band";

  // The next pass writes no name: labels are for the first pass only.
  s.screen.Print(15, 32, "   ", 15, 0);
  SatTracker(s, false);
  EXPECT_EQ(Mid(s.screen.TextRow(15), 32, 3), "   ");
}

TEST_F(SatTrackerTest, SatelliteOutsideTheWindowIsNotDrawn) {
  SatTracker(s, false);
  struct Row {
    const char* name;
    double centreAz, centreEl, scale;
  };
  const Row rows[] = {
      {"left of azMin", 300, 32, 32},  // azMin 172
      {"below elMin", 180, 90, 16},    // elMin 42
  };
  for (const Row& r : rows) {
    s.sat.window.centreAz = r.centreAz;
    s.sat.window.centreEl = r.centreEl;
    SetAzElScale(s.sat.window, r.scale);
    AzElDisplay(s, true);
    EXPECT_EQ(s.screen.TextDump().find("MIR"), std::string::npos) << r.name;
    for (int y = 0; y < 290; ++y)
      for (int x = 33; x < 640; ++x) ASSERT_NE(s.screen.Point(x, y), 4) << r.name << " at " << x << "," << y;
  }
}

TEST_F(SatTrackerTest, SurveyedHorizonIsUsedAtTheOwnPosition) {
  SatTracker(s, false);
  std::string own = NewPositRecord(Call10("N0CALL"), "041200 ");
  SetField(own, PositLayout::position, "1000.00N/06000.00E>");
  s.tables.Posits[0].record = ReadPositRecord(own);
  auto& h = s.core.horizon;
  const double points[4][4] = {{60, 20, 60, 6}, {100, 10, 60, 6}, {200, 5, 60, 6}, {300, 15, 60, 6}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) h[static_cast<std::size_t>(k)][static_cast<std::size_t>(i + 1)] = points[i][k];
  s.core.horizonCount = 4;
  AzElDisplay(s, false);
  // Azimuth 100, elevation 10: x = (100 - 54) x 2 + 54 = 146, y = 308 - 74 x 42 / 32 = 210.9;
  // the box reaches azimuth 110 (x 166) and the bottom.
  EXPECT_EQ(s.screen.Point(150, 215), 6);
  EXPECT_EQ(s.screen.Point(150, 205), 3) << "sky above the surveyed point";

  // Numbers from the file beyond any colour or screen position draw without fault.
  h[3][2] = 1e30;
  h[0][3] = -1e30;
  h[2][4] = 1e30;
  AzElDisplay(s, false);

  s.core.horizonCount = 3;  // too few points: the made-up skyline
  AzElDisplay(s, false);
  EXPECT_NE(s.screen.Point(150, 215), 6);
}

TEST_F(SatTrackerTest, MapOverlayDrawsTheEntryNumber) {
  Write("VLK.ORB", Block("MIR", "16609"));  // the element set, as the operator loaded it
  SatTracker(s, false);
  s.core.screenMode = ScreenMode::Map;
  s.core.satOverlay = -1;
  s.screen.Cls();
  s.sat.satLabels = true;
  SatTracker(s, false);
  const SatFix& f = s.sat.fixes[1];
  const double x = Xval(s.map, f.subLon), y = Yval(s.map, s.core, f.subLat);
  // The digit symbol is a filled box (x - 4, y - 4)..(x + 5, y + 3), 80
  // pixels, in colour 15 with the digit in black.
  int white = 0;
  for (int py = ToPixel(y) - 6; py <= ToPixel(y) + 6; ++py)
    for (int px = ToPixel(x) - 6; px <= ToPixel(x) + 6; ++px) white += s.screen.Point(px, py) == 15;
  EXPECT_GT(white, 50);
  EXPECT_LE(white, 80);
  const double rh = s.core.RowHeight();
  EXPECT_EQ(Mid(s.screen.TextRow(static_cast<int>(Cint(y / rh))), static_cast<int>(Cint(x / 8 - 3)), 3), "MIR");
  EXPECT_FALSE(s.sat.satLabels);
}

// The names go out over every map drawn anew, once: a pass over the same map
// draws the numbers alone.
TEST_F(SatTrackerTest, SatellitesAreNamedOnceOverEachFreshMap) {
  Write("VLK.ORB", Block("MIR", "16609"));
  SatTracker(s, false);
  s.core.satOverlay = -1;
  const auto nameShown = [&] {
    const SatFix& f = s.sat.fixes[1];
    const double x = Xval(s.map, f.subLon), y = Yval(s.map, s.core, f.subLat);
    const double rh = s.core.RowHeight();
    return Mid(s.screen.TextRow(static_cast<int>(Cint(y / rh))), static_cast<int>(Cint(x / 8 - 3)), 3) == "MIR";
  };
  const struct {
    const char* name;
    bool freshMap;
    bool named;
  } steps[] = {
      {"first pass over a fresh map", true, true},
      {"next pass over the same map", false, false},
      {"a map drawn anew", true, true},
  };
  for (const auto& step : steps) {
    if (step.freshMap) DrawMapLines(s);
    else s.screen.Cls();
    SatTracker(s, false);
    EXPECT_EQ(nameShown(), step.named) << step.name;
  }
}

TEST_F(SatTrackerTest, AntennaPageKeys) {
  SatTracker(s, false);
  AzElDisplay(s, true);
  struct Row {
    const char* name;
    std::string key;
    double scale, azMin, elMin;
  };
  const Row rows[] = {
      {"PgUp doubles", ExtendedKey(scan::PgUp), 64, 180 - 256, 32 - 192},
      {"no more than 64", ExtendedKey(scan::PgUp), 64, 180 - 256, 32 - 192},
      {"Ctrl-PgDn by 0.125", ExtendedKey(scan::CtrlPgDn), 8, 180 - 32, 32 - 24},
      {"Right moves a division", ExtendedKey(scan::Right), 8, 188 - 32, 32 - 24},
      {"Up moves a division", ExtendedKey(scan::Up), 8, 188 - 32, 40 - 24},
      {"Ctrl-PgDn to the floor", ExtendedKey(scan::CtrlPgDn), 1, 188 - 4, 40 - 3},
      {"no less than 0.5", ExtendedKey(scan::CtrlPgDn), 0.5, 188 - 2, 40 - 1.5},
      {"End resets", ExtendedKey(scan::End), 32, 54, -64},
  };
  for (const Row& r : rows) {
    s.core.key = r.key;
    DispatchKey(s);
    EXPECT_EQ(s.core.screenMode, ScreenMode::Antenna) << r.name;
    EXPECT_EQ(s.sat.window.scale, r.scale) << r.name;
    EXPECT_EQ(s.sat.window.azMin, r.azMin) << r.name;
    EXPECT_EQ(s.sat.window.elMin, r.elMin) << r.name;
  }
  EXPECT_FALSE(AzElKey(s, "A")) << "other keys are not the page's";
}

}  // namespace
}  // namespace velk
