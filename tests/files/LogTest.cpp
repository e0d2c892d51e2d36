// The packet log and track history files: their names from the stamp, when
// they are written, what they hold, the restart of the history, the hook the
// tables call when the history is full, and a missing directory.
#include "app/TableChanges.h"
#include "files/Logs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/Station.h"
#include "stations/Tables.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
 protected:
  // The record handed to UpdatePosit.
  std::string newPosit;

 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() /
            ("velk-logs-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    for (const char* dir : {"BAKS", "LOGS", "HSTS"}) fs::create_directories(home_ / dir);
    s_.dir.SetHome(home_);
    s_.tables.stampNow = "052359";
    StationTables& t = s_.tables;
    for (int i = 1; i <= 3; ++i) {
      t.AllLog[static_cast<std::size_t>(i)] = NewBeaconRecord(Call10("W1AA" + std::to_string(i)), "052358 ", ">log " + std::to_string(i));
      t.TrackHistory[static_cast<std::size_t>(i)] = Pad("W1AA" + std::to_string(i) + "     052358 !******/3930.00N/10450.00W>", kPositWidth);
    }
    t.allCount = 3;
    t.trackCount = 3;
    t.Posits[1].record = ReadPositRecord(Pad("K9NOW     052359 !******/4000.00N/10500.00W>", kPositWidth));
    t.positCount = 1;
  }
  void TearDown() override { fs::remove_all(home_); }

  std::string ReadHostFile(const std::string& name) const {
    std::ifstream in(home_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path home_;
  Station s_;
};

TEST_F(LogTest, NamesCarryTheStamp) {
  EXPECT_EQ(LogFileName(s_), "BL052359.LOG");
  EXPECT_EQ(HistoryFileName(s_), "TK052359.HST");
}

TEST_F(LogTest, LogIsWrittenWhenLoggingIsOnOrForced) {
  struct Case {
    const char* name;
    int logOn, force;
    bool written;
  };
  // Either flag is enough for a write, and -1 means on. A forced save is good for one write: the
  // flag must be 0 afterwards.
  const Case cases[] = {
      {"logging on", -1, 0, true},
      {"forced by a backup", 0, -1, true},
      {"logging off", 0, 0, false},
  };
  for (const Case& c : cases) {
    fs::remove(home_ / "LOGS/BL052359.LOG");
    s_.cfg.logOn = c.logOn;
    s_.traffic.forceFileSave = c.force;
    // The file, the mark and the saved-through index are all reset, since a save writes only lines
    // not yet saved. Left alone, they would make the forced case write nothing new.
    s_.tables.logMark.clear();
    s_.tables.logSavedThrough = 0;
    const int bells = s_.recordingSpeaker.bells;
    SaveLog(s_);
    EXPECT_EQ(fs::exists(home_ / "LOGS/BL052359.LOG"), c.written) << c.name;
    EXPECT_EQ(s_.recordingSpeaker.bells, bells + 1) << c.name << ": a beep in every case";
    if (c.written) {
      EXPECT_EQ(ReadHostFile("LOGS/BL052359.LOG"),
                "W1AA1     052358 >log 1\r\nW1AA2     052358 >log 2\r\nW1AA3     052358 >log 3\r\n")
          << c.name;
      // The mark is the second of the three lines, although the third has been written as well.
      EXPECT_EQ(s_.tables.logMark, s_.tables.AllLog[2]) << c.name;
      EXPECT_EQ(s_.traffic.forceFileSave, 0) << c.name;
    } else {
      EXPECT_EQ(s_.tables.logMark, "") << c.name;
    }
  }
}

// Every line of the packet log reaches a file exactly once, however many
// arrive before the periodic save and however many saves fall in one minute.
TEST_F(LogTest, EveryLoggedLineReachesTheFileOnce) {
  s_.cfg.logOn = -1;
  s_.tables.allCount = 0;
  constexpr int kLines = 400;  // five times what the list holds
  for (int i = 1; i <= kLines; ++i) AppendAll(s_, Pad("W" + std::to_string(i), 10) + "052359 >line " + std::to_string(i));
  // The tables write no file: the lines that left the list are kept for the save.
  EXPECT_EQ(ReadHostFile("LOGS/BL052359.LOG"), "");
  SaveLog(s_);  // the periodic save at last
  const std::vector<std::string> lines = SplitLines(ReadHostFile("LOGS/BL052359.LOG"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
  for (int i = 1; i <= kLines; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i - 1)], Pad("W" + std::to_string(i), 10) + "052359 >line " + std::to_string(i));
  }
  SaveLog(s_);
  EXPECT_EQ(SplitLines(ReadHostFile("LOGS/BL052359.LOG")).size(), static_cast<std::size_t>(kLines))
      << "a save with nothing new adds nothing";
}

TEST_F(LogTest, HistorySaveRestartsFromThePresentInEveryCase) {
  struct Case {
    const char* name;
    int logOn;
    bool written;
  };
  const Case cases[] = {{"logging on", -1, true}, {"logging off", 0, false}};
  for (const Case& c : cases) {
    SetUp();
    s_.cfg.logOn = c.logOn;
    s_.traffic.forceFileSave = 0;
    SaveHistory(s_);
    EXPECT_EQ(fs::exists(home_ / "HSTS/TK052359.HST"), c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(ReadHostFile("HSTS/TK052359.HST"),
                "W1AA1     052358 !******/3930.00N/10450.00W>\r\n"
                "W1AA2     052358 !******/3930.00N/10450.00W>\r\n"
                "W1AA3     052358 !******/3930.00N/10450.00W>\r\n")
          << c.name;
    }
    EXPECT_EQ(s_.tables.trackCount, 1) << c.name;
    EXPECT_EQ(s_.tables.TrackHistory[1], WritePositRecord(s_.tables.Posits[1].record)) << c.name;
  }
}

// Saves within one clock minute, and a file of that minute that another run
// left: none is replaced, each save gets the next free name.
TEST_F(LogTest, HistorySavesInOneMinuteEachKeepTheirFile) {
  std::ofstream(home_ / "HSTS/TK052359.HST", std::ios::binary) << "another run's history\r\n";
  s_.cfg.logOn = -1;
  const char* names[] = {"TK052359.H01", "TK052359.H02", "TK052359.H03"};
  for (const char* name : names) {
    s_.tables.TrackHistory[1] = Pad(std::string("W1AA1     052358 ") + name, kPositWidth);
    s_.tables.trackCount = 1;
    EXPECT_TRUE(SaveHistory(s_)) << name;
    EXPECT_EQ(ReadHostFile(std::string("HSTS/") + name), std::string("W1AA1     052358 ") + name + "\r\n");
  }
  EXPECT_EQ(ReadHostFile("HSTS/TK052359.HST"), "another run's history\r\n");
}

// The name after the last save's is taken by a file made meanwhile (another
// program on the same home): that file stays as it is, the save finds the
// next free name.
TEST_F(LogTest, AHistoryFileMadeMeanwhileIsNeverReplaced) {
  s_.cfg.logOn = -1;
  const auto save = [&](const std::string& text) {
    s_.tables.TrackHistory[1] = Pad("W1AA1     052358 " + text, kPositWidth);
    s_.tables.trackCount = 1;
    return SaveHistory(s_);
  };
  ASSERT_TRUE(save("first"));
  ASSERT_TRUE(save("second"));
  std::ofstream(home_ / "HSTS/TK052359.H02", std::ios::binary) << "made meanwhile\r\n";
  ASSERT_TRUE(save("third"));
  EXPECT_EQ(ReadHostFile("HSTS/TK052359.HST"), "W1AA1     052358 first\r\n");
  EXPECT_EQ(ReadHostFile("HSTS/TK052359.H01"), "W1AA1     052358 second\r\n");
  EXPECT_EQ(ReadHostFile("HSTS/TK052359.H02"), "made meanwhile\r\n");
  EXPECT_EQ(ReadHostFile("HSTS/TK052359.H03"), "W1AA1     052358 third\r\n");
}

TEST_F(LogTest, NulBytesAFeedBroughtAreNeverWritten) {
  s_.cfg.logOn = -1;
  const char text[] = ">with\0nul\0";
  const char move[] = "W1AA2     052358 !******/3930.00N/10450.00W>\0\0moved";
  s_.tables.AllLog[2] = NewBeaconRecord(Call10("W1AA2"), "052358 ", std::string(text, sizeof text - 1));
  s_.tables.TrackHistory[2] = Pad(std::string(move, sizeof move - 1), kPositWidth);
  ASSERT_TRUE(SaveLog(s_));
  ASSERT_TRUE(SaveHistory(s_));
  const std::string log = ReadHostFile("LOGS/BL052359.LOG");
  const std::string history = ReadHostFile("HSTS/TK052359.HST");
  EXPECT_EQ(log.find('\0'), std::string::npos);
  EXPECT_EQ(history.find('\0'), std::string::npos);
  EXPECT_NE(log.find("W1AA2     052358 >withnul\r\n"), std::string::npos) << log;
  EXPECT_NE(history.find("W1AA2     052358 !******/3930.00N/10450.00W>moved\r\n"), std::string::npos) << history;
}

TEST_F(LogTest, EmptyTablesWriteNothing) {
  s_.cfg.logOn = -1;
  s_.tables.allCount = 0;
  s_.tables.trackCount = 0;
  SaveLog(s_);
  SaveHistory(s_);
  EXPECT_TRUE(fs::is_empty(home_ / "LOGS"));
  EXPECT_TRUE(fs::is_empty(home_ / "HSTS"));
  // Empty tables end the save before the beep, unlike a save with logging off, which still beeps.
  EXPECT_EQ(s_.recordingSpeaker.bells, 0);
}

TEST_F(LogTest, AMissingDirectoryAbandonsTheSaveAndTellsTheTrap) {
  fs::remove_all(home_ / "LOGS");
  fs::remove_all(home_ / "HSTS");
  s_.cfg.logOn = -1;
  s_.tables.logMark = "before";
  SaveLog(s_);
  EXPECT_EQ(s_.core.lastError, err::PathNotFound);
  EXPECT_EQ(s_.tables.logMark, "before");
  s_.core.lastError = 0;
  s_.core.saveRetryAt.reset();
  SaveHistory(s_);
  EXPECT_EQ(s_.core.lastError, err::PathNotFound);
  EXPECT_EQ(s_.tables.trackCount, 3) << "what could not be saved stays";
}

// A busy channel fills the track memory many times a minute: every save of
// the minute gets a file, none is refused, and no move is lost.
TEST_F(LogTest, HistoryNamesNeverRunOut) {
  struct Case {
    const char* name;
    int taken;        // numbered names another run left in this minute
    int saves;
    const char* last;  // the file the last save went to
  };
  const Case cases[] = {
      {"a hundred and fifty saves in one minute", 0, 150, "TK052359.I50"},
      {"every numbered name taken", 1899, 3, "TK052359.Z99"},
  };
  for (const Case& c : cases) {
    SetUp();
    s_.cfg.logOn = -1;
    std::ofstream(home_ / "HSTS/TK052359.HST") << "";
    for (int n = 1; n <= c.taken; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "HSTS/TK052359.%c%02d", 'H' + n / 100, n % 100);
      std::ofstream(home_ / name) << "";
    }
    std::string all;
    for (int i = 0; i < c.saves; ++i) {
      const std::string move = Pad("W1AA" + std::to_string(i) + "     052358 !******/3930.00N/10450.00W>", kPositWidth);
      s_.tables.TrackHistory[1] = move;
      s_.tables.trackCount = 1;
      ASSERT_TRUE(SaveHistory(s_)) << c.name << ", save " << i;
    }
    std::string saved;
    for (const auto& entry : fs::directory_iterator(home_ / "HSTS")) saved += ReadHostFile("HSTS/" + entry.path().filename().string());
    for (int i = 0; i < c.saves; ++i) {
      EXPECT_NE(saved.find("W1AA" + std::to_string(i) + " "), std::string::npos) << c.name << ": move " << i << " lost";
    }
    EXPECT_NE(ReadHostFile(std::string("HSTS/") + c.last).find("W1AA" + std::to_string(c.saves - 1) + " "),
              std::string::npos)
        << c.name;
  }
}

// A disk that refuses every save: the moves stay in the bounded memory, the
// automatic saves are tried once a minute, the list of failed saves stays
// short, and the first save that succeeds ends the wait.
TEST_F(LogTest, SavesOnAFullDiskAreRetriedOnceAMinuteInBoundedMemory) {
  s_.cfg.logOn = -1;
  s_.manualClock.Set(100000);
  StationTables& t = s_.tables;
  fs::remove_all(home_ / "HSTS");
  std::ofstream(home_ / "HSTS") << "a file where the directory was";
  int tries = 0;
  for (int minute = 0; minute < 3; ++minute) {
    for (int i = 0; i < 500; ++i) {
      s_.core.lastError = 0;
      s_.tables.stampNow = "05" + std::to_string(10 + minute) + std::to_string(10 + i % 50);
      t.curPosit = 1;
      newPosit = Pad("K9NOW     052359 !******/40" + std::to_string(10 + i % 80) + ".00N/10500.00W>", kPositWidth);
      ShowPositChange(s_, UpdatePosit(s_.tables, s_.tables.curPosit, ReadPositRecord(newPosit)));
      if (s_.core.lastError != 0) ++tries;
      s_.manualClock.Advance(0.1);
      ASSERT_LE(t.trackCount, t.trackSaveAt) << "the track memory is bounded";
    }
    s_.manualClock.Advance(15);
  }
  EXPECT_EQ(tries, 3) << "once a minute while failing";
  EXPECT_LE(s_.core.failedSaves.size(), 16u);
  EXPECT_EQ(t.trackCount, t.trackSaveAt) << "nothing emptied that was not saved";
  // The disk has room again: the next try saves, and saves go on at once.
  fs::remove(home_ / "HSTS");
  fs::create_directories(home_ / "HSTS");
  s_.manualClock.Advance(60);
  newPosit = Pad("K9NOW     052359 !******/4099.00N/10500.00W>", kPositWidth);
  ShowPositChange(s_, UpdatePosit(s_.tables, s_.tables.curPosit, ReadPositRecord(newPosit)));
  EXPECT_FALSE(fs::is_empty(home_ / "HSTS"));
  EXPECT_FALSE(s_.core.saveRetryAt);
}

TEST_F(LogTest, AFullHistoryIsSavedByTheTables) {
  s_.cfg.logOn = -1;
  StationTables& t = s_.tables;
  for (int i = 1; i <= t.trackSaveAt; ++i) t.TrackHistory[static_cast<std::size_t>(i)] = Pad("OLD" + std::to_string(i), kPositWidth);
  t.trackCount = t.trackSaveAt;
  // K9NOW moves: its new position is the first move of the new history.
  t.curPosit = 1;
  newPosit = Pad("K9NOW     052359 !******/4010.00N/10500.00W>", kPositWidth);
  ShowPositChange(s_, UpdatePosit(s_.tables, s_.tables.curPosit, ReadPositRecord(newPosit)));
  const std::string file = ReadHostFile("HSTS/TK052359.HST");
  EXPECT_EQ(SplitLines(file).size(), static_cast<std::size_t>(t.trackSaveAt));
  EXPECT_EQ(SplitLines(file).back(), "OLD198");
  EXPECT_EQ(t.trackCount, 2);
  EXPECT_EQ(t.TrackHistory[2], newPosit);
}

}  // namespace
}  // namespace velk
