// GPS positions that reach the station as NMEA 0183 sentences on the TNC
// line: a tracker's raw sentence inside a monitored packet, or the bare
// course line that follows its fix. A fix waits a moment for its course line,
// then becomes the station's position record; the same readers turn the lines
// of a replayed NMEA file into track records. Also the GPS time lock and the
// NMEA log file.
#pragma once

#include <optional>

#include <string>
#include <string_view>

#include "position/PositionContext.h"

namespace velk {

// The field scan of a sentence. `err` is only ever set, never cleared: the
// callers clear it before a group of fields.
struct NmeaCursor {
  int pos = 0;       // 1-based column
  bool err = false;
};

// Moves to the first column of the next field; an absent separator or an
// empty field sets err. A scan that has run to column 100 or beyond restarts
// at column 1 with err set.
// True when the sentence whose "$" is at `dollarColumn` ends in "*hh" and hh
// is not the exclusive-or of the characters between "$" and "*". A sentence
// without a checksum passes.
bool ChecksumFails(std::string_view line, int dollarColumn);

void NextField(PositionContext s, std::string_view line, NmeaCursor& at);
// The UTC fix time of the field after `at.pos`: "@" + DD + HHMM + "z", or
// "*******/" when the sentence has no time. Honours the armed time lock.
std::string NmeaTime(PositionContext s, std::string_view line, NmeaCursor& at);

// The "/A=" field of an altitude in feet: six characters, zero-padded; a
// height below sea level keeps its sign in the first ("/A=-01378"). Heights
// beyond the six characters are held at the largest that fits.
std::string AltitudeText(double feet);
// Latitude, hemisphere, longitude and hemisphere of the next four fields as
// "DDMM.mmN/DDDMM.mmW" (always 18 characters); leaves `at.pos` on the E/W column.
std::string NmeaLatLon(PositionContext s, std::string_view line, NmeaCursor& at);

// One sentence `line` whose header ":" is at `headerColumn` (0 for a bare
// course line) from the station `call10`. A GGA or GLL leaves a record
// waiting for its course line; a VTG completes it (s.tnc.vtgMerged); an RMC
// returns its record, to be posted for s.tables.curPosit.
std::optional<std::string> DoNmea(PositionContext s, std::string_view line, int headerColumn, std::string_view call10);
// The symbol code of s.tables.curPosit for a report that carries none.
char NmeaSymbol(PositionContext s);

// Converts one line of a replayed NMEA text file, in place, into a track record.
void NmeaToTrack(PositionContext s, std::string& line);

// The waiting radio-GPS record got no course line in time: it stops waiting,
// and the station it is for is returned (nothing when that station is gone),
// to be posted with s.tnc.pendingFixRec and shown like any position received.
std::optional<int> TakePendingFix(PositionContext s);

// The NMEA log: OpenNmeaLog creates "logs\NMEA" + HHMM + "." + DD (replacing
// an older one); CloseNmeaLog closes it quietly (a backup save does that);
// ToggleNmeaLog is the GPS options' N with its notices.
bool OpenNmeaLog(PositionContext s);
void CloseNmeaLog(PositionContext s);
void ToggleNmeaLog(PositionContext s);

// The capacity of an NMEA field position: a scan that reaches it restarts.
inline constexpr int kNmeaMaxColumn = 100;
// Feet per metre, as the station has always converted GPS altitudes.
inline constexpr double kFeetPerMetre = 3.2804;
// How long a fix waits for its course line before the main loop stores it.
inline constexpr double kVtgWindowSeconds = 2.2;

}  // namespace velk
