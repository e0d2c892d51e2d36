/*
 * Checks the station's position and beacon tables: record layouts, lookup, adding with eviction,
 * deletion, the scrolling log, the hourly counts and resizing. The tests drive a Station through
 * free functions and then read s.tables directly, where row 0 holds the own station and rows 1 up
 * to the count hold the others, oldest first. A decoded report goes through UpdatePosit, which
 * works on the tables, and its result is passed to ShowPositChange. Shared indices such as
 * trackPosit and alarmPosit must follow their station when rows move, so several tests set them
 * before a change and compare them after it.
 */
#include "app/TableChanges.h"
#include "stations/Tables.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Basic.h"
#include "core/Station.h"

namespace velk {
namespace {

// The six digits and the blank fill columns 11 to 17 of a record, between the ten-column call and
// the type in column 18.
constexpr const char* kRx = "141530 ";

// A positioned record as a decoder would finish it.
std::string Report(std::string_view call, std::string_view lat, char ns, std::string_view lon, char ew,
                   char symbol = '>', std::string_view comment = "") {
  std::string r = NewPositRecord(Call10(call), kRx);
  // Column 18 is the type; NewPositRecord leaves '@' there and this makes it '!'. Columns not
  // written here, such as the packet time and the course, keep their initial values, so two
  // Reports differ only where their arguments differ and can be compared as whole strings.
  SetMid(r, 18, "!");
  SetField(r, PositLayout::lat, lat);
  SetField(r, PositLayout::latHemi, std::string(1, ns));
  SetField(r, PositLayout::lon, lon);
  SetField(r, PositLayout::lonHemi, std::string(1, ew));
  SetField(r, PositLayout::symCode, std::string(1, symbol));
  SetField(r, PositLayout::comment, comment);
  return r;
}

// Gives each test a fresh Station whose row 0 is already the own station N0CALL in both tables.
// Stations added by a test therefore start at index 1.
class TablesTest : public ::testing::Test {
 protected:
  // The record handed to UpdatePosit.
  std::string newPosit;

 protected:
  // The stamps must be set before any station is added, because AddPosit and AddBeacon build their
  // records with rxStamp and the tests compare the result with a record built from kRx.
  TablesTest() {
    s.tables.rxStamp = kRx;
    // HourTick takes the hour from characters 3 and 4 of this stamp, so a tick under this value
    // notes hour 15.
    s.tables.stampNow = "141530";
    s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0CALL"), kRx));
    s.tables.Beacons[0].record = ReadBeaconRecord(NewBeaconRecord(Call10("N0CALL"), kRx, ">own beacon"));
  }
  // Adds stations S1, S2, ... to Posits.
  void AddPosits(int n) {
    for (int i = 1; i <= n; ++i) AddPosit(s, Call10("S" + std::to_string(i)));
  }
  // Adds B1, B2, ... so that row i holds Bi, as long as the table was empty before and n stays
  // within its limit.
  void AddBeacons(int n) {
    for (int i = 1; i <= n; ++i) AddBeacon(s, Call10("B" + std::to_string(i)));
  }
  // The two overloads hide the difference between the entry types, so that CallAt works on Posits
  // and Beacons alike.
  static std::string_view KeyOf(const PositEntry& e) { return e.record.call10; }
  static std::string_view KeyOf(const BeaconEntry& e) { return e.record.call10; }
  template <typename Table>
  std::string CallAt(const Table& table, int i) {
    // The key is padded with blanks to ten columns; trimming it lets a test compare with a plain
    // "S2".
    return RTrim(Left(KeyOf(table[static_cast<std::size_t>(i)]), 10));
  }
  Station s;
};

// Pins the fixed widths: 80 columns for a position or header record, 150 for a beacon. Text that
// is too long is cut and short text is padded, which the code that addresses records by column
// depends on.
TEST(TableLayouts, NewRecordsHaveTheirColumns) {
  const std::string p = NewPositRecord(Call10("W1AW-9"), kRx);
  ASSERT_EQ(p.size(), 80u);
  EXPECT_EQ(RTrim(p), "W1AW-9    141530 @******/0000.00N/00000.00W/000/000");
  struct Row {
    const char* name;
    Field field;
    std::string expected;
  };
  // The fields follow one another in the record: the course ends in column 51, so the comment has
  // 80 - 51 = 29 columns, the number of blanks expected in the last row.
  const Row rows[] = {
      {"call", PositLayout::call, "W1AW-9    "},    {"rx time", PositLayout::rxTime, "141530"},
      {"rx stamp", PositLayout::rxStamp, kRx},      {"type", PositLayout::type, "@"},
      {"packet time", PositLayout::pktTime, "******"}, {"zone", PositLayout::pktZone, "/"},
      {"lat", PositLayout::lat, "0000.00"},         {"N/S", PositLayout::latHemi, "N"},
      {"table", PositLayout::symTable, "/"},        {"lon", PositLayout::lon, "00000.00"},
      {"E/W", PositLayout::lonHemi, "W"},           {"symbol", PositLayout::symCode, "/"},
      {"course", PositLayout::course, "000/000"},   {"comment", PositLayout::comment, std::string(29, ' ')},
  };
  for (const auto& r : rows) EXPECT_EQ(FieldText(p, r.field), r.expected) << r.name;

  const std::string b = NewBeaconRecord(Call10("W1AW"), kRx, ">hello");
  ASSERT_EQ(b.size(), 150u);
  EXPECT_EQ(FieldText(b, BeaconLayout::text).substr(0, 6), ">hello");
  EXPECT_EQ(NewBeaconRecord(Call10("W1AW"), kRx, std::string(200, 'x')).size(), 150u);

  const std::string h = NewHeaderRecord('*', "W1AW>APRS,WIDE2-2:");
  ASSERT_EQ(h.size(), 80u);
  EXPECT_EQ(RTrim(h), "*W1AW>APRS,WIDE2-2:");
  EXPECT_EQ(NewHeaderRecord(' ', std::string(100, 'h')).size(), 80u);

  std::string cut = p;
  // The field holds 29 columns and the text has 40, so the last 11 characters must be lost instead
  // of lengthening the record.
  SetField(cut, PositLayout::comment, std::string(40, 'c'));
  EXPECT_EQ(cut.size(), 80u) << "a field write never grows the record";
  EXPECT_EQ(FieldText("short", PositLayout::lat), "") << "missing columns read as empty";
}

// Latitude is read as ddmm.mm and longitude as dddmm.mm, with north and west positive. "4230.00" N
// gives 42 + 30/60 = 42.5, and "15112.60" E gives -(151 + 12.6/60).
TEST(TableLayouts, DecodePositSignsAndColumns) {
  struct Row {
    const char* name;
    std::string record;
    double lat, lon;
    char type, symbol;
  };
  // The short record ends at column 27, so only the "42" of the latitude is left. It decodes to 42
  // degrees with no minutes, the absent hemisphere counts as north, and the longitude becomes 0
  // and the symbol a blank.
  const Row rows[] = {
      {"north west", Report("A", "4230.00", 'N', "07115.00", 'W', '>'), 42.5, 71.25, '!', '>'},
      {"south east", Report("A", "3352.20", 'S', "15112.60", 'E', '-'), -(33 + 52.2 / 60), -(151 + 12.6 / 60), '!', '-'},
      {"lower-case hemispheres", Report("A", "0030.00", 's', "00030.00", 'e'), -0.5, -0.5, '!', '>'},
      {"new record", NewPositRecord(Call10("A"), kRx), 0, 0, '@', '/'},
      {"short record", Left(Report("A", "4230.00", 'N', "07115.00", 'W'), 27), 42, 0, '!', ' '},
      {"empty", "", 0, 0, ' ', ' '},
  };
  for (const auto& r : rows) {
    const DecodedPosit d = DecodePosit(r.record);
    // Dividing minutes by 60 is not exact in binary, hence a tolerance here and exact comparison
    // for the characters below.
    EXPECT_NEAR(d.lat, r.lat, 1e-9) << r.name;
    EXPECT_NEAR(d.lon, r.lon, 1e-9) << r.name;
    EXPECT_EQ(d.type, r.type) << r.name;
    EXPECT_EQ(d.symbol, r.symbol) << r.name;
  }
}

// A lookup compares the whole padded call. "W1AW" must not find "W1AW-1", since column 5 is a
// blank in one and a dash in the other, while the unpadded "S2" is still found.
TEST_F(TablesTest, FindPositSearchesTheOwnRecordAndAllTenColumns) {
  AddPosits(3);
  AddPosit(s, Call10("W1AW-1"));
  struct Row {
    const char* name;
    std::string call;
    int expected;
  };
  const Row rows[] = {
      {"own station", Call10("N0CALL"), 0},
      {"first other", Call10("S1"), 1},
      {"last", Call10("W1AW-1"), 4},
      {"prefix of a call", Call10("W1AW"), -1},
      {"absent", Call10("K9XYZ"), -1},
      {"unpadded key", "S2", 2},
  };
  for (const auto& r : rows) {
    // The lookup returns an empty optional for an absent call; -1 stands for that, as no row has a
    // negative index.
    EXPECT_EQ(FindPosit(s.tables, r.call).value_or(-1), r.expected) << r.name;
  }
  // A stale record beyond the count is not a station any more.
  s.tables.Posits[10].record = ReadPositRecord(NewPositRecord(Call10("GHOST"), kRx));
  EXPECT_EQ(FindPosit(s.tables, Call10("GHOST")), std::nullopt);
}

// AddPosit returns the index of the new row and advances the count to it. The row starts with a
// default objNext, a period of 8 and the record that NewPositRecord builds from the call and
// rxStamp.
TEST_F(TablesTest, AddPositStoresANewRecord) {
  EXPECT_EQ(AddPosit(s, Call10("W1AW")), 1);
  EXPECT_EQ(s.tables.positCount, 1);
  EXPECT_EQ(WritePositRecord(s.tables.Posits[1].record), NewPositRecord(Call10("W1AW"), kRx));
  EXPECT_EQ(s.tables.Posits[1].objNext, MonoTime{});
  EXPECT_EQ(s.tables.Posits[1].objPeriod, 8);
  EXPECT_EQ(s.core.statusLabel, "Add:");
}

// The default table holds 78 stations besides the own one. Adding to a full table drops row 1,
// moves rows 2 to 78 down by one and puts the newcomer at 78; row 0 never takes part.
TEST_F(TablesTest, AddingThe79thPositionDropsEntryOne) {
  AddPosits(78);
  s.tables.Posits[2].objPeriod = 33;
  s.tables.Posits[2].mark = -1;
  // The two indices cover both cases of an eviction: row 1 goes away, so an index of 1 becomes -1,
  // and an index of 40 must become 39 to keep naming the same station.
  s.tables.trackPosit = 1;
  s.tables.alarmPosit = 40;
  EXPECT_EQ(AddPosit(s, Call10("NEWEST")), 78);
  EXPECT_EQ(s.tables.positCount, 78);
  EXPECT_EQ(CallAt(s.tables.Posits, 1), "S2");
  EXPECT_EQ(CallAt(s.tables.Posits, 77), "S78");
  EXPECT_EQ(CallAt(s.tables.Posits, 78), "NEWEST");
  EXPECT_EQ(CallAt(s.tables.Posits, 0), "N0CALL");
  EXPECT_EQ(s.tables.Posits[1].objPeriod, 33) << "an entry's schedule and mark move with it";
  EXPECT_EQ(s.tables.Posits[1].mark, -1);
  EXPECT_EQ(s.tables.trackPosit, -1) << "the evicted station was tracked";
  EXPECT_EQ(s.tables.alarmPosit, 39);
  // With a full table each add evicts one row, so after X0 to X99 the last row holds X99 and the
  // count has not moved.
  for (int k = 0; k < 100; ++k) AddPosit(s, Call10("X" + std::to_string(k)));
  EXPECT_EQ(s.tables.positCount, 78) << "the count never passes 78";
  EXPECT_EQ(CallAt(s.tables.Posits, 78), "X99");
}

// Each row gives the shared indices before and after one deletion. An index equal to the deleted
// one becomes -1, a higher one drops by one and a lower one stays. With station 3 tracked,
// deleting 2 gives 2, deleting 4 leaves 3 and deleting 3 gives -1.
TEST_F(TablesTest, DeletePositFixesTheSharedIndices) {
  struct Row {
    const char* name;
    int deleted;
    int track, alarm, pending;
    int trackAfter, alarmAfter, pendingAfter;
  };
  const Row rows[] = {
      {"deleting the tracked station", 3, 3, -1, -1, -1, -1, -1},
      {"deleting before the tracked station", 2, 3, -1, -1, 2, -1, -1},
      {"deleting after it leaves it", 4, 3, -1, -1, 3, -1, -1},
      {"deleting the alarm station", 2, -1, 2, -1, -1, -1, -1},
      {"alarm station behind moves down", 1, -1, 5, -1, -1, 4, -1},
      {"pending fix behind moves down", 2, -1, -1, 4, -1, -1, 3},
      {"pending fix of the deleted station is dropped", 2, -1, -1, 2, -1, -1, -1},
      {"pending fix at index 1 deleted", 1, -1, -1, 1, -1, -1, -1},
      {"pending fix before the deleted index stays", 3, -1, -1, 2, -1, -1, 2},
      {"pending fix 2 at delete 1 moves to 1", 1, -1, -1, 2, -1, -1, 1},
  };
  for (const auto& r : rows) {
    // Every case needs all five stations again, so it gets its own Station and leaves the
    // fixture's untouched.
    Station fresh;
    fresh.tables.rxStamp = kRx;
    for (int i = 1; i <= 5; ++i) AddPosit(fresh, Call10("S" + std::to_string(i)));
    fresh.tables.trackPosit = r.track;
    fresh.tables.alarmPosit = r.alarm;
    fresh.tables.pendingFixStation = r.pending;
    fresh.core.hookedLine = 4;
    fresh.tables.alarmDue = -1;  // the alarm station has moved
    fresh.core.alarmShown = true;
    EXPECT_TRUE(DeletePosit(fresh, r.deleted)) << r.name;
    // The alarm of a deleted station stops; any other keeps sounding.
    const bool alarmGone = r.alarm == r.deleted;
    EXPECT_EQ(fresh.tables.alarmDue, alarmGone ? 0 : -1) << r.name;
    EXPECT_EQ(fresh.core.alarmShown, !alarmGone) << r.name;
    EXPECT_EQ(fresh.tables.positCount, 4) << r.name;
    EXPECT_EQ(fresh.tables.trackPosit, r.trackAfter) << r.name;
    EXPECT_EQ(fresh.tables.alarmPosit, r.alarmAfter) << r.name;
    EXPECT_EQ(fresh.tables.pendingFixStation, r.pendingAfter) << r.name;
    EXPECT_EQ(fresh.core.hookedLine, -1) << r.name << ": the hook is released";
  }
}

// Deleting row 2 of four moves S3 and S4 up together with their schedule and mark: objNext 500
// goes from row 3 to 2, the mark from row 4 to 3. Row 4 is blanked, or its old call and mark would
// remain behind the last station.
TEST_F(TablesTest, DeletePositShiftsRecordsAndClearsTheLastRow) {
  AddPosits(4);
  s.tables.Posits[3].objNext = MonoTime{500};
  s.tables.Posits[4].mark = -1;
  ASSERT_TRUE(DeletePosit(s, 2));
  EXPECT_EQ(CallAt(s.tables.Posits, 1), "S1");
  EXPECT_EQ(CallAt(s.tables.Posits, 2), "S3");
  EXPECT_EQ(CallAt(s.tables.Posits, 3), "S4");
  EXPECT_EQ(s.tables.Posits[2].objNext, MonoTime{500});
  EXPECT_EQ(s.tables.Posits[3].mark, -1);
  EXPECT_EQ(RTrim(WritePositRecord(s.tables.Posits[4].record)), "");
  EXPECT_EQ(s.tables.Posits[4].mark, 0);
  // The lookup must follow the move as well: S4 was in row 4 and is now found at 3.
  EXPECT_EQ(FindPosit(s.tables, Call10("S4")), 3);
}

// With two stations the valid indices are 1 and 2. The list tries a negative index, the own row 0,
// the first index past the count and one far beyond the table.
TEST_F(TablesTest, DeletePositRefusesOutOfRangeIndices) {
  AddPosits(2);
  for (int i : {-1, 0, 3, 500}) {
    EXPECT_FALSE(DeletePosit(s, i)) << i;
    EXPECT_EQ(s.tables.positCount, 2) << i;
  }
  EXPECT_EQ(CallAt(s.tables.Posits, 0), "N0CALL") << "the own record is never deleted";
}

// Type '+' in column 18 marks a live object of the own station and '_' a killed one. DeletePosit
// refuses the live one with one bell and a pause of 3 seconds and leaves the table as it was; an
// eviction does not ask for the type.
TEST_F(TablesTest, OwnUplinkedObjectIsDeletedOnlyByEviction) {
  AddPosits(3);
  // Both rows become '+' here and stay so after the refusals. Row 2 is then killed and deleted,
  // while row 1 remains the live object that the eviction below has to remove.
  for (int index : {2, 1}) {
    EditRecordText(s.tables.Posits[static_cast<std::size_t>(index)].record, [&](std::string& r) { SetMid(r, 18, "+"); });
    const MonoTime before = s.Mono();
    // The bell count is reset for each index, so that exactly one bell per refusal can be checked.
    s.recordingSpeaker.bells = 0;
    EXPECT_FALSE(DeletePosit(s, index)) << "a live own object is killed first, at entry " << index;
    EXPECT_EQ(s.tables.positCount, 3) << index;
    EXPECT_EQ(s.recordingSpeaker.bells, 1) << index;
    EXPECT_NEAR(s.Mono() - before, 3, 1e-6) << "the refusal pauses 3 seconds";
  }
  EditRecordText(s.tables.Posits[2].record, [&](std::string& r) { SetMid(r, 18, "_"); });
  EXPECT_TRUE(DeletePosit(s, 2)) << "a killed own object may be deleted";
  EXPECT_EQ(s.tables.positCount, 2);

  // A full table makes room with its oldest entry, whatever it is.
  ASSERT_EQ(CallAt(s.tables.Posits, 1), "S1");
  ASSERT_EQ(Col(WritePositRecord(s.tables.Posits[1].record), 18), '+');
  while (s.tables.positCount < s.tables.maxPosits - 1) AddPosit(s, Call10("FILL"));
  // The loop above stopped at maxPosits - 1 stations, because maxPosits counts the own row too.
  // This add is therefore the one that evicts row 1.
  AddPosit(s, Call10("LAST"));
  EXPECT_EQ(CallAt(s.tables.Posits, s.tables.positCount), "LAST");
  EXPECT_NE(CallAt(s.tables.Posits, 1), "S1") << "entry 1 made room";
}

// A beacon station starts with the text "NEW" and a header of 80 blanks until a packet supplies
// both. The own record is found at index 0 like any other, and an absent call gives an empty
// optional.
TEST_F(TablesTest, FindAndAddBeacon) {
  AddBeacons(1);
  EXPECT_EQ(AddBeacon(s, Call10("B2")), 2);
  EXPECT_EQ(s.tables.beaconCount, 2);
  EXPECT_EQ(WriteBeaconRecord(s.tables.Beacons[2].record), NewBeaconRecord(Call10("B2"), kRx, "NEW"));
  EXPECT_EQ(WriteHeaderRecord(s.tables.Beacons[2].header), std::string(80, ' '));
  EXPECT_EQ(s.core.statusLabel, "Add:");
  EXPECT_EQ(FindBeacon(s.tables, Call10("N0CALL")), 0);
  EXPECT_EQ(FindBeacon(s.tables, Call10("B1")), 1);
  EXPECT_EQ(FindBeacon(s.tables, Call10("B3")), std::nullopt);
}

// A beacon row carries its header and hourly counts as well as its record, and an eviction must
// move all three. B2 arrives in row 1 with its count of 2 in column 1, and B78 in row 77 with 78 +
// 1 = 79 in column 2.
TEST_F(TablesTest, AddingThe79thBeaconDropsEntryOneWithItsCounts) {
  s.tables.hourSlot = 2;
  AddBeacons(78);
  for (int i = 1; i <= 78; ++i) {
    s.tables.Beacons[static_cast<std::size_t>(i)].header = ReadHeaderRecord(NewHeaderRecord('*', "B" + std::to_string(i) + ">APRS:"));
    s.tables.Beacons[static_cast<std::size_t>(i)].heard[1] = static_cast<std::int16_t>(i);
    s.tables.Beacons[static_cast<std::size_t>(i)].heard[2] = static_cast<std::int16_t>(i + 1);
  }
  EXPECT_EQ(AddBeacon(s, Call10("NEWEST")), 78);
  EXPECT_EQ(s.tables.beaconCount, 78);
  EXPECT_EQ(CallAt(s.tables.Beacons, 1), "B2");
  EXPECT_EQ(CallAt(s.tables.Beacons, 77), "B78");
  EXPECT_EQ(CallAt(s.tables.Beacons, 78), "NEWEST");
  EXPECT_EQ(RTrim(WriteHeaderRecord(s.tables.Beacons[1].header)), "*B2>APRS:");
  EXPECT_EQ(WriteHeaderRecord(s.tables.Beacons[78].header), std::string(80, ' '));
  EXPECT_EQ(s.tables.Beacons[1].heard[1], 2);
  EXPECT_EQ(s.tables.Beacons[77].heard[2], 79);
  EXPECT_EQ(s.tables.Beacons[78].heard[1], 0) << "the new station starts uncounted";
  EXPECT_EQ(s.tables.Beacons[78].heard[2], 0);
}

// Counts of 10, 20, 30 and 40 tell the rows apart: after row 2 is deleted, rows 2 and 3 must hold
// 30 and 40. The position table is separate, so the position of the same call stays.
TEST_F(TablesTest, DeleteBeaconMovesLaterEntriesDown) {
  s.tables.hourSlot = 1;
  AddBeacons(4);
  for (int i = 1; i <= 4; ++i) s.tables.Beacons[static_cast<std::size_t>(i)].heard[1] = static_cast<std::int16_t>(10 * i);
  s.tables.Beacons[3].header = ReadHeaderRecord(NewHeaderRecord('.', "B3>APRS:"));
  AddPosit(s, Call10("B2"));
  // The page starts at the last of four rows; with three left it has to come back to 3.
  s.tables.beaconPageStart = 4;
  DeleteBeacon(s, 2);
  EXPECT_EQ(s.tables.beaconCount, 3);
  EXPECT_EQ(CallAt(s.tables.Beacons, 2), "B3");
  EXPECT_EQ(CallAt(s.tables.Beacons, 3), "B4");
  EXPECT_EQ(RTrim(WriteHeaderRecord(s.tables.Beacons[2].header)), ".B3>APRS:");
  EXPECT_EQ(s.tables.Beacons[2].heard[1], 30);
  EXPECT_EQ(s.tables.Beacons[3].heard[1], 40);
  EXPECT_EQ(s.tables.beaconPageStart, 3) << "the page start stays within the count";
  EXPECT_EQ(FindPosit(s.tables, Call10("B2")), 1) << "the station's position stays";
  // A station added afterwards does not inherit the counts left in the vacated row.
  AddBeacon(s, Call10("B5"));
  EXPECT_EQ(s.tables.Beacons[4].heard[1], 0);

  // The bad indices are tried with four stations present, and DeleteBeacon must return without
  // changing the count.
  for (int bad : {-1, 0, 9}) {
    DeleteBeacon(s, bad);
    EXPECT_EQ(s.tables.beaconCount, 4) << bad;
  }
}

TEST_F(TablesTest, AppendAllScrollsAndAsksForALogSave) {
  for (int i = 1; i <= 79; ++i) AppendAll(s, "L" + std::to_string(i));
  EXPECT_EQ(s.tables.allCount, 79);
  EXPECT_EQ(s.tables.logSaveDue, 0);
  EXPECT_EQ(s.tables.AllLog[5].size(), 150u);

  struct Row {
    const char* name;
    int savedThrough;  // AllLog 1..this are in a log file
    int expectedDue;
  };
  // A save is asked for when at most one line from the top would still count as saved after the
  // scroll. Saved through 2 becomes 1 and sets logSaveDue to -1; saved through 40 becomes 39 and
  // leaves it at 0.
  const Row rows[] = {
      {"no log saved yet", 0, -1},
      {"saved up to line 1", 1, -1},
      {"saved up to line 2", 2, -1},
      {"saved further down", 40, 0},
  };
  for (const auto& r : rows) {
    // Copying the full log lets each case scroll it exactly once; without the copy the second case
    // would start with "L2" already at the top.
    StationTables t = s.tables;
    Station fresh;
    fresh.tables = t;
    fresh.tables.logSaveDue = 0;
    fresh.tables.logSavedThrough = r.savedThrough;
    AppendAll(fresh, "NEWEST");
    EXPECT_EQ(fresh.tables.logSaveDue, r.expectedDue) << r.name;
    EXPECT_EQ(fresh.tables.logSavedThrough, std::max(r.savedThrough - 1, 0)) << r.name << ": the lines moved up";
    EXPECT_EQ(fresh.tables.allCount, 79) << r.name;
    EXPECT_EQ(RTrim(fresh.tables.AllLog[1]), "L2") << r.name;
    EXPECT_EQ(RTrim(fresh.tables.AllLog[78]), "L79") << r.name;
    EXPECT_EQ(RTrim(fresh.tables.AllLog[79]), "NEWEST") << r.name;
  }
}

TEST_F(TablesTest, PositionFilterThresholds) {
  const std::string base = Report("W1AW", "4230.00", 'N', "07115.00", 'W', '>', "comment");
  struct Row {
    const char* name;
    int fine;
    std::string next;
    double expected;
  };
  // The rows with symbols '_', 'W' and '\\' keep the base coordinates, so only the symbol can
  // decide. Under the fine filter these three count as moved each time; the coarse filter lets '_'
  // through as unmoved. One row is used again by its index below, so their order matters.
  const Row rows[] = {
      {"unchanged", 0, base, 0.04},
      {"lat within 80 yards", 0, Report("W1AW", "4230.03", 'N', "07115.00", 'W', '>', "comment"), 0.04},
      {"lat moved", 0, Report("W1AW", "4230.05", 'N', "07115.00", 'W', '>', "comment"), kMoved},
      {"lon moved", 0, Report("W1AW", "4230.00", 'N', "07115.10", 'W', '>', "comment"), kMoved},
      {"comment changed only", 0, Report("W1AW", "4230.00", 'N', "07115.00", 'W', '>', "other"), kMoved},
      {"comment with trailing blank", 0, Report("W1AW", "4230.00", 'N', "07115.00", 'W', '>', "comment "), 0.04},
      {"weather coarse filter", 0, Report("W1AW", "4230.00", 'N', "07115.00", 'W', '_', "comment"), 0.04},
      {"fine unchanged", -1, base, 0.005},
      {"fine small move", -1, Report("W1AW", "4230.01", 'N', "07115.00", 'W', '>', "comment"), kMoved},
      {"fine weather always moves", -1, Report("W1AW", "4230.00", 'N', "07115.00", 'W', '_', "comment"), kMoved},
      {"fine W symbol", -1, Report("W1AW", "4230.00", 'N', "07115.00", 'W', 'W', "comment"), kMoved},
      {"fine backslash symbol", -1, Report("W1AW", "4230.00", 'N', "07115.00", 'W', '\\', "comment"), kMoved},
  };
  AddPosit(s, Call10("W1AW"));
  // The filter compares with the stored record and the loop never stores the new one, so each row
  // is measured against the same base.
  s.tables.Posits[1].record = ReadPositRecord(base);
  for (const auto& r : rows) {
    s.tables.finePosFilter = r.fine;
    s.tables.curPosit = 1;
    EXPECT_DOUBLE_EQ(PositionFilter(s.tables, s.tables.curPosit, ReadPositRecord(r.next)), r.expected) << r.name;
    EXPECT_EQ(s.tables.alarmDue, 0) << r.name << ": no alarm station set";
  }
  s.tables.finePosFilter = 0;
  s.tables.alarmPosit = 1;
  PositionFilter(s.tables, s.tables.curPosit, ReadPositRecord(base));
  EXPECT_EQ(s.tables.alarmDue, 0) << "the alarm station did not move";
  // Index 2 is the "lat moved" row. The same call with the unchanged base has just left alarmDue
  // at 0, so it is the move that sets it to -1.
  PositionFilter(s.tables, s.tables.curPosit, ReadPositRecord(rows[2].next));
  EXPECT_EQ(s.tables.alarmDue, -1) << "the alarm station moved";
}

// Follows one station through three reports. A move is stored and added to TrackHistory; a
// repeated position only refreshes the stored record.
TEST_F(TablesTest, UpdatePositStoresAndRecordsMoves) {
  s.tables.curPosit = AddPosit(s, Call10("W1AW"));
  newPosit = Report("W1AW", "4230.00", 'N', "07115.00", 'W');
  ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
  EXPECT_EQ(WritePositRecord(s.tables.Posits[1].record), newPosit);
  // AddPosit left the coordinates at zero, so the first real report already counts as a move and
  // fills history row 1, the first one in use.
  ASSERT_EQ(s.tables.trackCount, 1);
  EXPECT_EQ(s.tables.TrackHistory[1], newPosit);

  // The same position again is stored but is no move.
  std::string again = newPosit;
  SetField(again, PositLayout::rxTime, "141600");
  newPosit = again;
  ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
  EXPECT_EQ(FieldText(WritePositRecord(s.tables.Posits[1].record), PositLayout::rxTime), "141600");
  EXPECT_EQ(s.tables.trackCount, 1);

  // A changed comment alone counts as moved.
  newPosit = Report("W1AW", "4230.00", 'N', "07115.00", 'W', '>', "new comment");
  ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
  EXPECT_EQ(s.tables.trackCount, 2);
  EXPECT_EQ(RTrim(FieldText(s.tables.TrackHistory[2], PositLayout::comment)), "new comment");
}

// Where the record is written depends on the screen mode and on twoPages. The case for the second
// page expects it on text row 24 behind " Pos:", and the other mode expects it nowhere.
TEST_F(TablesTest, UpdatePositRewritesThePostedStationsLine) {
  struct Row {
    const char* name;
    const char* screenMode;
    int twoPages;
    int row;               // text row the record should appear on, 0 none
    const char* prefix;    // what that row starts with
  };
  const Row rows[] = {
      {"second page: the prompt line", "MAP", 1, 24, " Pos:S2"},
      {"other screens: nothing written", "OTHR", 0, 0, ""},
  };
  for (const Row& r : rows) {
    Station st;
    st.tables.rxStamp = kRx;
    for (int i = 1; i <= 3; ++i) AddPosit(st, Call10("S" + std::to_string(i)));
    st.core.screenMode = ScreenModeNamed(r.screenMode);
    st.core.twoPages = r.twoPages;
    st.tables.curPosit = 2;
    newPosit = Report("S2", "4230.00", 'N', "07115.00", 'W');
    ShowPositChange(st, UpdatePosit(st.tables, st.tables.curPosit, ReadPositRecord(newPosit)));
    // Every text row is searched for the latitude, so the case fails also when the record appears
    // in an additional place.
    for (int row = 1; row <= st.core.textRows; ++row) {
      const std::string text = st.screen.TextRow(row);
      if (row == r.row) {
        EXPECT_EQ(text.substr(0, std::string(r.prefix).size()), r.prefix) << r.name;
        EXPECT_NE(text.find("4230.00N"), std::string::npos) << r.name << ": " << text;
      } else {
        EXPECT_EQ(text.find("4230.00N"), std::string::npos) << r.name << ": row " << row;
      }
    }
    EXPECT_EQ(st.tables.curPosit, 2) << r.name;
  }
}

// A '%' or '&' in columns 18 to 43, from the type to the east-west letter, drops the whole report.
// Outside that range, as in column 17, the course or the comment, the same characters are kept.
TEST_F(TablesTest, UpdatePositDropsDamagedAndUnaddressedReports) {
  AddPosit(s, Call10("W1AW"));
  const std::string stored = WritePositRecord(s.tables.Posits[1].record);
  struct Row {
    const char* name;
    int column;
    char ch;
    bool dropped;
  };
  const Row rows[] = {
      {"percent in latitude", 30, '%', true},
      {"ampersand in type column", 18, '&', true},
      {"percent at column 43", 43, '%', true},
      {"ampersand in the course", 44 + 2, '&', false},
      {"percent in the comment", 60, '%', false},
      {"percent before column 18", 17, '%', false},
  };
  for (const auto& r : rows) {
    // Restoring the record and the history count makes each case independent: a dropped report
    // leaves the stored text and 0 history rows, an accepted one gives exactly 1.
    s.tables.Posits[1].record = ReadPositRecord(stored);
    s.tables.trackCount = 0;
    s.tables.curPosit = 1;
    std::string rec = Report("W1AW", "4230.00", 'N', "07115.00", 'W');
    // Columns count from 1 and string positions from 0.
    rec[static_cast<std::size_t>(r.column - 1)] = r.ch;
    newPosit = rec;
    ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
    EXPECT_EQ(WritePositRecord(s.tables.Posits[1].record) == stored, r.dropped) << r.name;
    EXPECT_EQ(s.tables.trackCount, r.dropped ? 0 : 1) << r.name;
  }
  // Only station 1 exists, so index 2 is the first invalid one. A report without a valid row must
  // not create a station.
  for (int bad : {-1, 2, 500}) {
    s.tables.curPosit = bad;
    newPosit = Report("W1AW", "4230.00", 'N', "07115.00", 'W');
    ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
    EXPECT_EQ(s.tables.positCount, 1) << bad;
  }
  // A short record from a decoder is stored padded to 80 columns.
  s.tables.curPosit = 1;
  // The cut at column 44 removes the course and the comment but keeps both coordinates with their
  // hemispheres.
  newPosit = Left(Report("W1AW", "4231.00", 'N', "07115.00", 'W'), 44);
  ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
  EXPECT_EQ(WritePositRecord(s.tables.Posits[1].record).size(), 80u);
}

// In master mode (1) and slave mode (-1) an incoming report must not replace an own object of type
// '+' or '_'. In normal mode it does, and a received object of type '*' is replaced even by a
// master.
TEST_F(TablesTest, UpdatePositProtectsOwnObjectsInMasterAndSlaveMode) {
  struct Row {
    const char* name;
    int mode;
    char storedType;
    bool overwritten;
  };
  const Row rows[] = {
      {"normal mode overwrites an uplinked object", 0, '+', true},
      {"master keeps an uplinked object", 1, '+', false},
      {"slave keeps a killed own object", -1, '_', false},
      {"master overwrites a received object", 1, '*', true},
  };
  for (const auto& r : rows) {
    Station fresh;
    fresh.tables.rxStamp = kRx;
    AddPosit(fresh, Call10("OBJ"));
    std::string own = Report("OBJ", "4000.00", 'N', "07000.00", 'W');
    // Position 17 of the string is column 18, the type that decides about the protection.
    own[17] = r.storedType;
    fresh.tables.Posits[1].record = ReadPositRecord(own);
    fresh.tables.stationMode = r.mode;
    fresh.tables.curPosit = 1;
    newPosit = Report("OBJ", "4100.00", 'N', "07000.00", 'W');
    ShowPositChange(fresh, UpdatePosit(fresh.tables, fresh.tables.curPosit, ReadPositRecord(newPosit)));
    EXPECT_EQ(WritePositRecord(fresh.tables.Posits[1].record) == newPosit, r.overwritten) << r.name;
    // The incoming latitude is a full degree away, so a history row is written even where the
    // object is protected; that row then holds the kept 4000.00 record and not the incoming one.
    ASSERT_EQ(fresh.tables.trackCount, 1) << r.name;
    EXPECT_EQ(fresh.tables.TrackHistory[1], WritePositRecord(fresh.tables.Posits[1].record))
        << r.name << ": the history gets the record as it is stored";
  }
}

// Starts with the history filled up to trackSaveAt, so the first move must empty it before it can
// be added. After every update the count stays within the limit and the newest history row equals
// the stored record.
TEST_F(TablesTest, FullTrackHistoryNeverOverflows) {
  AddPosit(s, Call10("W1AW"));
  s.cfg.logOn = 0;  // the history is emptied without writing a file
  s.tables.trackCount = s.tables.trackSaveAt;
  for (int i = 1; i <= s.tables.trackSaveAt; ++i) {
    s.tables.TrackHistory[static_cast<std::size_t>(i)] = Pad("T" + std::to_string(i), 80);
  }
  // A full history is saved first and starts again from where every station
  // is; the move then follows.
  for (int k = 0; k < 5; ++k) {
    s.tables.curPosit = 1;
    // The latitude alternates between 4240.00 and 4230.00, so each of the five reports differs
    // from the one before and counts as a move.
    newPosit = Report("W1AW", k % 2 ? "4230.00" : "4240.00", 'N', "07115.00", 'W');
    ShowPositChange(s, UpdatePosit(s.tables, s.tables.curPosit, ReadPositRecord(newPosit)));
    EXPECT_LE(s.tables.trackCount, s.tables.trackSaveAt) << k;
    EXPECT_EQ(s.tables.TrackHistory[static_cast<std::size_t>(s.tables.trackCount)], WritePositRecord(s.tables.Posits[1].record)) << k;
  }
  // The restarted history begins with one row for the station's position, and the five moves
  // follow: 1 + 5 = 6.
  EXPECT_EQ(s.tables.trackCount, 6);
}

// Slots 1 to 23 fill one per tick; after that the oldest hour is dropped, the others move down and
// the new hour takes slot 23. Each slot gets tick + 1 as its count, so a shift by the wrong amount
// shows up in the numbers.
TEST_F(TablesTest, HourTicksKeepTheLast23Hours) {
  s.tables.beaconCount = 2;
  for (int tick = 0; tick < 30; ++tick) {
    const int hour = tick % 24;
    char stamp[7];
    // Two digits for the day, two for the hour and two for the minutes, plus the terminator, fill
    // the seven characters.
    std::snprintf(stamp, sizeof stamp, "14%02d00", hour);
    s.tables.stampNow = stamp;
    HourTick(s);
    const auto slot = static_cast<std::size_t>(s.tables.hourSlot);
    EXPECT_EQ(s.tables.slotHours[slot], hour) << "tick " << tick;
    EXPECT_EQ(s.tables.Beacons[1].heard[slot], 0) << "tick " << tick << ": the new hour starts at 0";
    s.tables.Beacons[1].heard[slot] = static_cast<std::int16_t>(tick + 1);
    EXPECT_EQ(s.tables.hourSlot, std::min(tick + 1, 23)) << "tick " << tick;
  }
  // The 30th tick (hour 5) is in slot 23, the one before in slot 22, ...
  EXPECT_EQ(s.tables.Beacons[1].heard[23], 30);
  EXPECT_EQ(s.tables.Beacons[1].heard[22], 29);
  EXPECT_EQ(s.tables.slotHours[22], 4);
  // Tick 29 is in slot 23, so slot 1 holds tick 29 - 22 = 7, whose count is 8.
  EXPECT_EQ(s.tables.Beacons[1].heard[1], 8) << "the oldest kept hour is 22 ticks back";
  EXPECT_EQ(s.tables.slotHours[24], 0) << "slot 24 comes out empty";
}

// A count stops at 99, however often the station is heard. Calls with index 0 and index 500 must
// leave slotHours alone, which still holds hour 15 from the fixture's stamp.
TEST_F(TablesTest, HourTickCountsStayCappedThroughCountHeard) {
  HourTick(s);
  s.tables.beaconCount = 1;
  for (int k = 0; k < 150; ++k) CountHeard(s.tables, 1);
  EXPECT_EQ(s.tables.Beacons[1].heard[1], 99);
  CountHeard(s.tables, 0);
  CountHeard(s.tables, 500);
  EXPECT_EQ(s.tables.slotHours[1], 15) << "the hour column is not a count";
}

// The limit is 3 hours, or 10800 seconds. A heading set 10000 seconds ago survives the tick with
// the own record unchanged; at 10801 seconds the set time is cleared and a note is written from
// column 45 on.
TEST_F(TablesTest, HourTickCancelsAnOldBeamHeading) {
  const std::string own = WritePositRecord(s.tables.Posits[0].record);
  s.manualClock.Set(20000);
  s.tables.beamSetTime = s.Mono() - 10000;
  HourTick(s);
  EXPECT_EQ(WritePositRecord(s.tables.Posits[0].record), own);
  EXPECT_TRUE(s.tables.beamSetTime);
  s.tables.beamSetTime = s.Mono() - 10801;
  HourTick(s);
  EXPECT_FALSE(s.tables.beamSetTime);
  EXPECT_EQ(RTrim(Mid(WritePositRecord(s.tables.Posits[0].record), 45)), "Beam heading canceled after 3 hours");
  // Columns 45 to 80 give 36 places and the note needs 35, so it fits without lengthening the
  // record.
  EXPECT_EQ(WritePositRecord(s.tables.Posits[0].record).size(), 80u);
}

// Each tick writes a time line into the monitor ring, but when the two newest lines are time lines
// already it overwrites the newest. A quiet station therefore cannot push its traffic out of the
// ring hour by hour.
TEST_F(TablesTest, HourTicksLeaveAtMostTwoTimeLinesInARow) {
  double wall = 0;
  ASSERT_TRUE(ParseClockText("07-04-2026 13:00:00", wall));
  s.manualClock.Set(wall);
  const std::string timeLine = Pad("TIME * TICK:" + s.clock.DateText() + " " + s.clock.TimeText(), 80);
  EXPECT_EQ(RTrim(timeLine), "TIME * TICK:07-04-2026 13:00:00");

  HourTick(s);
  EXPECT_EQ(s.tables.mailIdx, 1) << "an empty monitor starts at line 1";
  EXPECT_EQ(s.tables.mailRing[1], timeLine);

  s.tables.mailIdx = 3;
  s.tables.mailRing[3] = Pad("W1AW>K1ABC  hello there", 80);
  HourTick(s);
  EXPECT_EQ(s.tables.mailIdx, 4) << "the first tick after traffic stays";
  HourTick(s);
  EXPECT_EQ(s.tables.mailIdx, 5);
  HourTick(s);
  EXPECT_EQ(s.tables.mailIdx, 5) << "a third time line replaces the newest";
  EXPECT_EQ(RTrim(s.tables.mailRing[3]), "W1AW>K1ABC  hello there");

  s.tables.mailIdx = 23;
  s.tables.mailRing[23] = Pad("traffic", 80);
  HourTick(s);
  EXPECT_EQ(s.tables.mailIdx, 1) << "the ring wraps past 23";
  EXPECT_EQ(s.tables.mailRing[0], std::string(80, ' '));
}

// Puts impossible values into the counts and the hour slot, then runs the operations that use them
// as indices. Each must bring its count back into range before touching a row, so that afterwards
// the usual upper limits hold again.
TEST_F(TablesTest, CountsFromOutsideNeverIndexPastATable) {
  struct Row {
    const char* name;
    int value;
  };
  const Row rows[] = {{"negative", -5}, {"far too large", 5000}};
  for (const auto& r : rows) {
    Station fresh;
    fresh.tables.positCount = r.value;
    fresh.tables.beaconCount = r.value;
    fresh.tables.allCount = r.value;
    fresh.tables.trackCount = r.value;
    fresh.tables.hourSlot = r.value;
    AddPosit(fresh, Call10("A"));
    DeletePosit(fresh, 1);
    AddBeacon(fresh, Call10("B"));
    fresh.tables.curBeacon = 1;
    DeleteBeacon(fresh, fresh.tables.curBeacon);
    AppendAll(fresh, "line");
    fresh.tables.curPosit = 0;
    newPosit = Report("A", "4230.00", 'N', "07115.00", 'W');
    ShowPositChange(fresh, UpdatePosit(fresh.tables, fresh.tables.curPosit, ReadPositRecord(newPosit)));
    HourTick(fresh);
    EXPECT_LE(fresh.tables.positCount, 78) << r.name;
    EXPECT_LE(fresh.tables.beaconCount, 78) << r.name;
    EXPECT_LE(fresh.tables.allCount, 79) << r.name;
    EXPECT_LE(fresh.tables.trackCount, fresh.tables.trackSaveAt) << r.name;
    EXPECT_LE(fresh.tables.hourSlot, 23) << r.name;
  }
}

// Fills both tables, the log, the monitor and the shared indices first, so that each expectation
// sees a real change. Rows 0 must come through unaltered, while the used rows above them are
// blanked and not merely left behind a count of 0.
TEST_F(TablesTest, ClearAllKeepsOnlyTheOwnRecords) {
  AddPosits(5);
  AddBeacons(4);
  HourTick(s);
  CountHeard(s.tables, 2);
  for (int i = 0; i < 10; ++i) AppendAll(s, "line");
  s.tables.mailIdx = 2;
  s.tables.mailRing[2] = Pad("traffic", 80);
  s.tables.Posits[3].mark = -1;
  s.tables.alarmPosit = 2;
  s.tables.alarmDue = -1;
  s.tables.trackPosit = 3;
  const std::string ownPosit = WritePositRecord(s.tables.Posits[0].record);
  const std::string ownBeacon = WriteBeaconRecord(s.tables.Beacons[0].record);
  ClearAll(s);
  EXPECT_EQ(s.tables.positCount, 0);
  EXPECT_EQ(s.tables.beaconCount, 0);
  EXPECT_EQ(s.tables.allCount, 0);
  EXPECT_EQ(s.tables.hourSlot, 0);
  EXPECT_EQ(s.tables.mailIdx, 0);
  EXPECT_EQ(s.tables.alarmPosit, -1);
  // The message describes the failure: a leftover -1 would keep the alarm sounding for a station
  // that is gone.
  EXPECT_EQ(s.tables.alarmDue, 0) << "the alarm of a cleared station goes on beeping";
  EXPECT_EQ(s.tables.trackPosit, -1);
  EXPECT_EQ(s.core.cmdKey, "L");
  EXPECT_EQ(WritePositRecord(s.tables.Posits[0].record), ownPosit);
  EXPECT_EQ(WriteBeaconRecord(s.tables.Beacons[0].record), ownBeacon);
  EXPECT_EQ(RTrim(WritePositRecord(s.tables.Posits[3].record)), "");
  EXPECT_EQ(s.tables.Posits[3].mark, 0);
  EXPECT_EQ(RTrim(WriteBeaconRecord(s.tables.Beacons[2].record)), "");
  EXPECT_EQ(s.tables.Beacons[2].heard[1], 0);
  EXPECT_EQ(RTrim(s.tables.mailRing[2]), "");
  // The lookup must still find the own station once all others are gone.
  s.tables.curPosit = FindPosit(s.tables, Call10("N0CALL")).value_or(-1);
  EXPECT_EQ(s.tables.curPosit, 0);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The first index 0..count whose columns 1-10 are call10: what the index
// must answer.
std::string_view KeyOf(const PositEntry& e) { return e.record.call10; }
std::string_view KeyOf(const BeaconEntry& e) { return e.record.call10; }

// The plain linear search is the reference for FindPosit and FindBeacon. It includes row 0 and the
// row at count, returns the lowest match when a call occurs twice, and -1 when it is absent.
template <typename Table>
int Scan(const Table& records, int count, const std::string& call10) {
  for (int i = 0; i <= count; ++i) {
    if (Left(KeyOf(records[static_cast<std::size_t>(i)]), 10) == call10) return i;
  }
  return -1;
}

// Adds the comparison of the lookups with Scan to the fixture. The tests here resize the tables,
// since the default of 78 stations is too small to show mistakes in a large index.
class BigTablesTest : public TablesTest {
 protected:
  // Looks a call up in both tables and compares with Scan. It leaves the results in curPosit and
  // curBeacon, and a later deletion uses that curPosit, so the order of these calls matters.
  void ExpectFinds(const std::string& call) {
    const std::string call10 = Call10(call);
    s.tables.curPosit = FindPosit(s.tables, call10).value_or(-1);
    EXPECT_EQ(s.tables.curPosit, Scan(s.tables.Posits, s.tables.positCount, call10)) << call;
    s.tables.curBeacon = FindBeacon(s.tables, call10).value_or(-1);
    EXPECT_EQ(s.tables.curBeacon, Scan(s.tables.Beacons, s.tables.beaconCount, call10)) << call;
  }
};

// Fills tables of 10000 stations past their limit and then checks the lookup after evictions,
// deletions, a rename and a duplicate call, the changes that can make an index disagree with the
// rows.
TEST_F(BigTablesTest, TenThousandStationsAddFindEvictAndDelete) {
  SizeTables(s.tables, 10000);
  const StationTables& t = s.tables;
  EXPECT_EQ(t.positSlots, 10003);
  EXPECT_EQ(t.allLogTop, 10002);
  EXPECT_EQ(t.heardColumns, 10002);
  // 10000 * 200 / 78 is 25641.03, which gives 25642.
  EXPECT_EQ(t.trackSlots, 25642);  // 200 per 78 stations, rounded up
  for (int i = 1; i <= 10050; ++i) {
    const std::string call10 = Call10("S" + std::to_string(i));
    AddPosit(s, call10);
    AddBeacon(s, call10);
    AppendAll(s, call10 + "141530 line");
  }
  EXPECT_EQ(t.positCount, 10000);
  EXPECT_EQ(t.beaconCount, 10000);
  // The log keeps one line more than there are stations, as with 79 lines for 78 stations in the
  // default size.
  EXPECT_EQ(t.allCount, 10001);
  EXPECT_EQ(RTrim(Left(WritePositRecord(t.Posits[1].record), 10)), "S51") << "the oldest 50 were evicted";
  EXPECT_EQ(RTrim(Left(WriteBeaconRecord(t.Beacons[10000].record), 10)), "S10050");
  for (const char* call : {"S1", "S50", "S51", "S5000", "S10050", "N0CALL", "NOBODY"}) ExpectFinds(call);
  s.tables.curPosit = FindPosit(s.tables, Call10("N0CALL")).value_or(-1);
  EXPECT_EQ(t.curPosit, 0) << "the own record";

  // A station deleted from the middle, and the records behind it moved up.
  s.tables.curPosit = FindPosit(s.tables, Call10("S5000")).value_or(-1);
  ASSERT_TRUE(DeletePosit(s, t.curPosit));
  s.tables.curBeacon = FindBeacon(s.tables, Call10("S5000")).value_or(-1);
  DeleteBeacon(s, s.tables.curBeacon);
  for (const char* call : {"S5000", "S4999", "S5001", "S10050", "S51", "S52"}) ExpectFinds(call);

  // A record renamed behind the index's back is still found under its new name.
  s.tables.Posits[7000].record.call10 = Call10("RENAMED");
  // Writing call10 directly bypasses the functions that change the table, so the index has to be
  // told that it no longer matches the rows.
  s.tables.positIndex.MarkStale();
  ExpectFinds("RENAMED");

  // Two records of one call: the first is found, and after it goes, the second.
  AddPosit(s, Call10("S60"));
  ExpectFinds("S60");
  // Here curPosit is the first S60, as the ExpectFinds call just before left it. The second one
  // moves up to row 9999 and must now be the answer.
  ASSERT_TRUE(DeletePosit(s, s.tables.curPosit));
  ExpectFinds("S60");
  ASSERT_TRUE(DeletePosit(s, 1));
  ExpectFinds("S60");
  ExpectFinds("S51");
}

// Going from 300 stations to a limit of 100 drops the 200 oldest, so S201 becomes row 1 and S300
// row 100. Indices move by the same 200: 290 becomes 90, and 5 belonged to a dropped station and
// becomes -1.
TEST_F(BigTablesTest, ShrinkingKeepsTheNewestEntriesAndTheirCounts) {
  SizeTables(s.tables, 500);
  for (int i = 1; i <= 300; ++i) {
    AddPosit(s, Call10("S" + std::to_string(i)));
    AddBeacon(s, Call10("S" + std::to_string(i)));
    // The remainder keeps the values below the cap of 99 and still ties them to a station: S201
    // carries 201 - 180 = 21.
    s.tables.Beacons[static_cast<std::size_t>(i)].heard[1] = static_cast<std::int16_t>(i % 90);
  }
  s.tables.hourSlot = 1;
  s.tables.trackPosit = 290;
  s.tables.alarmPosit = 5;
  SizeTables(s.tables, 100);
  const StationTables& t = s.tables;
  EXPECT_EQ(t.positCount, 100);
  EXPECT_EQ(t.beaconCount, 100);
  EXPECT_EQ(RTrim(Left(WritePositRecord(t.Posits[1].record), 10)), "S201");
  EXPECT_EQ(RTrim(Left(WriteBeaconRecord(t.Beacons[100].record), 10)), "S300");
  EXPECT_EQ(t.Beacons[1].heard[1], 201 % 90) << "the counts move with their stations";
  EXPECT_EQ(t.trackPosit, 90) << "an index follows its station";
  EXPECT_EQ(t.alarmPosit, -1) << "an index of a dropped station names nothing";
  // The table has three rows more than its station limit, as with 10003 for 10000.
  EXPECT_EQ(t.Posits.size(), 103u);
  ExpectFinds("S201");
  ExpectFinds("S200");
  // Growing keeps everything; more stations then fit.
  SizeTables(s.tables, 10000);
  EXPECT_EQ(t.positCount, 100);
  AddPosit(s, Call10("NEW"));
  EXPECT_EQ(t.positCount, 101);
  ExpectFinds("NEW");
}

}  // namespace
}  // namespace velk
