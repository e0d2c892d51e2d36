// Start-up's reading of the configuration: an empty or damaged file is
// reported, keeps what can be read, and never leaves a blank own callsign.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "files/Config.h"
#include "platform/StationDir.h"
#include "platform/Waiter.h"
#include "../core/DialogueWaiter.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

std::string ScreenText(const Station& s) {
  std::string all;
  for (int row = 1; row <= s.core.textRows; ++row) all += s.screen.TextRow(row) + "\n";
  return all;
}

TEST(StartUpConfig, EmptyOrDamagedFilesNeverLeaveABlankCall) {
  const fs::path home = fs::temp_directory_path() / "velk-startup-config";
  // A file of this program's own, with one setting that is not a default.
  std::string good;
  {
    Station s;
    s.dir.SetHome(home);
    LoadConfigDefaults(s, "");
    s.tables.Posits[0].record = ReadPositRecord(Pad("W9OLD     142130 @142130/3900.00N/10500.00W/Home", 80));
    s.tables.Beacons[0].record = ReadBeaconRecord(Pad("W9OLD     142130 @142130/VELK on line.", 150));
    s.cfg.tncBaud = "4800";
    good = ConfigFileText(s);
  }
  const std::string withoutLine1 = "\r\n" + good.substr(good.find("\r\n") + 2);
  struct Row {
    const char* name;
    std::string contents;
    const char* typed;     // the answers, each ended with Enter
    const char* call;      // the own call after start-up
    const char* baud;      // a setting of line 6
    bool reported;         // the damage is named on the screen
  };
  const Row rows[] = {
      {"intact file", good, "", "W9OLD", "4800", false},
      {"empty file: the first-run questions", "", "K1NEW\r\r\r\r\r\r\r\r\r\r\r", "K1NEW", "9600", true},
      {"line 1 blank: only the call is asked", withoutLine1, "K2ASK\r", "K2ASK", "4800", false},
  };
  for (const Row& row : rows) {
    fs::remove_all(home);
    fs::create_directories(home);
    Station s;
    s.dir.SetHome(home);
    DialogueWaiter waiter(s.manualClock, s.keys);
    s.waiter = &waiter;
    if (row.contents.size() > 0 || std::string(row.name).find("empty") != std::string::npos) {
      ASSERT_TRUE(s.dir.WriteFile("\\CFIGTK.VLK", row.contents)) << row.name;
    }
    LoadConfigDefaults(s, "");
    s.keys.PushText(row.typed);
    ReadOrAskConfiguration(s);
    EXPECT_EQ(OwnCall(s.tables), row.call) << row.name;
    EXPECT_EQ(RTrim(s.cfg.ownCall), row.call) << row.name;
    EXPECT_EQ(RTrim(Left(WriteBeaconRecord(s.tables.Beacons[0].record), 9)), row.call) << row.name;
    EXPECT_EQ(s.cfg.tncBaud, row.baud) << row.name;
    EXPECT_EQ(ScreenText(s).find("CFIGTK.VLK damaged") != std::string::npos, row.reported)
        << row.name << "\n" << ScreenText(s);
  }
  fs::remove_all(home);
}

}  // namespace
}  // namespace velk
