// The configuration file: defaults, the exact lines written, the save-read
// round trip, the command-line and save-prompt extensions, damaged files and
// the new-user dialogue driven from the key queue.
#include "files/Config.h"
#include "files/FirstRunLinks.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/Station.h"
#include "files/ConfigItems.h"
#include "platform/StationDir.h"
#include "prompts/Prompts.h"
#include "platform/Waiter.h"
#include "../core/DialogueWaiter.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The lines a file of this program's own is written with.
const std::size_t kFixedAndNamed = kConfigLineCount + ConfigItems().size();

// 14 March 2024, 21:30 local.
constexpr double kStartWall = 1710451800;

// Gives a test a station directory of its own and builds stations on it. Most tests that involve a
// file save with one station and read with a second, so what passes between them is the file
// alone. Answers are put in the key queue before the call that asks for them, since SaveConfig and
// NewUserSetup return only after their questions are dealt with.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the seed and the running test, so tests of one run do not share
    // files. The seed can be the same in two runs, which is why whatever stands under that name is
    // removed before it is created.
    home_ = fs::temp_directory_path() /
            ("velk-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  // A station on the manual clock with its home in the test directory.
  std::unique_ptr<Station> NewStation() {
    // The clock is set before the station is handed out, so time stamps in the tests start from
    // kStartWall. The station holds its waiter by plain pointer; waiters_ owns it, and a test may
    // call this several times.
    auto s = std::make_unique<Station>();
    s->manualClock.Set(kStartWall);
    s->dir.SetHome(home_);
    waiters_.push_back(std::make_unique<DialogueWaiter>(s->manualClock, s->keys));
    s->waiter = waiters_.back().get();
    return s;
  }

  // Splits at CR LF only: a lone CR or LF stays inside its line. The break at the end of the text
  // adds no empty line, but one in the middle does: "a\r\n\r\nb" gives "a", "" and "b". An empty
  // text gives no lines.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      // A last piece without a break runs to the end of the text. Left at npos, end + 2 would wrap
      // round to 1 and the loop would start over near the beginning.
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // Puts back what Lines took off: the last line gets its CR LF too, so a written file passed
  // through Lines and Join comes out with the same bytes.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  }

  // Opened as binary so the CR LF pairs arrive unchanged. A file that is not there gives an empty
  // string, not an error, so a test that needs the file has to check for it separately.
  std::string ReadHostFile(const std::string& name) const {
    std::ifstream in(home_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // Replaces what the file held. The stream closes on return, so the contents are on disk before
  // the station reads them.
  void WriteHostFile(const std::string& name, const std::string& contents) const {
    std::ofstream out(home_ / name, std::ios::binary);
    out << contents;
  }

  // Saves s under the extension typed at the prompt.
  static ConfigProblem SaveAs(Station& s, const std::string& answer) {
    // The keys go in first because SaveConfig takes its answer from the queue before it returns.
    // An empty answer is a plain Enter, which saves under the file name already in use.
    s.keys.PushText(answer);
    s.keys.Push("\r");
    return SaveConfig(s);
  }

  // The station directory of the running test; tests also put files and directories here by host
  // name, without the leading backslash that configFileName carries.
  fs::path home_;
  // Keeps the waiters alive for the whole test, one for each station made by NewStation, because
  // the stations only point at them.
  std::vector<std::unique_ptr<DialogueWaiter>> waiters_;
};

// Spoils two values first, so the checks show that LoadConfigDefaults overwrites what is there
// instead of filling in only what is empty.
TEST_F(ConfigTest, DefaultsAndTheStartUpNotice) {
  auto s = NewStation();
  // More keys than the discard takes, so that its limit shows: of 25 waiting, 20 go and the loop
  // below counts the 5 left.
  for (int i = 0; i < 25; ++i) s->keys.Push("x");
  s->cfg.maxInterval = 77;  // stale values from before are replaced
  s->tables.trackPosit = 4;
  LoadConfigDefaults(*s, "");

  int left = 0;
  while (!s->keys.ReadKey().empty()) ++left;
  EXPECT_EQ(left, 5) << "only 20 waiting keys are discarded";

  const Settings& c = s->cfg;
  EXPECT_EQ(c.configFileName, "\\CFIGTK.VLK");
  EXPECT_EQ(c.reloadBackup, 0);
  EXPECT_EQ(c.beaconInterval, 120);
  EXPECT_EQ(c.positInterval, 30);
  EXPECT_EQ(c.maxInterval, 1200);
  EXPECT_EQ(c.positPeriod, 540);
  EXPECT_EQ(c.displayPeriod, 30);
  // The on/off settings held as whole numbers use -1 for on and 0 for off. A comparison with 1
  // would miss a flag that is on.
  EXPECT_EQ(c.xmtEnabled, -1);
  EXPECT_EQ(c.uplinksEnabled, -1);
  EXPECT_EQ(c.logOn, -1);
  EXPECT_EQ(c.unprotoPath, " VIA RELAY");
  EXPECT_EQ(c.tncPath, " VIA RELAY");
  EXPECT_EQ(c.hfMode, 0);
  EXPECT_EQ(c.ignoreMode, 0);
  EXPECT_EQ(c.otherFilter, 0);
  EXPECT_EQ(c.gridInToFilter, -1);
  EXPECT_EQ(c.fadeOn, -1);
  EXPECT_EQ(c.beamAz, 180);
  EXPECT_EQ(c.beamEl, 16);
  EXPECT_EQ(c.timeZone, -5);
  EXPECT_EQ(c.ssidSymbols, "aBfbYX's>SOjRkv");
  EXPECT_EQ(c.queryText, "?VELK?");
  EXPECT_EQ(c.mapListName, "MAPLIST.TRK");
  EXPECT_EQ(c.linkKind, "TNC");
  EXPECT_EQ(c.tncBaud, "9600");
  ASSERT_EQ(c.pathNames.size(), 12u);
  // A path name may be filled up with blanks to a fixed width, so it is trimmed before the
  // comparison.
  for (const std::string& p : c.pathNames) EXPECT_EQ(RTrim(p), "*");
  EXPECT_EQ(c.reserved25, (std::array<double, 6>{999, -99, 99, 99, 0, 1024}));
  EXPECT_EQ(s->tables.finePosFilter, 0);
  EXPECT_EQ(s->tables.trackPosit, -1);
  EXPECT_EQ(s->tables.alarmPosit, -1);
  EXPECT_EQ(s->core.hookedLine, -1);

  // Two digits each for day, hour and minute of the manual clock: the 14th, 21:30.
  EXPECT_EQ(s->tables.stampNow, "142130");
  // Screen rows count from 1, so row textRows is the bottom one. A row comes back at its full 80
  // columns, hence the Pad.
  EXPECT_EQ(s->screen.TextRow(s->core.textRows),
            Pad(" **| Packets heard behind YELLOW-boxed PROMPTS are listed now, drawn after |**", 80));
}

// Each row starts from a fresh station, so a reload flag or a problem left by one command line
// cannot pass for the result of the next.
TEST_F(ConfigTest, CommandLineChoosesTheFile) {
  struct Row {
    const char* name;
    const char* commandLine;
    const char* fileName;
    bool reload;
    bool refused;
  };
  // Only a whole "/B" is the reload switch; "/BAK" begins with the same letter and is an
  // extension. An extension is made upper case and exactly three characters long: "/STSX" is cut
  // to STS, "/ST" becomes "ST" and a blank. A refused one leaves the default file name and a
  // problem in lastProblem.
  const Row rows[] = {
      {"empty", "", "\\CFIGTK.VLK", false, false},
      {"backup reload", "/B", "\\CFIGTK.VLK", true, false},
      {"backup reload lower case", "/b", "\\CFIGTK.VLK", true, false},
      {"extension", "/MIR", "\\CFIGTK.MIR", false, false},
      {"lower-case extension", "/mir", "\\CFIGTK.MIR", false, false},
      {"longer switch keeps three", "/STSX", "\\CFIGTK.STS", false, false},
      {"two letters padded", "/ST", "\\CFIGTK.ST ", false, false},
      {"extension starting with B", "/BAK", "\\CFIGTK.BAK", false, false},
      {"reload and extension", "/B /MIR", "\\CFIGTK.MIR", true, false},
      {"extension and reload", "/MIR /B", "\\CFIGTK.MIR", true, false},
      {"only the first extension", "/MIR /STS", "\\CFIGTK.MIR", false, false},
      {"climbing out refused", "/..", "\\CFIGTK.VLK", false, true},
      {"directory refused", "/A\\B", "\\CFIGTK.VLK", false, true},
      {"slash alone", "/", "\\CFIGTK.VLK", false, false},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, row.commandLine);
    EXPECT_EQ(s->cfg.configFileName, row.fileName) << row.name;
    EXPECT_EQ(s->cfg.reloadBackup != 0, row.reload) << row.name;
    EXPECT_EQ(!s->cfg.lastProblem.ok(), row.refused) << row.name;
  }
}

TEST_F(ConfigTest, DefaultFileLines) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  const std::string text = ConfigFileText(*s);
  // The text must end in a break, as a last line without one would be counted by Lines just the
  // same.
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), kFixedAndNamed);
  struct Row {
    // Counted from 1, like the line numbers in problem reports and in the comments of this test
    // program; the lookup below takes one off.
    int line;
    const char* expected;
  };
  const Row rows[] = {
      {3, "MAPLIST.TRK"},
      {4, "\"NONE\",\"TNC\""},
      {6, "0,\"9600\",0"},
      {7, "0,0,8192"},
      {8, " 1200 , Maximum time period between packets"},
      {9, " VIA RELAY"},
      {10, "\"\",0"},
      {11, "0,\"NONE\""},
      {12, "0,0,\"\""},
      {14, "40,30"},
      {17, "30,540"},
      {19, "0,0,0,0,0"},
      {20, "-5,0,0"},
      {22, "180,16,-1"},
      {25, "999,-99,99,99,0,1024"},
      {26, "\"\",25"},
      {27, " 0 "},
      {28, "0,0,\"\""},
      {29, "0,0"},
      {30, "*"},
      {41, "*"},
      {42, "0,0,0"},
      {45, "0,0,0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(lines[static_cast<std::size_t>(row.line - 1)], row.expected) << "line " << row.line;
  }
}

// The values are chosen to differ from the defaults: a field that was written but not read, or
// never written, would come back as its default and show in the comparison.
TEST_F(ConfigTest, SaveAndReadGiveBackTheSameFile) {
  auto a = NewStation();
  LoadConfigDefaults(*a, "");
  // Records have fixed widths, 80 columns for a position and 150 for a beacon, so the text is
  // padded before it is read as one.
  a->tables.Posits[0].record = ReadPositRecord(Pad("W1AW      142130 @142130/4145.00N/07240.00W-000/000 Newington", 80));
  // Comma, colon and quotes all mean something in the lines that hold lists. This text has a line
  // of its own and must come through with them.
  a->tables.Beacons[0].record = ReadBeaconRecord(Pad("W1AW      142130 @142130/Hello, world: \"quoted\" text", 150));
  Settings& c = a->cfg;
  c.tncPortOn = -1;
  c.tncPortName = "COM2:";
  c.tncBaud = "1200";
  c.aeaTnc = -1;
  c.maxInterval = 1800;
  c.unprotoPath = " VIA WIDE1-1,WIDE2-1";
  c.reservedText10 = "kept, as read";
  c.reserved12 = 3.5;
  c.reserved19 = {1, 2, 3, 4, 5};
  c.reserved25 = {998, -98.5, 7, 6, 1, 2048};
  c.reservedText26 = "x";
  c.hfMode = -1;
  c.timeZone = -8;
  c.beamAz = 270.25;
  c.groundLevel = 120;
  c.pointerOn = -1;
  a->tables.stationMode = 1;
  c.netSavePeriod = 300;
  c.netPath = "NET\\";
  c.ownLat = 41.75;
  c.ownLon = 72.6666667;
  c.pathNames[0] = Pad("WI VIA WIDE1-1,WIDE2-1", 64);
  c.pathNames[11] = Pad("RL VIA RELAY", 64);
  a->map.mapCentreLat = 41.5;
  a->map.mapCentreLon = 72.25;
  a->map.viewRange = 64;
  a->map.hotViews[5] = {39.0, 77.0, 128};
  a->map.hotViews[9] = {-33.5, -151.0, 16};
  a->core.textRowsMax = 43;

  ASSERT_TRUE(SaveAs(*a, "").ok());
  const std::string saved = ReadHostFile("CFIGTK.VLK");
  ASSERT_EQ(Lines(saved).size(), kFixedAndNamed);
  // The blanks that pad the record to 80 columns are not written; the line ends with the text.
  EXPECT_EQ(Lines(saved)[0], "W1AW      142130 @142130/4145.00N/07240.00W-000/000 Newington");
  EXPECT_EQ(Lines(saved)[27], "1,300,\"NET\\\"");

  auto b = NewStation();
  LoadConfigDefaults(*b, "");
  b->core.textRowsMax = 43;
  ASSERT_TRUE(ReadConfig(*b));
  EXPECT_TRUE(b->cfg.lastProblem.ok()) << b->cfg.lastProblem.detail;
  // Comparing the whole rewritten text covers the written fields that have no check of their own
  // below.
  EXPECT_EQ(ConfigFileText(*b), saved);

  // Nothing in this test sets ownCall on the saving station. It comes from the first nine columns
  // of the position record, so the read has to derive it, trailing blanks included.
  EXPECT_EQ(b->cfg.ownCall, "W1AW     ");
  EXPECT_EQ(b->cfg.reservedText10, "kept, as read");
  EXPECT_EQ(b->tables.stationMode, 1);
  EXPECT_EQ(b->map.viewRange, 64);
  EXPECT_EQ(b->map.hotViews[9].lat, -33.5);
  EXPECT_EQ(b->cfg.textRowsMax, 43);
}

// Lines after the fixed part that this program does not know (a newer
// program's items, a hand-written note) come back on the next save, after the
// program's own items and in their order.
TEST_F(ConfigTest, UnknownNamedItemsAreKeptInOrder) {
  auto a = NewStation();
  LoadConfigDefaults(*a, "");
  std::vector<std::string> lines = Lines(ConfigFileText(*a));
  lines.push_back("ZETA_FEATURE=on");
  // A blank line carries no item and is not kept, so the four lines added here come back as three,
  // the + 3 in the size check.
  lines.push_back("");
  lines.push_back("ALPHA_RANGE=12.5");
  lines.push_back("a note without a name");
  ASSERT_TRUE(ReadConfigText(*a, Join(lines)).ok());
  const std::vector<std::string> saved = Lines(ConfigFileText(*a));
  ASSERT_EQ(saved.size(), kFixedAndNamed + 3);
  EXPECT_EQ(saved[kFixedAndNamed], "ZETA_FEATURE=on");
  EXPECT_EQ(saved[kFixedAndNamed + 1], "ALPHA_RANGE=12.5");
  EXPECT_EQ(saved[kFixedAndNamed + 2], "a note without a name");

  // A station that reads the saved file keeps them again, once each.
  auto b = NewStation();
  LoadConfigDefaults(*b, "");
  ASSERT_TRUE(ReadConfigText(*b, Join(saved)).ok());
  // Reading the saved text and writing it again gives the same lines, so kept lines neither double
  // nor wander from save to save.
  EXPECT_EQ(Lines(ConfigFileText(*b)), saved);
}

TEST_F(ConfigTest, ReadingSetsTheStampAndChecksTheMapList) {
  auto a = NewStation();
  LoadConfigDefaults(*a, "");
  // The record carries two times: the stamp in columns 11 to 16 and the one after '@'. Both start
  // as 010000, so the check below can tell which of them the read renews.
  a->tables.Posits[0].record = ReadPositRecord(Pad("K2XYZ     010000 @010000/4000.00N/07400.00W-", 80));
  a->map.mapListName = "OTHER.LST";
  ASSERT_TRUE(SaveAs(*a, "").ok());

  auto b = NewStation();
  // One hour on from 21:30, and before the defaults are loaded, so the new stamp can only be
  // 142230.
  b->manualClock.Advance(3600);
  LoadConfigDefaults(*b, "");
  ASSERT_TRUE(ReadConfig(*b));
  // Mid counts columns from 1. The stamp is now that of the clock, while the time after '@' is
  // still the saved 010000.
  EXPECT_EQ(Mid(WritePositRecord(b->tables.Posits[0].record), 1, 24), "K2XYZ     142230 @010000");
  EXPECT_EQ(b->cfg.ownCall, "K2XYZ    ");
  EXPECT_EQ(b->cfg.mapListName, "MAPLIST.TRK") << "the shipped list";
  EXPECT_EQ(b->map.mapListName, "MAPLIST.TRK");
}

TEST_F(ConfigTest, SaveExtensions) {
  // As on DOS, the host file drops the blank that pads a short extension.
  struct Row {
    const char* name;
    const char* answer;
    const char* dosName;
    const char* hostFile;
  };
  const Row rows[] = {
      {"empty answer", "", "\\CFIGTK.VLK", "CFIGTK.VLK"},
      {"slash and STS", "/STS", "\\CFIGTK.STS", "CFIGTK.STS"},
      {"two letters", "ST", "\\CFIGTK.ST ", "CFIGTK.ST"},
      {"longer answer cut", "MIRROR", "\\CFIGTK.MIR", "CFIGTK.MIR"},
      {"lower case", "mir", "\\CFIGTK.MIR", "CFIGTK.MIR"},
  };
  // The directory is emptied for each answer, so the file counted below comes from this save
  // alone.
  for (const Row& row : rows) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    ASSERT_TRUE(SaveAs(*s, row.answer).ok()) << row.name;
    EXPECT_TRUE(fs::exists(home_ / row.hostFile)) << row.name;
    // Exactly one file may remain, so a save that works through a temporary or backup file must
    // not leave it behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(home_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << row.name << ": no other file is left behind";
    EXPECT_EQ(s->cfg.configFileName, row.dosName) << row.name;
    auto next = NewStation();
    // The save prompt takes an extension with or without a slash, while the command line needs
    // one. The slash is taken off here and put back below, so "/STS" does not turn into "//STS".
    std::string typed = row.answer;
    if (!typed.empty() && typed[0] == '/') typed.erase(0, 1);
    LoadConfigDefaults(*next, "/" + typed);
    // For the empty answer the first half of the condition is true and ReadConfig is not called;
    // the switch would be a bare slash, which names no extension.
    EXPECT_TRUE(row.answer[0] == 0 || ReadConfig(*next)) << row.name << ": read back with the same switch";
  }
}

// A plain Enter at the extension question saves the configuration the
// station runs with: the one the command line chose, or the one saved last.
TEST_F(ConfigTest, AnEmptyExtensionKeepsTheConfigurationInUse) {
  struct Row {
    const char* name;
    const char* commandLine;
    const char* earlierSave;  // typed at a save before the plain Enter, "" none
    const char* shownExt;
    const char* dosName;
    const char* hostFile;
  };
  const Row rows[] = {
      {"the default file", "", "", "VLK", "\\CFIGTK.VLK", "CFIGTK.VLK"},
      {"started with /MIR", "/MIR", "", "MIR", "\\CFIGTK.MIR", "CFIGTK.MIR"},
      {"started with /B /MIR", "/B /MIR", "", "MIR", "\\CFIGTK.MIR", "CFIGTK.MIR"},
      {"a two-letter extension", "/ST", "", "ST", "\\CFIGTK.ST ", "CFIGTK.ST"},
      {"saved as STS before", "", "STS", "STS", "\\CFIGTK.STS", "CFIGTK.STS"},
  };
  // The operator reads the question, then presses Enter.
  class EnterWaiter : public Waiter {
   public:
    explicit EnterWaiter(Station& s) : s_(s) {}
    // Runs when the station waits for a key. The prompt row is copied before Enter is queued,
    // because after the answer the screen moves on and the question could no longer be checked.
    void WaitUntil(MonoTime) override {
      asked = s_.screen.TextRow(s_.core.textRows - 1);
      s_.keys.Push("\r");
    }
    std::string asked;

   private:
    // The station has to outlive this waiter; both are locals of the loop below, with the station
    // declared first.
    Station& s_;
  };
  for (const Row& row : rows) {
    fs::remove_all(home_);
    fs::create_directories(home_);
    auto s = NewStation();
    LoadConfigDefaults(*s, row.commandLine);
    // The first save only changes the name in use. Its file is removed again, so finding one
    // afterwards proves that the plain Enter wrote it.
    if (row.earlierSave[0] != 0) {
      ASSERT_TRUE(SaveAs(*s, row.earlierSave).ok()) << row.name;
      fs::remove(home_ / row.hostFile);
    }
    EnterWaiter enter(*s);
    s->waiter = &enter;
    ASSERT_TRUE(SaveConfig(*s).ok()) << row.name;
    EXPECT_EQ(s->cfg.configFileName, row.dosName) << row.name;
    EXPECT_TRUE(fs::exists(home_ / row.hostFile)) << row.name;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(home_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << row.name << ": no other file was written";
    const int lines = s->core.textRows;
    EXPECT_EQ(RTrim(s->screen.TextRow(lines - 3)),
              std::string(" Every setting is saved to CFIGTK.") + row.shownExt + " in the station directory. Another")
        << row.name;
    // The question shows the extension without its padding: "ST" here, though configFileName ends
    // in "ST" and a blank.
    EXPECT_EQ(RTrim(enter.asked),
              std::string("Enter an alternate CFIGfile extension (ie, MIR,STS, etc) (") + row.shownExt + ")_")
        << row.name;
    // The waiter is destroyed before the station at the end of the loop body, so the station must
    // not go on pointing at it.
    s->waiter = nullptr;
  }
}

// The save says what is saved and where, in whole sentences above the
// question, and says when it is done; the quit then has nothing to offer.
TEST_F(ConfigTest, SaveExplainsItselfAndSaysItSaved) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  // Before the first save there is nothing to compare with, so even untouched defaults count as
  // changed.
  EXPECT_TRUE(SettingsChangedSinceSave(*s)) << "nothing saved yet";
  s->keys.PushText("mir");
  s->keys.Push("\r");
  ASSERT_TRUE(SaveConfig(*s).ok());
  const int rows = s->core.textRows;
  // The sentence is written before the question is answered, so it names the file in use,
  // CFIGTK.VLK, while the closing message names CFIGTK.MIR, where the settings went.
  EXPECT_EQ(RTrim(s->screen.TextRow(rows - 3)),
            " Every setting is saved to CFIGTK.VLK in the station directory. Another");
  EXPECT_EQ(RTrim(s->screen.TextRow(rows - 1)), " Settings saved to CFIGTK.MIR in the station directory.");
  EXPECT_FALSE(SettingsChangedSinceSave(*s));
  // Stamps follow the clock. If they counted as settings, a quit would offer a save again soon
  // after each one.
  s->manualClock.Set(kStartWall + 3600);  // the clock moving is no change
  EXPECT_FALSE(SettingsChangedSinceSave(*s));
  s->cfg.uhfBeamwidth += 1;
  EXPECT_TRUE(SettingsChangedSinceSave(*s));
}

// Both answers wait in the queue for a single SaveConfig call: the first is refused because it
// would lead out of the station directory, and the question is put again within that call.
TEST_F(ConfigTest, RefusedExtensionIsAskedAgain) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  s->keys.PushText("..\\");
  s->keys.Push("\r");
  s->keys.PushText("STS");
  s->keys.Push("\r");
  ASSERT_TRUE(SaveConfig(*s).ok());
  EXPECT_TRUE(fs::exists(home_ / "CFIGTK.STS"));
  EXPECT_EQ(s->cfg.configFileName, "\\CFIGTK.STS");
}

TEST_F(ConfigTest, ExtensionFileIsReadOnlyWhenTheCommandLineNamesIt) {
  auto a = NewStation();
  LoadConfigDefaults(*a, "");
  // 90 differs from the default of 180, so the azimuth tells whether the file was read.
  a->cfg.beamAz = 90;
  ASSERT_TRUE(SaveAs(*a, "MIR").ok());

  auto plain = NewStation();
  LoadConfigDefaults(*plain, "");
  // A missing file makes ReadConfig return false and leaves the loaded defaults as they are;
  // nothing falls back to a file with another extension.
  EXPECT_FALSE(ReadConfig(*plain));
  EXPECT_EQ(plain->cfg.beamAz, 180);

  auto mir = NewStation();
  LoadConfigDefaults(*mir, "/MIR");
  EXPECT_TRUE(ReadConfig(*mir));
  EXPECT_EQ(mir->cfg.beamAz, 90);

  // The saved name keeps the extension it was read with unless another is typed.
  mir->keys.PushText("MIR");
  mir->keys.Push("\r");
  EXPECT_TRUE(SaveConfig(*mir).ok());
  EXPECT_EQ(mir->cfg.configFileName, "\\CFIGTK.MIR");
}

TEST_F(ConfigTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  ASSERT_TRUE(SaveAs(*s, "").ok());
  const std::string before = ReadHostFile("CFIGTK.VLK");

  // A directory in the way of the file: the write cannot replace it.
  s->cfg.beamAz = 1;
  // A file cannot take the place of a directory, so the save fails at its target whatever rights
  // the test runs with.
  fs::create_directories(home_ / "CFIGTK.MIR");
  // A value from other work of the station; the failed save reports its own error, yet this name
  // must still stand afterwards.
  s->core.errFileName = "COMM";
  const ConfigProblem p = SaveAs(*s, "MIR");
  EXPECT_FALSE(p.ok());
  EXPECT_FALSE(p.detail.empty());
  EXPECT_FALSE(s->cfg.lastProblem.ok());
  // The error trap reports it at the top of the screen.
  EXPECT_EQ(s->core.lastError, p.errorNumber);
  // Index 51 is column 52, so the check covers the right-hand part of the top row, where the
  // trap's text must have left something.
  EXPECT_NE(RTrim(s->screen.TextRow(1).substr(51)), "") << s->screen.TextRow(1);
  EXPECT_EQ(s->core.errFileName, "COMM");
  EXPECT_EQ(ReadHostFile("CFIGTK.VLK"), before);

  // The save does not create a missing station directory; it fails and says so.
  s->dir.SetHome(home_ / "gone");
  EXPECT_FALSE(SaveAs(*s, "").ok()) << "a station directory that does not exist";
}

TEST_F(ConfigTest, HandEditedMaxIntervalAndSlaveLine) {
  auto a = NewStation();
  LoadConfigDefaults(*a, "");
  a->tables.stationMode = -1;
  a->cfg.netSavePeriod = 60;
  ASSERT_TRUE(SaveAs(*a, "").ok());
  std::vector<std::string> lines = Lines(ReadHostFile("CFIGTK.VLK"));
  EXPECT_EQ(lines[27], "-1,60,\"\"");
  {
    // A long period keeps all its digits.
    auto big = NewStation();
    LoadConfigDefaults(*big, "");
    // Eight digits are more than a C++ stream prints by default: with its six the line would hold
    // 1.23457e+07 and the period would read back changed.
    big->cfg.netSavePeriod = 12345678;
    EXPECT_EQ(Lines(ConfigFileText(*big))[27], "0,12345678,\"\"");
  }

  struct Row {
    const char* name;
    const char* line8;
    double expected;
  };
  const Row rows[] = {
      {"number replaced", " 900 , Maximum time period between packets", 900},
      {"comment dropped", " 900 ", 900},
      {"no blanks", "900,x", 900},
  };
  for (const Row& row : rows) {
    lines[7] = row.line8;
    WriteHostFile("CFIGTK.VLK", Join(lines));
    auto b = NewStation();
    LoadConfigDefaults(*b, "");
    ASSERT_TRUE(ReadConfig(*b)) << row.name;
    EXPECT_TRUE(b->cfg.lastProblem.ok()) << row.name << ": " << b->cfg.lastProblem.detail;
    EXPECT_EQ(b->cfg.maxInterval, row.expected) << row.name;
    EXPECT_EQ(b->tables.stationMode, -1) << row.name;
    EXPECT_EQ(b->cfg.netSavePeriod, 60) << row.name;
  }
}

// A file that ends early or holds a wrong item: everything before the fault
// is taken, everything after keeps its default, and the fault is reported.
// A damaged line costs only its own faulty items and the ones after them on
// that line; every other line is read. A cut file keeps what it holds.
TEST_F(ConfigTest, DamagedFilesKeepEveryItemThatCanBeRead) {
  // The changed values sit on different lines, from 6 to 45, so a lost line shows as a default in
  // just the columns of the table that depend on it.
  auto a = NewStation();
  LoadConfigDefaults(*a, "");
  a->cfg.tncBaud = "4800";           // line 6
  a->cfg.vhfBeamwidth = 50;          // line 14
  a->cfg.positPeriod = 600;          // line 17
  a->cfg.beamAz = 200;               // line 22
  a->cfg.beamEl = 20;                // line 22
  a->cfg.ownLat = 12.5;              // line 29
  a->map.hotViews[9] = {1, 2, 3};    // line 45
  ASSERT_TRUE(SaveAs(*a, "").ok());
  const std::vector<std::string> good = Lines(ReadHostFile("CFIGTK.VLK"));

  struct Row {
    const char* name;
    int cutAfter;       // keep this many lines (0: all)
    int editLine;       // 1-based line replaced by editText (0: none)
    const char* editText;
    int faultLine;      // line the problem names, 0 for no problem
    double positPeriod;
    double beamAz;
    double beamEl;
    double ownLat;
    double hot9;
  };
  const Row rows[] = {
      {"intact", 0, 0, "", 0, 600, 200, 20, 12.5, 1},
      {"ends after line 20", 20, 0, "", 21, 600, 180, 16, 0, 0},
      {"ends after line 44", 44, 0, "", 45, 600, 200, 20, 12.5, 0},
      {"text where a number belongs", 0, 14, "\"forty\",30", 14, 600, 200, 20, 12.5, 1},
      {"wrong item inside a line", 0, 22, "200,\"up\",-1", 22, 600, 200, 16, 12.5, 1},
      {"item missing at the line end", 0, 22, "200,20", 22, 600, 200, 20, 12.5, 1},
      {"flag out of range", 0, 21, "99999,0", 21, 600, 200, 20, 12.5, 1},
      {"number beyond single precision", 0, 29, "1E+39,2", 29, 600, 200, 20, 0, 1},
      {"garbage in line 7", 0, 7, "#@!garbage", 7, 600, 200, 20, 12.5, 1},
      {"map centre off the globe", 0, 7, "0,3800,64", 0, 600, 200, 20, 12.5, 1},
  };
  for (const Row& row : rows) {
    std::vector<std::string> lines = good;
    if (row.cutAfter > 0) lines.resize(static_cast<std::size_t>(row.cutAfter));
    if (row.editLine > 0) lines[static_cast<std::size_t>(row.editLine - 1)] = row.editText;
    WriteHostFile("CFIGTK.VLK", Join(lines));

    auto b = NewStation();
    LoadConfigDefaults(*b, "");
    ASSERT_TRUE(ReadConfig(*b)) << row.name;
    const ConfigProblem& p = b->cfg.lastProblem;
    // Holds for all rows, also the one that puts the map centre at longitude 3800: such a value
    // must not reach the map.
    EXPECT_LE(std::fabs(b->map.mapCentreLon), 180) << row.name;
    // The line off the globe has the right form, so its row carries no fault line, yet a problem
    // must be reported. It needs this branch of its own ahead of the test for no fault.
    if (row.editLine == 7 && row.faultLine == 0) {
      EXPECT_FALSE(p.ok()) << row.name << ": a place off the globe is reported";
    } else if (row.faultLine == 0) {
      EXPECT_TRUE(p.ok()) << row.name << ": " << p.detail;
    } else {
      // A file that ends early and a line with a wrong item give the same error number; the line
      // and the detail tell them apart.
      EXPECT_EQ(p.errorNumber, err::InputPastEnd) << row.name;
      EXPECT_EQ(p.line, row.faultLine) << row.name << ": " << p.detail;
      EXPECT_FALSE(p.detail.empty()) << row.name;
    }
    EXPECT_EQ(b->cfg.tncBaud, "4800") << row.name;
    EXPECT_EQ(b->cfg.positPeriod, row.positPeriod) << row.name;
    EXPECT_EQ(b->cfg.beamAz, row.beamAz) << row.name;
    EXPECT_EQ(b->cfg.beamEl, row.beamEl) << row.name;
    EXPECT_EQ(b->cfg.ownLat, row.ownLat) << row.name;
    EXPECT_EQ(b->map.hotViews[9].lat, row.hot9) << row.name;
  }
}

TEST_F(ConfigTest, ArbitraryFileContentsNeverBreakTheReader) {
  // 5000 characters, far past the 80 and 150 columns of the records that the first lines are read
  // into.
  const std::string long80(5000, 'A');
  // Nothing at all, breaks only, odd bytes, overlong lines, and bare CRs with an open quote. The
  // zero byte is built as a string of length one, since a plain literal would end at it.
  const std::vector<std::string> inputs = {
      "",
      "\r\n",
      "\n\n\n\n\n\n\n\n\n\n\n\n",
      std::string(1, '\0') + "\xff\xfe,,,\"\r\n\"",
      long80 + "\r\n" + long80 + "\r\n" + long80,
      "a\rb\rc\rd\r\"unterminated\r\n1,2,3",
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    const ConfigProblem p = ReadConfigText(*s, inputs[i]);
    EXPECT_FALSE(p.ok()) << "input " << i;
    // Code that takes fixed columns out of a record relies on its full width, so a bad file must
    // still leave 80 and 150 characters.
    EXPECT_EQ(WritePositRecord(s->tables.Posits[0].record).size(), 80u) << "input " << i;
    EXPECT_EQ(WriteBeaconRecord(s->tables.Beacons[0].record).size(), 150u) << "input " << i;
    // Writing after a bad read gives a file with all its lines and nothing extra, so the next save
    // repairs it.
    EXPECT_EQ(Lines(ConfigFileText(*s)).size(), kFixedAndNamed) << "input " << i;
  }
}

TEST_F(ConfigTest, LineBreaksInsideItemsCannotShiftTheFile) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  // Written as it stands, this CR LF would split the beacon's line in two, and the lines after it
  // would be read one place too late.
  s->tables.Beacons[0].record = ReadBeaconRecord(Pad("ME        142130 @142130/two\r\nlines", 150));
  s->cfg.netPath = "A\nB";
  s->cfg.unprotoPath = " VIA\rRELAY";
  EXPECT_EQ(Lines(ConfigFileText(*s)).size(), kFixedAndNamed);
}

TEST_F(ConfigTest, NewUserDialogue) {
  struct Row {
    const char* name;
    std::vector<std::string> answers;  // each typed and ended with Enter
    const char* call;
    const char* portName;
    int portOn;
    int xmt;
    int aea;
    const char* baud;
    int zulu;
    double timeZone;
    double vhf;
    double uhf;
  };
  // How many answers a row holds depends on the ones before. With "none" for the port neither baud
  // nor TNC kind is asked, so the empty answer after it goes to the feed. The "x" for the VHF
  // beamwidth is not asked again: it gives 40, and the 20 after it goes to UHF. Zone 12 ends as
  // the default of -5.
  const Row rows[] = {
      // call, port, baud, TNC kind, feed, clock, zone, position, symbol, comment, VHF, UHF
      {"all defaults", {"w1aw", "", "", "", "", "", "", "", "", "", "", ""}, "W1AW     ", "COM1:", -1, -1, 0, "9600",
       0, -5, 40, 30},
      {"AEA on COM2, UTC clock",
       {"n0call", "2", "1200", "aea", "none", "z", "-8", "", "", "", "45", "35"},
       "N0CALL   ", "COM2:", -1, -1, -1, "1200", -1, -8, 45, 35},
      {"no TNC, a short call asked again",
       {"ab", "w1aw", "none", "", "L", "3", "", "", "", "x", "20"},
       "W1AW     ", "NONE", 0, 0, 0, "9600", 0, 3, 40, 20},
      {"port asked again, zone out of range, a long call asked again",
       {"ka1bcdefghij", "ka1bc-7", "7", "com", "4", "", "tapr", "", "", "12", "", "", "", "", ""},
       "KA1BC-7  ", "COM4:", -1, -1, 0, "9600", 0, -5, 40, 30},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    for (const std::string& a : row.answers) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    const Settings& c = s->cfg;
    // Keys left over would mean that a question was skipped and that later answers went to the
    // wrong ones.
    EXPECT_TRUE(s->keys.Empty()) << row.name << ": every answer was asked for";
    EXPECT_EQ(c.ownCall, row.call) << row.name;
    EXPECT_EQ(c.tncPortName, row.portName) << row.name;
    EXPECT_EQ(c.tncPortOn, row.portOn) << row.name;
    EXPECT_EQ(c.xmtEnabled, row.xmt) << row.name;
    EXPECT_EQ(c.aeaTnc, row.aea) << row.name;
    EXPECT_EQ(c.tncBaud, row.baud) << row.name;
    EXPECT_EQ(c.pcClockZulu, row.zulu) << row.name;
    EXPECT_EQ(c.timeZone, row.timeZone) << row.name;
    EXPECT_EQ(c.vhfBeamwidth, row.vhf) << row.name;
    EXPECT_EQ(c.uhfBeamwidth, row.uhf) << row.name;
    EXPECT_EQ(c.port2Name, "NONE") << row.name;
    EXPECT_EQ(c.linkKind, "TNC") << row.name;
    // RELAY was retired: today's fixed station's path.
    EXPECT_EQ(c.unprotoPath, " VIA WIDE2-1") << row.name;
    EXPECT_TRUE(c.newUserPath) << row.name;
    EXPECT_EQ(s->core.screenMode, ScreenMode::Map) << row.name;
    // No position was given in these rows, so the map opens at its wide range of 8192, not the 128
    // used around a known place.
    EXPECT_EQ(s->map.viewRange, 8192) << row.name;

    // The character after the position time tells the clock: 'z' for UTC, '/' for local time. It
    // stands in column 25, after the nine-column call and the two stamps.
    const std::string zone = row.zulu ? "z" : "/";
    const std::string head = std::string(row.call) + " 142130 @142130" + zone;
    EXPECT_EQ(WritePositRecord(s->tables.Posits[0].record), Pad(head + "0000.00N/00000.00W-VELK station", 80)) << row.name;
    EXPECT_EQ(WriteBeaconRecord(s->tables.Beacons[0].record), Pad(head + "VELK 0.4 on line.", 150)) << row.name;
  }
}

// The radio question also takes a link of today by name. It becomes the
// TNC_LINK setting, and only a text TNC on a serial device is asked its baud
// rate; a feed is refused there (it has the next question).
TEST_F(ConfigTest, NewUserDialogueTakesALinkByName) {
  struct Row {
    const char* name;
    std::vector<std::string> answers;  // call, port and what follows
    const char* link;                  // the TNC_LINK kept
    int aea;
    const char* baud;
  };
  // The radio's own follow-up answers are in the row because they differ by link: a text TNC on a
  // device is asked baud and kind, one behind TCP only the kind, KISS and the simulated TNC
  // neither. In the row asked again, the unknown prefix, the relative capture, the capture that
  // does not exist and "script" each cost one answer before the KISS link is taken.
  const Row rows[] = {
      {"KISS TNC on a serial device", {"w1aw", "kiss:/dev/ttyUSB0"}, "kiss:/dev/ttyUSB0", 0, "9600"},
      {"KISS TNC over TCP", {"w1aw", "kiss-tcp:localhost:8001"}, "kiss-tcp:localhost:8001", 0, "9600"},
      {"text TNC behind a TCP bridge", {"w1aw", "tcp:localhost:8000", "aea"}, "tcp:localhost:8000", -1, "9600"},
      {"text TNC on a device path", {"w1aw", "/dev/ttyACM0", "1200", ""}, "/dev/ttyACM0", 0, "1200"},
      {"the simulated TNC on the shipped traffic", {"w1aw", "sim"}, "sim", 0, "9600"},
      {"no link, asked again",
       {"w1aw", "bogus:thing", "sim:capture.txt", "sim:/no/such/capture", "script", "kiss-tcp:localhost:8001"},
       "kiss-tcp:localhost:8001", 0, "9600"},
      {"a feed is no radio: asked again", {"w1aw", "net:feed.example.net:14580", "kiss:/dev/ttyUSB0"},
       "kiss:/dev/ttyUSB0", 0, "9600"},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    std::vector<std::string> answers = row.answers;
    // feed, clock, zone, position, symbol, comment, beamwidths
    answers.insert(answers.end(), {"", "", "", "", "", "", "", ""});
    for (const std::string& a : answers) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    const Settings& c = s->cfg;
    EXPECT_TRUE(s->keys.Empty()) << row.name << ": every answer was asked for";
    EXPECT_EQ(c.link, row.link) << row.name;
    EXPECT_EQ(c.feedLink, "") << row.name;
    EXPECT_EQ(c.tncPortOn, -1) << row.name;
    EXPECT_EQ(c.aeaTnc, row.aea) << row.name;
    EXPECT_EQ(c.tncBaud, row.baud) << row.name;
    EXPECT_EQ(c.linkKind, "TNC") << row.name;
  }
}

// The own position in the dialogue: the map opens around it and the own
// record carries it; anything that is no position is asked again.
TEST_F(ConfigTest, NewUserDialogueTakesTheOwnPosition) {
  struct Row {
    const char* name;
    std::vector<std::string> typed;  // the position answers
    const char* place;               // columns 26-43 of the own record
    // Longitudes are held with west positive, so 151.21 east is kept as -151.21, opposite to the
    // sign typed in the signed form.
    double lat, lonWest;
  };
  // The record holds degrees and minutes: 39.7417 is 39 degrees and 0.7417 * 60 = 44.50 minutes. A
  // locator stands for the middle of its square: FN20 covers 40 to 41 north and 74 to 76 west, so
  // the place is 40.5 and 75. "95N 10W" is refused for its latitude above 90.
  const Row rows[] = {
      {"hemisphere letters", {"39.7417N 104.9833W"}, "3944.50N/10459.00W", 39.7417, 104.9833},
      {"signed degrees", {"-33.86, 151.21"}, "3351.60S/15112.60E", -33.86, -151.21},
      {"four-character locator", {"FN20"}, "4030.00N/07500.00W", 40.5, 75},
      {"six-character locator", {"io91wm"}, "5131.25N/00007.50W", 51.520833, 0.125},
      {"garbage asked again", {"gcxsq", "95N 10W", "38.98N 76.49W"}, "3858.80N/07629.40W", 38.98, 76.49},
      {"none", {""}, "0000.00N/00000.00W", 0, 0},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    std::vector<std::string> answers = {"w1aw", "", "", "", "", "", ""};  // call, port, baud, kind, feed, clock, zone
    answers.insert(answers.end(), row.typed.begin(), row.typed.end());
    answers.insert(answers.end(), {"", "", "", ""});  // symbol, comment, beamwidths
    for (const std::string& a : answers) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    EXPECT_TRUE(s->keys.Empty()) << row.name;
    EXPECT_EQ(Mid(WritePositRecord(s->tables.Posits[0].record), 26, 18), row.place) << row.name;
    // The tolerance leaves room for rounding to hundredths of a minute, which is at most 0.005 /
    // 60, about 0.00008 degrees.
    EXPECT_NEAR(s->cfg.ownLat, row.lat, 1e-4) << row.name;
    EXPECT_NEAR(s->cfg.ownLon, row.lonWest, 1e-4) << row.name;
    EXPECT_NEAR(s->map.mapCentreLat, row.lat, 1e-4) << row.name;
    EXPECT_NEAR(s->map.mapCentreLon, row.lonWest, 1e-4) << row.name;
    // Latitude 0 marks the row without a position; the other rows open the map at 128.
    EXPECT_EQ(s->map.viewRange, row.lat == 0 ? 8192 : 128) << row.name;
    EXPECT_EQ(Mid(WritePositRecord(s->tables.Posits[0].record), 44, 13), "-VELK station") << row.name;
  }
}

// The dialogue asks on the prompt line, and a headless run whose keys run
// out ends it with the defaults instead of waiting for ever.
TEST_F(ConfigTest, NewUserDialogueEndsWhenTheKeysRunOut) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  // These seven reach as far as the time zone; the position question is the first to find the
  // queue empty.
  for (const char* a : {"W1AW", "", "", "", "", "", ""}) {
    s->keys.PushText(a);
    s->keys.Push("\r");
  }
  NewUserSetup(*s);
  EXPECT_EQ(s->cfg.ownCall, "W1AW     ");
  EXPECT_EQ(s->cfg.vhfBeamwidth, 40);
  EXPECT_EQ(s->cfg.uhfBeamwidth, 30);
  // The last question is still on the prompt line, so the dialogue went through all of them and
  // took the defaults, rather than stopping at the first without an answer.
  EXPECT_EQ(RTrim(s->screen.TextRow(s->core.textRows - 1)), "Enter UHF antenna beamwidth in degrees (30)");
}

// The feed question, after the radio's: the feed with its login call,
// passcode (never on the screen nor in the settings; held for this run),
// filter and, with a radio and a passcode, the receive gateway and its path.
TEST_F(ConfigTest, NewUserFeedQuestions) {
  struct Row {
    const char* name;
    std::vector<std::string> answers;  // from the radio question to the feed's last
    const char* feedLink;
    const char* feedCall;
    const char* passcodeHeld;  // the feed opened for this run with it; "" none
    const char* filter;
    bool igate;
    const char* gatePath;
  };
  // After the feed come login call, passcode and filter. The gateway question follows only with
  // both a radio and a passcode, and its path only after "y", so the rows differ in length. In the
  // last row six answers are refused on the way: the name with a passcode, the KISS link, "w1aw
  // pass", "secret" and the path with VIA; the rest are taken in order.
  const Row rows[] = {
      {"no feed", {"kiss-tcp:localhost:8001", ""}, "", "", "", "", false, "WIDE1-1"},
      {"no feed, said", {"kiss-tcp:localhost:8001", "None"}, "", "", "", "", false, "WIDE1-1"},
      {"a feed, receive only", {"kiss-tcp:localhost:8001", "net:feed.example.net:14580", "", "", ""},
       "net:feed.example.net:14580", "", "", "", false, "WIDE1-1"},
      {"everything, with the gateway",
       {"kiss-tcp:localhost:8001", "net:feed.example.net:14580", "w1aw-10", "12345", "r/39.7/-104.9/50 b/W1AW*", "y",
        "wide2-1"},
       "net:feed.example.net:14580", "W1AW-10", "12345", "r/39.7/-104.9/50 b/W1AW*", true, "WIDE2-1"},
      {"a passcode, the gateway declined", {"kiss-tcp:localhost:8001", "net:feed.example.net:14580", "", "12345", "", ""},
       "net:feed.example.net:14580", "", "12345", "", false, "WIDE1-1"},
      {"no radio: no gateway asked", {"none", "net:feed.example.net:14580", "", "12345", ""},
       "net:feed.example.net:14580", "", "12345", "", false, "WIDE1-1"},
      {"asked again: a passcode in the name, no feed, no call, no passcode, no filter, no path",
       {"kiss-tcp:localhost:8001", "net:feed.example.net:14580:12345", "kiss-tcp:localhost:8001",
        "net:feed.example.net:14580", "w1aw pass", "", "secret", "54321", "", "y", "WIDE1-1 VIA X",
        "WIDE1-1,WIDE2-1"},
       "net:feed.example.net:14580", "", "54321", "", true, "WIDE1-1,WIDE2-1"},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    std::vector<std::string> answers = {"w1aw"};
    answers.insert(answers.end(), row.answers.begin(), row.answers.end());
    answers.insert(answers.end(), {"", "", "", "", "", "", ""});  // clock, zone, position, symbol, comment, beamwidths
    bool secretOnScreen = false;
    for (const std::string& a : answers) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    for (int r = 1; r <= s->core.textRows; ++r) {
      // A search for an empty text succeeds at once, so rows without a passcode have to be left
      // out or they would all count as shown.
      if (!std::string(row.passcodeHeld).empty() && s->screen.TextRow(r).find(row.passcodeHeld) != std::string::npos) {
        secretOnScreen = true;
      }
    }
    const Settings& c = s->cfg;
    EXPECT_TRUE(s->keys.Empty()) << row.name << ": every answer was asked for";
    // The first answer is either the link itself or "none", which leaves the setting empty.
    EXPECT_EQ(c.link, "kiss-tcp:localhost:8001" == row.answers[0] ? row.answers[0] : "") << row.name;
    EXPECT_EQ(c.feedLink, row.feedLink) << row.name;
    EXPECT_EQ(c.feedCall, row.feedCall) << row.name;
    EXPECT_EQ(c.feedFilter, row.filter) << row.name;
    EXPECT_EQ(c.igate, row.igate) << row.name;
    EXPECT_EQ(c.gatePath, row.gatePath) << row.name;
    // The passcode lives only with the feed opened for this run. Where none was typed, commandLine
    // may be unset, which counts as an empty passcode.
    EXPECT_EQ(s->feed.commandLine ? s->feed.commandLine->passcode : std::string(), row.passcodeHeld) << row.name;
    // The feed alone is enough to switch the port flag on: the row with "none" for a radio expects
    // -1 here, where the same answer without a feed gives 0.
    if (!std::string(row.feedLink).empty()) {
      EXPECT_EQ(c.tncPortOn, -1) << row.name << ": the feed opens";
      EXPECT_EQ(c.xmtEnabled, -1) << row.name;
    }
    EXPECT_FALSE(secretOnScreen) << row.name;
    const std::string file = ConfigFileText(*s);
    // Both passcodes used in the table are looked for in all rows, in the text that a save would
    // write.
    EXPECT_EQ(file.find("12345"), std::string::npos) << row.name;
    EXPECT_EQ(file.find("54321"), std::string::npos) << row.name;
  }
}

// A passcode typed in the first run is in memory from then on: the process
// can no longer be dumped (no core file carries it). Checked in a child, so
// the test program itself keeps its dumps.
TEST_F(ConfigTest, APasscodeTypedInTheFirstRunKeepsTheProcessFromBeingDumped) {
  for (const char* passcode : {"", "12345"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child sets the dump flag to a known 1, runs the dialogue and hands the flag back as its
    // exit status. It leaves by _exit, so it does not run the fixture's TearDown, which would
    // delete the directory the parent still uses, nor the rest of the tests.
    if (child == 0) {
      ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
      auto s = NewStation();
      LoadConfigDefaults(*s, "");
      // The answers stop after the passcode; the questions after it find no keys and take their
      // defaults.
      for (const char* a : {"w1aw", "kiss-tcp:localhost:8001", "net:feed.example.net:14580", "", passcode}) {
        s->keys.PushText(a);
        s->keys.Push("\r");
      }
      NewUserSetup(*s);
      ::_exit(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this has to hold before the next
    // check means anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), std::string(passcode).empty() ? 1 : 0) << "passcode \"" << passcode << '"';
  }
}

// While a passcode is typed, only stars stand on the prompt line.
TEST_F(ConfigTest, APasscodeIsTypedAsStars) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  // Backspace takes away the 3, so 1, 2, 4 and 5 remain, and one star goes with it: four stars for
  // four characters.
  s->keys.PushText("123\b45\r");
  EXPECT_EQ(SecretPrompt(*s, "Feed passcode? "), "1245");
  const std::string prompt = s->screen.TextRow(s->core.textRows - 1);
  EXPECT_EQ(RTrim(prompt), "Feed passcode? ****");
}

// What the radio question takes, before anything is asked about it.
TEST_F(ConfigTest, RadioAnswersNameEveryKindOfRadioLink) {
  using K = RadioAnswer::Kind;
  struct Row {
    const char* typed;
    K kind;
    // Compared only when the answer names a link; in the other rows None just fills the column.
    LinkSpec::Kind link;  // Named: which
  };
  // A digit from 1 to 4 is a COM port, so "5" is refused. Nothing here creates /tmp/capture.txt:
  // the answer is judged by its form, and a full path is enough.
  const Row rows[] = {
      {"1", K::ComPort, LinkSpec::Kind::None},
      {"4", K::ComPort, LinkSpec::Kind::None},
      {"5", K::Refused, LinkSpec::Kind::None},
      {"n", K::None, LinkSpec::Kind::None},
      {"None", K::None, LinkSpec::Kind::None},
      {"/dev/ttyUSB0", K::Named, LinkSpec::Kind::Text},
      {"/dev/pts/3:9600", K::Named, LinkSpec::Kind::Text},
      {"tcp:localhost:8000", K::Named, LinkSpec::Kind::Text},
      {"kiss:/dev/ttyUSB0", K::Named, LinkSpec::Kind::Kiss},
      {"kiss-tcp:localhost:8001", K::Named, LinkSpec::Kind::Kiss},
      {"sim", K::Named, LinkSpec::Kind::Sim},
      {"sim:/tmp/capture.txt", K::Named, LinkSpec::Kind::Sim},
      {"sim:capture.txt", K::Refused, LinkSpec::Kind::None},
      {"net:feed.example.net:14580", K::Refused, LinkSpec::Kind::None},
      {"script", K::Refused, LinkSpec::Kind::None},
      {"bogus:thing", K::Refused, LinkSpec::Kind::None},
  };
  for (const Row& row : rows) {
    const RadioAnswer a = ParseRadioAnswer(row.typed);
    EXPECT_EQ(a.kind, row.kind) << row.typed;
    if (row.kind == K::Named) {
      ASSERT_TRUE(a.spec) << row.typed;
      EXPECT_EQ(a.spec->kind, row.link) << row.typed;
    }
    if (row.kind == K::Refused) {
      // A refusal must come with a reason, so that the operator can be told why the question is
      // put again.
      EXPECT_FALSE(a.why.empty()) << row.typed;
    }
  }
}

// The link questions list every kind of link they take: the feed's stand
// last (the radio's are checked on the real program's screen).
TEST_F(ConfigTest, NewUserFeedQuestionListsWhatItTakes) {
  auto s = NewStation();
  LoadConfigDefaults(*s, "");
  // Only the callsign is typed. The later questions run through on their defaults, and the lines
  // listing the feed's choices are still on the screen at the end.
  s->keys.PushText("w1aw\r");
  NewUserSetup(*s);
  std::string shown;
  // The three rows just above the prompt line, joined into one text, so a word may stand in
  // whichever of them it likes.
  for (int row = s->core.textRows - 4; row <= s->core.textRows - 2; ++row) shown += s->screen.TextRow(row);
  for (const char* kind : {"net:HOST:PORT", "None", "login call", "passcode", "filter"}) {
    EXPECT_NE(shown.find(kind), std::string::npos) << kind << " in " << shown;
  }
}

// The own callsign: only a call is taken, so nothing goes on the air under
// a placeholder or a typing slip.
TEST_F(ConfigTest, OnlyACallIsACallsign) {
  struct Row {
    const char* call;
    bool valid;
  };
  // The call needs both letters and a digit and has at most six characters; the number after the
  // dash runs from 1 to 15 without a leading zero. Lower case is refused here, so a caller makes
  // the typed text upper case first, as the dialogue does with "w1aw".
  const Row rows[] = {
      {"W1AW", true},     {"N0CALL", true},   {"KA1BC-7", true},  {"DL1ABC-15", true}, {"K2A", true},
      {"", false},        {"NOCALL", false},  {"AB", false},      {"W1AWXYZ", false},  {"W1AW-0", false},
      {"W1AW-16", false}, {"W1AW-", false},   {"W1AW-07", false}, {"ABCDEF", false},   {"123456", false},
      {"W1 AW", false},   {"W1AW-1A", false}, {"w1aw", false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsOwnCallsign(row.call), row.valid) << '"' << row.call << '"';
}

// The first run asks for the callsign until it is one; a run that ends while
// it asks leaves the placeholder, under which nothing is sent.
TEST_F(ConfigTest, NewUserCallsignIsAskedUntilItIsACall) {
  for (bool answered : {true, false}) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    // An empty answer, the placeholder itself and a number after the dash above 15 are each
    // refused. Without the fourth answer the queue is then empty and the dialogue ends with the
    // placeholder in place.
    std::vector<std::string> typed = {"", "nocall", "w1aw-99"};
    if (answered) typed.push_back("w1aw-9");
    for (const std::string& a : typed) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    EXPECT_EQ(s->cfg.ownCall, answered ? "W1AW-9   " : "NOCALL   ");
    // The call in the record is judged too, not only the setting, since the record is a separate
    // copy in nine padded columns.
    EXPECT_EQ(IsOwnCallsign(RTrim(Left(WritePositRecord(s->tables.Posits[0].record), 9))), answered);
  }
}

// The first run asks for the symbol and the comment of the own position,
// with the house and a plain comment as defaults.
TEST_F(ConfigTest, NewUserSymbolAndComment) {
  struct Row {
    const char* name;
    std::vector<std::string> typed;  // symbol answers, then the comment
    const char* place;               // columns 26-44
    const char* comment;             // from column 45
  };
  // A single character is the symbol, with '/' as its table. With two, the first goes between
  // latitude and longitude and the second after the longitude: "S#" puts S in column 34 and # in
  // column 44. Three characters are refused and asked again.
  const Row rows[] = {
      {"defaults", {"", ""}, "3944.50N/10459.00W-", "VELK station"},
      {"a car", {">", "mobile"}, "3944.50N/10459.00W>", "mobile"},
      {"alternate table", {"\\j", "Jeep"}, "3944.50N\\10459.00Wj", "Jeep"},
      {"overlay digi", {"S#", ""}, "3944.50NS10459.00W#", "VELK station"},
      {"too long, asked again", {"abc", "/[", "on foot"}, "3944.50N/10459.00W[", "on foot"},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    std::vector<std::string> answers = {"w1aw", "", "", "", "", "", "", "39.7417N 104.9833W"};
    answers.insert(answers.end(), row.typed.begin(), row.typed.end());
    // One empty answer for each beamwidth, so the queue ends exactly with the dialogue.
    answers.insert(answers.end(), {"", ""});
    for (const std::string& a : answers) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    EXPECT_TRUE(s->keys.Empty()) << row.name;
    EXPECT_EQ(Mid(WritePositRecord(s->tables.Posits[0].record), 26, 19), row.place) << row.name;
    // Without a length Mid takes the rest of the record, whose padding is trimmed off before the
    // comparison.
    EXPECT_EQ(RTrim(Mid(WritePositRecord(s->tables.Posits[0].record), 45)), row.comment) << row.name;
  }
}

// A new user's path: the old one with the old forms, today's fixed
// station's, or the mobile one when the configuration has a GPS attached.
TEST_F(ConfigTest, NewUserPathFollowsTheFormsAndTheGps) {
  struct Row {
    const char* name;
    bool todays;
    int gps;
    std::string path;
  };
  const Row rows[] = {
      {"old forms", false, 0, " VIA RELAY"},
      {"today's forms, fixed", true, 0, " VIA WIDE2-1"},
      {"today's forms, GPS attached", true, -1, " VIA WIDE1-1,WIDE2-1"},
  };
  for (const Row& row : rows) {
    auto s = NewStation();
    LoadConfigDefaults(*s, "");
    // Both are set after the defaults are loaded, which replaces earlier settings, and before the
    // dialogue, which chooses the path from them.
    s->cfg.todaysForms = row.todays;
    s->cfg.ownGps1 = row.gps;
    for (const char* a : {"W1AW", "", "", "", "", "", ""}) {
      s->keys.PushText(a);
      s->keys.Push("\r");
    }
    NewUserSetup(*s);
    // The path includes its leading blank and the word VIA, as it does in the file.
    EXPECT_EQ(s->cfg.unprotoPath, row.path) << row.name;
  }
}

}  // namespace
}  // namespace velk
