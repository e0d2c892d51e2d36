// The packet log and track history files, and the hook the station tables
// call when the track history is full.
#include "files/Logs.h"

#include <algorithm>
#include <optional>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/Station.h"
#include "files/Backup.h"

namespace velk {

namespace {

constexpr int kNoticeColour = 14;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Writes the lines through the error trap, naming the file for its messages.
// A missing directory abandons the save; the trap has said so.
enum class WriteMode { Replace, Append };

template <typename Records>
bool WriteLines(Station& s, const std::string& placed, const Records& records, int first, int last,
                WriteMode mode = WriteMode::Replace) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    std::string line = RTrim(records[At(i)]);
    // One record, one line: a line end inside it would split it in the file.
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    text += line + "\r\n";
  }
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = placed;
  const int number = Trapped(s, [&] {
    if (mode == WriteMode::Append ? s.dir.AppendFile(placed, text) : s.dir.WriteFile(placed, text)) return 0;
    return s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo;
  });
  s.core.errFileName = shownName;
  if (number != 0) ReportFailedSave(s, placed);
  return number == 0;
}

// The minute's history name, or, when a file of that name is already there
// (an earlier save in the same minute, or another run's), the first free
// ".H01" .. ".H99" beside it: every save keeps its own file.
std::optional<std::string> FreeHistoryName(const Station& s) {
  const std::string name = HistoryFileName(s);
  if (!s.dir.Exists(PlaceName("HSTS", name))) return name;
  const std::string base = name.substr(0, name.rfind('.') + 1);
  for (int n = 1; n <= 99; ++n) {
    const std::string other = base + "H" + (n < 10 ? "0" : "") + std::to_string(n);
    if (!s.dir.Exists(PlaceName("HSTS", other))) return other;
  }
  return std::nullopt;
}

bool Wanted(const Station& s) { return s.cfg.logOn != 0 || s.traffic.forceFileSave != 0; }

}  // namespace

std::string LogFileName(const Station& s) { return "BL" + s.tables.stampNow + ".LOG"; }
std::string HistoryFileName(const Station& s) { return "TK" + s.tables.stampNow + ".HST"; }

bool SaveLog(Station& s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (t.allCount < 1) return true;
  bool saved = true;
  if (Wanted(s)) {
    const std::string name = LogFileName(s);
    // VIEW keeps that row for its newest line.
    if (s.core.screenMode != ScreenMode::View) s.screen.Print(s.core.textRows - 2, 55, " Saving LOG " + name, kNoticeColour);
    s.traffic.forceFileSave = 0;
    // Only the lines no file holds yet, added to the minute's file: a second
    // save in the same minute must not replace the first one's lines.
    const int first = std::clamp(t.logSavedThrough, 0, t.allCount) + 1;
    saved = first > t.allCount ||
            WriteLines(s, PlaceName("LOGS", name), t.AllLog, first, t.allCount, WriteMode::Append);
    if (saved) {
      t.logMark = t.AllLog[At(t.allCount - 1)];
      t.logSavedThrough = t.allCount;
    }
  }
  s.speaker.Bell();
  return saved;
}

bool SaveHistory(Station& s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (t.trackCount < 1) return true;
  bool saved = true;
  if (Wanted(s)) {
    const std::optional<std::string> free = FreeHistoryName(s);
    const std::string name = free.value_or(HistoryFileName(s));
    if (s.core.screenMode != ScreenMode::View) s.screen.Print(s.core.textRows - 2, 22, " Saving HISTORY " + name, kNoticeColour);
    s.traffic.forceFileSave = 0;
    if (free) {
      saved = WriteLines(s, PlaceName("HSTS", name), t.TrackHistory, 1, std::min(t.trackCount, t.trackSlots - 1));
    } else {
      // A hundred saves in one minute: the next one waits for the next
      // minute rather than replace one of them.
      ReportFailedSave(s, PlaceName("HSTS", name), "every name of this minute is taken");
      saved = false;
    }
  }
  // The history starts again from where every station is now.
  const int posits = std::clamp(t.positCount, 0, t.trackSlots - 1);
  for (int i = 1; i <= posits; ++i) t.TrackHistory[At(i)] = t.Posits[At(i)].record;
  t.trackCount = posits;
  s.speaker.Bell();
  return saved;
}


}  // namespace velk
