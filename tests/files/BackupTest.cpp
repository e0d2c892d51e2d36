// The backup files: the exact lines written, save -> reload round trips
// byte for byte, the names built from answers and stamps, what a reload keeps
// at most, the merge, damaged and early-ending files, and the network save.
#include "files/Backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/Station.h"
#include "files/Logs.h"
#include "stations/Tables.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Gives each test a throwaway station directory on disk and station objects with fixed contents,
// so the backup code can be checked down to the byte. A test usually makes a station, may fill its
// tables, turns it into text with BackupText or writes it through the save functions, then reads
// that into a second, fresh station and compares the two. Answers to prompts are queued as key
// strokes before the call that asks for them. Stations in one test share nothing but the directory
// under home_, so a test that loops over cases must itself clear files an earlier case left.
class BackupTest : public ::testing::Test {
 protected:
  // The process number and the test's name go into the directory name, so test programs running at
  // the same time do not delete each other's files. What a broken-off run left under the same name
  // is removed first. SavesThatWriteNothing deletes BAKS again to reach the missing-directory
  // error.
  void SetUp() override {
    home_ = fs::temp_directory_path() /
            ("velk-backup-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    for (const char* dir : {"BAKS", "LOGS", "HSTS"}) fs::create_directories(home_ / dir);
  }
  void TearDown() override { fs::remove_all(home_); }

  // Builds a station that has heard nobody: only slot 0 of Posits and Beacons is set, which holds
  // the own station and is not part of positCount or beaconCount. The stamp is fixed because file
  // names are built from it: 141230 gives BK141230.TRK for a backup and BL141230.LOG for the log.
  // The caller owns the station.
  std::unique_ptr<Station> NewStation() {
    auto s = std::make_unique<Station>();
    s->dir.SetHome(home_);
    s->tables.stampNow = "141230";
    s->tables.rxStamp = "141230 ";
    // Records are fixed-width, so the text is padded to kPositWidth before it is taken apart. The
    // position of each character counts: the call fills columns 1 to 10, the stamp 11 to 17, and
    // column 18 holds the mark that a reload may change.
    s->tables.Posits[0].record = ReadPositRecord(Pad("N0CALL    141230 @141230/3930.00N/10450.00W-000/000Home", kPositWidth));
    s->tables.Beacons[0].record = ReadBeaconRecord(Pad("N0CALL    141230 >VELK on line.", kBeaconWidth));
    return s;
  }

  // A station with a little of everything a backup holds.
  static void Fill(Station& s) {
    // The exact lines, slots and counts expected in many tests below follow from these values, so
    // a change here moves the line numbers in WritesEveryKindOfLineInOrder and the totals in the
    // merge test.
    StationTables& t = s.tables;
    s.map.mapCentreLat = 39.5;
    s.map.mapCentreLon = 104.75;
    s.map.viewRange = 64;
    const char* calls[] = {"W1AAA", "K2BBB-9", "N3CCC"};
    for (int i = 1; i <= 3; ++i) {
      t.Beacons[static_cast<std::size_t>(i)].record =
          NewBeacon(Call10(calls[i - 1]), "141201 ", std::string("!3930.00N/10450.00W>beacon ") + calls[i - 1]);
      t.Posits[static_cast<std::size_t>(i)].record = ReadPositRecord(
          Call10(calls[i - 1]) + "141201 !******/3930.0" + std::to_string(i) + "N/10450.00W>090/045 moving");
    }
    t.beaconCount = 3;
    t.positCount = 3;
    for (int i = 1; i <= 4; ++i) {
      t.AllLog[static_cast<std::size_t>(i)] = NewBeaconRecord(Call10(calls[i % 3]), "141201 ", "log line " + std::to_string(i));
    }
    t.allCount = 4;
    t.mailRing[1] = Pad("W1AAA>K2BBB :hello there", 80);
    t.mailRing[2] = Pad("K2BBB>W1AAA :hello back", 80);
    t.mailRing[23] = Pad("TIME * TICK:03-14-2024 11:00:00", 80);
    t.mailIdx = 2;
    // Messages are numbered from 1 like the tables. The outcome of an own line is kept separately
    // in outState under the same number, and Fill leaves it unset, so no outcome lines appear in a
    // backup of these tables alone.
    s.traffic.outMsg[1] = "   W1AAA    :first message{1";
    s.traffic.outMsg[2] = "   K2BBB    :*ACK* second{2";
    s.traffic.outCount = 2;
    s.traffic.inMsg[1] = "W1AAA    :reply{5";
    s.traffic.inCount = 1;
    t.hourSlot = 3;
    for (int slot = 1; slot <= 3; ++slot) {
      t.slotHours[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(9 + slot);
      // Each count tells its slot and station: slot * 10 + i gives 11, 21 and 31 for station 1 and
      // 13, 23 and 33 for station 3, so a swapped row or column shows at once. The slots stand for
      // the hours 10, 11 and 12.
      for (int i = 1; i <= 3; ++i) t.Beacons[static_cast<std::size_t>(i)].heard[static_cast<std::size_t>(slot)] =
          static_cast<std::int16_t>(slot * 10 + i);
    }
  }

  // Read in binary so that the CR LF line ends reach the comparison unchanged. A file that cannot
  // be opened gives an empty string rather than a failure, so a test that needs the file to exist
  // must check that separately.
  std::string ReadHostFile(const std::string& name) const {
    std::ifstream in(home_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void WriteHostFile(const std::string& name, const std::string& contents) const {
    std::ofstream out(home_ / name, std::ios::binary);
    out << contents;
  }
  static std::vector<std::string> Lines(const std::string& text) { return SplitLines(text); }
  // Ends each line with CR LF, the last one too, as BackupText does. Tests that want a file broken
  // off in the middle of a line write the text themselves instead.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  }

  fs::path home_;
};

TEST_F(BackupTest, WritesEveryKindOfLineInOrder) {
  auto s = NewStation();
  Fill(*s);
  const std::vector<std::string> lines = Lines(BackupText(*s));
  // In file order: the map centre, 4 beacons including the own one, 2 messages out, 1 in, 3
  // positions, 4 log lines, 23 ring lines, the hours line and 3 count lines, 42 in all. The
  // positions have no line for the own station, though the beacons do.
  ASSERT_EQ(lines.size(), 1u + 4 + 2 + 1 + 3 + 4 + 23 + 1 + 3);
  // Numbers are written with a blank before and after them, so the blanks next to the commas
  // belong to the format and the byte-for-byte tests depend on them.
  EXPECT_EQ(lines[0], "c, 39.5 , 104.75 , 64 ");
  EXPECT_EQ(lines[1], "l,N0CALL    141230 >VELK on line.");
  EXPECT_EQ(lines[2], "l,W1AAA     141201 !3930.00N/10450.00W>beacon W1AAA");
  EXPECT_EQ(lines[5], "s,   W1AAA    :first message{1");
  EXPECT_EQ(lines[7], "t,W1AAA    :reply{5");
  EXPECT_EQ(lines[8], "p,W1AAA     141201 !******/3930.01N/10450.00W>090/045 moving");
  EXPECT_EQ(lines[11], "a,K2BBB-9   141201 log line 1");
  // The ring oldest first: the line after the newest (2) comes first.
  EXPECT_EQ(lines[15], "r,");
  EXPECT_EQ(lines[15 + 20], "r,TIME * TICK:03-14-2024 11:00:00");
  EXPECT_EQ(lines[15 + 21], "r,W1AAA>K2BBB :hello there");
  EXPECT_EQ(lines[15 + 22], "r,K2BBB>W1AAA :hello back");
  // The 999 closes the row of hours or counts. A reader finds the end by it, and a row without it
  // is reported as a problem line in the damaged-file test.
  EXPECT_EQ(lines[38], "h,TIME      , 10  11  12 , 999");
  EXPECT_EQ(lines[39], "h,W1AAA     , 11  21  31 , 999");
  EXPECT_EQ(lines[41], "h,N3CCC     , 13  23  33 , 999");
}

TEST_F(BackupTest, ReloadThenSaveGivesTheSameFileByteForByte) {
  struct Case {
    const char* name;
    void (*prepare)(Station&);
  };
  const Case cases[] = {
      {"full tables", [](Station& s) { Fill(s); }},
      {"empty tables", [](Station&) {}},
      {"heard log without hours", [](Station& s) {
         // Fill sets three hours and the counts that belong to them. With hourSlot back at 0 the
         // counts are still in the table but no slot is in use, and the saved text must still
         // survive a reload.
         Fill(s);
         s.tables.hourSlot = 0;
       }},
      {"ring just wrapped", [](Station& s) {
         // With the newest line in slot 23, the line after it is slot 1, so the save must wrap
         // round instead of starting at a slot 24.
         Fill(s);
         s.tables.mailIdx = 23;
       }},
  };
  for (const Case& c : cases) {
    auto saved = NewStation();
    c.prepare(*saved);
    const std::string first = BackupText(*saved);
    auto loaded = NewStation();
    const BackupReadResult read = ReadBackupText(*loaded, first, BackupLoad::Replace);
    EXPECT_EQ(read.problemLine, 0) << c.name;
    // The text is compared and not the tables, because a reload may move ring lines. Saved from
    // slot 3 round to slot 2, the 23 lines are put back into slots 1 to 23, so the newest goes
    // from slot 2 to slot 23. The order, and so the text, stays the same.
    const std::string second = BackupText(*loaded);
    EXPECT_EQ(second, first) << c.name;
    // And once more from the reloaded tables: nothing drifts.
    auto again = NewStation();
    ReadBackupText(*again, second, BackupLoad::Replace);
    EXPECT_EQ(BackupText(*again), first) << c.name;
  }
}

TEST_F(BackupTest, FileSaveAndLoadRoundTripThroughTheMenus) {
  auto s = NewStation();
  Fill(*s);
  s->keys.Push("\r");  // keep the offered name
  // An empty name makes the save offer one built from the stamp, here BK141230.TRK. The key must
  // be in the queue beforehand, since the prompt is answered from it during the call.
  SaveBackup(*s, "");
  const std::string file = ReadHostFile("BAKS/BK141230.TRK");
  ASSERT_FALSE(file.empty());
  // The right-hand side is made after the save, so this also shows that saving did not change what
  // a backup holds.
  EXPECT_EQ(file, BackupText(*s));
  // The backup forces the history and the log out, even with logging off.
  EXPECT_TRUE(fs::exists(home_ / "LOGS/BL141230.LOG"));

  auto t = NewStation();
  t->keys.PushText("bk141230.trk");
  t->keys.Push("\r");
  LoadBackup(*t, BackupLoad::Replace);
  EXPECT_EQ(t->core.lastError, 0);
  EXPECT_EQ(BackupText(*t), file);
  // A file other than the quit backup turns fading off.
  EXPECT_EQ(t->cfg.fadeOn, 0);
}

TEST_F(BackupTest, QuitBackupIsReloadedAtStartUp) {
  auto s = NewStation();
  Fill(*s);
  SaveBackup(*s, "BACKUP.TRK");  // no answer within the time-out keeps the name
  ASSERT_TRUE(fs::exists(home_ / "BAKS/BACKUP.TRK"));
  auto t = NewStation();
  // ReloadBackup takes the name directly and looks in BAKS without asking, unlike LoadBackup,
  // which reads an answer from the keys first.
  ReloadBackup(*t, "BACKUP.TRK");
  EXPECT_EQ(BackupText(*t), BackupText(*s));
  EXPECT_NE(t->cfg.fadeOn, 0);  // the quit backup leaves fading alone
  EXPECT_EQ(t->core.screenMode, ScreenMode::LatestBeacons);
}

// A backup with fewer stations never replaces a fuller one unasked: the
// default answer keeps the file and saves the run under its own name; a yes
// replaces it and keeps the old one as .BAK. Nobody is asked on an
// interrupted run, which keeps the fuller file too. Either way it is said.
TEST_F(BackupTest, AFullerBackupIsNeverReplacedUnasked) {
  struct Row {
    const char* name;
    const char* answer;  // to the replace question; nullptr: the unattended write
    bool replaced;       // BACKUP.TRK holds the new, empty tables
    const char* kept;    // the other file written
  };
  const Row rows[] = {
      {"Enter keeps it", "\r", false, "BAKS/BK141230.TRK"},
      {"no keeps it", "n\r", false, "BAKS/BK141230.TRK"},
      {"yes replaces it, the old one kept", "y\r", true, "BAKS/BACKUP.BAK"},
      {"unattended keeps it", nullptr, false, "BAKS/BK141230.TRK"},
  };
  for (const Row& row : rows) {
    // Cleared for each row, since a BACKUP.BAK or BK141230.TRK from the row before would otherwise
    // pass for this row's result.
    fs::remove_all(home_ / "BAKS");
    fs::create_directories(home_ / "BAKS");
    auto full = NewStation();
    Fill(*full);
    ASSERT_TRUE(WriteBackup(*full, "BAKS\\BACKUP.TRK")) << row.name;
    const std::string fullText = ReadHostFile("BAKS/BACKUP.TRK");
    // The text has four beacon lines but counts as 3 stations: the own one is left out. That is
    // why the empty station's backup, which still holds its own beacon line, counts as 0 and loses
    // against this one.
    EXPECT_EQ(BackupStationCount(fullText), 3) << row.name;

    auto empty = NewStation();  // a start without /B
    EXPECT_NE(BackupThereNotice(*empty).find("BACKUP.TRK holds 3 stations: F then L, B reloads them"),
              std::string::npos)
        << BackupThereNotice(*empty);
    if (row.answer) {
      // Two questions are answered in order: this Enter accepts the offered name, and the row's
      // answer goes to the replace question. The queue must be empty afterwards, which shows that
      // both were really asked. With no second question the row's answer would be left over.
      empty->keys.Push("\r");  // the offered BACKUP.TRK
      empty->keys.PushText(row.answer);
      EXPECT_TRUE(SaveBackup(*empty, "BACKUP.TRK")) << row.name;
      EXPECT_TRUE(empty->keys.Empty()) << row.name;
    } else {
      // The unattended path calls WriteBackup directly, with no keys queued. It still returns true
      // when it keeps the fuller file, because the run was saved under the other name.
      EXPECT_TRUE(WriteBackup(*empty, "BAKS\\BACKUP.TRK")) << row.name;
    }
    const std::string now = ReadHostFile("BAKS/BACKUP.TRK");
    EXPECT_EQ(now == fullText, !row.replaced) << row.name;
    EXPECT_EQ(BackupStationCount(now), row.replaced ? 0 : 3) << row.name;
    const std::string other = ReadHostFile(row.kept);
    // The two files mirror each other. On a yes the old tables with 3 stations move to BACKUP.BAK;
    // otherwise the fuller file stays in place and the empty run goes to the stamped name with 0.
    EXPECT_EQ(BackupStationCount(other), row.replaced ? 3 : 0) << row.name << ": " << row.kept;
    EXPECT_NE(empty->core.keptBackupNotice.find(fs::path(row.kept).filename().string()), std::string::npos)
        << row.name << ": " << empty->core.keptBackupNotice;
  }
  // Nothing there, or nothing in it: nothing to point out.
  fs::remove_all(home_ / "BAKS");
  fs::create_directories(home_ / "BAKS");
  EXPECT_EQ(BackupThereNotice(*NewStation()), "");
}

// What became of an own line goes with it into the backup and back.
TEST_F(BackupTest, MessageOutcomesComeBackWithTheirLines) {
  auto s = NewStation();
  Fill(*s);
  // The second value is the number of sends. Message 1 was given up after 10 and message 2
  // acknowledged after 2, so both the word and the number must come back under the right message.
  s->traffic.outState[1] = {OutcomeState::GivenUp, 10};
  s->traffic.outState[2] = {OutcomeState::Acked, 2};
  const std::string text = BackupText(*s);
  // The outcome line has no message number of its own. It belongs to the message line directly
  // before it, so the two must stay together in the file.
  EXPECT_NE(text.find("s,   W1AAA    :first message{1\r\no,given up,10\r\n"), std::string::npos) << text;
  auto t = NewStation();
  ReadBackupText(*t, text, BackupLoad::Replace);
  EXPECT_EQ(t->traffic.outState[1].outcome, OutcomeState::GivenUp);
  EXPECT_EQ(t->traffic.outState[1].sends, 10);
  EXPECT_EQ(t->traffic.outState[2].outcome, OutcomeState::Acked);
  EXPECT_EQ(BackupText(*t), text);
}

TEST_F(BackupTest, SaveNamesFromAnswers) {
  struct Case {
    const char* name;
    std::string answer, offered, expected;
  };
  const Case cases[] = {
      {"empty keeps the offer", "", "BK141230.TRK", "BAKS\\BK141230.TRK"},
      {"N is none", "n", "BACKUP.TRK", "BAKS\\NONE.TRK"},
      {"upper-cased, .TRK added", "freq-145.79", "BACKUP.TRK", "BAKS\\FREQ-145.79"},
      {"no dot gets .TRK", "field day", "BACKUP.TRK", "BAKS\\FIELD DAY.TRK"},
      {"a dot in column 2 does not count", "a.b", "BACKUP.TRK", "BAKS\\A.B.TRK"},
      {"a drive is not placed", "c:net", "BACKUP.TRK", "C:NET.TRK"},
      {"a root name is not placed", "\\share\\x.trk", "BACKUP.TRK", "\\SHARE\\X.TRK"},
  };
  // The name is upper-cased, gets .TRK if no dot counts, and is put in BAKS unless it gives its
  // own place. For a.b the only dot is in column 2, so the extension is still added: A.B.TRK. A
  // drive or a leading backslash keeps the name out of BAKS, as with C:NET.TRK.
  for (const Case& c : cases) EXPECT_EQ(BackupSaveName(c.answer, c.offered), c.expected) << c.name;
}

TEST_F(BackupTest, LoadNamesFromAnswers) {
  struct Case {
    const char* name;
    std::string answer;
    int hfMode;
    std::string expected;
  };
  const Case cases[] = {
      {"empty aborts", "", 0, ""},
      {"blanks abort", "   ", 0, ""},
      {"B is the quit backup", "b", 0, "BAKS\\BACKUP.TRK"},
      {"digits are a frequency", "145", 0, "BAKS\\FREQ145.BK"},
      {"five digits are not", "14105", 0, "BAKS\\14105.BK"},
      {"HF digits", "14105", -1, "BAKS\\HF14105.BK"},
      {"seven HF digits are not", "1410500", -1, "BAKS\\1410500.BK"},
      {"a name gets .BK", "event", 0, "BAKS\\EVENT.BK"},
      {"a name with a dot keeps it", "bk141230.trk", 0, "BAKS\\BK141230.TRK"},
      {"a leading dot does not count", ".x", 0, "BAKS\\.X.BK"},
      {"a parent name is not placed", "..\\x.trk", 0, "..\\X.TRK"},
  };
  // Loading adds .BK where saving adds .TRK. A short run of digits is taken as a frequency, and
  // the HF mode decides both the prefix and how many digits qualify: 14105 is a plain name at mode
  // 0 but becomes HF14105.BK at -1. Blanks count as no answer, and the empty result tells the
  // caller to stop.
  for (const Case& c : cases) EXPECT_EQ(BackupLoadName(c.answer, c.hfMode), c.expected) << c.name;
}

TEST_F(BackupTest, ReloadKeepsWhatTheTablesHold) {
  std::vector<std::string> lines;
  // Each list is longer than its table, and each line carries its number, so the checks can tell
  // which end was dropped and not just how many were kept.
  for (int i = 1; i <= 90; ++i) lines.push_back("l," + Pad("B" + std::to_string(i), 10) + "141201 !text");
  for (int i = 1; i <= 12; ++i) lines.push_back("s,   W1AAA    :out " + std::to_string(i) + "{1");
  for (int i = 1; i <= 30; ++i) lines.push_back("t,W1AAA    :in " + std::to_string(i) + "{2");
  for (int i = 1; i <= 90; ++i) lines.push_back("p," + Pad("P" + std::to_string(i), 10) + "141201 +******/3930.00N/10450.00W>");
  for (int i = 1; i <= 60; ++i) lines.push_back("a," + Pad("A" + std::to_string(i), 10) + "141201 log");
  for (int i = 1; i <= 30; ++i) lines.push_back("r,ring " + std::to_string(i));
  std::string hours = "h,TIME      ,";
  // Hour h lands in slot h + 1. Of 24 hours only 22 fit, so slot 22 holds hour 21, and hours 22
  // and 23 are left out without a problem being reported.
  for (int h = 0; h < 24; ++h) hours += PrintLine().Whole(h).Line();
  lines.push_back(hours + ", 999");
  // A line of an unknown kind, or with no comma, is passed over and does not count as damage, so
  // problemLine stays 0. This is what lets a reader skip kinds of line it does not know.
  lines.push_back("q,an unknown kind of line");
  lines.push_back("no comma at all");

  auto s = NewStation();
  const BackupReadResult read = ReadBackupText(*s, Join(lines), BackupLoad::Replace);
  const StationTables& t = s->tables;
  EXPECT_EQ(read.problemLine, 0);
  // A file from a bigger table gives up its newest stations.
  EXPECT_EQ(t.beaconCount, 78);
  // Stations and the other lists overflow differently. Of 90 stations the first 12 drop out, so
  // slot 1 holds B13 and slot 78 holds B90. The log, the ring and the messages keep their first
  // lines instead: 48 of 60 log lines end with A48, and 30 ring lines stop at ring 23.
  EXPECT_EQ(RTrim(Left(WriteBeaconRecord(t.Beacons[1].record), 10)), "B13");
  EXPECT_EQ(RTrim(Left(WriteBeaconRecord(t.Beacons[78].record), 10)), "B90");
  EXPECT_EQ(t.positCount, 78);
  EXPECT_EQ(RTrim(Left(WritePositRecord(t.Posits[1].record), 10)), "P13");
  EXPECT_EQ(RTrim(Left(WritePositRecord(t.Posits[78].record), 10)), "P90");
  // The file had a + in column 18. The reload turns it into *, so a saved station does not start
  // uplinking by itself after a restart.
  EXPECT_EQ(Col(WritePositRecord(t.Posits[1].record), 18), '*') << "uplinking does not resume";
  EXPECT_EQ(t.allCount, 48);
  EXPECT_EQ(RTrim(Left(t.AllLog[48], 10)), "A48");
  EXPECT_EQ(t.mailIdx, 23);
  EXPECT_EQ(RTrim(t.mailRing[23]), "ring 23");
  EXPECT_EQ(s->traffic.outCount, 8);
  EXPECT_EQ(s->traffic.inCount, 22);
  EXPECT_EQ(s->traffic.inMsg[22], "W1AAA    :in 22{2");
  EXPECT_EQ(t.hourSlot, 22);
  EXPECT_EQ(t.slotHours[22], 21);
  EXPECT_EQ(WritePositRecord(t.Posits[1].record).size(), static_cast<std::size_t>(kPositWidth));
  EXPECT_EQ(WriteBeaconRecord(t.Beacons[1].record).size(), static_cast<std::size_t>(kBeaconWidth));
}

// Every heard line reaches the log files once across a reload: the file's
// lines were logged when the backup was written and are not logged again,
// and the lines heard before it are saved, not dropped or saved twice.
TEST_F(BackupTest, AReloadedLogIsNotLoggedAgain) {
  struct Case {
    const char* name;
    BackupLoad how;
    int logOn;
    bool savedBefore;  // the tables' first lines were in a log file before the reload
  };
  const Case cases[] = {
      {"load, logging", BackupLoad::Replace, -1, false},
      {"merge, logging", BackupLoad::Append, -1, false},
      {"merge, logging, first lines saved", BackupLoad::Append, -1, true},
      {"merge, not logging", BackupLoad::Append, 0, false},
      {"merge, not logging, first lines saved", BackupLoad::Append, 0, true},
  };
  const std::string backup =
      Join({"l,W7OLD     141100 >from the file", "p,W7OLD     141100 !******/3930.00N/10450.00W>",
            "a,W7OLD     141100 file line 1", "a,W7OLD     141100 file line 2"});
  for (const Case& c : cases) {
    fs::remove_all(home_ / "LOGS");
    fs::create_directories(home_ / "LOGS");
    WriteHostFile("BAKS/OTHER.TRK", backup);
    auto s = NewStation();
    Fill(*s);
    s->cfg.logOn = c.logOn;
    if (c.savedBefore) {
      // Forces the log out whatever logOn says, so the four lines from Fill are already in a file
      // when the reload starts. The later save must then leave them alone, while the rows without
      // this step still need them written.
      s->traffic.forceFileSave = -1;
      ASSERT_TRUE(SaveLog(*s)) << c.name;
    }
    // This line takes slot 5 and is in no file yet in any row. It shows whether the reload saves
    // what was heard since the last save before it replaces or extends the log.
    AppendAll(*s, NewBeaconRecord(Call10("W5HRD"), "141230 ", "heard before"));
    if (c.how == BackupLoad::Replace) {
      ReloadBackup(*s, "OTHER.TRK");
    } else {
      s->keys.PushText("other.trk");
      s->keys.Push("\r");
      LoadBackup(*s, BackupLoad::Append);
    }
    ASSERT_EQ(s->core.lastError, 0) << c.name;
    // A later stamp can lead to a differently named log file, which is why the lines are collected
    // from the whole LOGS directory and not from one file.
    s->tables.stampNow = "141300";
    AppendAll(*s, NewBeaconRecord(Call10("W6NEW"), "141300 ", "heard after"));
    s->traffic.forceFileSave = -1;  // as a backup forces it
    ASSERT_TRUE(SaveLog(*s)) << c.name;
    SaveLog(*s);  // nothing new: nothing added

    std::vector<std::string> logged;
    for (const auto& entry : fs::directory_iterator(home_ / "LOGS")) {
      for (const std::string& line : Lines(ReadHostFile("LOGS/" + entry.path().filename().string()))) {
        logged.push_back(RTrim(line));
      }
    }
    // Counts the lines holding the text over all the log files together, so a line saved once
    // before the reload and again after it under another name shows as 2.
    auto times = [&](std::string_view text) {
      return std::count_if(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(times("file line"), 0) << c.name;
    EXPECT_EQ(times("heard after"), 1) << c.name;
    EXPECT_EQ(times("heard before"), 1) << c.name;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(times("log line " + std::to_string(i)), 1) << c.name << " " << i;
    // The slots are checked only while merging with logging on. There the four lines from Fill and
    // the one heard before stay in slots 1 to 5, so the first line from the file comes to slot 6.
    if (c.how == BackupLoad::Append && c.logOn != 0) {
      // Merged lines follow the ones the tables held.
      EXPECT_NE(s->tables.AllLog[5].find("heard before"), std::string::npos) << c.name;
      EXPECT_NE(s->tables.AllLog[6].find("file line 1"), std::string::npos) << c.name;
    }
  }
}

TEST_F(BackupTest, TheOwnBeaconLineIsDroppedOnlyWhenItIsOurs) {
  auto s = NewStation();
  ReadBackupText(*s, "l,N0CALL    141230 >other text\r\nl,W1AAA     141201 >x\r\n", BackupLoad::Replace);
  // The first beacon line is recognised by its call and not by its text, so N0CALL is dropped
  // although its text differs. Only W1AAA remains, in slot 1. In the second file the first line
  // has another station's call and is kept as an ordinary station, giving 2.
  EXPECT_EQ(s->tables.beaconCount, 1);
  EXPECT_EQ(RTrim(Left(WriteBeaconRecord(s->tables.Beacons[1].record), 10)), "W1AAA");
  EXPECT_EQ(RTrim(WriteBeaconRecord(s->tables.Beacons[0].record)), "N0CALL    141230 >VELK on line.") << "the own beacon is not replaced";

  auto t = NewStation();
  ReadBackupText(*t, "l,K9MST     141230 >the master's own\r\nl,W1AAA     141201 >x\r\n", BackupLoad::Replace);
  EXPECT_EQ(t->tables.beaconCount, 2);
}

TEST_F(BackupTest, AppendMergesStationsAndSkipsMessagesRingAndHeardLog) {
  auto s = NewStation();
  Fill(*s);
  std::vector<std::string> lines;
  // With the 4 log lines held and the W9NEW line, these 50 make 55, more than the 48 that fit.
  // W9NEW comes first in the file, so it must stand in slot 5 and the surplus must fall off the
  // end.
  for (int i = 0; i < 50; ++i) lines.push_back("a,X" + std::to_string(i));
  const std::string appended = Join({"c, 10 , 20 , 128 ", "l,N0CALL    141230 >own", "l,W9NEW     141202 >new",
                                     "s,   W9NEW    :not taken{1", "t,W9NEW    :not taken{1", "p,W9NEW     141202 !x",
                                     "r,not taken", "h,TIME      , 1  2 , 999", "a,W9NEW     141202 log"}) +
                               Join(lines);
  ReadBackupText(*s, appended, BackupLoad::Append);
  const StationTables& t = s->tables;
  EXPECT_EQ(s->map.mapCentreLat, 10);
  // With stations already held, even the own beacon line is merged as one.
  EXPECT_EQ(t.beaconCount, 5);
  EXPECT_EQ(RTrim(Left(WriteBeaconRecord(t.Beacons[5].record), 10)), "W9NEW");
  EXPECT_EQ(t.positCount, 4);
  // Messages, ring and heard counts describe what this station did and heard itself, so a merge
  // leaves them as they were. The map centre, the stations and the log are taken from the file.
  EXPECT_EQ(s->traffic.outCount, 2);
  EXPECT_EQ(s->traffic.inCount, 1);
  EXPECT_EQ(t.hourSlot, 3);
  EXPECT_EQ(t.Beacons[5].heard[1], 0) << "a merged station starts with no counts";
  EXPECT_EQ(RTrim(t.mailRing[1]), "W1AAA>K2BBB :hello there");
  EXPECT_EQ(t.mailIdx, 0) << "the next traffic line goes to ring line 1";
  EXPECT_EQ(t.allCount, 48);
  EXPECT_EQ(RTrim(Left(t.AllLog[5], 10)), "W9NEW");

  // Append into empty tables is a load.
  auto e = NewStation();
  // With no stations held, the ring line is accepted, which a real merge would skip. mailIdx at 1
  // shows it went into the first slot.
  ReadBackupText(*e, "r,taken\r\nl,W1AAA     141201 >x\r\n", BackupLoad::Append);
  EXPECT_EQ(e->tables.mailIdx, 1);
}

TEST_F(BackupTest, DamagedAndShortFilesKeepWhatWasReadAndTellTheTrap) {
  struct Case {
    const char* name;
    std::string text;
    // Counted from 1, with 0 for no problem. Values are stored as they are read, so those before
    // the damage stay: with a bad longitude the latitude is already 12.5, while the longitude and
    // the range keep their starting values of 0 and 8192.
    int problemLine;
    double lat, lon, range;
    // How many hours were read before the damage. A row with 5 and 6 but no closing 999 keeps both
    // and gives 2; a row with 5 and x gives 1.
    int hourSlot;
  };
  const Case cases[] = {
      {"bad longitude", "c, 12.5 , east , 32 \r\np,W1AAA     141201 !x\r\n", 1, 12.5, 0, 8192, 0},
      {"centre cut short", "c, 12.5 \r\n", 1, 12.5, 0, 8192, 0},
      {"hours line cut short", "h,TIME      , 5  6 \r\nh,W1AAA     , 1  2 , 999\r\n", 1, 0, 0, 8192, 2},
      {"hours line damaged", "h,TIME      , 5  x , 999\r\n", 1, 0, 0, 8192, 1},
      {"count line damaged", "h,TIME      , 5 , 999\r\nh,W1AAA, ??, 999\r\n", 2, 0, 0, 8192, 1},
      {"huge number", "c, 1E+300 , 1 , 1 \r\n", 1, 0, 0, 8192, 0},
      {"a line with no end", "p,W1AAA     1412", 0, 0, 0, 8192, 0},
  };
  for (const Case& c : cases) {
    auto s = NewStation();
    const BackupReadResult read = ReadBackupText(*s, c.text, BackupLoad::Replace);
    EXPECT_EQ(read.problemLine, c.problemLine) << c.name;
    EXPECT_EQ(s->map.mapCentreLat, c.lat) << c.name;
    EXPECT_EQ(s->map.mapCentreLon, c.lon) << c.name;
    EXPECT_EQ(s->map.viewRange, c.range) << c.name;
    EXPECT_EQ(s->tables.hourSlot, c.hourSlot) << c.name;
  }
  // Records after the damage are still read; a cut record is padded.
  auto s = NewStation();
  // The same damage through the file path: the centre line fails, which sets the error, and the
  // position after it is still read. Its record breaks off inside the stamp and is filled with
  // blanks, so later code can rely on the full width.
  WriteHostFile("BAKS/BAD.TRK", "c, 12.5 , east , 32 \r\np,W1AAA     1412");
  ReloadBackup(*s, "BAD.TRK");
  EXPECT_EQ(s->core.lastError, err::InputPastEnd);
  EXPECT_EQ(s->tables.positCount, 1);
  EXPECT_EQ(WritePositRecord(s->tables.Posits[1].record), Pad("W1AAA     1412", kPositWidth));
}

TEST_F(BackupTest, AFileCutAtAnyByteKeepsEveryRecordBeforeTheCut) {
  auto full = NewStation();
  Fill(*full);
  const std::string text = BackupText(*full);
  // The cut runs from the empty file to the whole one, through each line end and each closing 999.
  // The expected counts come from the cut text itself: a position or log line counts once its
  // two-character prefix is there.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const std::string part = text.substr(0, cut);
    int posits = 0, beacons = 0, logs = 0;
    for (const std::string& line : SplitLines(part)) {
      posits += Left(line, 2) == "p,";
      logs += Left(line, 2) == "a,";
      // The first l line is the own beacon only while its call is whole.
      if (Left(line, 2) == "l,") beacons += beacons > 0 || Pad(Mid(line, 3, 9), 9) != Left(WriteBeaconRecord(full->tables.Beacons[0].record), 9);
    }
    auto s = NewStation();
    ReadBackupText(*s, part, BackupLoad::Replace);
    ASSERT_EQ(s->tables.positCount, posits) << "cut at " << cut;
    ASSERT_EQ(s->tables.beaconCount, beacons) << "cut at " << cut;
    ASSERT_EQ(s->tables.allCount, logs) << "cut at " << cut;
    ASSERT_LE(s->tables.hourSlot, 3) << "cut at " << cut;
  }
}

TEST_F(BackupTest, AReloadThatCannotOpenLeavesTheTablesAlone) {
  struct Case {
    const char* name;
    std::string answer;
    int error;
  };
  const Case cases[] = {
      {"missing file", "nothere.trk", err::FileNotFound},
      {"outside the station directory", "..\\..\\..\\etc\\passwd.", err::BadFileName},
      {"empty answer", "", 0},
  };
  for (const Case& c : cases) {
    auto s = NewStation();
    Fill(*s);
    const std::string before = BackupText(*s);
    s->keys.PushText(c.answer);
    s->keys.Push("\r");
    LoadBackup(*s, BackupLoad::Replace);
    EXPECT_EQ(s->core.lastError, c.error) << c.name;
    // The old tables must be cleared only after the file has been opened. If they were cleared on
    // the way in, a mistyped name would cost the operator the whole picture.
    EXPECT_EQ(BackupText(*s), before) << c.name;
  }
}

TEST_F(BackupTest, SavesThatWriteNothing) {
  struct Case {
    const char* name;
    std::string answer;
    bool removeBaks;
    int error;
  };
  const Case cases[] = {
      {"answer N", "N", false, 0},
      {"no BAKS directory", "", true, err::PathNotFound},
      {"a name outside the station directory", "..\\..\\escape", false, err::BadFileName},
  };
  for (const Case& c : cases) {
    // BAKS is not made again, so the rows after this one run without it. That does not matter to
    // the last row, whose name is refused before a directory is needed, but a new row that needs
    // BAKS must stand earlier or create it.
    if (c.removeBaks) fs::remove_all(home_ / "BAKS");
    auto s = NewStation();
    Fill(*s);
    // Switched on so the check below can see it go off. A save closes the NMEA log even when the
    // answer is N or the write fails.
    s->position.nmeaLogOn = -1;
    s->keys.PushText(c.answer);
    s->keys.Push("\r");
    SaveBackup(*s, "BACKUP.TRK");
    EXPECT_EQ(s->core.lastError, c.error) << c.name;
    EXPECT_EQ(s->position.nmeaLogOn, 0) << c.name << ": the NMEA log is closed all the same";
    EXPECT_FALSE(fs::exists(home_ / "BAKS/NONE.TRK")) << c.name;
    EXPECT_FALSE(fs::exists(home_ / "BAKS/BACKUP.TRK")) << c.name;
    EXPECT_FALSE(fs::exists(home_.parent_path() / "ESCAPE.TRK")) << c.name;
    // Without a backup nothing forces the log out.
    EXPECT_FALSE(fs::exists(home_ / "LOGS/BL141230.LOG")) << c.name;
  }
}

TEST_F(BackupTest, NetworkSaveByStationMode) {
  struct Case {
    const char* name;
    int stationMode;
    std::string netPath;
    double lastSave, now;
    // With a period of 60, a last save at 0 and a clock at 100 is due, while 50 to 100 is not. The
    // clock does not start again at midnight, so 86000 to 86430 is simply 430 seconds. The other
    // modes move the time on without writing, and with no path even the time stays.
    bool written;
    double lastSaveAfter;
  };
  const Case cases[] = {
      {"master, due", 1, "NET\\", 0, 100, true, 100},
      {"master, not yet due", 1, "NET\\", 50, 100, false, 50},
      {"master, across midnight", 1, "NET\\", 86000, 86430, true, 86430},
      {"slave remembers the time only", -1, "NET\\", 0, 100, false, 100},
      {"normal station", 0, "NET\\", 0, 100, false, 100},
      {"no network path", 1, "", 0, 100, false, 0},
  };
  for (const Case& c : cases) {
    fs::remove_all(home_ / "NET");
    fs::create_directories(home_ / "NET");
    auto s = NewStation();
    Fill(*s);
    s->tables.stationMode = c.stationMode;
    s->cfg.netPath = c.netPath;
    s->cfg.netSavePeriod = 60;
    s->cfg.lastNetSave = MonoTime{c.lastSave};
    // With logging off, a log file can appear only because the network save forced it out.
    s->cfg.logOn = 0;
    s->manualClock.Set(c.now);
    s->tables.trackCount = 0;
    NetSave(*s);
    EXPECT_EQ(fs::exists(home_ / "NET/VELK.DAT"), c.written) << c.name;
    EXPECT_EQ(s->cfg.lastNetSave.seconds, c.lastSaveAfter) << c.name;
    if (c.written) {
      EXPECT_EQ(ReadHostFile("NET/VELK.DAT"), BackupText(*s)) << c.name;
      EXPECT_TRUE(fs::exists(home_ / "LOGS/BL141230.LOG")) << c.name << ": the log is forced out too";
      // Removed so that the next row that writes has to produce its own log file and cannot pass
      // on this one.
      fs::remove(home_ / "LOGS/BL141230.LOG");
    }
  }
}

TEST_F(BackupTest, NetSetupTakesPathAndPeriod) {
  auto s = NewStation();
  // The path is asked for first and the period second, and both answers wait in the same queue, so
  // their order here must follow the prompts.
  s->keys.PushText("NET\\");
  s->keys.Push("\r");
  s->keys.PushText("120");
  s->keys.Push("\r");
  NetSetup(*s);
  EXPECT_EQ(s->cfg.netPath, "NET\\");
  EXPECT_EQ(s->cfg.netSavePeriod, 120);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Builds the values in one expression for the table below. An overlay of 0 means none, and an
// empty optional means the report did not carry the value, which is different from carrying a
// zero.
CarriedValues Carried(std::optional<int> feet, char overlay, std::optional<DaoValues> dao, WeatherValues w = {}) {
  CarriedValues v;
  v.altitudeFeet = feet;
  v.overlay = overlay;
  v.dao = dao;
  v.weather = w;
  return v;
}

// The "v," line of what a report carried: every value comes back as it was,
// whatever characters a precision extension holds.
TEST(BackupCarriedValues, TheLineGivesBackWhatWasWritten) {
  WeatherValues full;
  full.windDirection = 220;
  full.windSpeed = 4;
  full.gust = 12;
  full.temperature = 77;
  full.rainHour = 10;
  full.rain24h = 35;
  full.rainMidnight = 120;
  // Humidity has two digits in the text, so 100 is written as h00 and must be read back as 100,
  // not 0.
  full.humidity = 100;
  full.pressure = 10132;
  WeatherValues cold;
  cold.temperature = -5;
  // A wind speed of 0 is still written, as s000, while values that were never set are left out.
  // The temperature of -5 fills the same three places as t-05.
  cold.windSpeed = 0;
  struct Row {
    const char* name;
    CarriedValues v;
    const char* text;
  };
  const Row rows[] = {
      {"nothing", CarriedValues{}, ""},
      {"altitude", Carried(1234, 0, std::nullopt), "alt=1234"},
      {"below the sea", Carried(-120, 0, std::nullopt), "alt=-120"},
      {"overlay", Carried(std::nullopt, 'S', std::nullopt), "ovl=S"},
      {"digit precision", Carried(std::nullopt, 0, ReadDao('W', '4', '7')), "dao=W47"},
      {"a blank digit", Carried(std::nullopt, 0, ReadDao('W', ' ', '7')), "dao=W 7"},
      {"base-91 characters that are separators elsewhere", Carried(std::nullopt, 0, ReadDao('w', ',', '=')),
       "dao=w,="},
      {"a blank and a letter", Carried(300, '7', ReadDao('w', ' ', 'x')), "alt=300 ovl=7 dao=w x"},
      {"weather", Carried(std::nullopt, 0, std::nullopt, full), "wx=c220s004g012t077r010p035P120h00b10132"},
      {"cold weather", Carried(std::nullopt, 0, std::nullopt, cold), "wx=s000t-05"},
      {"everything", Carried(9581, 'A', ReadDao('W', '0', '3'), full),
       "alt=9581 ovl=A dao=W03 wx=c220s004g012t077r010p035P120h00b10132"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CarriedValuesText(r.v), r.text) << r.name;
    // The parts are separated by blanks, but the three characters after dao= may themselves be a
    // blank, a comma or an equals sign, as in dao=w x. The reader therefore has to take them by
    // count; splitting the line at blanks first would break these rows.
    EXPECT_EQ(ReadCarriedValuesText(r.text), r.v) << r.name;
  }
  // A damaged line gives what it can and nothing wrong.
  const CarriedValues damaged = ReadCarriedValuesText("alt=abc ovl=% dao=X12 wx=zzz junk=1");
  // Each part fails by itself and leaves its value unset. In the cut line the altitude of 77
  // survives, while dao=W4, one character short, gives no precision at all instead of a guessed
  // one.
  EXPECT_FALSE(damaged.Any());
  const CarriedValues cut = ReadCarriedValuesText("alt=77 dao=W4");
  EXPECT_EQ(cut.altitudeFeet, 77);
  EXPECT_FALSE(cut.dao);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// What the stations' reports carried is saved after each one's "p," line
// and comes back with it; a file without those lines (an older one) reads
// as before, and a reader that does not know them reads the rest the same.
TEST_F(BackupTest, WhatAReportCarriedIsKeptInALineOlderReadersPassOver) {
  auto s = NewStation();
  Fill(*s);
  StationTables& t = s->tables;
  // Stations 1 and 3 carry something and station 2 does not, so a reader that attached the values
  // to the wrong neighbour would be seen.
  t.Posits[1].carried = Carried(1234, 'S', ReadDao('W', '4', '7'));
  t.Posits[3].carried.weather.temperature = 50;
  const std::string text = BackupText(*s);
  const std::vector<std::string> lines = Lines(text);
  const auto p1 = std::find(lines.begin(), lines.end(), "p,W1AAA     141201 !******/3930.01N/10450.00W>090/045 moving");
  ASSERT_NE(p1, lines.end());
  EXPECT_EQ(*(p1 + 1), "v,alt=1234 ovl=S dao=W47");
  EXPECT_EQ(Left(*(p1 + 2), 9), "p,K2BBB-9") << "a station that carried nothing has no line";
  // From W1AAA's position the order is its values, K2BBB-9, N3CCC and then N3CCC's values, hence 4
  // lines on.
  EXPECT_EQ(*(p1 + 4), "v,wx=t050");

  auto loaded = NewStation();
  EXPECT_EQ(ReadBackupText(*loaded, text, BackupLoad::Replace).problemLine, 0);
  EXPECT_EQ(loaded->tables.Posits[1].carried, t.Posits[1].carried);
  EXPECT_FALSE(loaded->tables.Posits[2].carried.Any());
  EXPECT_EQ(loaded->tables.Posits[3].carried, t.Posits[3].carried);
  EXPECT_EQ(BackupText(*loaded), text) << "saved again byte for byte";

  // Without the lines: the same tables, nothing carried.
  std::vector<std::string> older;
  // Dropping these lines gives the text of a file without carried values. The position lines are
  // the same in both, which is why the records can be compared one to one, slot 0 included.
  for (const std::string& line : lines) {
    if (Left(line, 2) != "v,") older.push_back(line);
  }
  auto old = NewStation();
  ReadBackupText(*old, Join(older), BackupLoad::Replace);
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(old->tables.Posits[static_cast<std::size_t>(i)].record, loaded->tables.Posits[static_cast<std::size_t>(i)].record);
    EXPECT_FALSE(old->tables.Posits[static_cast<std::size_t>(i)].carried.Any());
  }
  EXPECT_EQ(old->tables.positCount, 3);
  EXPECT_EQ(old->tables.beaconCount, 3);

  // A line whose station was not taken (a merge into a full table) is
  // nobody's, and one before any station is too.
  auto full = NewStation();
  Fill(*full);
  SizeTables(full->tables, kMinStations);
  // Fills the slots after the three from Fill up to maxPosits - 1, after which a merge takes no
  // further station. SizeTables comes first because the loop depends on the limit it sets.
  for (int i = full->tables.positCount + 1; i < full->tables.maxPosits; ++i) {
    AddPosit(*full, Call10("F" + std::to_string(i)));
  }
  const int count = full->tables.positCount;
  // Append matters here: loading with Replace would make room by dropping earlier stations, while
  // a merge leaves the new one out. The 999 must then not land on the last station that was taken,
  // nor the 1 on the own station in slot 0.
  ReadBackupText(*full, Join({"v,alt=1", "p,W9NEW     141202 !3930.00N/10450.00W>", "v,alt=999"}), BackupLoad::Append);
  EXPECT_EQ(full->tables.positCount, count);
  for (int i = 0; i <= count; ++i) {
    EXPECT_FALSE(full->tables.Posits[static_cast<std::size_t>(i)].carried.altitudeFeet) << i;
  }
}

}  // namespace
}  // namespace velk
