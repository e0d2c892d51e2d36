// The reader and writer of the 80-column position record. Column numbers of
// the record appear here (through PositLayout) and nowhere else in the decoder.
#include "core/PositRecord.h"

#include <algorithm>

#include <cctype>
#include <charconv>

#include "core/Basic.h"
#include "core/RecordLayout.h"

namespace velk {

namespace {

// `count` columns from column `position` (1-based), as far as the text goes.
std::string_view ColumnsOf(std::string_view text, int position, int count) {
  const auto from = static_cast<std::size_t>(position - 1);
  if (position < 1 || from >= text.size()) return {};
  return text.substr(from, static_cast<std::size_t>(count));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Half the box a number of blanked trailing digits leaves open, in minutes
// (hundredths, tenths, minute units, minute tens blanked).
double HalfBoxMinutes(int blanked) {
  static constexpr double kBox[] = {0, 0.1, 1, 10, 60};
  return kBox[blanked] / 2;
}

// DD(D)MM.mmH: degrees of `degreeDigits`, then minutes with two decimals.
std::optional<double> ReadCoordinate(std::string_view text, int degreeDigits, char positive, char negative,
                                     double limit) {
  const std::size_t width = static_cast<std::size_t>(degreeDigits) + 6;
  if (text.size() != width) return std::nullopt;
  std::string digits(text.substr(0, width - 1));
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(text[width - 1])));
  if (hemisphere != positive && hemisphere != negative) return std::nullopt;
  if (digits[static_cast<std::size_t>(degreeDigits) + 2] != '.') return std::nullopt;
  // Digit places from the last one back: the blanks of ambiguity are trailing.
  const std::size_t point = static_cast<std::size_t>(degreeDigits) + 2;
  int blanked = 0;
  bool digitSeen = false;
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (i == point) continue;
    const char c = digits[i];
    if (c == ' ') {
      // A blank before a digit, or beyond the minutes, is not ambiguity.
      if (digitSeen || i < static_cast<std::size_t>(degreeDigits)) return std::nullopt;
      ++blanked;
      digits[i] = '0';
    } else if (IsDigit(c)) {
      digitSeen = true;
    } else {
      return std::nullopt;
    }
  }
  if (blanked > 4) return std::nullopt;
  const double degrees = Val(digits.substr(0, static_cast<std::size_t>(degreeDigits)));
  const double minutes = Val(digits.substr(static_cast<std::size_t>(degreeDigits))) + HalfBoxMinutes(blanked);
  if (minutes >= 60) return std::nullopt;
  const double value = degrees + minutes / 60;
  if (value > limit) return std::nullopt;
  return hemisphere == negative ? -value : value;
}

std::optional<int> ReadNumber(std::string_view text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first == last) return std::nullopt;
  const auto result = std::from_chars(first, last, value);
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return value;
}

// A fixed-width number field: digits (a leading "-" allowed), or nothing
// when it holds dots or blanks.
std::optional<int> FixedField(std::string_view text, std::size_t at, std::size_t width) {
  if (at + width > text.size()) return std::nullopt;
  return ReadNumber(text.substr(at, width));
}

std::optional<PhgValues> ReadPhgDigits(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
  }
  return PhgValues{digits[0] - '0', digits[1] - '0', digits[2] - '0', digits[3] - '0'};
}

}  // namespace

std::optional<double> ReadLatitudeText(std::string_view text) { return ReadCoordinate(text, 2, 'N', 'S', 90); }

std::optional<double> ReadLongitudeText(std::string_view text) {
  const std::optional<double> east = ReadCoordinate(text, 3, 'W', 'E', 180);
  return east;
}

std::optional<int> ReadAltitude(std::string_view comment) {
  const std::size_t at = comment.find("/A=");
  if (at == std::string_view::npos) return std::nullopt;
  return FixedField(comment, at + 3, 6);
}

WeatherValues ReadWeather(std::string_view text) {
  WeatherValues w;
  std::size_t i = 0;
  if (text.size() >= 7 && text[3] == '/') {
    w.windDirection = FixedField(text, 0, 3);
    w.windSpeed = FixedField(text, 4, 3);
    i = 7;
  }
  // The lettered fields follow one another; the first unknown letter ends them.
  while (i < text.size()) {
    const char letter = text[i];
    std::size_t width = 3;
    if (letter == 'h') width = 2;
    else if (letter == 'b') width = 5;
    else if (letter != 'c' && letter != 's' && letter != 'g' && letter != 't' && letter != 'r' && letter != 'p' &&
             letter != 'P')
      break;
    if (i + 1 + width > text.size()) break;
    const std::optional<int> v = FixedField(text, i + 1, width);
    switch (letter) {
      case 'c': w.windDirection = v; break;
      case 's': w.windSpeed = v; break;
      case 'g': w.gust = v; break;
      case 't': w.temperature = v; break;
      case 'r': w.rainHour = v; break;
      case 'p': w.rain24h = v; break;
      case 'P': w.rainMidnight = v; break;
      case 'h': w.humidity = v && *v == 0 ? std::optional<int>(100) : v; break;
      case 'b': w.pressure = v; break;
      default: break;
    }
    i += 1 + width;
  }
  return w;
}

namespace {

// The extensions from the course place on: `tail` is the course place and
// the comment as one text.
void ReadExtensionsOf(PositRecord& r, std::string_view tail) {
  const std::string& c = r.courseText;
  if (c.size() == 7 && c[3] == '/') {
    // A weather station's "DDD/SSS" is its wind, and dots there (no wind
    // reading) leave the other values standing.
    if (r.symbolCode == '_') {
      r.weather = ReadWeather(tail);
    } else {
      r.course = ReadNumber(std::string_view(c).substr(0, 3));
      r.speed = ReadNumber(std::string_view(c).substr(4, 3));
    }
  } else if (c.size() == 7 && c.compare(0, 3, "PHG") == 0) {
    r.phg = ReadPhgDigits(std::string_view(c).substr(3));
  } else if (c.size() == 7 && c.compare(0, 3, "DFS") == 0) {
    r.dfs = ReadPhgDigits(std::string_view(c).substr(3));
  } else if (c.size() == 7 && c.compare(0, 3, "RNG") == 0) {
    r.rangeMiles = ReadNumber(std::string_view(c).substr(3));
  }
  r.altitudeFeet = ReadAltitude(tail);
}

}  // namespace

void ReadExtensions(PositRecord& r) { ReadExtensionsOf(r, r.courseText + r.comment); }

PositRecord ReadPositRecord(std::string_view record) {
  // Columns short of the 80 read as blanks.
  if (record.size() < static_cast<std::size_t>(kPositWidth)) return ReadPositRecord(Pad(record, kPositWidth));
  using L = PositLayout;
  PositRecord r;
  r.call10 = FieldText(record, L::call);
  r.rxStamp = FieldText(record, L::rxStamp);
  r.type = Col(record, L::type.column);
  r.packetTime = FieldText(record, L::pktTime);
  r.packetZone = Col(record, L::pktZone.column);
  r.latText = Mid(record, L::lat.column, L::lat.width + 1);
  r.symbolTable = Col(record, L::symTable.column);
  r.lonText = Mid(record, L::lon.column, L::lon.width + 1);
  r.symbolCode = Col(record, L::symCode.column);
  r.courseText = FieldText(record, L::course);
  r.comment = FieldText(record, L::comment);

  // The numbers as the station has always read them (what lies in the
  // columns, whatever it is); a record written with ambiguity blanks reads
  // as the middle of its box.
  const PositPlace place = ReadPositPlace(record);
  r.lat = place.lat;
  r.lon = place.lon;

  // The course place and the comment stand side by side in the columns.
  ReadExtensionsOf(r, ColumnsOf(record, L::course.column, L::course.width + L::comment.width));
  return r;
}

PositPlace ReadPositPlace(std::string_view record) {
  using L = PositLayout;
  PositPlace p;
  p.type = Col(record, L::type.column);
  p.symbolCode = Col(record, L::symCode.column);
  const std::string_view latText = ColumnsOf(record, L::lat.column, L::lat.width + 1);
  const std::string_view lonText = ColumnsOf(record, L::lon.column, L::lon.width + 1);
  p.lat = Val(ColumnsOf(record, L::lat.column, 2)) + Val(ColumnsOf(record, L::lat.column + 2, 5)) / 60;
  if (const char h = Col(record, L::latHemi.column); h == 'S' || h == 's') p.lat = -p.lat;
  p.lon = Val(ColumnsOf(record, L::lon.column, 3)) + Val(ColumnsOf(record, L::lon.column + 3, 5)) / 60;
  if (const char h = Col(record, L::lonHemi.column); h == 'E' || h == 'e') p.lon = -p.lon;
  if (latText.find(' ') != std::string_view::npos || lonText.find(' ') != std::string_view::npos) {
    if (const auto lat = ReadLatitudeText(latText)) p.lat = *lat;
    if (const auto lon = ReadLongitudeText(lonText)) p.lon = *lon;
  }
  return p;
}

std::optional<DaoValues> ReadDao(char datum, char latDigit, char lonDigit) {
  if (datum != 'W' && datum != 'w') return std::nullopt;
  const auto minutes = [datum](char d) -> std::optional<double> {
    const int code = static_cast<unsigned char>(d);
    if (d == ' ') return 0.0;
    if (datum == 'W' && IsDigit(d)) return (d - '0') / 1000.0;
    if (datum == 'w' && code >= 33 && code <= 123) return (code - 33) / 91.0 * 0.01;
    return std::nullopt;
  };
  const std::optional<double> lat = minutes(latDigit);
  const std::optional<double> lon = minutes(lonDigit);
  if (!lat || !lon) return std::nullopt;
  return DaoValues{datum, latDigit, lonDigit, *lat, *lon};
}

PrecisePoint WithPrecision(double lat, double lon, const std::optional<DaoValues>& dao) {
  if (!dao) return {lat, lon};
  const auto away = [](double degrees, double minutes) { return degrees + (degrees < 0 ? -minutes : minutes) / 60; };
  return {away(lat, dao->latMinutes), away(lon, dao->lonMinutes)};
}

CarriedValues CarriedOf(const PositRecord& r) {
  CarriedValues v;
  v.altitudeFeet = r.altitudeFeet;
  v.overlay = r.overlay;
  v.dao = r.dao;
  v.weather = r.weather;
  return v;
}

PositText::PositText(const PositRecord& r) {
  // Written straight into the record's width: every report heard passes here.
  std::size_t at = 0;
  const auto append = [this, &at](std::string_view text) {
    const std::size_t n = std::min(text.size(), sizeof text_ - at);
    std::copy_n(text.data(), n, text_ + at);
    at += n;
  };
  const auto put = [this, &at, &append](std::string_view text, std::size_t width) {
    const std::size_t end = std::min(at + width, sizeof text_);
    append(text.substr(0, std::min(text.size(), width)));
    std::fill(text_ + at, text_ + end, ' ');
    at = end;
  };
  const auto one = [&append](char c) { append(std::string_view(&c, 1)); };
  put(r.call10, 10);
  put(r.rxStamp, 7);
  one(r.type);
  put(r.packetTime, 6);
  one(r.packetZone);
  put(r.latText, 8);
  one(r.symbolTable);
  put(r.lonText, 9);
  one(r.symbolCode);
  if (r.comment.empty()) append(r.courseText);
  else put(r.courseText, 7);
  append(r.comment);
  std::fill(text_ + at, text_ + sizeof text_, ' ');
}

std::string WritePositRecord(const PositRecord& r) { return std::string(PositText(r).View()); }

void RereadPositRecord(PositRecord& r) { r = ReadPositRecord(PositText(r).View()); }

}  // namespace velk
