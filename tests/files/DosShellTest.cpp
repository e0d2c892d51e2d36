/*
 * Calls DosShell on a Station whose recordingShell keeps each run and gives a preset reply, then
 * checks the run, the station state left behind and the message on screen.
 */
#include "files/DosShell.h"

#include <gtest/gtest.h>

#include "core/Station.h"

namespace velk {

TEST(DosShell, RunsInTheStationDirectoryAndComesBackToAFreshMap) {
  Station s;
  s.dir.SetHome("/tmp/velk-home-for-shell");
  // Starts as true, so the check after the call shows that DosShell itself cleared the flag.
  s.core.mapPageValid = true;
  const std::string before = WritePositRecord(s.tables.Posits[0].record);
  DosShell(s);
  ASSERT_EQ(s.recordingShell.runs.size(), 1u);
  EXPECT_EQ(s.recordingShell.runs[0].directory, "/tmp/velk-home-for-shell");
  EXPECT_EQ(s.recordingShell.runs[0].notice,
            "To return to VELK, be sure you are in VELK directory and type EXIT...");
  EXPECT_FALSE(s.core.mapPageValid);
  EXPECT_EQ(WritePositRecord(s.tables.Posits[0].record), before);
}

TEST(DosShell, AShellThatCannotRunIsReported) {
  Station s;
  s.recordingShell.reply = "No terminal to run a shell in";
  DosShell(s);
  EXPECT_NE(s.screen.TextRow(s.core.textRows - 1).find("No terminal to run a shell in"), std::string::npos);
}

}  // namespace velk
