#include "core/ErrorTrap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "app/Station.h"

namespace velk {

TEST(ErrorTrap, MessagesAndActions) {
  struct Row {
    int number;
    const char* shown;  // at row 1 from column 52
    ErrorAction action;
    int tones;
  };
  const Row rows[] = {
      {err::FileNotFound, "MAPS\\X.MAP-NotFound", ErrorAction::Continue, 2},
      {err::BadFileNumber, "MAPS\\X.MAP-Bad#", ErrorAction::Continue, 2},
      {err::BadFileName, "MAPS\\X.MAP-BadName", ErrorAction::Continue, 2},
      {err::DeviceIo, "  I/O-glitch-", ErrorAction::Retry, 0},
      {err::CommOverflow, " Comm-buffer-overflow", ErrorAction::Retry, 0},
      {err::InputPastEnd, "", ErrorAction::Continue, 2},
      {err::PathNotFound, "ERROR! Check your VELK SUBDIRECTORIES", ErrorAction::Continue, 2},
  };
  for (const Row& r : rows) {
    Station s;
    s.screen.SetMode(VideoMode::Ega350x16);
    s.core.errFileName = "MAPS\\X.MAP";
    EXPECT_EQ(TrapError(s, r.number), r.action) << r.number;
    EXPECT_EQ(s.core.lastError, r.number);
    // A message longer than the 29 columns from 52 starts further left and
    // ends in column 80; nothing runs on over the readout below.
    const std::string text = r.shown;
    const int column = std::min(52, 81 - static_cast<int>(text.size()));
    if (text.empty()) {
      EXPECT_EQ(s.screen.TextRow(1).substr(51), std::string(29, ' ')) << r.number;
    } else {
      EXPECT_EQ(RTrim(s.screen.TextRow(1).substr(static_cast<std::size_t>(column - 1))), RTrim(text)) << r.number;
    }
    EXPECT_EQ(RTrim(s.screen.TextRow(2)), "") << r.number;
    EXPECT_EQ(static_cast<int>(s.recordingSpeaker.notes.size()), r.tones) << r.number;
  }
}

// The notice stays readable: what the station shows on its own leaves row 1
// alone for a few seconds, until a key or a question comes.
TEST(ErrorTrap, TheNoticeStaysUntilAKeyOrAFewSeconds) {
  Station s;
  s.manualClock.Set(1000);
  s.core.errFileName = "A-RATHER-LONG-DIRECTORY/AND-A-LONG-FILE-NAME.TXT";
  TrapError(s, err::FileNotFound);
  const std::string row = s.screen.TextRow(1);
  EXPECT_NE(row.find("-NotFound"), std::string::npos) << row;
  EXPECT_EQ(RTrim(s.screen.TextRow(2)), "");
  StatusBox(s, " Sending to TNC ", 14);
  EXPECT_EQ(s.screen.TextRow(1), row) << "the status box waits";
  s.manualClock.Advance(6);
  StatusBox(s, " Sending to TNC ", 14);
  EXPECT_NE(s.screen.TextRow(1).find("Sending to TNC"), std::string::npos) << "after a few seconds";

  TrapError(s, err::PathNotFound);
  ReleaseNotice(s);  // a key
  StatusBox(s, " Sending to TNC ", 14);
  EXPECT_NE(s.screen.TextRow(1).find("Sending to TNC"), std::string::npos) << "after a key";
}

TEST(ErrorTrap, SilentStationAndTerminalModeOverflow) {
  Station s;
  s.cfg.soundOff = -1;
  EXPECT_EQ(TrapError(s, err::FileNotFound), ErrorAction::Continue);
  EXPECT_TRUE(s.recordingSpeaker.notes.empty());
  // In terminal mode an overflow is passed over rather than retried.
  s.core.traceText = "TNCcomms";
  EXPECT_EQ(TrapError(s, err::CommOverflow), ErrorAction::Continue);
  EXPECT_EQ(s.core.traceText, "");
}

TEST(ErrorTrap, OtherErrorsEndTheRun) {
  for (int number : {err::Syntax, err::IllegalFunction, err::OutOfMemory, 99}) {
    Station s;
    EXPECT_THROW(TrapError(s, number), FatalStationError) << number;
  }
  Station s;
  s.core.traceText = "In DoRcvPkt";
  const std::string dump = DiagnosticDump(s.core, 11, {3, 7});
  EXPECT_NE(dump.find("LM,PM: 3 7"), std::string::npos);
  EXPECT_NE(dump.find("ES$ In DoRcvPkt"), std::string::npos);
  EXPECT_NE(dump.find("OOOPS! ERR number 11"), std::string::npos);
  EXPECT_NE(DiagnosticDump(s.core, err::OutOfMemory, {}).find("OUT OF MEMORY!"), std::string::npos);
  // The orderly end shows the dump and does not wait for ever.
  EndAfterFatalError(s, 11, {});
  EXPECT_NE(s.screen.TextDump().find("OOOPS! ERR number 11"), std::string::npos);
}

TEST(ErrorTrap, RetriesAreBounded) {
  Station s;
  int calls = 0;
  EXPECT_EQ(Trapped(s, [&] { ++calls; return err::DeviceIo; }), err::DeviceIo);
  EXPECT_EQ(calls, 3);
  calls = 0;
  EXPECT_EQ(Trapped(s, [&] { return ++calls < 2 ? err::DeviceIo : 0; }), 0);
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_EQ(Trapped(s, [&] { ++calls; return err::FileNotFound; }), err::FileNotFound);
  EXPECT_EQ(calls, 1);  // continue: no retry
}

}  // namespace velk
