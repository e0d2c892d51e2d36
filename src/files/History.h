// The track replay: a saved track history, the positions of a backup or a
// text file of raw NMEA sentences (or the history in memory) drawn on the
// map record by record, so the operator can watch an event again.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "files/FilesContext.h"

namespace velk {


// Where replayed records come from (the replay's `replaySource`).
enum class ReplayKind {
  TrackHistory = 0,  // TKddhhmm.HST in HSTS
  Backup = -1,       // the "p," lines of a backup
  NmeaText = 13,     // raw NMEA sentences, one per line
};

struct ReplayFile {
  std::string placedName;
  ReplayKind kind = ReplayKind::TrackHistory;
};

// The file named by the operator's answer: ".HST" is added when no "."
// stands from the second character on; "...TRK" and "...BK" are backups
// from BAKS, "...DOS" an NMEA text file from the root, the rest histories
// from HSTS.
ReplayFile ReplayFileName(std::string_view answer);

// The records a replay draws, from a file's contents.
std::vector<std::string> ReplayRecords(FilesContext s, std::string_view contents, ReplayKind kind);

enum class ReplaySource { File, TrackHistory };
// FILE "Replay" (asks for a file) and OPERATIONS "ReplayTrks" (the history in memory).
void Replay(FilesContext s, ReplaySource from);

}  // namespace velk
