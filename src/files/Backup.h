// Backups of the station's picture of the network: who was heard, where
// they are, what they said, the message buffers and the heard log, written
// as one text line per record into BAKS (or the network directory) and read
// back later, for example one file per frequency or per event. The network
// master writes its backup at a fixed period so other stations can load it.
#pragma once

#include <string>
#include <string_view>
#include "files/FilesContext.h"

#include "core/PositRecord.h"

namespace velk {


enum class BackupLoad { Replace, Append };

// The directory rule of every station file: the name goes into the
// directory ("BAKS\NAME.TRK") unless it names a drive ("C:..."), begins
// with "\" or with "..". An empty directory places a name in the root ("\NAME").
std::string PlaceName(std::string_view directory, std::string_view name);

// The save name from the operator's answer: empty keeps `defaultName`, "N"
// means "NONE", ".TRK" is added when no "." stands at or after the third
// character, and the result is upper-cased and placed in BAKS.
std::string BackupSaveName(std::string_view answer, std::string_view defaultName);
// The reload name from the operator's answer, placed in BAKS: "B" is the
// quit backup, bare digits a frequency file ("FREQ145.BK", or "HF14105.BK"
// in HF mode), ".BK" is added when no "." stands from the second character on.
// "" when the answer is empty (the reload is abandoned).
std::string BackupLoadName(std::string_view answer, int hfMode);

// What a station's last report carried beyond its record, as the "v," line
// that follows its "p," line in a backup: "alt=1234 ovl=S dao=W47
// wx=c220s004g005t077r001p002P003h50b10132", only the values it has. A
// reader that does not know the kind passes over the line. The DAO is its
// datum and the two characters as sent (a fixed width: either may be a
// blank or any base-91 character); the weather is in the report's own form.
std::string CarriedValuesText(const CarriedValues& carried);
// The values of such a line; what is missing or damaged stays empty.
CarriedValues ReadCarriedValuesText(std::string_view text);

// The whole backup file for the tables as they are now.
std::string BackupText(FilesContext s);

// What a read of a backup's contents came to.
struct BackupReadResult {
  int linesRead = 0;
  int problemLine = 0;  // 1-based line of the first damaged item, 0 none
};
// Reads backup contents into the tables, replacing or merging (a merge into
// empty tables is a replace). A damaged line keeps the values read before
// the damage; the first damage is reported to the error trap.
BackupReadResult ReadBackupText(FilesContext s, std::string_view contents, BackupLoad how);

// Writes the backup to an already placed name without asking anything, then
// the forced history and log saves. False when the file could not be written
// (the error trap has been told). A file there that holds more stations
// than the new one is kept as NAME.BAK first, and s.core.keptBackupNotice
// says so.
bool WriteBackup(FilesContext s, const std::string& placedName);
// How many stations other than the own one a backup's contents hold.
int BackupStationCount(std::string_view text);

// FILE Save ("" offers "BK" + stampNow + ".TRK") and the quit ("BACKUP.TRK"):
// asks for another name first.
bool SaveBackup(FilesContext s, const std::string& fileName);
// FILE Load and Append: lists BAKS, asks for the file and reads it.
void LoadBackup(FilesContext s, BackupLoad how);
// What the start says of a quit backup it did not reload: how many stations
// it holds and how to reload them; "" when there is none with any station.
std::string BackupThereNotice(FilesContext s);
// The start-up reload of `fileName` (placed in BAKS) into the empty tables.
void ReloadBackup(FilesContext s, const std::string& fileName);
// The periodic pass: the network master's save of netPath + "VELK.DAT".
void NetSave(FilesContext s);
// FILE "N": the network path and period.
void NetSetup(FilesContext s);

// The file screens' helpers: the names matching a DOS pattern printed in
// columns from `row` (returns the row after them), and a typed answer that
// gives up after 30 s without a key, so an unattended station goes on.
int ListDosFiles(FilesContext s, int row, std::string_view pattern);
std::string AskLine(FilesContext s, std::string_view prompt);

}  // namespace velk
