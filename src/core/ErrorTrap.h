// The station's one error trap. File, serial and memory errors anywhere in
// the station are reported through it with the classic PC error numbers: it
// shows a few characters at row 1, column 52 and the station goes on; only an
// error that means the station's own state is broken ends the run, after a
// diagnostic dump.
#pragma once

#include <stdexcept>
#include <string>

#include "core/CoreContext.h"

namespace velk {

namespace err {
inline constexpr int Syntax = 2;
inline constexpr int IllegalFunction = 5;
inline constexpr int OutOfMemory = 7;
// A fault inside the program itself (an exception no routine handled).
inline constexpr int Internal = 51;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIo = 57;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadFileName = 64;
inline constexpr int CommOverflow = 69;
inline constexpr int PathNotFound = 76;
}  // namespace err

// What the caller does after the trap has handled an error.
enum class ErrorAction { Continue, Retry };

// Thrown for an error that ends the run; RunStation catches it, shows the
// dump and ends in order.
struct FatalStationError : std::runtime_error {
  explicit FatalStationError(int number)
      : std::runtime_error("OOOPS! ERR number " + std::to_string(number)), errorNumber(number) {}
  int errorNumber;
};

// Handles error `number` as the trap does: sets lastError, shows the message,
// sounds the error tones, and says whether to retry or continue. Errors that
// end the program throw FatalStationError.
ErrorAction TrapError(CoreContext s, int number);

// An error text at row 1 (from column 52, or further left when long, cut to
// 60 characters), kept there for `seconds` or until the next key.
void ShowErrorText(ScreenContext s, const std::string& text, double seconds);

// A save of `placedName` that failed (after the trap's own tries): the file
// and the reason the station directory gave stay on the prompt line until the
// next key, and the failure is kept for the quit question.
// `reason` replaces the directory's own when given.
void ReportFailedSave(CoreContext s, const std::string& placedName, std::string reason = "");

// What the dump tells of the station tables: the beacon and position entries
// being worked on when the error came.
struct TableCursors {
  int beacon = 0;
  int posit = 0;
};
// The text of the diagnostic dump shown before an orderly end.
std::string DiagnosticDump(const CoreState& core, int number, TableCursors tables);

// The orderly end after a fatal error: the dump on the screen and on the
// error output, then a wait for Enter (bounded, so an unattended station
// still ends).
void EndAfterFatalError(CoreContext s, int number, TableCursors tables);

// Runs `operation` (which returns 0 or an error number) through the trap:
// retried while the trap says retry, at most `maxTries` times in all, so a
// failure that keeps coming back never turns into an endless retry.
// Returns the last error number, 0 on success.
template <class Operation>
int Trapped(CoreContext s, Operation&& operation, int maxTries = 3) {
  int number = 0;
  for (int attempt = 0; attempt < maxTries; ++attempt) {
    number = operation();
    if (number == 0) return 0;
    if (TrapError(s, number) != ErrorAction::Retry) return number;
  }
  return number;
}

}  // namespace velk
