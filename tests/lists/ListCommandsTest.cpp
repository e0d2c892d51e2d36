// The hook and the commands on hooked stations: what the one-key menus do
// to the tables, Enter near the map cursor, the hooked-station lines, the
// ordering by time, Find and Query.
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "map/Hooked.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::PositAt;

// Runs the list and map commands against a station held in memory and checks what they leave in
// the tables, the hook and the screen rows. Answers go into the key queue before a command runs,
// because the command takes them from there while its menu or prompt is open. Tests fill the
// tables and draw a list first, since Enter acts on the row under the cursor of the shown page.
// Index 0 of the positions is the own station and the added ones S1, S2 and so on follow, so on a
// first page offset, index and name agree. Offset 0 is screen row 6.
class ListCommands : public testing::ListStation {
 protected:
  // Enter on entry `offset` of the shown page, with `answer` waiting for the menu.
  void EnterOn(int offset, const std::string& answer) {
    CursorToRow(offset);
    s.keys.Push(answer);
    ListEnter(s);
  }
};

TEST_F(ListCommands, PositsMenuKeysChangeTheHookedStation) {
  struct Case {
    const char* name;
    std::string key;
    // A plain function pointer takes only lambdas without captures, so each check can judge
    // nothing but the station passed to it.
    bool (*check)(const Station&);
  };
  const Case cases[] = {
      {"# marks", "#", [](const Station& st) { return st.tables.Posits[2].mark == -1; }},
      {"T tracks", "T", [](const Station& st) { return st.tables.trackPosit == 2; }},
      {"A sets the alarm", "A", [](const Station& st) { return st.tables.alarmPosit == 2; }},
      {"U uplinks", "U",
       [](const Station& st) { return Col(WritePositRecord(st.tables.Posits[2].record), 18) == '+' && st.tables.Posits[2].objPeriod == 8; }},
      {"C hooks it for the move", "C", [](const Station& st) { return st.core.hookedLine == 2; }},
      {"M hooks it and centres the map on it for the move", "M",
       [](const Station& st) {
         return st.core.hookedLine == 2 && st.map.mapCentreLat == 39 + 2 / 60.0 && st.map.cursorLat == 39 + 2 / 60.0;
       }},
      {"Home centres the map on it", ExtendedKey(scan::Home),
       [](const Station& st) { return st.map.mapCentreLat == 39 + 2 / 60.0; }},
      {"an unknown key changes nothing", "Z",
       [](const Station& st) { return st.tables.Posits[2].mark == 0 && st.tables.trackPosit == -1; }},
  };
  // One station serves all the cases, so what an earlier key set is undone first. With trackPosit
  // still at 2, for instance, T would release the station instead of tracking it, and the unknown
  // key would seem to have tracked it.
  for (const Case& c : cases) {
    s.tables.positCount = 0;
    s.tables.trackPosit = s.tables.alarmPosit = -1;
    s.tables.Posits[2].mark = 0;
    s.core.hookedLine = -1;
    AddPosits(3);
    ShowPositions(s);
    EnterOn(2, c.key);
    EXPECT_TRUE(c.check(s)) << c.name;
    // Keys such as C and M may leave the list for the map, so the row is checked only while the
    // list is still up. Entry 2 is on row 6 + 2 = 8, with its mark in column 10.
    if (s.core.screenMode == ScreenMode::Positions) {
      EXPECT_EQ(Mid(Row(8), 10, 1), std::string(1, PositsMark(s, 2))) << c.name << ": line shows the new mark";
      EXPECT_EQ(RTrim(Row(s.core.textRows)), "") << c.name << ": bottom row cleared";
    }
  }
}

TEST_F(ListCommands, SecondToggleReleasesTrackMarkAndAlarm) {
  AddPosits(2);
  // The alarm state is set beforehand so that the second A has something to clear; left at its
  // defaults, the checks below could not tell a release from no action.
  s.tables.alarmDue = -1;
  s.core.alarmShown = true;
  for (const std::string key : {"T", "A", "#"}) {
    ShowPositions(s);
    EnterOn(1, key);
    ShowPositions(s);
    EnterOn(1, key);
  }
  EXPECT_EQ(s.tables.trackPosit, -1);
  EXPECT_EQ(s.tables.alarmPosit, -1);
  EXPECT_EQ(s.tables.alarmDue, 0) << "the alarm state is cleared with it";
  EXPECT_FALSE(s.core.alarmShown);
  EXPECT_EQ(s.tables.Posits[1].mark, 0);
}

TEST_F(ListCommands, DeleteKeepsTrackingTheSameStationAndNeverTheOwn) {
  AddPosits(3);
  s.tables.trackPosit = 3;
  ShowPositions(s);
  // Deleting entry 1 moves S2 from index 2 to 1 and S3 from 3 to 2, so trackPosit must go from 3
  // to 2 to stay on S3. The list shrinks from rows 6-9 to rows 6-8, which is why row 9 has to be
  // blank.
  EnterOn(1, "D");
  EXPECT_EQ(s.tables.positCount, 2);
  EXPECT_EQ(Left(WritePositRecord(s.tables.Posits[1].record), 2), "S2");
  EXPECT_EQ(s.tables.trackPosit, 2) << "the tracked station moved down one index";
  EXPECT_EQ(RTrim(Left(Row(7), 9)), "S2") << "the list is redrawn";
  EXPECT_EQ(RTrim(Row(9)), "") << "the last row is cleared";
  EXPECT_EQ(CursorEntry(s), 0) << "the cursor moved up one row";

  ShowPositions(s);
  EnterOn(0, "D");
  EXPECT_EQ(s.tables.positCount, 2) << "the own station is never deleted";
  EXPECT_EQ(Left(WritePositRecord(s.tables.Posits[0].record), 6), "N0CALL");
}

TEST_F(ListCommands, PositsMenuIgnoresRowsWithoutAnEntry) {
  AddPosits(2);
  ShowPositions(s);
  EnterOn(5, "#");  // row 11, past the last entry
  EXPECT_EQ(s.tables.Posits[1].mark + s.tables.Posits[2].mark, 0);
  // The unread # is the evidence: an opened menu would have taken it from the queue.
  EXPECT_FALSE(s.keys.Empty()) << "no menu was opened";
}

TEST_F(ListCommands, BeaconMenuDeletesCreatesAndShowsAll) {
  AddBeacons(3);
  AddPosits(1);
  ShowLatest(s);
  EnterOn(2, "D");
  EXPECT_EQ(s.tables.beaconCount, 2);
  EXPECT_EQ(Left(WriteBeaconRecord(s.tables.Beacons[2].record), 2), "B3");
  // The header has to move down together with its record, or B3 would be shown with the path of
  // the deleted B2.
  EXPECT_EQ(Left(WriteHeaderRecord(s.tables.Beacons[2].header), 4), "*B3>");
  EXPECT_EQ(RTrim(Left(Row(8), 9)), "B3");

  ShowLatest(s);
  // After the deletion offset 2 is B3. S1 already holds position index 1, so the created record
  // lands at index 2 and is hooked there.
  EnterOn(2, "C");
  EXPECT_EQ(s.tables.positCount, 2) << "a position record is created for B3";
  EXPECT_EQ(Left(WritePositRecord(s.tables.Posits[2].record), 10), Call10("B3"));
  EXPECT_EQ(s.core.hookedLine, 2);

  // Packets from two stations are logged so that the filter shows: B1's line is on row 6, and row
  // 7 stays blank because B3's is left out.
  AppendAll(s, NewBeaconRecord(Call10("B1"), "141500 ", ">from B1"));
  AppendAll(s, NewBeaconRecord(Call10("B3"), "141500 ", ">from B3"));
  ShowLatest(s);
  EnterOn(1, "A");
  EXPECT_EQ(s.core.screenMode, ScreenMode::AllPackets);
  EXPECT_NE(Row(2).find("ONLY FROM THE STATION B1"), std::string::npos);
  EXPECT_EQ(RTrim(Row(6)), "B1        141500 >from B1");
  EXPECT_EQ(RTrim(Row(7)), "");
}

TEST_F(ListCommands, EnterOnTheMapHooksReleasesOrFindsNothing) {
  AddPosits(2);
  s.core.screenMode = ScreenMode::Map;
  s.map.viewRange = 64;  // within 0.0512 degrees
  // The cursor is 0.03 degrees north of S2 and about 0.047 north of S1. Both latitudes are within
  // the 0.0512 reach, so S2 has to win over S1 and not merely be in range.
  s.map.cursorLat = 39 + 2 / 60.0 + 0.03;
  s.map.cursorLon = 105.02;
  ListEnter(s);
  EXPECT_EQ(s.core.hookedLine, 2);
  EXPECT_EQ(Left(Row(s.core.textRows - 3), 17), " Hooked S2       ");
  EXPECT_EQ(RTrim(Row(s.core.textRows)),
            " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook");

  s.tables.alarmDue = -1;
  ListEnter(s);
  EXPECT_EQ(s.core.hookedLine, -1) << "Enter on the hooked station releases it";
  EXPECT_EQ(s.tables.alarmDue, 0);
  EXPECT_EQ(Left(Row(s.core.textRows - 3), 8), " Cursr@ ");

  // Latitude 45 is some six degrees from the added stations, far beyond the reach, so Enter must
  // report nothing and leave the hook empty.
  s.map.cursorLat = 45;
  ListEnter(s);
  EXPECT_EQ(Left(Row(s.core.textRows - 3), 16), "Nothing found...");
  EXPECT_EQ(s.core.hookedLine, -1);
}

TEST_F(ListCommands, HookedLinesShowPositionBeaconPathAndCounts) {
  AddPosits(1);
  AddBeacon(s, Call10("S1"));
  s.tables.Beacons[1].record = ReadBeaconRecord(NewBeaconRecord(Call10("S1"), "141530 ", ">hello there"));
  s.tables.Beacons[1].header = ReadHeaderRecord(NewHeaderRecord('*', "S1>APRS,WIDE1-1*:"));
  s.tables.hourSlot = 2;
  // Only slot 2, the current hour, has a count. The line therefore reads 5 for it and a dot for
  // the hour without packets.
  s.tables.Beacons[1].heard[2] = 5;
  s.core.hookedLine = 1;
  ShowHooked(s, 1);
  const int rows = s.core.textRows;
  EXPECT_EQ(Row(rows - 3), Pad(" Hooked*S1       " + Pad(">APRS,WIDE1-1*:", 24) + " Heard:  5  . ", 80));
  EXPECT_EQ(Row(rows - 2), Pad(" Pos:!******/3901.00N/10500.00W>000/000", 80));
  EXPECT_EQ(RTrim(Row(rows - 1)), " Bcn:>hello there");
  // Showing a hooked station also moves the map cursor onto it, here to 39 degrees 1 minute.
  EXPECT_EQ(s.map.cursorLat, 39 + 1 / 60.0);
  ShowHooked(s, 99);  // outside the table: nothing, no crash
}

TEST_F(ListCommands, HookedOwnStationShowsNoSlotHourAsACount) {
  s.tables.hourSlot = 2;
  // For the own station these slots hold hours of the day, not packet counts; 14 and 13 are easy
  // to find in the row if they are printed by mistake.
  s.tables.slotHours[2] = 14;  // the hour slot 2 stands for
  s.tables.slotHours[1] = 13;
  s.core.hookedLine = 0;
  ShowHooked(s, 0);
  const std::string row = Row(s.core.textRows - 3);
  EXPECT_EQ(row.find("14"), std::string::npos) << row;
  EXPECT_EQ(row.find("13"), std::string::npos) << row;
}

TEST_F(ListCommands, StepWrapsThroughTheTable) {
  AddPosits(2);
  s.core.screenMode = ScreenMode::Map;
  // The cycle takes in the own station at index 0 as well as the two added ones, so the fourth
  // step wraps from 2 to 0. The two steps back then go from 0 to 2 and on to 1.
  const int expected[] = {0, 1, 2, 0};
  for (int e : expected) {
    StepStation(s, 1);
    EXPECT_EQ(s.core.hookedLine, e);
  }
  StepStation(s, -1);
  StepStation(s, -1);
  EXPECT_EQ(s.core.hookedLine, 1);
}

TEST_F(ListCommands, OrderListsSortsByReceiveTimeWithEverythingAttached) {
  AddPosits(3);
  AddBeacons(3);
  // The times put entry 2 first, then 3, then 1. Old index 1 thus becomes 3, 2 becomes 1 and 3
  // becomes 2, and each index stored elsewhere has to follow the same mapping.
  const char* times[] = {"", "141530 ", "140100 ", "141000 "};
  for (int i = 1; i <= 3; ++i) {
    EditRecordText(s.tables.Posits[static_cast<std::size_t>(i)].record, [&](std::string& r) { SetMid(r, 11, times[i]); });
    EditBeaconRecordText(s.tables.Beacons[static_cast<std::size_t>(i)].record, [&](std::string& r) { SetMid(r, 11, times[i]); });
  }
  s.tables.hourSlot = 1;
  // Count, mark and period are put on old entry 1 only, so finding them at index 3 afterwards
  // shows that they travelled with the record.
  s.tables.Beacons[1].heard[1] = 11;
  s.tables.Posits[1].mark = -1;
  s.tables.Posits[1].objPeriod = 99;
  s.tables.trackPosit = 1;
  s.tables.alarmPosit = 2;
  s.tables.pendingFixStation = 3;
  OrderLists(s);
  EXPECT_EQ(RTrim(Row(1)), "Ordering LATEST list with latest last.");
  EXPECT_EQ(RTrim(Row(2)), "Now ordering POSITS list with latest last...");
  const char* order[] = {"", "S2", "S3", "S1"};
  const char* beaconOrder[] = {"", "B2", "B3", "B1"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(RTrim(Left(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(i)].record), 10)), order[i]) << "posit " << i;
    EXPECT_EQ(RTrim(Left(WriteBeaconRecord(s.tables.Beacons[static_cast<std::size_t>(i)].record), 10)), beaconOrder[i]) << "beacon " << i;
    // Reading starts at column 2 to skip the mark character in front of the callsign.
    EXPECT_EQ(Mid(WriteHeaderRecord(s.tables.Beacons[static_cast<std::size_t>(i)].header), 2, 2), beaconOrder[i]) << "header " << i;
  }
  EXPECT_EQ(s.tables.Beacons[3].heard[1], 11);
  EXPECT_EQ(s.tables.Posits[3].mark, -1);
  EXPECT_EQ(s.tables.Posits[3].objPeriod, 99);
  EXPECT_EQ(s.tables.trackPosit, 3);
  EXPECT_EQ(s.tables.alarmPosit, 1);
  EXPECT_EQ(s.tables.pendingFixStation, 2);
  EXPECT_EQ(Left(WritePositRecord(s.tables.Posits[0].record), 6), "N0CALL") << "the own entry stays";
}

TEST_F(ListCommands, QueryAnswersAreRadiusOrCallsign) {
  struct Case {
    const char* name;
    int hfMode;
    std::string answer;
    std::string expected;
  };
  // Only an all-digit answer counts as a radius; 3a starts with a digit but goes out as a
  // callsign, in capitals and padded to nine characters. The cursor keeps west longitude positive,
  // while the packet writes it as negative.
  const Case cases[] = {
      {"empty takes the default", 0, "", "?VELK? 38.98,-76.483, 64"},
      {"HF default", -1, "", "?VELK? 38.98,-76.483, 4096"},
      {"50 is a radius", 0, "50", "?VELK? 38.98,-76.483, 50"},
      {"3A is a callsign", 0, "3a", "3A       :?VELK?"},
      {"a call", 0, "n0abc-9", "N0ABC-9  :?VELK?"},
  };
  for (const Case& c : cases) {
    s.cfg.hfMode = c.hfMode;
    s.map.cursorLat = 38.98333;
    s.map.cursorLon = 76.48333;
    s.keys.PushText(c.answer);
    s.keys.Push("\r");
    QueryCommand(s);
    EXPECT_EQ(s.traffic.queryPacket, c.expected) << c.name;
    EXPECT_EQ(s.traffic.queryRepeats, 2) << c.name;
  }
}

TEST_F(ListCommands, FindOpensTheListOnTheStationOrSaysNotFound) {
  AddPosits(20);
  s.core.screenMode = ScreenMode::LatestBeacons;
  s.keys.PushText("s18\r");
  // The # waits behind the callsign for the menu that the search opens. S18 is on the page
  // starting at 16, at offset 2, and the mark on entry 18 shows that the cursor was put on that
  // row.
  s.keys.Push("#");
  FindStation(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Positions) << "a station with a position and no beacon";
  EXPECT_EQ(s.lists.positPageStart, 16);
  EXPECT_EQ(s.tables.Posits[18].mark, -1) << "the hooked menu opened on its row";

  s.keys.PushText("ZZ9\r");
  FindStation(s);
  EXPECT_NE(Row(s.core.textRows - 1).find("STATION ZZ9 NOT FOUND!"), std::string::npos);
  // The count covers both searches, so the successful one must not have rung the bell.
  EXPECT_EQ(s.recordingSpeaker.bells, 1);
}

TEST_F(ListCommands, ShowJustListsOnlyThePassingSymbols) {
  AddPosits(2);
  // Column 44 of the record holds the symbol. Changing it on S2 alone makes S2 the one entry that
  // passes W, so it moves up to row 6 and row 7 is blank.
  EditRecordText(s.tables.Posits[2].record, [&](std::string& r) { SetMid(r, 44, "_"); });
  ShowPositions(s);
  s.keys.Push("W");
  ShowJust(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::PositionsJust);
  EXPECT_EQ(RTrim(Left(Row(6), 9)), "S2");
  EXPECT_EQ(RTrim(Row(7)), "");
  EXPECT_EQ(RTrim(Row(s.core.textRows - 1)), " Just the selected station or object types are shown...");
  s.keys.Push("\r");
  ListEnter(s);
  EXPECT_FALSE(s.keys.Empty()) << "the SHOW JUST list opens no hooked menu";
}

}  // namespace
}  // namespace velk
