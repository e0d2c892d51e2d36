// The station tables: everything the station knows about other stations. Each
// station is one entry holding all that is kept of it (its position record,
// its marks and transmit schedule; its beacon, header and heard counts), in a
// deque, so the oldest entry leaving a full table moves nothing else. The
// tables are sized once, never grow, and stay full by dropping their oldest
// entry.
#pragma once

#include <array>
#include <deque>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

#include "core/CallIndex.h"
#include "core/PositRecord.h"
#include "core/RecordLayout.h"

namespace velk {

// --- Capacities -----------------------------------------------------------

inline constexpr int kHourSlots = 26;                // HeardLog hour slots 0..25
inline constexpr int kHourSlotTop = 23;              // the current hour stays in slot 23
inline constexpr int kHeardCap = 99;                 // counts stop at 99
inline constexpr int kMailSlots = 25;                // traffic monitor lines 0..24, ring 1..23
inline constexpr int kMailRingTop = 23;

// The tail of a not-yet-positioned PositRecord, after call10 + rxStamp.
inline constexpr std::string_view kNewPositTail = "@******/0000.00N/00000.00W/000/000";
// The own record's position while a GPS is to supply it (columns 26-42).
inline constexpr std::string_view kNoPositionText = "0000.00N/00000.00";
inline constexpr std::string_view kNoLatitude = "0000.00";

// call10 + rxStamp + "@******/0000.00N/00000.00W/000/000", padded to 80.
std::string NewPositRecord(std::string_view call10, std::string_view rxStamp);
// call10 + rxStamp + text, padded (or cut) to 150.
std::string NewBeaconRecord(std::string_view call10, std::string_view rxStamp, std::string_view text);
// The 10-column station key of a call or object name.
std::string Call10(std::string_view call);
// A HeaderRecord: the path mark + the raw header + 30 blanks, cut (or padded) to 80.
std::string NewHeaderRecord(char pathMark, std::string_view rawHeader);

// --- Entries ----------------------------------------------------------------

// A record of blanks: an entry not in use.
PositRecord BlankPositRecord();

// A station or object with a position: one entry of Posits.
struct PositEntry {
  // The position record's fields, as its 80 columns hold them (the file and
  // screen formats write and read them with WritePositRecord and
  // ReadPositRecord; whoever changes a text field calls RereadPositRecord).
  PositRecord record = BlankPositRecord();
  // Altitude, overlay, extra precision and weather as the station's last
  // report carried them (none for a record typed in, loaded or made here).
  CarriedValues carried;
  int mark = 0;           // -1 "#Mark"
  MonoTime objNext;       // when an own object is next due
  double objPeriod = 0;   // an own object's interval (s)
  bool operator==(const PositEntry&) const = default;
};

// A heard station's text (BeaconLayout) as fields, each the width of its
// columns, blank-padded.
struct BeaconRecord {
  std::string call10 = std::string(10, ' ');  // the key
  std::string rxStamp = std::string(7, ' ');  // DDHHMM + blank of the last text
  std::string text = std::string(static_cast<std::size_t>(BeaconLayout::text.width), ' ');  // as received, or "NEW"
  bool operator==(const BeaconRecord&) const = default;
};
// The path a station was last heard on (HeaderLayout) as fields.
struct HeaderRecord {
  char pathMark = ' ';  // "*" heard direct, "." path too long, else blank
  std::string header = std::string(static_cast<std::size_t>(HeaderLayout::header.width), ' ');  // raw, blank-padded
  bool operator==(const HeaderRecord&) const = default;
};

// The 150-column text of a beacon record (the log line, the files, the
// lists) and back; a text short of its columns reads as blank-padded.
std::string WriteBeaconRecord(const BeaconRecord& r);
BeaconRecord ReadBeaconRecord(std::string_view text);
// call10 + rxStamp + text, each padded (or cut) to its columns.
BeaconRecord NewBeacon(std::string_view call10, std::string_view rxStamp, std::string_view text);
// The 80-column text of a header record and back.
std::string WriteHeaderRecord(const HeaderRecord& r);
HeaderRecord ReadHeaderRecord(std::string_view text);
// The path mark and the raw header (cut or padded to its columns).
HeaderRecord NewHeader(char pathMark, std::string_view rawHeader);
// Whether the beacon's 150 columns, trailing blanks dropped, end with `tail`.
bool BeaconEndsWith(const BeaconRecord& r, std::string_view tail);
// Writes `part` into the text from its character `at` (0-based), as far as
// the text goes.
void SetBeaconText(BeaconRecord& r, std::size_t at, std::string_view part);
// Edits a beacon record through its 150-column text (for the editors that
// still work on columns); the fields are read back.
template <class Edit>
void EditBeaconRecordText(BeaconRecord& r, Edit edit) {
  std::string text = WriteBeaconRecord(r);
  edit(text);
  r = ReadBeaconRecord(text);
}

// A heard station: one entry of Beacons.
struct BeaconEntry {
  BeaconRecord record;  // the station's last text
  HeaderRecord header;  // the path it came on
  // Packets heard in each hour slot (capped at kHeardCap); the hour each
  // slot stands for is StationTables::slotHours.
  std::array<std::int16_t, kHourSlots> heard{};
  bool operator==(const BeaconEntry&) const = default;
};

// Index 0 is the own station. Deques, so the oldest entry (index 1) leaves
// a full table without moving the others.
using PositTable = std::deque<PositEntry>;
using BeaconTable = std::deque<BeaconEntry>;

// --- State ------------------------------------------------------------------

struct StationTables {
  StationTables();

  // Sizes for `stations` other stations, set by SizeTables. At the default
  // 78: the add operations evict at count >= max, so the largest count
  // reached is max - 1 (78); Posits, Beacons and Headers have indices
  // 0..max + 1; AllLog 0..80 scrolls at 80; TrackHistory 0..199 is saved
  // when 198 full; the heard log counts beacon indices 0..79.
  int stations = kDefaultStations;
  int maxPosits = kDefaultStations + 1;
  int maxBeacons = kDefaultStations + 1;
  int positSlots = kDefaultStations + 3;
  int beaconSlots = kDefaultStations + 3;
  int allLogSlots = kDefaultStations + 3;
  int allLogTop = kDefaultStations + 2;
  int trackSlots = 200;
  int trackSaveAt = 198;
  int heardColumns = kDefaultStations + 2;

  PositTable Posits;
  BeaconTable Beacons;
  // A deque, so the scroll of a full log (the oldest line out, the newest in)
  // costs the same at 10,000 lines as at 80.
  std::deque<std::string> AllLog;
  // A deque as well: when the history cannot be saved, its oldest move
  // leaves on every new one, which must not move the thousands after it.
  std::deque<std::string> TrackHistory;
  // The hour each heard-log slot stands for; the counts are in the entries.
  std::array<std::int16_t, kHourSlots> slotHours{};

  // Call10 -> index, so a packet finds its station without a scan. Kept by
  // the table operations; whoever rewrites records or counts in bulk (a
  // reload, a sort) calls MarkStale. A look-up may rebuild them.
  mutable CallIndex positIndex;
  mutable CallIndex beaconIndex;

  int positCount = 0;
  int beaconCount = 0;
  int allCount = 0;
  int trackCount = 0;
  int hourSlot = 0;

  // Shared indices; -1 none.
  int curPosit = -1;
  int curBeacon = -1;
  int alarmPosit = -1;
  int trackPosit = -1;
  int pendingFixStation = -1;
  int alarmDue = 0;            // -1 when the alarm station moved

  std::string logMark;         // the AllLog line the last log save ended at, "" none
  int logSaveDue = 0;          // -1 when unsaved AllLog lines are about to scroll out
  // Lines that left the log ring while logging before any file held them,
  // oldest first, for the next save; and those a full list had to drop.
  std::deque<std::string> logScrolledOut;
  unsigned long long logLinesDropped = 0;
  int logSavedThrough = 0;     // AllLog 1..this are in a log file already

  // Time stamps, rebuilt by MakeStamps on every housekeeping pass.
  std::string stampNow = "000000";   // DDHHMM
  std::string rxStamp = "000000 ";   // stampNow + blank: columns 11-17 of records
  std::string ownStamp = "@000000/"; // "@" + stampNow + "z" or "/"

  int stationMode = 0;         // 0 normal, 1 MASTER, -1 SLAVE
  int finePosFilter = 0;       // -1: 30 ft position filter, 0: 80 yard filter

  // When the beam heading was set (direction finding), none when unset; the
  // hourly tick cancels it after 3 hours.
  std::optional<MonoTime> beamSetTime;

  // The traffic monitor: lines 1..23 used as a ring, line 0 always blank.
  // The message code writes traffic lines; the hourly tick writes time lines.
  std::vector<std::string> mailRing = std::vector<std::string>(kMailSlots, std::string(80, ' '));
  int mailIdx = 0;

  // First Beacons index shown by the beacon list pages; kept in range by DeleteBeacon.
  int beaconPageStart = 0;
};

// --- Pure record helpers ------------------------------------------------------

struct DecodedPosit {
  double lat = 0;    // degrees, north positive
  double lon = 0;    // degrees, west positive
  char type = ' ';   // column 18
  char symbol = ' '; // column 44
};
DecodedPosit DecodePosit(std::string_view record);
// The same from a record's fields.
DecodedPosit DecodePosit(const PositRecord& r);
// The own record while a GPS is to supply the position: latitude, table and
// longitude digits of kNoPositionText (the hemisphere letter of the
// longitude stays).
void SetNoPosition(PositRecord& r);
// The day and time of the last update (the first six characters of the
// receive stamp; the seventh stays).
void SetReceivedTime(PositRecord& r, std::string_view ddhhmm);
// The type and the packet's stamp from an own stamp ("@DDHHMMz": type,
// time, zone), as far as the text goes.
void SetOwnStamp(PositRecord& r, std::string_view stamp);
// The course place and the comment from `text` (the first seven characters
// are the course place), as far as the text goes; the numbers are read again.
void SetCourseAndComment(PositRecord& r, std::string_view text);
// Whether a record holds a position (its latitude is not the 0000.00 of
// kNoLatitude).
bool HasPosition(const PositRecord& r);

// Sizes every table for `stations` other stations (clamped to
// kMinStations..kMaxStations). Growing keeps every entry; shrinking keeps the
// newest entries of each table (the highest indices) and drops the oldest.
void SizeTables(StationTables& t, int stations);
// How full the track history is, 0 to 100 percent of its slots at any table
// size (the 200 lines of the default tables read as before: half the count).
int TrackMemoryPercent(const StationTables& t);

// Brings counts read from outside (a backup file) back into the tables'
// ranges, so no operation indexes past a table. Every operation calls it.
void ClampCounts(StationTables& t);
// The own callsign: Posits[0] columns 1-9 without trailing blanks.
std::string OwnCall(const StationTables& t);
// Whether `call` can go on the air as the station's own callsign: 3 to 6
// letters and digits with at least one of each, then an optional SSID -1 to
// -15. "NOCALL" (the placeholder of an unconfigured station) is no call.
bool IsOwnCallsign(std::string_view call);
// Counts a packet of Beacons[index] in the current hour (capped at 99).
void CountHeard(StationTables& t, int index);

}  // namespace velk
