// The track replay: which file an answer names, which records a backup or
// an NMEA file gives, and the replay loop's keys, follow mode and ending.
#include "files/History.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Basic.h"
#include "app/Station.h"
#include "core/MapFile.h"
#include "map/MapList.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Each test gets a new Station and a home directory of its own; answers go into the key queue
// before Replay is called.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running at the same time out of each other's
    // files.
    home_ = fs::temp_directory_path() /
            ("velk-history-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    for (const char* dir : {"BAKS", "LOGS", "HSTS"}) fs::create_directories(home_ / dir);
    s_.dir.SetHome(home_);
    // One small world map, so the replay has a map to draw on.
    fs::create_directories(home_ / "MAPS");
    s_.map.mapListName = "MAPLIST.TST";
    WriteHostFile("MAPLIST.TST",
                  "40 ,default latitude\r\n100 ,default longitude\r\n3000 ,range\r\n0 ,unused\r\nfree text\r\n"
                  "* BEGIN *\r\nWORLD.MAP,0,0,20000\r\n");
    WriteHostFile("MAPS/WORLD.MAP", "0 ,lat\r\n0 ,lon\r\n1 ,scale\r\n0 ,\r\n0 ,\r\n0 ,\r\n0 ,\r\nCompressed\r\n 0,0\r\n2 ,road\r\n" +
                                        EncodeCompressedPoint({1, 0}) + "\r\n" + EncodeCompressedPoint({100, 0}) +
                                        "\r\n 0,-1\r\n0 ,end\r\n");
    ReadMapList(s_);
    // A fatal failure in SetUp makes gtest skip the test body, so no replay runs on a station that
    // is already quitting.
    ASSERT_FALSE(s_.core.quit);
  }
  void TearDown() override { fs::remove_all(home_); }

  void WriteHostFile(const std::string& name, const std::string& contents) const {
    std::ofstream out(home_ / name, std::ios::binary);
    out << contents;
  }
  std::string BottomRow() { return RTrim(s_.screen.TextRow(s_.core.textRows)); }
  // Queues one answer and its Enter. Calls must follow the order of the questions: for a file,
  // first its name, then the station to follow.
  void Type(const std::string& text) {
    s_.keys.PushText(text);
    s_.keys.Push("\r");
  }

  fs::path home_;
  Station s_;
};

TEST_F(HistoryTest, FileNamesFromAnswers) {
  struct Case {
    const char* name;
    std::string answer, placed;
    ReplayKind kind;
  };
  // An answer is put in upper case and placed by its extension: none gives HSTS and .HST, .trk and
  // .bk give BAKS, and .dos is NMEA text. That last kind gets a leading backslash only when the
  // answer has no directory or drive, so drive.dos becomes \DRIVE.DOS but a:drive.dos becomes
  // A:DRIVE.DOS.
  const Case cases[] = {
      {"a history gets .HST", "tk141230", "HSTS\\TK141230.HST", ReplayKind::TrackHistory},
      {"empty", "", "HSTS\\.HST", ReplayKind::TrackHistory},
      {"a backup", "bk141230.trk", "BAKS\\BK141230.TRK", ReplayKind::Backup},
      {"a frequency backup", "freq145.bk", "BAKS\\FREQ145.BK", ReplayKind::Backup},
      {"NMEA text from the root", "drive.dos", "\\DRIVE.DOS", ReplayKind::NmeaText},
      {"NMEA text in a directory", "\\logs\\drive.dos", "\\LOGS\\DRIVE.DOS", ReplayKind::NmeaText},
      {"NMEA text on a drive", "a:drive.dos", "A:DRIVE.DOS", ReplayKind::NmeaText},
  };
  for (const Case& c : cases) {
    const ReplayFile f = ReplayFileName(c.answer);
    EXPECT_EQ(f.placedName, c.placed) << c.name;
    EXPECT_EQ(f.kind, c.kind) << c.name;
  }
}

TEST_F(HistoryTest, ABackupGivesItsPositionsOnly) {
  // Only the p lines ahead of the a line come back, without their two-character prefix and padded
  // to kPositWidth. The p line after it, LATE, is left out.
  const std::vector<std::string> records = ReplayRecords(
      s_, "c, 1 , 2 , 3 \r\nl,W1AAA x\r\np,W1AAA     one\r\np,K2BBB     two\r\na,W1AAA log\r\np,LATE\r\n",
      ReplayKind::Backup);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], Pad("W1AAA     one", kPositWidth));
  EXPECT_EQ(records[1], Pad("K2BBB     two", kPositWidth));
  EXPECT_TRUE(ReplayRecords(s_, "c, 1 , 2 , 3 \r\n", ReplayKind::Backup).empty());
}

TEST_F(HistoryTest, NmeaTextLinesBecomeTrackRecords) {
  const std::vector<std::string> records = ReplayRecords(
      s_, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\nnot a sentence\r\n",
      ReplayKind::NmeaText);
  // The line that is no sentence still yields a record, so two are expected.
  ASSERT_EQ(records.size(), 2u);
  const DecodedPosit at = DecodePosit(records[0]);
  EXPECT_NEAR(at.lat, 48.1173, 0.001) << records[0];
  // Longitude counts west as positive: 01131.000 E is 11 + 31/60 = 11.5167 degrees, hence the
  // minus sign.
  EXPECT_NEAR(at.lon, -11.5167, 0.001) << records[0];
  EXPECT_EQ(records[1].size(), static_cast<std::size_t>(kPositWidth));
}

TEST_F(HistoryTest, ReplayShowsEachRecordOrOnlyTheOneFollowed) {
  WriteHostFile("HSTS/TK141230.HST",
                "W1AAA     141200 !******/3930.00N/10450.00W>\r\n"
                "K2BBB     141201 !******/3931.00N/10451.00W>\r\n"
                "W1AAA     141202 !******/3932.00N/10452.00W>\r\n"
                "K2BBB     141203 !******/3933.00N/10453.00W>\r\n");
  struct Case {
    const char* name;
    std::string follow, lastShown;
  };
  const Case cases[] = {
      {"every record", "", "K2BBB     141203"},
      {"one station", "w1aaa", "W1AAA     141202"},
  };
  for (const Case& c : cases) {
    Type("tk141230");
    Type(c.follow);
    const MonoTime before = s_.Mono();
    Replay(s_, ReplaySource::File);
    EXPECT_EQ(Left(BottomRow(), 16), c.lastShown) << c.name;
    // Four records at 0.4 seconds make 1.6. The followed station has only two of them, which alone
    // would take 0.8 and fall outside the tolerance, so skipped records must take their time as
    // well.
    EXPECT_NEAR(s_.Mono() - before, 4 * 0.4, 0.5) << c.name << ": the medium pace";
    EXPECT_FALSE(s_.map.plot.replayDots) << c.name;
  }
}

TEST_F(HistoryTest, ReplayKeys) {
  for (int i = 1; i <= 6; ++i) {
    s_.tables.TrackHistory[static_cast<std::size_t>(i)] =
        Pad("W1AAA     14120" + std::to_string(i) + " !******/3930.00N/10450.00W>", kPositWidth);
  }
  s_.tables.trackCount = 6;
  s_.map.plot.deadReckoning = -1;
  // A replay from memory asks for no file name, so the single empty answer goes to the station
  // question.
  Type("");  // every station
  s_.keys.Push("d");  // dots on, the CAP grid (its file is missing), then quit
  s_.keys.Push("g");
  s_.keys.Push("q");
  Replay(s_, ReplaySource::TrackHistory);
  // With d, g and q queued, the replay stops at the third of the six records.
  EXPECT_EQ(Left(BottomRow(), 16), "W1AAA     141203");
  EXPECT_EQ(s_.screen.TextDump().find("MAP not FOUND!"), std::string::npos) << "only a map file counts";
  EXPECT_FALSE(s_.map.plot.replayDots) << "the dots end with the replay";
  EXPECT_EQ(s_.map.plot.deadReckoning, -1) << "dead reckoning comes back";
}

TEST_F(HistoryTest, AMissingFileIsAFileError) {
  // The name becomes NOTHERE.HST in HSTS, which was never written; the error goes on the row above
  // the bottom one.
  Type("nothere");
  Replay(s_, ReplaySource::File);
  EXPECT_EQ(RTrim(s_.screen.TextRow(s_.core.textRows - 1)), "FILE ERROR!");
}

}  // namespace
}  // namespace velk
