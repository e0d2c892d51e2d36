// The packet log and track history files, and the hook the station tables
// call when the track history is full.
#include "files/Logs.h"

#include <algorithm>
#include <optional>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "files/Backup.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kNoticeColour = Colour::Yellow;
// While saves fail, an automatic one is tried at most this often.
constexpr double kFailedSaveRetrySeconds = 60;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The records as the lines of a file.
template <typename Records>
std::string LinesText(const Records& records, int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    std::string line = RTrim(records[At(i)]);
    // One record, one line: a line end inside it would split it in the file.
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    // A NUL byte a link brought is no text: the line is logged as what it says.
    std::erase(line, '\0');
    text += line + "\r\n";
  }
  return text;
}

// Writes the text through the error trap, naming the file for its messages.
// A missing directory abandons the save; the trap has said so. A new file's
// name found taken is no failure: the caller takes another.
enum class WriteMode { Replace, Append, New };
enum class Written { Yes, NameTaken, Failed };

Written WriteText(FilesContext s, const std::string& placed, const std::string& text, WriteMode mode) {
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = placed;
  bool taken = false;
  const int number = Trapped(s, [&] {
    const bool done = mode == WriteMode::Append ? s.dir.AppendFile(placed, text)
                      : mode == WriteMode::New  ? s.dir.WriteNewFile(placed, text)
                                                : s.dir.WriteFile(placed, text);
    if (done) return 0;
    if (mode == WriteMode::New && s.dir.LastError() == StationDir::kErrFileExists) {
      taken = true;
      return 0;
    }
    return s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo;
  });
  s.core.errFileName = shownName;
  if (taken) return Written::NameTaken;
  if (number != 0) ReportFailedSave(s, placed);
  return number == 0 ? Written::Yes : Written::Failed;
}

template <typename Records>
bool WriteLines(FilesContext s, const std::string& placed, const Records& records, int first, int last,
                WriteMode mode = WriteMode::Replace) {
  return WriteText(s, placed, LinesText(records, first, last), mode) == Written::Yes;
}

// Where a history save goes: the minute's name, or, when a file of that
// name is already there (an earlier save in the same minute, or another
// run's), the ".H01" .. ".Z99" after the highest beside it, so every save keeps its
// own file. A minute that has used all 1,899 of them has its saves added to
// the last: the names never run out and no file is ever replaced.
struct HistoryTarget {
  std::string name;
  WriteMode mode = WriteMode::New;
};

constexpr int kLastHistoryNumber = ('Z' - 'H') * 100 + 99;

std::string NumberedHistoryName(const std::string& base, int n) {
  return base + static_cast<char>('H' + n / 100) + static_cast<char>('0' + n / 10 % 10) +
         static_cast<char>('0' + n % 10);
}

// The name the next save of this minute most likely gets: the one after the
// name the last save made, or the minute's own. A new file is never put
// over another, so a guess that is taken costs a look at the directory only.
HistoryTarget LikelyHistoryName(FilesContext s) {
  const std::string name = HistoryFileName(s);
  const std::string base = name.substr(0, name.rfind('.') + 1);
  const std::string& last = s.core.lastHistoryName;
  if (last.size() != base.size() + 3 || last.compare(0, base.size(), base) != 0) return {name};
  if (last == name) return {NumberedHistoryName(base, 1)};
  const int n = (last[base.size()] - 'H') * 100 + (last[base.size() + 1] - '0') * 10 + (last[base.size() + 2] - '0');
  if (n < 1 || n > kLastHistoryNumber) return {name};
  if (n == kLastHistoryNumber) return {last, WriteMode::Append};
  return {NumberedHistoryName(base, n + 1)};
}

HistoryTarget FreeHistoryName(FilesContext s) {
  const std::string name = HistoryFileName(s);
  const std::string base = name.substr(0, name.rfind('.') + 1);
  // One listing of the minute's names: with small tables a busy channel
  // saves many times a minute, and each name looked up alone would read the
  // whole directory again to be sure no other spelling of it is there.
  bool baseTaken = false;
  int highest = 0;  // the highest numbered name taken, 0 for none
  for (const std::string& entry : s.dir.List(PlaceName("HSTS", base + "*"))) {
    const std::string upper = Upper(entry);
    if (upper == name) {
      baseTaken = true;
      continue;
    }
    if (upper.size() != base.size() + 3 || upper.compare(0, base.size(), base) != 0) continue;
    const char letter = upper[base.size()], tens = upper[base.size() + 1], units = upper[base.size() + 2];
    if (letter < 'H' || letter > 'Z' || tens < '0' || tens > '9' || units < '0' || units > '9') continue;
    highest = std::max(highest, (letter - 'H') * 100 + (tens - '0') * 10 + (units - '0'));
  }
  if (!baseTaken) return {name};
  // The names are taken in order: the next one follows the highest taken.
  if (highest < kLastHistoryNumber) return {NumberedHistoryName(base, highest + 1)};
  return {NumberedHistoryName(base, kLastHistoryNumber), WriteMode::Append};
}

// An automatic save waits while saves are failing, until its minute is up.
bool RetryWaits(FilesContext s) {
  return s.traffic.forceFileSave == 0 && s.core.saveRetryAt && s.Mono() < *s.core.saveRetryAt;
}

void NoteSaveResult(FilesContext s, bool saved) {
  if (saved) {
    s.core.saveRetryAt.reset();
  } else {
    s.core.saveRetryAt = s.Mono() + kFailedSaveRetrySeconds;
  }
}

bool Wanted(FilesContext s) { return s.cfg.logOn != 0 || s.traffic.forceFileSave != 0; }

}  // namespace

std::string LogFileName(FilesContext s) { return "BL" + s.tables.stampNow + ".LOG"; }
std::string HistoryFileName(FilesContext s) { return "TK" + s.tables.stampNow + ".HST"; }

bool SaveLog(FilesContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (t.allCount < 1 && t.logScrolledOut.empty()) return true;
  bool saved = true;
  if (Wanted(s)) {
    if (RetryWaits(s)) return false;
    const std::string name = LogFileName(s);
    // VIEW keeps that row for its newest line.
    if (s.core.screenMode != ScreenMode::View) s.screen.Print(s.core.textRows - 2, 55, " Saving LOG " + name, kNoticeColour);
    s.traffic.forceFileSave = 0;
    // The lines that already left the ring unsaved go first, in order.
    if (!t.logScrolledOut.empty()) {
      const int last = static_cast<int>(t.logScrolledOut.size()) - 1;
      saved = WriteLines(s, PlaceName("LOGS", name), t.logScrolledOut, 0, last, WriteMode::Append);
      if (saved) t.logScrolledOut.clear();
    }
    // Only the lines no file holds yet, added to the minute's file: a second
    // save in the same minute must not replace the first one's lines.
    const int first = std::clamp(t.logSavedThrough, 0, t.allCount) + 1;
    saved = saved && (first > t.allCount ||
                      WriteLines(s, PlaceName("LOGS", name), t.AllLog, first, t.allCount, WriteMode::Append));
    if (saved && t.allCount >= 1) {
      t.logMark = t.AllLog[At(t.allCount - 1)];
      t.logSavedThrough = t.allCount;
    }
    NoteSaveResult(s, saved);
  }
  s.speaker.Bell();
  return saved;
}

bool SaveHistory(FilesContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  if (t.trackCount < 1) return true;
  bool saved = true;
  if (Wanted(s)) {
    // What could not be saved stays in memory for the next try; while saves
    // fail, the track memory drops its oldest moves as new ones come.
    if (RetryWaits(s)) return false;
    s.traffic.forceFileSave = 0;
    const std::string text = LinesText(t.TrackHistory, 1, std::min(t.trackCount, t.trackSlots - 1));
    HistoryTarget target = LikelyHistoryName(s);
    Written written = Written::NameTaken;
    // A name found taken (another run's file, or one made since the listing)
    // sends the save to the next free one; a few tries always find one, as
    // the last name of a minute takes its saves added.
    for (int attempt = 0; attempt < 4 && written == Written::NameTaken; ++attempt) {
      if (attempt > 0) target = FreeHistoryName(s);
      if (s.core.screenMode != ScreenMode::View) {
        s.screen.Print(s.core.textRows - 2, 22, " Saving HISTORY " + target.name, kNoticeColour);
      }
      written = WriteText(s, PlaceName("HSTS", target.name), text, target.mode);
    }
    saved = written == Written::Yes;
    if (saved) s.core.lastHistoryName = target.name;
    if (written == Written::NameTaken) ReportFailedSave(s, PlaceName("HSTS", target.name));
    NoteSaveResult(s, saved);
    if (!saved) return false;
  }
  // The history starts again from where every station is now.
  const int posits = std::clamp(t.positCount, 0, t.trackSlots - 1);
  for (int i = 1; i <= posits; ++i) t.TrackHistory[At(i)] = WritePositRecord(t.Posits[At(i)].record);
  t.trackCount = posits;
  s.speaker.Bell();
  return saved;
}


}  // namespace velk
