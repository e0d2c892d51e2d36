#include "core/ErrorTrap.h"

#include <gtest/gtest.h>

#include "core/Station.h"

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
    const std::string shown = s.screen.TextRow(1).substr(51);
    // A long message runs on to the next row, as text does on this screen.
    const std::string expected = std::string(r.shown).substr(0, 29);
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << r.number;
    if (std::string(r.shown).empty()) {
      EXPECT_EQ(shown, std::string(29, ' ')) << r.number;
    }
    EXPECT_EQ(static_cast<int>(s.recordingSpeaker.notes.size()), r.tones) << r.number;
  }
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
  const std::string dump = DiagnosticDump(s, 11);
  EXPECT_NE(dump.find("ES$ In DoRcvPkt"), std::string::npos);
  EXPECT_NE(dump.find("OOOPS! ERR number 11"), std::string::npos);
  EXPECT_NE(DiagnosticDump(s, err::OutOfMemory).find("OUT OF MEMORY!"), std::string::npos);
  // The orderly end shows the dump and does not wait for ever.
  EndAfterFatalError(s, 11);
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
