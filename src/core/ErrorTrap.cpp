#include "core/ErrorTrap.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kErrorColour = Colour::LightRed;
constexpr int kErrorColumn = 52;
constexpr int kLongestError = 60;        // from column 21: the range readout keeps its place
constexpr double kErrorHoldSeconds = 5;  // or until the next key
constexpr std::size_t kMaxFailedSaves = 16;

// The text goes at row 1, column 52; a longer one starts further left so it
// ends in column 80 instead of running on over the readout below, and it
// stays there for a few seconds or until the next key.
void Show(ScreenContext s, const std::string& text);

}  // namespace

void ShowErrorText(ScreenContext s, const std::string& text, double seconds) {
  const std::string shown = Left(text, kLongestError);
  const int length = static_cast<int>(shown.size());
  const int column = std::min(kErrorColumn, 81 - length);
  s.screen.Print(1, column, Pad(shown, 81 - column), kErrorColour);
  HoldNotice(s, 1, seconds);
}

namespace {
void Show(ScreenContext s, const std::string& text) { ShowErrorText(s, text, kErrorHoldSeconds); }
}  // namespace

void ReportFailedSave(CoreContext s, const std::string& placedName, std::string reason) {
  if (reason.empty()) reason = s.dir.LastReason();
  if (reason.empty()) reason = "not written";
  const std::string failure = placedName + ": " + reason;
  // One entry a file, the newest last, and only the newest few: a disk that
  // stays full fails save after save, and the list must not grow with them.
  std::vector<std::string>& failed = s.core.failedSaves;
  std::erase_if(failed, [&](const std::string& f) { return f.rfind(placedName + ": ", 0) == 0; });
  if (failed.size() >= kMaxFailedSaves) failed.erase(failed.begin(), failed.end() - (kMaxFailedSaves - 1));
  failed.push_back(failure);
  ReleaseNotice(s);
  PromptLine(s, " NOT SAVED " + failure, kErrorColour);
  // Until the next key: a day is longer than any operator stays away.
  HoldNotice(s, s.core.textRows - 1, 24 * 3600.0);
}

ErrorAction TrapError(CoreContext s, int number) {
  s.core.lastError = number;
  switch (number) {
    case err::DeviceIo:
      Show(s, "  I/O-glitch-");
      return ErrorAction::Retry;
    case err::CommOverflow:
      if (s.cfg.ownGps1 != -1) Show(s, " Comm-buffer-overflow");
      if (s.core.traceText == "TNCcomms") {
        s.core.traceText.clear();
        return ErrorAction::Continue;
      }
      return ErrorAction::Retry;
    default:
      break;
  }
  s.speaker.Tone(800, 3);
  s.speaker.Tone(400, 3);
  switch (number) {
    case err::FileNotFound:
      Show(s, s.core.errFileName + "-NotFound");
      return ErrorAction::Continue;
    case err::BadFileNumber:
      Show(s, s.core.errFileName + "-Bad#");
      return ErrorAction::Continue;
    case err::BadFileName:
      Show(s, s.core.errFileName + "-BadName");
      return ErrorAction::Continue;
    case err::InputPastEnd:
      return ErrorAction::Continue;
    case err::PathNotFound:
      Show(s, "ERROR! Check your VELK SUBDIRECTORIES");
      return ErrorAction::Continue;
    case err::Syntax:
      Show(s, "SYNTAX-error");
      throw FatalStationError(number);
    default:
      throw FatalStationError(number);
  }
}

void EndAfterFatalError(CoreContext s, int number, TableCursors tables) {
  const std::string dump = DiagnosticDump(s.core, number, tables);
  std::fputs(dump.c_str(), stderr);
  s.screen.SetPages(0, 0);
  s.screen.Cls();
  int row = 1;
  std::size_t start = 0;
  while (start < dump.size() && row <= s.core.textRows) {
    const std::size_t end = dump.find('\n', start);
    const std::string line = dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
    s.screen.Print(row++, 1, line.substr(0, 80), Colour::White);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (int waited = 0; waited < 10; ++waited) {
    // Enter or Esc ends it, as every other prompt.
    const std::string key = ModalReadKey(s, 60);
    if (key == "\r" || key == kEscapeKey || s.waiter->QuitRequested()) break;
  }
}

std::string DiagnosticDump(const CoreState& core, int number, TableCursors tables) {
  std::string out = "\n***\n";
  if (number == err::OutOfMemory) {
    out += "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...\n";
  } else {
    out += "LM,PM: " + std::to_string(tables.beacon) + " " + std::to_string(tables.posit) + "\n";
    out += "A$ " + core.key + "\n";
    out += "ES$ " + core.traceText + "\n";
  }
  out += "OOOPS! ERR number " + std::to_string(number) + "  Hit ENTER to return to DOS\n";
  return out;
}

}  // namespace velk
