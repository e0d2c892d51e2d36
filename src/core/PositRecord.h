// A position record as values: the one reader and the one writer of the
// 80-column PositRecord (layout in core/RecordLayout.h, PositLayout). The
// decoders fill a PositRecord and write it once; the lists, the map and the
// files read it back with ReadPositRecord instead of counting columns.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// Weather values as a station reports them; each may be missing.
struct WeatherValues {
  std::optional<int> windDirection;  // degrees
  std::optional<int> windSpeed;      // mph
  std::optional<int> gust;           // mph
  std::optional<int> temperature;    // deg F
  std::optional<int> rainHour;       // hundredths of an inch
  std::optional<int> rain24h;        // hundredths of an inch
  std::optional<int> rainMidnight;   // hundredths of an inch
  std::optional<int> humidity;       // percent
  std::optional<int> pressure;       // tenths of hPa
  bool Any() const {
    return windDirection || windSpeed || gust || temperature || rainHour || rain24h || rainMidnight || humidity ||
           pressure;
  }
  bool operator==(const WeatherValues&) const = default;
};

// The extra precision of a "!DAO!" extension: the third decimal of the
// minutes ("W", digits) or two more in base 91 ("w"), as sent.
struct DaoValues {
  char datum = 'W';       // the datum letter: "W" digits, "w" base 91
  char latDigit = ' ';    // the extra latitude character, blank none
  char lonDigit = ' ';    // the extra longitude character
  double latMinutes = 0;  // the minutes it adds (away from zero)
  double lonMinutes = 0;
  bool operator==(const DaoValues&) const = default;
};

// What a report carries beyond the 80 columns of its record: kept with the
// station as the packet brought it (the record's comment may be cut short,
// or the value may have no text at all, as a compressed altitude).
struct CarriedValues {
  std::optional<int> altitudeFeet;  // feet, may be negative
  char overlay = 0;                 // the overlay character sent in the table place, 0 none
  std::optional<DaoValues> dao;     // the extra precision of the position
  WeatherValues weather;
  bool Any() const { return altitudeFeet || overlay != 0 || dao || weather.Any(); }
  bool operator==(const CarriedValues&) const = default;
};

// Power, height, gain and directivity of a PHG or DFS extension.
struct PhgValues {
  int power = 0;        // digit 0-9
  int height = 0;       // digit 0-9 (or beyond, as sent)
  int gain = 0;         // digit 0-9
  int directivity = 0;  // digit 0-9
  bool operator==(const PhgValues&) const = default;
};

struct PositRecord {
  std::string call10;          // columns 1-10
  std::string rxStamp;         // 11-17: DDHHMM + blank of the last update
  char type = '!';             // 18: "!", "@", "/", "z", "*", "-", "+", "_", ...
  std::string packetTime;      // 19-24: the packet's own stamp, "******" none
  char packetZone = '/';       // 25: "z" UTC, "/" local, "h" UTC hours-minutes-seconds
  std::string latText;         // 26-33: DDMM.mmN as shown (ambiguity blanks kept)
  char symbolTable = '/';      // 34
  std::string lonText;         // 35-43: DDDMM.mmW as shown
  char symbolCode = '/';       // 44
  std::string courseText;      // 45-51: "ccc/sss", an extension or part of the comment
  std::string comment;         // 52-80

  // Read from the texts (ReadPositRecord) or set by a decoder.
  double lat = 0;              // degrees, north positive
  double lon = 0;              // degrees, west positive
  std::optional<int> course;   // degrees
  std::optional<int> speed;    // knots

  // Fields the 80 columns have no room for; the comment shows them as received.
  std::optional<PhgValues> phg;
  std::optional<PhgValues> dfs;
  std::optional<int> rangeMiles;
  std::optional<int> altitudeFeet;
  WeatherValues weather;
  char overlay = 0;              // an overlay character sent in the table place (the record shows "\\")
  std::optional<DaoValues> dao;  // a "!DAO!" extension (applied to lat and lon, taken out of the comment)

  bool operator==(const PositRecord&) const = default;
};

// The values a decoded record carries beyond its columns.
CarriedValues CarriedOf(const PositRecord& r);
// The precision extension of a datum letter and its two characters as sent
// ("W" and two digits or blanks, "w" and two base-91 characters or blanks);
// nullopt when they are not one.
std::optional<DaoValues> ReadDao(char datum, char latDigit, char lonDigit);
// The point a station is at: the position of its record with the precision
// extension's minutes added, away from the equator and from Greenwich.
struct PrecisePoint {
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, west positive
};
PrecisePoint WithPrecision(double lat, double lon, const std::optional<DaoValues>& dao);

// The record from its 80-column text: every field, the position as numbers
// (ambiguity blanks read as the middle of the open box), course and speed
// when columns 45-51 hold them, PHG, DFS and range extensions there, and the
// altitude and weather values of the comment.
PositRecord ReadPositRecord(std::string_view record);
// Where a record puts its station, and as what: the few fields the map and
// the filters read for every record, without the texts and extensions.
struct PositPlace {
  double lat = 0;          // degrees, north positive (as ReadPositRecord reads it)
  double lon = 0;          // degrees, west positive
  char type = ' ';         // column 18
  char symbolCode = ' ';   // column 44
};
PositPlace ReadPositPlace(std::string_view record);
// Course, speed, PHG, DFS, range, altitude and weather from courseText and comment.
void ReadExtensions(PositRecord& r);
// The 80-column text of a record (its texts; the numbers are not re-read).
std::string WritePositRecord(const PositRecord& r);
// After its texts were changed: every field as ReadPositRecord reads the
// record's 80 columns (texts padded or cut to their columns, the numbers
// read from them again).
void RereadPositRecord(PositRecord& r);

// Edits a record through its 80-column text, for the editors that still
// work on columns; the fields are read back from the text.
template <class Edit>
void EditRecordText(PositRecord& r, Edit edit) {
  std::string text = WritePositRecord(r);
  edit(text);
  r = ReadPositRecord(text);
}

// The 80 columns of a record written into a buffer of their own, without
// an allocation: for the drawing, which reads a record's text as it runs.
class PositText {
 public:
  PositText() { std::fill(text_, text_ + sizeof text_, ' '); }
  explicit PositText(const PositRecord& r);
  std::string_view View() const { return std::string_view(text_, sizeof text_); }

 private:
  char text_[80];
};

// A latitude "DDMM.mmN" or longitude "DDDMM.mmW" text with up to four
// trailing digits blanked (position ambiguity); nullopt when it is not a
// valid position (a non-digit where a digit must be, minutes of 60 or more,
// beyond 90 or 180 degrees, a wrong hemisphere letter). North and west positive.
std::optional<double> ReadLatitudeText(std::string_view text);
std::optional<double> ReadLongitudeText(std::string_view text);

// The extra fields of a comment: "/A=nnnnnn" (feet, may be negative) and the
// weather fields after a "DDD/SSS" wind. Each read only when well formed.
std::optional<int> ReadAltitude(std::string_view comment);
WeatherValues ReadWeather(std::string_view text);

}  // namespace velk
