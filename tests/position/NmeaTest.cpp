// GPS sentences from the air: the records they make column by column, the
// fix that waits for its course line, the time lock, and sentences that are
// cut short or malformed anywhere.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "app/TableChanges.h"
#include "../decode/DecodeTestStation.h"
#include "core/Basic.h"
#include "app/RunStation.h"
#include "core/Station.h"
#include "position/Nmea.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

// Feeds GPS sentences to a station as packet lines and checks the fixed-column position records,
// waiting-fix state, status label and clock that result. A GGA or GLL record first waits in
// tnc.pendingFixRec, with tables.pendingFixStation holding its table index, until a VTG adds
// course and speed, the main loop's delay runs out, or PostPendingFixNow stores it. An RMC brings
// its own course and speed and is stored at once. Time comes from the station's manual clock, so
// tests advance it and call LoopTurn instead of sleeping. Rows that could disturb one another get
// a Station each.
constexpr const char* kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
// A VTG has course and speed but no position or time, so it is of use only together with a fix
// that came before it. Both values are cut to whole numbers in the record: 054.7 and 005.5 become
// 054/005.
constexpr const char* kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
// RMC gives speed before course, here 022.4 and then 084.4, while the record has course first:
// 084/022.
constexpr const char* kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

// "$" + body + "*" + its checksum.
std::string Sum(const std::string& body) {
  // The NMEA checksum is the XOR of the characters between "$" and "*", so the body is passed
  // without either. The cast keeps a character above 127 from being sign-extended into the upper
  // bits, and the result therefore fits the two hex digits printed below.
  unsigned sum = 0;
  for (char ch : body) sum ^= static_cast<unsigned char>(ch);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

// The sentence travels as the text of a packet sent by the given call, which decides whose record
// it changes. Tests that feed a sentence without this wrapper rely on the packet heard before it.
std::string Packet(const std::string& call, const std::string& sentence) { return call + ">GPS:" + sentence; }

class NmeaTest : public ::testing::Test {
 protected:
  NmeaTest() { PrepareDecodeStation(s); }
  Station s;
};

TEST_F(NmeaTest, GgaRecordsColumnByColumn) {
  // Record columns count from 1: call 1-10, day and time 11-16, stamp 18-25, position 26-43, a
  // separator at 44, course and speed 45-51, "/raw*" 52-56, comment 57-69, altitude 70-78. Later
  // tests cut records at these same columns.
  struct Row {
    const char* name;
    std::string sentence;
    std::string expected;  // the waiting record, "" when none is made
  };
  // The call is padded to ten characters, and 221107 is the station's own day, hour and minute.
  // The stamp after it, 221235z, takes its hour and minute from the sentence's 123519 instead.
  const std::string head = "K1ABC-9   221107 ";
  const Row rows[] = {
      {"good fix with altitude in metres", kGga,
       head + "@221235z4807.04N/01131.00E>GGA/NUL/raw*/good GGA FIX/A=001789"},
      {"fix quality 0 is no fix", Sum("GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"), ""},
      {"fix quality 2", Sum("GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"),
       head + "@221235z4807.04N/01131.00E>GGA/NUL/raw*/Last gps fix/A=001789"},
      {"altitude in feet is not converted", Sum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,F,46.9,M,,"),
       head + "@221235z4807.04N/01131.00E>GGA/NUL/raw*/good GGA FIX/A=000545"},
      {"negative altitude keeps its sign", Sum("GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,-10,M,46.9,M,,"),
       head + "@221235z4807.04S/01131.00W>GGA/NUL/raw*/good GGA FIX/A=-00033"},
      {"below sea level by 420 m", Sum("GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,-420,M,46.9,M,,"),
       head + "@221235z4807.04S/01131.00W>GGA/NUL/raw*/good GGA FIX/A=-01378"},
      {"ends after the satellite count", "$GPGGA,123519,4807.038,N,01131.000,E,1,08",
       head + "@221235z4807.04N/01131.00E>GGA/NUL/raw*/PACCOMM  3.1"},
      {"empty altitude field", Sum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,"),
       head + "@221235z4807.04N/01131.00E>GGA/NUL/raw*/good GGA FIX"},
      {"empty time field", Sum("GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
       head + "*******/4807.04N/01131.00E>GGA/NUL/raw*/good GGA FIX/A=001789"},
      {"empty latitude", Sum("GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), ""},
      {"no east-west field", "$GPGGA,123519,4807.038,N,01131.000", ""},
  };
  for (const Row& r : rows) {
    // A new station for each row, because a fix left waiting by one row would make the next row's
    // GGA be ignored.
    Station t;
    PrepareDecodeStation(t);
    Feed(t, Packet("K1ABC-9", r.sentence));
    // An empty expectation means the sentence was refused, and then all three signs of a waiting
    // fix must be unset together: the table index, the flag and the time.
    if (r.expected.empty()) {
      EXPECT_EQ(t.tables.pendingFixStation, -1) << r.name;
      EXPECT_EQ(t.position.fixPending, 0) << r.name;
      EXPECT_FALSE(t.core.pendingFixTime) << r.name;
      continue;
    }
    EXPECT_EQ(t.tnc.pendingFixRec, r.expected) << r.name;
    EXPECT_NE(t.position.fixPending, 0) << r.name;
    EXPECT_EQ(t.core.statusLabel, "GGA:") << r.name;
    // Another station's entry is at 1 or above, since entry 0 belongs to the own station. The
    // assertion also ends the test before a -1 could be used as an index just below.
    ASSERT_GE(t.tables.pendingFixStation, 1) << r.name;
    // The table entry already carries the call while the fix is still waiting; the rest of the
    // record follows when the fix is posted.
    EXPECT_EQ(Left(WritePositRecord(t.tables.Posits[static_cast<std::size_t>(t.tables.pendingFixStation)].record), 10), "K1ABC-9   ")
        << r.name;
  }
}

TEST_F(NmeaTest, CourseLineCompletesTheWaitingFix) {
  struct Row {
    const char* name;
    std::string vtg;
    // The waiting time lies between 2.0 and 2.5 seconds, so 1 second leaves the VTG in time and
    // 2.5 makes it late.
    double delaySeconds;
    std::string courseSpeed;  // columns 45-51 of the stored record
  };
  const Row rows[] = {
      {"within the window", kVtg, 1, "054/005"},
      {"empty magnetic course", "$GPVTG,054.7,T,,M,005.5,N,010.2,K*48", 1, "VTG/ERR"},
      {"too late: the fix was stored without it", kVtg, 2.5, "GGA/NUL"},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, Packet("K1ABC-9", kGga));
    // The index is kept here because pendingFixStation goes back to -1 as soon as the fix is
    // stored.
    const int station = t.tables.pendingFixStation;
    ASSERT_GE(station, 1) << r.name;
    t.manualClock.Advance(r.delaySeconds);
    // Marking housekeeping as just done leaves the fix delay as the thing under test, although the
    // clock has jumped.
    t.core.lastHousekeeping = t.Mono();  // no housekeeping pass in between
    LoopTurn(t);
    // The VTG comes as a bare line without a call, as a TNC passes on the second line of a packet,
    // and is merged into the fix that waits.
    Feed(t, r.vtg);
    const std::string stored = WritePositRecord(t.tables.Posits[static_cast<std::size_t>(station)].record);
    EXPECT_EQ(Mid(stored, 45, 7), r.courseSpeed) << r.name;
    EXPECT_EQ(Mid(stored, 26, 18), "4807.04N/01131.00E") << r.name;
    EXPECT_EQ(t.tables.pendingFixStation, -1) << r.name;
    EXPECT_EQ(t.position.fixPending, 0) << r.name;
    EXPECT_FALSE(t.core.pendingFixTime) << r.name;
  }
}

TEST_F(NmeaTest, CourseLineOfAnotherStationIsIgnored) {
  Feed(s, Packet("K1ABC-9", kGga));
  // While ggaOnly is off the first fix holds the single waiting place, so the index must be the
  // same after the second station's GGA.
  const int waiting = s.tables.pendingFixStation;
  Feed(s, Packet("W2XYZ", "$GPGGA,123519,4100.000,N,07000.000,W,1,08,0.9,10,M,,,,"));
  ASSERT_EQ(s.tables.pendingFixStation, waiting) << "a second GGA while one waits is ignored";
  // A VTG in a packet of another station does not touch the waiting record.
  Feed(s, Packet("W2XYZ", kVtg));
  EXPECT_EQ(s.tnc.vtgMerged, 0);
  EXPECT_EQ(Mid(s.tnc.pendingFixRec, 45, 7), "GGA/NUL");
}

TEST_F(NmeaTest, WaitingFixIsPostedByTheMainLoopAfterItsDelay) {
  Feed(s, Packet("K1ABC-9", kGga));
  const int station = s.tables.pendingFixStation;
  // The waiting text is copied before the loop runs, so that the stored record can be compared
  // with exactly what was waiting.
  const std::string waiting = s.tnc.pendingFixRec;
  s.core.lastHousekeeping = s.Mono();
  s.manualClock.Advance(2.0);
  LoopTurn(s);
  EXPECT_EQ(s.tables.pendingFixStation, station) << "still waiting after 2.0 s";
  s.manualClock.Advance(0.5);
  LoopTurn(s);
  EXPECT_EQ(s.tables.pendingFixStation, -1);
  EXPECT_FALSE(s.core.pendingFixTime);
  EXPECT_EQ(s.position.fixPending, 0);
  // The waiting text may be shorter than a table record, which has a fixed width, so it is padded
  // with blanks to kPositWidth before the comparison.
  EXPECT_EQ(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(station)].record), Pad(waiting, kPositWidth));
}

TEST_F(NmeaTest, PostPendingFixStoresTheRecordAndForgetsADeletedStation) {
  Feed(s, Packet("K1ABC-9", kGga));
  const int station = s.tables.pendingFixStation;
  PostPendingFixNow(s);
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(station)].record), 26, 18), "4807.04N/01131.00E");
  EXPECT_EQ(s.tables.pendingFixStation, -1);

  Station t;
  PrepareDecodeStation(t);
  Feed(t, Packet("K1ABC-9", kGga));
  // The entry is deleted while its fix still waits. Posting must then clear the waiting state
  // without bringing the entry back, so the count stays 0.
  DeletePosit(t, t.tables.pendingFixStation);
  PostPendingFixNow(t);
  EXPECT_FALSE(t.core.pendingFixTime);
  EXPECT_EQ(t.position.fixPending, 0);
  EXPECT_EQ(t.tables.positCount, 0);
}

TEST_F(NmeaTest, GgaOnlyTakesEveryGgaAndDisplacesTheWaitingOne) {
  // Flags here follow the BASIC habit of -1 for on and 0 for off. With this one on, a new GGA
  // pushes out the waiting fix instead of being ignored.
  s.position.ggaOnly = -1;
  Feed(s, Packet("K1ABC-9", kGga));
  const int first = s.tables.pendingFixStation;
  Feed(s, Packet("W2XYZ", "$GPGGA,123600,4100.000,N,07000.000,W,1,08,0.9,10,M,,,,"));
  // The displaced record is stored at once, still without course and speed.
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(first)].record), 26, 26), "4807.04N/01131.00E>GGA/NUL");
  // The waiting place has passed to W2XYZ, so both the index and the pending text must now be
  // those of the second sentence.
  EXPECT_NE(s.tables.pendingFixStation, first);
  EXPECT_EQ(Mid(s.tnc.pendingFixRec, 26, 18), "4100.00N/07000.00W");
  EXPECT_NE(s.screen.TextRow(s.core.textRows - 2).find(" GGA DATA:  123600,4100.000"), std::string::npos);

  // RMC and GLL are ignored while only GGA is taken.
  Feed(s, Packet("K3RMC", kRmc));
  EXPECT_EQ(PositOf(s, "K3RMC").find("4807"), std::string::npos);
  // With the waiting flag cleared, the GLL below cannot be turned away merely because W2XYZ's fix
  // is still pending.
  s.position.fixPending = 0;
  Feed(s, Packet("K4GLL", "$GPGLL,4916.45,N,12311.12,W,225444,A"));
  EXPECT_EQ(PositOf(s, "K4GLL").find("4916"), std::string::npos);
}

TEST_F(NmeaTest, RmcAndGllRecords) {
  struct Row {
    const char* name;
    std::string sentence;
    std::string stored;  // the record from column 18, "" when none is stored
    const char* label;
  };
  // Hundredths of a minute are rounded, not cut: 4759.9996 gives 60.00 minutes and so must become
  // 4800.00, not 4760.00. In the same way 4807.0349 goes down to 4807.03 and 01131.0051 up to
  // 01131.01.
  const Row rows[] = {
      {"good RMC", kRmc, "@221235z4807.04N/01131.00E>084/022/raw*/good RMC Fix", "RMC:"},
      {"void RMC", Sum("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), "", "RMC:"},
      {"RMC without course and speed", Sum("GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,003.1,W"),
       "@221235z4807.04N/01131.00E>NUL/NUL/raw*/good RMC Fix", "RMC:"},
      {"RMC cut before its position", "$GPRMC,123519,A,4807.0", "", "RMC:"},
      // The receiver's extra decimals round the hundredths, carrying into the degree.
      {"RMC rounded, carried", Sum("GPRMC,123519,A,4759.9996,N,01159.995,W,022.4,084.4,230394,003.1,W"),
       "@221235z4800.00N/01200.00W>084/022/raw*/good RMC Fix", "RMC:"},
      {"RMC rounded down", Sum("GPRMC,123519,A,4807.0349,S,01131.0051,E,022.4,084.4,230394,003.1,W"),
       "@221235z4807.03S/01131.01E>084/022/raw*/good RMC Fix", "RMC:"},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, Packet("K1ABC-9", r.sentence));
    const std::string rec = PositOf(t, "K1ABC-9");
    if (std::string(r.stored).empty()) {
      // A sentence without a fix leaves no entry, not an empty 0/0 one.
      EXPECT_EQ(rec, "") << r.name;
    } else {
      // The comparison starts at column 18, the stamp, and drops the blanks that fill the record
      // to its fixed width.
      EXPECT_EQ(RTrim(Mid(rec, 18)), r.stored) << r.name;
    }
    // The label is set even for a void or cut RMC that stores nothing, so it tells which sentence
    // was heard and not that a fix was made.
    EXPECT_EQ(t.core.statusLabel, r.label) << r.name;
  }

  Feed(s, Packet("K5GLL", "$GPGLL,4916.45,N,12311.12,W,225444,A"));
  // The GLL stamp repeats the station's own 221107 and does not use the sentence's 225444, unlike
  // the GGA and RMC stamps.
  EXPECT_EQ(Mid(s.tnc.pendingFixRec, 11), "221107 @221107z4916.45N/12311.12W/GLL/NUL/raw*/Last GLL fix");
  // The first GLL is posted so that the waiting place is free for the next station's sentence.
  PostPendingFixNow(s);
  Feed(s, Packet("K6LOR", "$LCGLL,4916.45,N,12311.12,W,225444,A"));
  EXPECT_EQ(Mid(s.tnc.pendingFixRec, 52), "/raw*/Last LOR fix");
  EXPECT_EQ(s.core.statusLabel, "LOR:");
}

TEST_F(NmeaTest, AltitudeSentencesWriteTheStoredRecord) {
  struct Row {
    const char* name;
    std::string sentence;
    std::string field;  // columns 70-78
  };
  // The altitude has six characters after "/A=". 1234.5 feet fills them exactly. 100 m becomes
  // 328.04, about 3.2804 feet to the metre, so 1234.5 m is about 4049.7 feet; with two decimals
  // that needs seven characters, and the whole feet are written with leading zeros as 004049.
  const Row rows[] = {
      {"RMZ feet keep their fraction", Sum("PGRMZ,1234.5,f,3"), "/A=1234.5"},
      {"RMZ metres in whole feet when the fraction does not fit", Sum("PGRMZ,1234.5,m,3"), "/A=004049"},
      {"GLB with its longer identifier", "$PXGLBABC,100,M,3", "/A=328.04"},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    // These sentences carry no position, so an RMC first gives the station a record for the
    // altitude to go into.
    Feed(t, Packet("K1ABC", kRmc));
    Feed(t, Packet("K1ABC", r.sentence));
    const std::string rec = PositOf(t, "K1ABC");
    EXPECT_EQ(Mid(rec, 70, 9), r.field) << r.name;
    // Writing the altitude must leave the position columns and the record's length as they were.
    EXPECT_EQ(Mid(rec, 26, 18), "4807.04N/01131.00E") << r.name;
    EXPECT_EQ(static_cast<int>(rec.size()), kPositWidth) << r.name;
  }
}

// A new user's station starts with today's fixed path; its own GPS fix
// makes it a mobile one. A path the operator saved or typed is kept.
TEST_F(NmeaTest, OwnFixTurnsANewUsersPathIntoTheMobileOne) {
  struct Row {
    const char* name;
    bool newUserPath;
    std::string path;
    const char* call;
    std::string after;
  };
  // The path changes only when three things hold together: it is a new user's, the fix is the
  // station's own, and the path is the WIDE2-1 default. Each later row breaks one of them and
  // expects the path untouched.
  const Row rows[] = {
      {"new user, own fix", true, " VIA WIDE2-1", "N0OWN", " VIA WIDE1-1,WIDE2-1"},
      {"new user, another station's fix", true, " VIA WIDE2-1", "K1ABC", " VIA WIDE2-1"},
      {"saved path", false, " VIA WIDE2-1", "N0OWN", " VIA WIDE2-1"},
      {"new user on the old forms", true, " VIA RELAY", "N0OWN", " VIA RELAY"},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    // Own packets count as echoes unless the station is a master, so without this mode the N0OWN
    // rows would not reach the path change.
    t.tables.stationMode = 1;
    t.cfg.newUserPath = r.newUserPath;
    t.cfg.unprotoPath = r.path;
    Feed(t, Packet(r.call, kRmc));
    EXPECT_EQ(t.cfg.unprotoPath, r.after) << r.name;
  }
}

TEST_F(NmeaTest, OwnStationCourseAndQrt) {
  // A master station takes its own packets instead of treating them as echoes.
  s.tables.stationMode = 1;
  // In QRT mode the speed half of the field reads QRT while the course half is still filled in,
  // first with GGA and then with the VTG's 054.
  s.position.qrtMode = -1;
  Feed(s, Packet("N0OWN", kGga));
  EXPECT_EQ(s.tables.pendingFixStation, 0);
  EXPECT_EQ(Mid(s.tnc.pendingFixRec, 45, 7), "GGA/QRT");
  Feed(s, kVtg);
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[0].record), 45, 7), "054/QRT");
  // The VTG's 5.5 knots is fast enough for the own course to be taken, and it is taken in whole
  // degrees: 054.7 gives 54.
  EXPECT_DOUBLE_EQ(s.position.ownCourse, 54);

  s.position.qrtMode = 0;
  Feed(s, Packet("N0OWN", Sum("GPRMC,123519,A,4807.038,N,01131.000,E,003.0,200.0,230394,003.1,W")));
  // The record shows the reported 200/003 even at a speed too low to change ownCourse; the limit
  // applies to the own course alone.
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[0].record), 45, 7), "200/003");
  EXPECT_DOUBLE_EQ(s.position.ownCourse, 54) << "below 4 knots the course is not taken";
  Feed(s, Packet("N0OWN", Sum("GPRMC,123519,A,4807.038,N,01131.000,E,010.0,200.0,230394,003.1,W")));
  EXPECT_DOUBLE_EQ(s.position.ownCourse, 200);
}

// The stamp's day is the UTC day of the fix, found from the PC clock and the
// time zone, across the ends of days and months.
TEST_F(NmeaTest, FixStampDayFollowsUtc) {
  struct Row {
    const char* name;
    CivilTime local;
    double zone;
    int zulu;
    std::string time;
    std::string stamp;
  };
  // A sentence's time has no day, so the day comes from the clock moved to UTC. In the first row
  // 22:15 on 31 December, five hours west, is 03:15 on 1 January, hence 010315. With pcClockZulu
  // at -1 the clock is already UTC and the zone must not be applied again.
  const Row rows[] = {
      {"evening of the 31st, UTC already the 1st", {2026, 12, 31, 22, 15, 0}, -5, 0, "031500", "@010315z"},
      {"the 30th of November, UTC the 1st", {2026, 11, 30, 22, 30, 0}, -5, 0, "033000", "@010330z"},
      {"same day", {2026, 12, 31, 0, 15, 0}, -5, 0, "051500", "@310515z"},
      {"evening of the 14th", {2026, 3, 14, 22, 0, 0}, -5, 0, "030000", "@150300z"},
      {"east of Greenwich, UTC still the day before", {2026, 12, 23, 8, 0, 0}, 10, 0, "220000", "@222200z"},
      {"a clock on UTC keeps the day", {2026, 12, 31, 3, 15, 0}, -5, -1, "031500", "@310315z"},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    t.manualClock.Set(WallFromCivil(r.local));
    t.cfg.pcClockZulu = r.zulu;
    t.cfg.timeZone = r.zone;
    const std::string line = "$GPGGA," + r.time + ",4807.038,N";
    // Columns count from 1, so 7 is the comma after "$GPGGA" and the time field starts at column
    // 8.
    NmeaCursor at{7, false};
    EXPECT_EQ(NmeaTime(t, line, at), r.stamp) << r.name;
    EXPECT_FALSE(at.err) << r.name;
  }
  // The cursor stands past the end of this six-character line. The filler for a missing time is
  // eight characters, as long as a real stamp, so the columns after it do not move.
  NmeaCursor none{7, false};
  EXPECT_EQ(NmeaTime(s, "$GPGGA", none), "*******/");
}

TEST_F(NmeaTest, TimeLockSetsTheWholeTimeThroughTheZoneOnce) {
  s.manualClock.Set(WallFromCivil({2026, 12, 22, 14, 2, 7}));
  // Arming makes the next well-formed time set the clock, after which the lock disarms itself.
  s.position.timeLockArmed = -1;
  Feed(s, Packet("K1ABC", "$GPGGA,193x19,4807.038,N,01131.000,E,1,08"));
  EXPECT_NE(s.position.timeLockArmed, 0) << "a malformed time leaves the lock armed";
  EXPECT_EQ(s.clock.TimeText().substr(0, 2), "14");
  // Posts a fix that may be left from the malformed sentence, so that the RMC starts with nothing
  // waiting.
  PostPendingFixNow(s);
  Feed(s, Packet("K1ABC", kRmc));
  EXPECT_EQ(s.position.timeLockArmed, 0);
  // 12:35:19 UTC is 07:35:19 five hours west, the same day.
  EXPECT_EQ(s.clock.TimeText(), "07:35:19");
  // The RMC's own date field, 230394, is not used: the clock keeps its 2026 date and takes just
  // the time of day.
  EXPECT_EQ(s.clock.DateText(), "12-22-2026");
  EXPECT_NE(s.screen.TextRow(1).find("PC now locked to GPS time"), std::string::npos);
  // One bell for the one setting; the malformed time before it rang none.
  EXPECT_EQ(s.recordingSpeaker.bells, 1);

  // Disarmed, the next time changes nothing.
  const double offset = s.clock.Offset();
  Feed(s, Packet("K1ABC", Sum("GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")));
  EXPECT_EQ(s.clock.Offset(), offset);
}

// The lock takes hours, minutes and seconds from the fix through the zone,
// and the date with them when the fix falls on another local day.
TEST_F(NmeaTest, TimeLockTable) {
  struct Row {
    const char* name;
    CivilTime local;
    double zone;
    int zulu;
    const char* fix;  // hhmmss UTC
    const char* date;
    const char* time;
  };
  // The date moves only when the fix lies across local midnight from the clock. With the clock at
  // 23:59:50 on 31 December, 05:00:03 UTC is 00:00:03 local and the date becomes 1 January. The
  // row east of Greenwich sets the clock back by 30 seconds on the same date.
  const Row rows[] = {
      {"a minute off, an hour to carry", {2026, 12, 22, 14, 59, 0}, -5, 0, "200005", "12-22-2026", "15:00:05"},
      {"eight hours west", {2026, 12, 22, 14, 59, 0}, -8, 0, "230010", "12-22-2026", "15:00:10"},
      {"across local midnight", {2026, 12, 31, 23, 59, 50}, -5, 0, "050003", "01-01-2027", "00:00:03"},
      {"east of Greenwich", {2026, 12, 23, 8, 0, 0}, 10, 0, "215930", "12-23-2026", "07:59:30"},
      {"a clock on UTC", {2026, 12, 22, 19, 58, 0}, -5, -1, "200005", "12-22-2026", "20:00:05"},
  };
  for (const Row& r : rows) {
    Station t;
    PrepareDecodeStation(t);
    t.manualClock.Set(WallFromCivil(r.local));
    t.cfg.timeZone = r.zone;
    t.cfg.pcClockZulu = r.zulu;
    t.position.timeLockArmed = -1;
    Feed(t, Packet("K1ABC", Sum(std::string("GPRMC,") + r.fix + ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")));
    EXPECT_EQ(t.position.timeLockArmed, 0) << r.name;
    EXPECT_EQ(t.clock.DateText(), r.date) << r.name;
    EXPECT_EQ(t.clock.TimeText(), r.time) << r.name;
  }
}

TEST_F(NmeaTest, NextFieldSetsTheErrorAndRestartsPastColumn100) {
  struct Row {
    const char* name;
    std::string line;
    int start;
    int pos;
    bool err;
  };
  // The cursor moves to the column after the comma found at or after its start. An empty field
  // moves it as well but sets err; with no comma left it stays where it was with err set. Starts
  // at column 100 or 0 send it back to column 1, also with err.
  const Row rows[] = {
      {"next field", "$GPGGA,12,34", 7, 8, false},
      {"empty field", "$GPGGA,,34", 7, 8, true},
      {"no more commas", "$GPGGA,12", 8, 8, true},
      {"column 100", std::string(120, ','), 100, 1, true},
      {"column 0", "$GP,", 0, 1, true},
  };
  for (const Row& r : rows) {
    NmeaCursor at{r.start, false};
    NextField(s, r.line, at);
    EXPECT_EQ(at.pos, r.pos) << r.name;
    EXPECT_EQ(at.err, r.err) << r.name;
  }
}

TEST_F(NmeaTest, EveryCutOfASentenceKeepsTheRecordLayout) {
  const std::string sentences[] = {kGga, kVtg, kRmc, "$GPGLL,4916.45,N,12311.12,W,225444,A", "$PGRMZ,1234.5,f,3",
                                   "$PXGLBABC,100,M,3"};
  for (const std::string& sentence : sentences) {
    // The bound is inclusive, so the lengths run from the empty text to the whole sentence.
    for (std::size_t n = 0; n <= sentence.size(); ++n) {
      Station t;
      PrepareDecodeStation(t);
      // The lock is armed so that cut time fields pass through the clock setting too.
      t.position.timeLockArmed = -1;
      const std::string cut = sentence.substr(0, n);
      Feed(t, Packet("K1ABC-9", cut));
      Feed(t, cut);  // also as a bare continuation line
      if (t.tables.pendingFixStation != -1) {
        const std::string& waiting = t.tnc.pendingFixRec;
        // Column 52 follows the course and speed. If a missing field had shortened anything before
        // it, "/raw*" would not start there.
        EXPECT_EQ(Mid(waiting, 44 + 8, 5), "/raw*") << cut;
      }
      // Runs from 0 up to and including positCount, since entry 0 is the own station and is not
      // part of the count.
      for (int i = 0; i <= t.tables.positCount; ++i) {
        EXPECT_EQ(WritePositRecord(t.tables.Posits[static_cast<std::size_t>(i)].record).size(), static_cast<std::size_t>(kPositWidth)) << cut;
      }
    }
  }
}

TEST_F(NmeaTest, ReplayedLinesBecomeTrackRecords) {
  struct Row {
    const char* name;
    std::string line;
    std::string expected;
  };
  // A replayed line names no station, so the ten call columns stay blank, and the day and time
  // come from the station's clock.
  const std::string head = std::string(10, ' ') + "221107 ";
  const Row rows[] = {
      {"GGA", kGga, head + "@221235z4807.04N/01131.00E/"},
      {"VTG", kVtg, head + "/054/005"},
      {"VTG without magnetic course stays as it is", "$GPVTG,054.7,T,,M,005.5,N,010.2,K*48",
       "$GPVTG,054.7,T,,M,005.5,N,010.2,K*48"},
      {"RMC", kRmc, head + "@221235z4807.04N/01131.00E/084/022"},
      {"void RMC stays as it is", Sum("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
       Sum("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")},
      {"another sentence", "$GPGSV,3,1,11", head + "/"},
      {"empty line", "", head + "/"},
  };
  for (const Row& r : rows) {
    std::string line = r.line;
    // NmeaToTrack rewrites the line in place. Void and incomplete sentences come back unchanged,
    // while other sentence types and an empty line become a bare record head ending in "/".
    NmeaToTrack(s, line);
    EXPECT_EQ(line, r.expected) << r.name;
  }
}

TEST_F(NmeaTest, DamagedSentencesAreHandledAsBadFields) {
  struct Row {
    const char* name;
    std::string line;
    bool fails;
  };
  // A sum counts as failed only when two hex digits are present and disagree with the body. One
  // that is absent, cut or not hex passes, so sentences shortened on the air can still be read
  // field by field.
  const Row sums[] = {
      {"the worked example GGA", kGga, false},
      {"lower-case hex", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", false},
      {"one digit changed", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46", true},
      {"no checksum", "$GPGGA,123519,4807.038,N", false},
      {"a cut checksum", "$GPGGA,123519,4807.038,N*4", false},
      {"not hex", "$GPGGA,123519*ZZ", false},
  };
  for (const Row& r : sums) EXPECT_EQ(ChecksumFails(r.line, 1), r.fails) << r.name;
  EXPECT_FALSE(ChecksumFails(Sum("GPRMC,1,a"), 1));
  std::string lower = Sum("GPRMC,1,a");
  // Lower-casing flips the 0x20 bit in five letters, G, P, R, M and C. Five is odd, so the XOR
  // changes by 0x20; an even number of flips would cancel out and the sum would still match.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(ChecksumFails(lower, 1)) << "the body changed, the sum did not";

  const std::string badGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46";
  s.position.timeLockArmed = -1;
  Feed(s, Packet("K1ABC", badGga));
  EXPECT_EQ(s.tables.pendingFixStation, -1);
  EXPECT_EQ(s.position.fixPending, 0);
  EXPECT_NE(s.position.timeLockArmed, 0) << "a damaged sentence never sets the clock";
  EXPECT_DOUBLE_EQ(s.clock.Offset(), 0);

  Feed(s, Packet("K1ABC", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B"));
  EXPECT_EQ(PositOf(s, "K1ABC"), "");

  // A good RMC stores a record first, so the blank altitude columns below show that the damaged
  // sentence was dropped and not that there was no record to write to.
  Feed(s, Packet("K1ABC", kRmc));
  Feed(s, Packet("K1ABC", "$PGRMZ,1234.5,f,3*00"));
  EXPECT_EQ(Mid(PositOf(s, "K1ABC"), 70, 9), "         ");

  Feed(s, Packet("K2DEF", kGga));
  // The correct sum is 48. A damaged VTG still ends the wait: the fix is stored with VTG/ERR in
  // place of course and speed.
  Feed(s, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49");
  s.tables.curPosit = FindPosit(s.tables, Call10("K2DEF")).value_or(-1);
  EXPECT_EQ(Mid(WritePositRecord(s.tables.Posits[static_cast<std::size_t>(s.tables.curPosit)].record), 45, 7), "VTG/ERR");
}

}  // namespace
}  // namespace velk
