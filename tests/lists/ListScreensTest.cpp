// The list screens on the character grid: titles and columns, the marks of
// the positions list, paging, the list cursor and the rewrite of a line when
// a station reports again.
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "lists/StationLine.h"
#include "map/MapDraw.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::PositAt;

// Runs the list screens against an in-memory station and reads the result back as 80-column text
// rows. The fixture puts the own station at table index 0 and adds others from index 1, and
// entries start on row 6, so on a first page entry i is on row 6 + i. Tests write table fields or
// page state, call a Show function, then compare rows. Later tests drive the redraws that come
// from page keys, cursor moves and single-line rewrites, which depend on the screen mode and page
// start left by the last Show call.
class ListScreens : public testing::ListStation {};

TEST_F(ListScreens, PositionsShowTitleColumnsLinesAndFoot) {
  AddPosits(2);
  // 51 reads as 25 % in the foot below. In tables of this size 100 reads as 50 %, so the half
  // percent is dropped.
  s.tables.trackCount = 51;
  ShowPositions(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Positions);
  EXPECT_EQ(Mid(Row(2), 3, 40), " POSITIONS  (80 yard Pos filter is on)  ");
  EXPECT_EQ(Mid(Row(2), 54, 25), " Hook with cursr & Enter ");
  EXPECT_EQ(RTrim(Row(4)), "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments");
  EXPECT_EQ(Row(5), "--------- ------ ------- ------------------$--- --- ----------------------------");
  EXPECT_EQ(RTrim(Row(6)), "N0CALL    141530 !******/3900.00N/10500.00W-000/000own");
  EXPECT_EQ(RTrim(Row(8)), "S2        141530 !******/3902.00N/10500.00W>000/000");
  EXPECT_EQ(RTrim(Row(9)), "");
  EXPECT_EQ(Mid(Row(25), 54, 26), "Track Memory is 25 % full.");
  EXPECT_EQ(RTrim(Row(23)), " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking");
  EXPECT_EQ(RTrim(Row(24)), " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set");

  // Flags here are -1 for on and 0 for off. The grid box covers the left part of the title, and
  // the tail of the title's text stays readable beyond it, which is why the text at column 27
  // starts in the middle of a word.
  s.tables.finePosFilter = -1;
  s.cfg.gridMode = -1;
  ShowPositions(s);
  EXPECT_EQ(Mid(Row(2), 2, 25), "  POSIT VIA GRIDSQUARE  (") << "grid mode box over the title";
  EXPECT_EQ(Mid(Row(2), 27, 16), "ement is saved. ");
}

// Column 10 has room for one mark, so the order of the tests decides which one shows: '#' gives
// way to 'A', and 'A' gives way to 'T'.
TEST_F(ListScreens, PositionsMarkTheMarkedAlarmAndTrackedStations) {
  AddPosits(1);
  struct Case {
    const char* name;
    int marked, alarm, track;
    char expected;
  };
  // For alarm and track, -1 means no station, because 0 is a valid index: the own entry. The last
  // case sets the alarm on index 0 and reads the row of index 1, which must keep its '#'.
  const Case cases[] = {
      {"plain", 0, -1, -1, ' '},
      {"marked", -1, -1, -1, '#'},
      {"alarm over the mark", -1, 1, -1, 'A'},
      {"tracking is tested last", -1, 1, 1, 'T'},
      {"another station's alarm", -1, 0, -1, '#'},
  };
  for (const Case& c : cases) {
    s.tables.Posits[1].mark = c.marked;
    s.tables.alarmPosit = c.alarm;
    s.tables.trackPosit = c.track;
    ShowPositions(s);
    // Posits[1] is on row 7, one below the own entry. The check after this one makes sure the mark
    // doesn't spill into the nine columns of the call.
    EXPECT_EQ(Col(Row(7), 10), c.expected) << c.name;
    EXPECT_EQ(Left(Row(7), 9), "S1       ") << c.name;
  }
}

// A page has 17 rows, 6 to 22, but the next page starts 16 entries on, so the last line of one
// page is repeated as the first line of the next.
TEST_F(ListScreens, PagesShareOneEntryAndCountPages) {
  struct Case {
    const char* name;
    int count;
    std::vector<std::string> keys;
    std::string firstRow;  // call on row 6
    std::string lastCall;  // call on the last entry row
    int lastRow;
    std::string pageText;  // row 5 from column 71
  };
  // Worked through for 40 stations: two PgDn move the start from 0 to 16 to 32, and S32 to S40
  // fill rows 6 to 14. With 16 stations, indexes 0 to 16 fill the page exactly and no page counter
  // is shown.
  const Case cases[] = {
      {"16 fit on one page", 16, {}, "N0CALL", "S16", 22, "----------"},
      {"17: first page", 17, {}, "N0CALL", "S16", 22, "Pg 1 of 2 "},
      {"17: PgDn shows 16 and 17", 17, {ExtendedKey(scan::PgDn)}, "S16", "S17", 7, "Pg 2 of 2 "},
      {"PgUp on the first page stays", 17, {ExtendedKey(scan::PgUp)}, "N0CALL", "S16", 22, "Pg 1 of 2 "},
      {"PgDn past the end starts over", 17, {ExtendedKey(scan::PgDn), ExtendedKey(scan::PgDn)}, "N0CALL", "S16", 22,
       "Pg 1 of 2 "},
      {"Home redraws in place", 40, {ExtendedKey(scan::PgDn), ExtendedKey(scan::PgDn), ExtendedKey(scan::Home)}, "S32",
       "S40", 14, "Pg 3 of 3 "},
  };
  for (const Case& c : cases) {
    // Setting the count to 0 keeps the own entry at index 0, and new stations go in from index 1
    // again. The page start has to be reset too, as the keys of the case before may have left it
    // on a later page.
    s.tables.positCount = 0;
    s.lists.positPageStart = 0;
    AddPosits(c.count);
    ShowPositions(s);
    // PageKey redraws the list itself; the rows are read straight afterwards with no further Show
    // call.
    for (const std::string& k : c.keys) EXPECT_TRUE(PageKey(s, k)) << c.name;
    EXPECT_EQ(RTrim(Left(Row(6), 9)), c.firstRow) << c.name;
    EXPECT_EQ(RTrim(Left(Row(c.lastRow), 9)), c.lastCall) << c.name;
    // A full page is followed directly by the foot on row 23, so the blank row is looked for only
    // when the page ends early.
    if (c.lastRow < 22) {
      EXPECT_EQ(RTrim(Row(c.lastRow + 1)), "") << c.name;
    }
    EXPECT_EQ(Mid(Row(5), 71, 10), c.pageText) << c.name;
  }
}

// Big tables: the page count is the pages the entries fill, the counter
// stays within the 80 columns, and the track memory reads its share of its
// own slots.
TEST_F(ListScreens, PageCountAndTrackMemoryAtAnyTableSize) {
  struct Case {
    const char* name;
    int stations;
    int count;
    int trackCount;
    std::string pageText;  // row 5 from column 60, trailing blanks removed
    std::string memory;    // the foot's counter
  };
  // 32 stations make two pages, not three: the second starts at 16 and reaches 32, and a third
  // would only repeat that shared entry. The counter grows to the left and ends in column 79
  // whether it has one digit or four. The track count of 200 reads as 10 % in the big tables,
  // where 100 already reads as 50 % in the default ones.
  const Case cases[] = {
      {"two full pages", 78, 32, 0, "--------Pg 1 of 2", "Track Memory is 0 % full."},
      {"126 pages", 2100, 2016, 0, "------Pg 1 of 126", "Track Memory is 0 % full."},
      {"1,000 pages", 16100, 16000, 0, "-----Pg 1 of 1000", "Track Memory is 0 % full."},
      {"default tables, half full", 78, 2, 100, "------------------", "Track Memory is 50 % full."},
      {"big tables, full (the last slot kept free)", 780, 2, 2000, "------------------", "Track Memory is 99 % full."},
      {"big tables, a tenth", 780, 2, 200, "------------------", "Track Memory is 10 % full."},
  };
  for (const Case& c : cases) {
    // Sizing comes first, since the tables must have room for the stations added next, up to 2016
    // of them here.
    SizeTables(s.tables, c.stations);
    s.tables.positCount = 0;
    s.lists.positPageStart = 0;
    AddPosits(c.count);
    s.tables.trackCount = c.trackCount;
    ShowPositions(s);
    EXPECT_EQ(RTrim(Mid(Row(5), 63)), c.pageText) << c.name;
    EXPECT_EQ(RTrim(Mid(Row(25), 54)), c.memory) << c.name;
  }
}

TEST_F(ListScreens, PageKeysBelongToTheMapOutsideLists) {
  s.core.screenMode = ScreenMode::Map;
  // False means the key was not used, which leaves it to the caller. On a list the same holds for
  // keys that don't page, such as Up.
  EXPECT_FALSE(PageKey(s, ExtendedKey(scan::PgDn)));
  ShowLatest(s);
  EXPECT_FALSE(PageKey(s, ExtendedKey(scan::Up))) << "not a page key";
}

TEST_F(ListScreens, LatestHeardAndDigisShowTheirTables) {
  AddBeacons(2);
  s.tables.Beacons[2].header = ReadHeaderRecord(NewHeaderRecord('.', "B2>APRS,A,B,C,D*:"));
  // The call takes 10 columns and the time 7, so the text starts in column 18. Its '>' and 62 of
  // the x's fill the row to column 80, leaving 38 x's and END for the wrapped row checked below.
  s.tables.Beacons[2].record = ReadBeaconRecord(NewBeaconRecord(Call10("B2"), "141530 ", ">" + std::string(100, 'x') + "END"));
  // The heard log runs back from the current slot, so slots 3, 2 and 1 become the columns 15, 14
  // and 13. B1 with 7 in slot 3 and 12 in slot 1 reads "7 . 12", a dot standing for an hour with
  // no count.
  s.tables.hourSlot = 3;
  s.tables.slotHours[1] = 13;
  s.tables.slotHours[2] = 14;
  s.tables.slotHours[3] = 15;
  s.tables.Beacons[1].heard[3] = 7;
  s.tables.Beacons[1].heard[1] = 12;
  s.tables.Beacons[2].heard[2] = 99;

  ShowLatest(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::LatestBeacons);
  EXPECT_EQ(Mid(Row(2), 5, 36), " LATEST BCNS time of latest receipt ");
  EXPECT_EQ(Row(4), "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  EXPECT_EQ(RTrim(Row(6)), "N0CALL    141530 >own beacon");
  EXPECT_EQ(RTrim(Row(7)), "B1        141530 >text of B1");
  EXPECT_EQ(Row(8), Left(WriteBeaconRecord(s.tables.Beacons[2].record), 80));
  EXPECT_EQ(RTrim(Row(9)), "");

  // ShowLatest looks at the last command key; '>' makes it print whole lines instead of cutting
  // them at column 80.
  s.core.cmdKey = ">";
  ShowLatest(s);
  EXPECT_EQ(RTrim(Row(9)), std::string(38, 'x') + "END") << "> wraps the whole line";

  ShowHeard(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::HeardLog);
  EXPECT_EQ(Mid(Row(2), 5, 38), " HEARD LOG (per hour for last 24 hrs) ");
  EXPECT_EQ(RTrim(Row(4)), "Time(Hrs) 15 14 13");
  EXPECT_EQ(RTrim(Row(6)), "") << "the own entry is skipped";
  EXPECT_EQ(Row(7), Pad("B1         7  . 12 ", 80));
  EXPECT_EQ(Row(8), Pad("B2         . 99  . ", 80));

  // The first character of the stored header is shown in column 1. A skipped own entry still
  // leaves row 6 blank, so B1 stays on row 7.
  ShowDigis(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Digipeaters);
  EXPECT_EQ(RTrim(Row(4)), "*FROM     >TO..,DIGI*:  [VELK ignores terrestrial POSITS via multiple digis]");
  EXPECT_EQ(RTrim(Row(6)), "") << "the own header has no '>'";
  EXPECT_EQ(RTrim(Row(7)), "*B1       >APRS,WIDE2-1*:");
  EXPECT_EQ(Left(Row(8), 25), ".B2       >APRS,A,B,C,D*:");
  EXPECT_EQ(Mid(Row(8), 51, 29), "[path too long for satellite]");
}

// While a feed runs beside the radio, every list of stations says in its
// last three columns where each was last heard; the columns before are the
// list's own. Without a feed the lists keep the shape they always had.
TEST_F(ListScreens, ListsOfStationsSayWhereEachWasLastHeard) {
  AddPosits(3);
  AddBeacons(3);
  s.links.heard.Note("S1", LinkKind::Radio, 0, 1000);
  s.links.heard.Note("S2", LinkKind::Feed, 0, 1000);
  s.links.heard.Note("S3", LinkKind::Radio, 0, 1000);
  // S3 was first noted by radio and B3 by the feed, so the combined mark is reached from both
  // sides.
  s.links.heard.NoteBoth("S3");
  s.links.heard.Note("B1", LinkKind::Radio, 0, 1000);
  s.links.heard.Note("B2", LinkKind::Feed, 0, 1000);
  s.links.heard.Note("B3", LinkKind::Feed, 0, 1000);
  s.links.heard.NoteBoth("B3");
  s.tables.hourSlot = 23;
  s.tables.Beacons[1].heard[23] = 4;
  // An open port is what the lists take as a running feed; nothing has to be read from it.
  s.feed.port = std::make_unique<MemorySerial>();
  struct Case {
    const char* list;
    void (*show)(ListsContext);
    const char* heading;  // columns 78-80 of row 4
    std::vector<std::string> marks;  // rows 7, 8, 9
  };
  // The positions list shows S1 to S3 and the other two show B1 to B3. Both groups were noted in
  // the same order, so one set of marks serves all three lists.
  const Case cases[] = {
      {"positions", ShowPositions, "VIA", {"RF ", "NET", "R+N"}},
      {"latest beacons", ShowLatest, "VIA", {"RF ", "NET", "R+N"}},
      {"heard log", ShowHeard, "VIA", {"RF ", "NET", "R+N"}},
  };
  for (const Case& c : cases) {
    // A '>' left here would make the latest list wrap long lines and push later entries off their
    // rows.
    s.core.cmdKey.clear();
    c.show(s);
    EXPECT_EQ(Mid(Row(4), 78, 3), c.heading) << c.list << ": " << Row(4);
    for (std::size_t k = 0; k < c.marks.size(); ++k) {
      EXPECT_EQ(Mid(Row(7 + static_cast<int>(k)), 78, 3), c.marks[k]) << c.list << ": " << Row(7 + static_cast<int>(k));
    }
    EXPECT_EQ(RTrim(Row(6)).size() <= 77, true) << c.list << ": the own entry has no mark";
  }
  // The heard log gives the hour it dropped to the mark; the others keep their columns.
  ShowHeard(s);
  EXPECT_EQ(Left(Row(7), 13), "B1         4 ");
  ShowLatest(s);
  EXPECT_EQ(Left(Row(7), 77), Left(Pad(WriteBeaconRecord(s.tables.Beacons[1].record), 80), 77));
  // A beacon that comes while the list is up keeps its mark on its row.
  s.tables.curBeacon = 2;
  // The row comes from curBeacon: index 2 is on row 8. The rewrite must put the mark back, as the
  // new text covers the line.
  ShowStationLine(s, WriteBeaconRecord(s.tables.Beacons[2].record), StationLineKind::Beacon);
  EXPECT_EQ(Mid(Row(8), 78, 3), "NET") << Row(8);

  // The notes of where each station was heard are still there, so the marks vanish because of the
  // port alone.
  s.feed.port.reset();
  for (const Case& c : cases) {
    c.show(s);
    EXPECT_EQ(Mid(Row(7), 78, 3).find_first_of("RNF+"), std::string::npos) << c.list << " without a feed: " << Row(7);
  }
}

// A station heard twice has two lines here, unlike the other lists, which keep one line for each
// station.
TEST_F(ListScreens, AllShowsArrivalOrderOrOnlyTheHookedStation) {
  AddPosits(1);
  AppendAll(s, NewBeaconRecord(Call10("S1"), "141500 ", ">first"));
  AppendAll(s, NewBeaconRecord(Call10("B7"), "141510 ", ">other"));
  AppendAll(s, NewBeaconRecord(Call10("S1"), "141520 ", ">second"));
  ShowAll(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::AllPackets);
  EXPECT_EQ(Mid(Row(2), 4, 49), " ALL NEW PACKETS, SHOWN AT TIME OF FIRST RECEIPT ");
  EXPECT_EQ(RTrim(Row(7)), "S1        141500 >first");
  EXPECT_EQ(RTrim(Row(9)), "S1        141520 >second");

  // The hooked line is an index into the positions, so 1 picks S1. The filter matches on its call,
  // drops B7 and closes the gap, and the first match moves up to row 6.
  s.cfg.otherFilter = -1;
  s.core.hookedLine = 1;
  ShowAll(s);
  // substr counts from 0, so 17 is column 18 of the row.
  EXPECT_EQ(RTrim(Row(2)).substr(17), "ONLY FROM THE STATION S1");
  EXPECT_EQ(RTrim(Row(6)), "S1        141500 >first");
  EXPECT_EQ(RTrim(Row(7)), "S1        141520 >second");
  EXPECT_EQ(RTrim(Row(8)), "");
}

TEST_F(ListScreens, CursorRowsMapToEntriesAndPageAtTheEdges) {
  AddPosits(20);
  ShowPositions(s);
  EXPECT_EQ(CursorEntry(s), -1) << "the cursor starts above the first row";
  CursorToRow(0);
  EXPECT_EQ(CursorEntry(s), 0);
  // Sixteen moves from entry 0 reach entry 16 on row 22, the last row of the page. One more turns
  // the page and puts the cursor above the first row again, where it is on no entry.
  for (int k = 0; k < 16; ++k) ListCursorMove(s, 1);
  EXPECT_EQ(CursorEntry(s), 16) << "row 22";
  ListCursorMove(s, 1);
  EXPECT_EQ(s.lists.positPageStart, 16) << "below row 22 pages down";
  EXPECT_EQ(CursorEntry(s), -1);
  ListCursorMove(s, -1);
  EXPECT_EQ(s.lists.positPageStart, 0) << "above the first row pages up";

  s.core.screenMode = ScreenMode::Map;
  const double y = s.lists.listCursorY;
  ListCursorMove(s, 1);
  EXPECT_EQ(s.lists.listCursorY, y) << "no list cursor on the map";
}

// The row is worked out from the page start: with the page at 16, station 17 is on row 7. Station
// 3 would come out at 6 + 3 - 16 = -7, so it must be turned away before anything is printed.
TEST_F(ListScreens, PostedPositionRewritesOnlyItsLineOnThePage) {
  AddPosits(20);
  s.lists.positPageStart = 16;
  ShowPositions(s);
  const std::string title = Row(5);
  s.tables.Posits[17].mark = -1;
  s.tables.Posits[17].record = ReadPositRecord(PositAt("S17", "141545 ", "4000.00N/10400.00W>", "moved"));
  RewritePositsLine(s, 17);
  EXPECT_EQ(RTrim(Row(7)), "S17      #141545 !******/4000.00N/10400.00W>000/000moved");
  s.tables.Posits[3].record = ReadPositRecord(PositAt("S3", "141545 ", "4000.00N/10400.00W>", "off page"));
  RewritePositsLine(s, 3);
  EXPECT_EQ(Row(5), title) << "a station off the page never writes over the title";
  // On the positions list an off-page station must not appear on the prompt line either; that line
  // is used when another screen is up, as the last check shows.
  EXPECT_EQ(Row(s.core.textRows - 1).find("off page"), std::string::npos);

  s.core.screenMode = ScreenMode::Map;
  RewritePositsLine(s, 3);
  EXPECT_EQ(Left(Row(s.core.textRows - 1), 9), " Pos:S3  ") << "other screens show it on the prompt line";
}

// With two pages the map keeps page 1 to itself: every list goes on page 0
// and is shown there, and Space brings back the map page untouched.
TEST_F(ListScreens, ListsNeverDrawOnTheMapPage) {
  struct Case {
    const char* name;
    void (*show)(ListsContext);
  };
  const Case cases[] = {
      {"POSITIONS", ShowPositions}, {"ALL", ShowAll},   {"LATEST", ShowLatest},
      {"HEARD", ShowHeard},         {"DIGIS", ShowDigis},
  };
  AddPosits(3);
  AddBeacons(3);
  s.core.twoPages = 1;
  for (const Case& c : cases) {
    // Each list starts from the map's state, with page 1 both drawn on and shown, so a list that
    // forgot to switch would overwrite the text printed here.
    s.screen.SetPages(1, 1);
    s.screen.Cls();
    s.screen.Print(12, 30, "MAP MARK", 15, 0);
    s.core.screenMode = ScreenMode::Map;
    s.core.mapPageValid = true;
    c.show(s);
    EXPECT_EQ(s.screen.ActivePage(), 0) << c.name;
    EXPECT_EQ(s.screen.VisiblePage(), 0) << c.name << ": the list is shown";
    // Page 1 is read by number because the active page is now 0.
    EXPECT_EQ(s.screen.PageTextRow(1, 12).substr(29, 8), "MAP MARK") << c.name << ": the map page was drawn over";
    ShowMap(s);
    EXPECT_EQ(s.screen.VisiblePage(), 1) << c.name;
    EXPECT_EQ(s.screen.ActivePage(), 1) << c.name << ": map drawing goes where the map is shown";
  }
}

TEST_F(ListScreens, ANewStationAppearsOnTheOpenPositionsPage) {
  AddPosits(3);
  ShowPositions(s);
  AddPosit(s, Call10("NEW1"));
  s.tables.Posits[4].record = ReadPositRecord(PositAt("NEW1", "141545 ", "4000.00N/10400.00W>", "new one"));
  // With four entries known, index 4 goes on row 10 and pageEnd moves from 3 to 4, so the page
  // grows without a full redraw.
  RewritePositsLine(s, 4);
  EXPECT_EQ(RTrim(Row(10)), "NEW1      141545 !******/4000.00N/10400.00W>000/000new one");
  EXPECT_EQ(s.lists.pageEnd, 4);
  EXPECT_EQ(RTrim(Row(11)), "");

  s.lists.positPageStart = 0;
  AddPosits(30);
  ShowPositions(s);
  const std::string foot = Row(kLastListRow + 1);
  AddPosit(s, Call10("NEW2"));
  // Index 0 is the own entry, so positCount is also the index of the newest station. It lies
  // beyond index 16, the last one this page can show.
  RewritePositsLine(s, s.tables.positCount);
  EXPECT_EQ(Row(kLastListRow + 1), foot) << "a station past the page stays off it";
}

// The list has overwritten the only page, so the flag must drop or the map would be taken as still
// drawn.
TEST_F(ListScreens, WithOnePageAListTakesTheMapAway) {
  s.core.twoPages = 0;
  s.core.mapPageValid = true;
  ShowPositions(s);
  EXPECT_FALSE(s.core.mapPageValid);
}

}  // namespace
}  // namespace velk
