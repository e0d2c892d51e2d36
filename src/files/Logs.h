// The packet log and the track history on disk: before their oldest lines
// scroll out of memory (and with every backup) the station writes them to
// files named by the minute they were saved, BLddhhmm.LOG in LOGS and
// TKddhhmm.HST in HSTS.
#pragma once

#include <string>
#include "files/FilesContext.h"

namespace velk {


// "BL" + stampNow + ".LOG" and "TK" + stampNow + ".HST", before placing.
std::string LogFileName(FilesContext s);
std::string HistoryFileName(FilesContext s);

// Writes AllLog 1..allCount to LOGS when logging is on or a backup forces
// it, and remembers where the saved log ended (logMark).
// Returns false when the write failed (said on the prompt line).
bool SaveLog(FilesContext s);
// Writes TrackHistory 1..trackCount to HSTS when logging is on or a backup
// forces it; in every case the history then restarts from the present
// positions.
bool SaveHistory(FilesContext s);

}  // namespace velk
