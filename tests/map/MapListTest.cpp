/*
 * Exercises the map list from reading it through choosing, loading and drawing maps to the keys
 * and menus that change the view. A typical test writes a list and small map files into a
 * temporary home, calls ReadMapList, then lets SelectAndDraw or a key handler work on one Station.
 * Results are read back from the station's map and core fields and from the text and pixels of its
 * screen. ReadMapList has to come before selection or loading, because entries are addressed by
 * their 1-based place in the list, while cache slots count from 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Basic.h"
#include "core/Station.h"
#include "map/Cursor.h"
#include "map/MapDraw.h"
#include "map/MapKeys.h"
#include "map/MapList.h"
#include "map/Projection.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// A station whose home is a fresh directory with a MAPS folder.
class MapListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the tests of one run in separate directories. The seed alone would not,
    // since it is the same for the whole run.
    home = fs::temp_directory_path() /
           ("velk-maplist-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The path can repeat from run to run, so files left by an interrupted run are cleared first;
    // a stale list would break the tests that need it missing. Removing a path that does not exist
    // is no error.
    fs::remove_all(home);
    fs::create_directories(home / "MAPS");
    s.dir.SetHome(home);
    s.map.mapListName = "MAPLIST.TST";
  }
  void TearDown() override { fs::remove_all(home); }

  void Write(const std::string& relative, const std::string& text) {
    // Binary mode keeps the CR LF pairs exactly as given on any platform. The temporary stream
    // closes at the end of the statement, so the file is complete before the station reads it, and
    // writing the same name again replaces the old text.
    std::ofstream(home / relative, std::ios::binary) << text;
  }
  // A tiny compressed map: one polyline of colour 2 from (0,0) to (100,0) units.
  static std::string SmallMap(double refLat, double refLon, double scale) {
    // The caller picks the reference point and scale; the line itself stays the same. Tests that
    // need to tell two maps apart therefore do it by file name and slot, not by what is drawn.
    return Str(refLat) + " ,lat\r\n" + Str(refLon) + " ,lon\r\n" + Str(scale) +
           " ,scale\r\n0 ,\r\n0 ,\r\n0 ,\r\n0 ,\r\nCompressed\r\n 0,0\r\n2 ,road\r\n" +
           EncodeCompressedPoint({1, 0}) + "\r\n" + EncodeCompressedPoint({100, 0}) + "\r\n 0,-1\r\n0 ,end\r\n";
  }
  static std::string ListHead(double lat, double lon, double range) {
    // Entries are appended straight after the BEGIN line, as name, latitude, longitude, range and
    // an optional description. The range goes in unrounded, so a test can pass 3000 to see what
    // ReadMapList makes of it.
    return Str(lat) + " ,default latitude\r\n" + Str(lon) + " ,default longitude\r\n" + Str(range) +
           " ,range\r\n0 ,unused\r\nfree text\r\n* BEGIN *\r\n";
  }

  fs::path home;
  Station s;
};

TEST_F(MapListFixture, ListDefaultBecomesTheViewForANewUser) {
  Write("MAPLIST.TST", ListHead(40, 100, 3000) + "WORLD.MAP,0,0,20000,whole world\r\n");
  // No view was configured, so the list default supplies the centre, the cursor and hot view 1.
  // Its range is rounded down to a power of two: 3000 becomes 2048.
  ReadMapList(s);
  EXPECT_EQ(s.map.mapCount, 1);
  EXPECT_EQ(s.map.listDefault.range, 2048);
  EXPECT_EQ(s.map.hotViews[1].lat, 40);
  EXPECT_EQ(s.map.hotViews[1].lon, 100);
  EXPECT_EQ(s.map.mapCentreLat, 40);
  EXPECT_EQ(s.map.viewRange, 2048);
  EXPECT_EQ(s.map.cursorLat, 40);
  EXPECT_FALSE(s.core.quit);
}

TEST_F(MapListFixture, ConfiguredCentreStaysAndTheOperatorIsTold) {
  Write("MAPLIST.TST", ListHead(40, 100, 3000) + "WORLD.MAP,0,0,20000\r\n");
  // This must run before ReadMapList, which otherwise takes the list default as the view. The
  // range 100 is shown as 64, while homeView keeps the 100 as configured.
  TakeConfiguredView(s, 30, 90, 100);
  ReadMapList(s);
  EXPECT_EQ(s.map.mapCentreLat, 30);
  EXPECT_EQ(s.map.viewRange, 64) << "the configured range is rounded down too";
  // The cursor goes to the list default although the view does not. That is what lets HOME, which
  // redraws around the cursor, bring the operator to the new default.
  EXPECT_EQ(s.map.cursorLat, 40);
  EXPECT_NE(s.screen.TextRow(25).find("Hit HOME to redraw map at new MAPLIST default"), std::string::npos);
  EXPECT_EQ(s.map.homeView.range, 100);
}

TEST_F(MapListFixture, MissingListEndsTheRunReadablyWithoutACentre) {
  // No key is queued in this test, so the wait behind the message has to end by itself. The clock
  // is read on both sides to show that it really waited.
  const MonoTime before = s.Mono();
  ReadMapList(s);
  EXPECT_TRUE(s.core.quit);
  EXPECT_NE(s.screen.TextDump().find("Can't run without MAPLIST.TST file!"), std::string::npos);
  EXPECT_NE(s.screen.TextDump().find("Hit any key to end VELK."), std::string::npos);
  EXPECT_GE(s.Mono() - before, 30) << "the message stays up until a key";
  EXPECT_EQ(s.core.failedStart, "Can't run without MAPLIST.TST file!") << "and makes the run a failure";
}

TEST_F(MapListFixture, MissingListWithACentreFallsBackToTheShippedList) {
  // A new station is used because this case needs a different list name and a configured centre.
  // It shares the fixture's home, so Write still puts files where it looks.
  Station t;
  t.dir.SetHome(home);
  Write("MAPLIST.USA", ListHead(40, 100, 3000) + "WORLD.MAP,0,0,20000\r\n");
  t.map.mapListName = "MAPLIST.ABC";
  TakeConfiguredView(t, 30, 90, 100);
  ReadMapList(t);
  EXPECT_FALSE(t.core.quit);
  EXPECT_EQ(t.map.mapListName, "MAPLIST.USA");
  EXPECT_EQ(t.map.mapCount, 1) << "the fallback list is read";
  EXPECT_EQ(t.map.mapCentreLat, 30) << "the configured centre stays";
  EXPECT_TRUE(t.core.failedStart.empty());

  // Without the fallback too, nothing can be drawn: the run ends.
  fs::remove(home / "MAPLIST.USA");
  // The message names MAPLIST.USA, not the MAPLIST.ABC asked for, because the fallback is the last
  // list tried.
  Station u;
  u.dir.SetHome(home);
  u.map.mapListName = "MAPLIST.ABC";
  TakeConfiguredView(u, 30, 90, 100);
  ReadMapList(u);
  EXPECT_TRUE(u.core.quit);
  EXPECT_NE(u.screen.TextDump().find("Can't run without MAPLIST.USA file!"), std::string::npos);
  EXPECT_FALSE(u.core.failedStart.empty());
}

TEST_F(MapListFixture, TooManyMapsAreReportedAndTheRestIsKept) {
  std::string list = ListHead(40, 100, 8192);
  // 168 is the smallest count that brings the warning; the second half of the test shows that 167
  // passes silently. The 168 entries read so far stay in the list.
  for (int i = 1; i <= 168; ++i) list += "M" + std::to_string(i) + ".MAP,40,100,100\r\n";
  Write("MAPLIST.TST", list);
  const MonoTime before = s.Mono();
  ReadMapList(s);
  EXPECT_EQ(s.map.mapCount, 168);
  EXPECT_NE(s.screen.TextRow(12).find("Too many MAPS in MAPLIST.map file"), std::string::npos);
  // find counts from 0, so 15 pins the text to the sixteenth column. The check is for an exact
  // position, not just for presence.
  EXPECT_EQ(s.screen.TextRow(14).find("Remove mapnames for maps you dont need from the file."), 15u);
  EXPECT_GE(s.Mono() - before, 4);

  // A fresh station has a blank screen history, so a warning left from the first half cannot be
  // mistaken for a new one.
  Station t;
  t.dir.SetHome(home);
  t.map.mapListName = "MAPLIST.TST";
  list = ListHead(40, 100, 8192);
  for (int i = 1; i <= 167; ++i) list += "M" + std::to_string(i) + ".MAP,40,100,100\r\n";
  Write("MAPLIST.TST", list);
  ReadMapList(t);
  EXPECT_EQ(t.map.mapCount, 167);
  EXPECT_EQ(t.screen.TextDump().find("Too many"), std::string::npos);
}

TEST_F(MapListFixture, SelectionTakesTheLastEntryThatHoldsTheView) {
  // Order matters here, since a later entry that holds the view beats an earlier one. The starred
  // line takes no number, which makes STATE.MAP entry 3, CITY.MAP 4 and FARAWAY.MAP 5.
  Write("MAPLIST.TST", ListHead(40, 100, 8192) +
                           "WORLD.MAP,0,0,20000\r\n"
                           "USA.MAP,40,100,2000\r\n"
                           "*COMMENTED,40,100,10\r\n"
                           "STATE.MAP,40,100,300\r\n"
                           "CITY.MAP,40.1,100.1,40\r\n"
                           "FARAWAY.MAP,10,10,3000\r\n");
  ReadMapList(s);
  ASSERT_EQ(s.map.mapCount, 5) << "the starred name is not a map";
  EXPECT_EQ(RTrim(s.map.maps[3].name), "STATE.MAP");
  struct Row {
    const char* name;
    double lat, lon, range;
    // Both are 1-based entry numbers. alt is the map that held the view before the selected one in
    // list order, or the selected map itself when no other holds it.
    int selected, alt;
  };
  // For the state row, a view of 128 at 40,100 fits WORLD, USA and STATE, so 3 is selected and 2
  // is the alternate. The edge row moves the centre half a degree north of the city: CITY.MAP
  // drops out and the answer falls back to 3 and 2.
  const Row rows[] = {
      {"only the world fits", 40, 100, 8192, 1, 1},
      {"country", 40, 100, 1024, 2, 1},
      {"state", 40, 100, 128, 3, 2},
      {"city", 40.1, 100.1, 16, 4, 3},
      {"edge of the city not held", 40.6, 100.1, 16, 3, 2},
      {"far away", 10, 10, 1024, 5, 1},
  };
  for (const Row& r : rows) {
    s.map.mapCentreLat = r.lat;
    s.map.mapCentreLon = r.lon;
    s.map.viewRange = r.range;
    // The centre was set by hand, so the cosine of its latitude has to be brought up to date
    // before SelectMap measures against the entries. Without it a row would be judged with the
    // previous row's latitude.
    UpdateCosLat(s.map);
    SelectMap(s);
    EXPECT_EQ(s.map.selectedMap, r.selected) << r.name;
    EXPECT_EQ(s.map.altMap, r.alt) << r.name;
  }
}

TEST_F(MapListFixture, SlotsFillInTurnThenTheLeastUsedIsReplaced) {
  // Use counts after four maps were loaded and drawn a different number of times.
  struct Step {
    const char* name;
    std::array<double, 4> counts;
    // 0 to 3 names the slot to use next; 4 means that the four slots are full and the use counts
    // decide.
    int nextSlot;
    int chosen;
    std::array<double, 4> countsAfter;
  };
  // With counts 5, 2, 7, 3 and nextSlot 4, slot 1 has the lowest count and is chosen, and the four
  // counts restart at 1 so old use does not weigh for ever. In the last row nextSlot is 2, so slot
  // 2 is taken despite its count of 9, and the counts stay as they were.
  const Step steps[] = {
      {"free slot used as it is", {5, 0, 0, 0}, 1, 1, {5, 0, 0, 0}},
      {"least used replaced", {5, 2, 7, 3}, 4, 1, {1, 1, 1, 1}},
      {"first of equal counts", {4, 2, 2, 9}, 4, 1, {1, 1, 1, 1}},
      {"slot after the replaced one is next", {1, 1, 9, 1}, 2, 2, {1, 1, 9, 1}},
  };
  for (const Step& st : steps) {
    Station t;
    for (int k = 0; k < 4; ++k) t.map.slots[static_cast<std::size_t>(k)].useCount = st.counts[static_cast<std::size_t>(k)];
    t.map.nextSlot = st.nextSlot;
    EXPECT_EQ(ChooseSlot(t), st.chosen) << st.name;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(t.map.slots[static_cast<std::size_t>(k)].useCount, st.countsAfter[static_cast<std::size_t>(k)])
          << st.name << " slot " << k;
  }
}

TEST_F(MapListFixture, FifthMapReplacesTheLeastUsedAndTheNextGoesAfterIt) {
  std::string list = ListHead(40, 100, 8192);
  for (int i = 1; i <= 6; ++i) {
    list += "M" + std::to_string(i) + ".MAP,40,100,100\r\n";
    Write("MAPS/M" + std::to_string(i) + ".MAP", SmallMap(41, 101, 100));
  }
  // Entry 7 has no map file and is never loaded here. Entry 8 repeats the name of entry 1, which
  // sets up the shared slot checked at the end.
  list += "SAME.MAP,40,100,100\r\nM1.MAP,40,100,100\r\n";
  Write("MAPLIST.TST", list);
  ReadMapList(s);
  // Four loads fill slots 0 to 3 in order and leave nextSlot at 4, the state in which a
  // replacement is due.
  for (int e = 1; e <= 4; ++e) ASSERT_TRUE(LoadMap(s, e));
  EXPECT_EQ(s.map.nextSlot, 4);
  // Counts 3, 1, 5, 2 make slot 1 the least used, so M5.MAP has to land there.
  s.map.slots[0].useCount = 3;
  s.map.slots[1].useCount = 1;
  s.map.slots[2].useCount = 5;
  s.map.slots[3].useCount = 2;
  ASSERT_TRUE(LoadMap(s, 5));
  EXPECT_EQ(s.map.slotShown, 1);
  EXPECT_EQ(RTrim(s.map.slots[1].name), "M5.MAP");
  // A high count would protect slot 2 if the counts were consulted. They are not, because nextSlot
  // moved to 2 after slot 1 was replaced.
  s.map.slots[2].useCount = 50;
  ASSERT_TRUE(LoadMap(s, 6));
  EXPECT_EQ(s.map.slotShown, 2) << "the slot after the replaced one, whatever its count";

  // An entry whose name is already cached shares its slot: no load.
  s.map.mapCentreLat = 40;
  s.map.mapCentreLon = 100;
  s.map.viewRange = 16;
  // -1 means that no slot is locked; a lock would keep SelectMap from choosing. All eight entries
  // have the same centre and range, so the last one wins.
  s.map.lockedSlot = -1;
  UpdateCosLat(s.map);
  SelectMap(s);
  EXPECT_EQ(s.map.selectedMap, 8);
  DrawSelected(s);
  // M1.MAP still sits in slot 0, as the two replacements hit slots 1 and 2. An unchanged nextSlot
  // of 3 shows that nothing was loaded.
  EXPECT_EQ(s.map.slotShown, 0);
  EXPECT_EQ(s.map.nextSlot, 3);
}

TEST_F(MapListFixture, MissingMapFileFallsBackToSlotZero) {
  Write("MAPLIST.TST", ListHead(40, 100, 8192) + "WORLD.MAP,0,0,20000\r\nGONE.MAP,40,100,2000\r\n");
  // Only the first entry gets a file. The opening view of 8192 is too wide for GONE.MAP, so
  // WORLD.MAP is loaded into slot 0 and is there to fall back on.
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  ReadMapList(s);
  SelectAndDraw(s);
  EXPECT_FALSE(s.core.quit);
  EXPECT_EQ(RTrim(s.map.slots[0].name), "WORLD.MAP");
  // A view of 512 fits inside GONE.MAP's 2000, so the missing map is now the one selected. The
  // selection stays on entry 2 even though slot 0 is what gets shown.
  s.map.viewRange = 512;
  SelectAndDraw(s);
  EXPECT_EQ(s.map.selectedMap, 2);
  EXPECT_EQ(s.map.slotShown, 0);
  EXPECT_EQ(s.map.nextSlot, 1) << "a missing file takes no slot";
  EXPECT_EQ(s.screen.TextRow(25).find("LOADING  NEW  MAP  (GONE.MAP)"), std::string::npos)
      << "the loading line gives way to the drawn map";
  EXPECT_NE(s.screen.TextRow(1).find("Missing GONE.MAP"), std::string::npos)
      << "which says what it stands in for: " << s.screen.TextRow(1);
  s.map.viewRange = 8192;
  SelectAndDraw(s);
  EXPECT_EQ(s.screen.TextRow(1).find("Missing"), std::string::npos) << "a map that is there says nothing";
}

TEST_F(MapListFixture, NoMapEverLoadedEndsTheRun) {
  Write("MAPLIST.TST", ListHead(40, 100, 8192) + "WORLD.MAP,0,0,20000\r\n");
  ReadMapList(s);
  // The file was never written and no earlier map is in slot 0, so the fallback of the previous
  // test has nothing to show and the run ends as a failed start.
  SelectAndDraw(s);
  EXPECT_TRUE(s.core.quit);
  EXPECT_NE(s.screen.TextDump().find("Can't find MAPS!  Did you use PKUNZIP -d when you installed VELK???"),
            std::string::npos);
  EXPECT_NE(s.screen.TextDump().find("(MAPS\\WORLD.MAP is missing from the station directory.)"),
            std::string::npos);
  EXPECT_FALSE(s.core.failedStart.empty());
}

TEST_F(MapListFixture, RangeLimitsHoldAcrossZoomKeys) {
  Write("MAPLIST.TST", ListHead(40, 100, 8192) + "WORLD.MAP,0,0,20000\r\n");
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  ReadMapList(s);
  SelectAndDraw(s);
  // MapKey returns true for a key it recognises, even when a limit leaves the view as it was. 8192
  // is the widest range.
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::PgUp)));
  EXPECT_EQ(s.map.viewRange, 8192);
  s.map.viewRange = 0.125;
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::PgDn)));
  EXPECT_EQ(s.map.viewRange, 0.125);
  // The finest range depends on the scale of the map shown. At scale 10 PgDn stopped at 0.125; at
  // 2400 it halves that to 0.0625.
  s.map.slots[0].scale = 2400;
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::PgDn)));
  EXPECT_EQ(s.map.viewRange, 0.0625);
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::CtrlPgDn)));
  EXPECT_EQ(s.map.viewRange, 0.03125);
  // Ctrl with PgUp widens by a factor of 8: 0.03125 becomes 0.25.
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::CtrlPgUp)));
  EXPECT_EQ(s.map.viewRange, 0.25);
  // Home redraws around the cursor at the same range.
  s.map.cursorLat = 41;
  s.map.cursorLon = 99;
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::Home)));
  EXPECT_EQ(s.map.mapCentreLat, 41);
  EXPECT_EQ(s.map.mapCentreLon, 99);
  EXPECT_EQ(s.map.viewRange, 0.25);
  EXPECT_EQ(s.map.cursorLat, 41) << "the cursor is put at the new centre";
  // End goes home; an empty hot view does nothing; a stored one is recalled.
  s.map.homeView = {40, 100, 512};
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::End)));
  EXPECT_EQ(s.map.viewRange, 512);
  // The digit is the index into hotViews. Slot 3 is still empty, so the key counts as handled but
  // the view of 512 stays.
  EXPECT_TRUE(MapKey(s, "3"));
  EXPECT_EQ(s.map.viewRange, 512);
  s.map.hotViews[3] = {39, 101, 32};
  EXPECT_TRUE(MapKey(s, "3"));
  EXPECT_EQ(s.map.mapCentreLat, 39);
  EXPECT_EQ(s.map.viewRange, 32);
}

TEST_F(MapListFixture, AltmapSwapsTheMapsAndLockHoldsOne) {
  Write("MAPLIST.TST", ListHead(40, 100, 128) + "WORLD.MAP,0,0,20000\r\nSTATE.MAP,40,100,300\r\n");
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  Write("MAPS/STATE.MAP", SmallMap(41, 101, 100));
  ReadMapList(s);
  SelectAndDraw(s);
  EXPECT_EQ(s.map.selectedMap, 2);
  EXPECT_EQ(s.map.altMap, 1);
  s.map.plot.justFilter = "DoW";
  // The on/off flags in core and map use -1 for on and 0 for off, so comparing with 1 would fail.
  s.core.justOn = -1;
  SwapToAlternateMap(s);
  EXPECT_EQ(s.core.justOn, 0) << "SwapToAlternateMap switches the SHOW JUST filter off";
  EXPECT_EQ(s.map.selectedMap, 1);
  EXPECT_EQ(RTrim(s.map.slots[static_cast<std::size_t>(s.map.slotShown)].name), "WORLD.MAP");
  ShowMapDrawn(s);
  // The text begins at column index 53, which places it at the right of the top row.
  EXPECT_EQ(s.screen.TextRow(1).find("  Drawing  WORLD.MAP"), 53u);
  SwapToAlternateMap(s);
  EXPECT_EQ(RTrim(s.map.slots[static_cast<std::size_t>(s.map.slotShown)].name), "STATE.MAP");

  ToggleMapLock(s);
  EXPECT_EQ(s.map.lockedSlot, s.map.slotShown);
  // The pixel at 320,1 serves as the lock sign: colour 15 while a slot is locked and 0 once it is
  // released.
  EXPECT_EQ(s.screen.Point(320, 1), 15);
  const int locked = s.map.lockedSlot;
  // Only WORLD.MAP is wide enough for 8192, so without the lock this draw would switch to entry 1.
  s.map.viewRange = 8192;
  SelectAndDraw(s);
  EXPECT_EQ(s.map.selectedMap, 2) << "no selection while locked";
  EXPECT_EQ(s.map.lockedSlot, locked);
  ToggleMapLock(s);
  EXPECT_EQ(s.map.lockedSlot, -1);
  EXPECT_EQ(s.screen.Point(320, 1), 0);
}

TEST_F(MapListFixture, OverlayDrawsTheOtherMapOverTheScreen) {
  Write("MAPLIST.TST", ListHead(40, 100, 128) + "WORLD.MAP,0,0,20000\r\nSTATE.MAP,40,100,300\r\n");
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  Write("MAPS/STATE.MAP", SmallMap(41, 101, 100));
  ReadMapList(s);
  SelectAndDraw(s);
  // A marker pixel in a spot the two maps leave empty. It survives drawing on top but not a
  // cleared screen, so it tells the two ways of drawing apart.
  s.screen.PSet(600, 200, 9);
  Overlay(s);
  EXPECT_EQ(s.screen.Point(600, 200), 9) << "nothing cleared";
  EXPECT_EQ(s.map.selectedMap, 1);
  // The draw mode must be back at 0 afterwards, or the next ordinary draw would also leave the old
  // screen in place.
  EXPECT_EQ(s.map.drawMode, 0);
  SwapToAlternateMap(s);
  EXPECT_EQ(s.screen.Point(600, 200), 0) << "SwapToAlternateMap clears";
}

TEST_F(MapListFixture, MapCommandsMenuRunsTheChosenCommand) {
  Write("MAPLIST.TST", ListHead(40, 100, 128) + "WORLD.MAP,0,0,20000\r\nSTATE.MAP,40,100,300\r\n");
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  Write("MAPS/STATE.MAP", SmallMap(41, 101, 100));
  ReadMapList(s);
  SelectAndDraw(s);
  // The menu reads its choice from the key queue, so the key has to be there before the call. One
  // call runs one command.
  s.keys.Push("B");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.bordersOn, -1);
  EXPECT_EQ(s.map.hierarchyOn, 0);
  s.keys.Push("H");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.hierarchyOn, -1);
  s.keys.Push("L");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.lockedSlot, s.map.slotShown);
  s.keys.Push("L");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.lockedSlot, -1);
  s.keys.Push("A");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.selectedMap, 1);
  // S asks for a second key, the number of the hot view that stores the current view. The stored
  // range of 128 is the list default, untouched by the commands before.
  s.keys.Push("S");
  s.keys.Push("7");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.hotViews[7].range, 128);
  // F also takes a second key: W switches the water features off and redraws, and the top row then
  // lists what is off.
  s.keys.Push("F");
  s.keys.Push("W");
  MapCommandsMenu(s);
  EXPECT_EQ(s.map.feat.water, 0);
  EXPECT_NE(s.screen.TextRow(1).find("Features OFF = W"), std::string::npos) << "the map was redrawn";
  s.keys.Push("X");
  MapCommandsMenu(s);
  EXPECT_FALSE(s.core.quit);
}

TEST_F(MapListFixture, TextRowsAndTiltToggleWithARedraw) {
  Write("MAPLIST.TST", ListHead(40, 100, 128) + "WORLD.MAP,0,0,20000\r\n");
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  ReadMapList(s);
  SelectAndDraw(s);
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::F7)));
  EXPECT_EQ(s.core.textRows, 25) << "43 rows not available";
  // F7 switches to 43 rows only if the station allows that many; before this line the same key was
  // handled but changed nothing.
  s.core.textRowsMax = 43;
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::F7)));
  EXPECT_EQ(s.core.textRows, 43);
  EXPECT_EQ(s.screen.TextRows(), 43);
  // The scale text has to appear on row 43, which shows that the map was laid out again for the
  // new height and not left at row 25.
  EXPECT_NE(s.screen.TextRow(43).find("Statute Mi"), std::string::npos);
  EXPECT_TRUE(MapKey(s, ExtendedKey(scan::F7)));
  EXPECT_EQ(s.core.textRows, 25);
  EXPECT_TRUE(MapKey(s, "Y"));
  EXPECT_TRUE(s.map.view3D);
  EXPECT_NE(s.screen.TextRow(3).find("ALT(ft)"), std::string::npos);
  EXPECT_TRUE(MapKey(s, "Y"));
  EXPECT_FALSE(s.map.view3D);
}

// A station hooked before a redraw keeps the hook while it is on the map
// (its lines come back), even with another station at the new centre; one
// that went off the map hands it to the station at the centre; with none
// there the hook is released.
TEST_F(MapListFixture, RedrawHooksTheStationAtTheCentreAgain) {
  Write("MAPLIST.TST", ListHead(40, 100, 128) + "WORLD.MAP,0,0,20000\r\n");
  Write("MAPS/WORLD.MAP", SmallMap(41, 101, 10));
  ReadMapList(s);
  StationTables& t = s.tables;
  // Posits is filled from index 1 up to positCount, so index 0 is left alone.
  t.positCount = 3;
  // Positions are degrees and minutes: 4030.00N/10030.00W is 40.5 and 100.5 in the rows below,
  // with west longitudes positive. The call is padded to 10 characters and the record to 80 to
  // give the fixed columns that ReadPositRecord is fed.
  t.Posits[1].record = ReadPositRecord(Pad(Pad("K1ABC", 10) + "221200 !******/4000.00N/10000.00W>000/000", 80));
  t.Posits[2].record = ReadPositRecord(Pad(Pad("K2XYZ", 10) + "221200 !******/4500.00N/09000.00W>000/000", 80));
  t.Posits[3].record = ReadPositRecord(Pad(Pad("K3MID", 10) + "221200 !******/4030.00N/10030.00W>000/000", 80));
  struct Row {
    const char* name;
    double lat, lon;
    int hookedBefore;
    int hookedAfter;
  };
  // hookedBefore and hookedAfter are indexes into Posits, or -1 for none. In the second row the
  // centre lies on K3MID, yet K1ABC keeps the hook because it is still in view. At 45,90 K1ABC is
  // off the map, so the hook passes to K2XYZ, index 2.
  const Row rows[] = {
      {"hooked station at the centre", 40, 100, 1, 1},
      {"the hooked station stays while on the map", 40.5, 100.5, 1, 1},
      {"another station took the centre", 45, 90, 1, 2},
      {"nobody near the centre", 30, 80, 2, -1},
      {"nothing hooked stays so", 40, 100, -1, -1},
  };
  for (const Row& r : rows) {
    s.core.hookedLine = r.hookedBefore;
    s.map.mapCentreLat = r.lat;
    s.map.mapCentreLon = r.lon;
    SelectAndDraw(s);
    EXPECT_EQ(s.core.hookedLine, r.hookedAfter) << r.name;
    // The hook line sits three rows above the bottom row, row 22 of 25. It must start with the
    // word when a station is hooked and must not when none is.
    const std::string hookRow = s.screen.TextRow(s.core.textRows - 3);
    EXPECT_EQ(hookRow.find(" Hooked ") == 0, r.hookedAfter >= 0) << r.name << ": " << hookRow;
  }
}

TEST_F(MapListFixture, ChngTakesAShortExtensionInCapitals) {
  struct Row {
    const char* name;
    const char* answer;
    const char* listName;
  };
  // A two-letter answer is padded with a blank to three, hence the space after AB. An empty answer
  // or one of four letters leaves the name alone.
  const Row rows[] = {
      {"two letters", "ab", "MAPLIST.AB "},
      {"three letters", "usa", "MAPLIST.USA"},
      {"empty keeps", "", "MAPLIST.TST"},
      {"too long keeps", "ABCD", "MAPLIST.TST"},
  };
  const std::string list = ListHead(40, 100, 8192) + "WORLD.MAP,0,0,20000\r\n";
  Write("MAPLIST.TST", list);
  Write("MAPLIST.AB", list);
  Write("MAPLIST.USA", list);
  for (const Row& r : rows) {
    Station t;
    t.dir.SetHome(home);
    t.map.mapListName = "MAPLIST.TST";
    t.keys.PushText(r.answer);
    t.keys.Push("\r");
    ChangeMapList(t);
    EXPECT_EQ(t.map.mapListName, r.listName) << r.name;
    // ReadMapList is not called directly on t, so the count of 1 comes from ChangeMapList, also in
    // the rows where the name is kept.
    EXPECT_EQ(t.map.mapCount, 1) << r.name << ": the list is read again";
  }
  // A list that is not there keeps the one in use rather than ending the run.
  Station t;
  t.dir.SetHome(home);
  t.map.mapListName = "MAPLIST.TST";
  t.keys.PushText("xyz\r");
  ChangeMapList(t);
  EXPECT_EQ(t.map.mapListName, "MAPLIST.TST");
  EXPECT_FALSE(t.core.quit);
  EXPECT_NE(t.screen.TextDump().find("MAPLIST.XYZ not found: still using MAPLIST.TST."), std::string::npos);
}

// MapFilePath works on the name alone, so this test needs neither the fixture nor files.
TEST(MapListTest, MapFilesLiveInTheMapsDirectory) {
  struct Row {
    const char* name;
    const char* entry;
    const char* path;
  };
  // A plain name loses its trailing blanks and gets the MAPS prefix. A name that already carries a
  // drive, a root or a parent step comes back unchanged, so a list can point outside the MAPS
  // folder.
  const Row rows[] = {
      {"plain name", "WORLD.MAP   ", "MAPS\\WORLD.MAP"},
      {"drive", "C:WORLD.MAP", "C:WORLD.MAP"},
      {"root", "\\OTHER\\A.MAP", "\\OTHER\\A.MAP"},
      {"parent", "..\\A.MAP", "..\\A.MAP"},
  };
  for (const Row& r : rows) EXPECT_EQ(MapFilePath(r.entry), r.path) << r.name;
}

}  // namespace
}  // namespace velk
