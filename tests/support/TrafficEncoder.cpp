/*
 * Turns positions, weather, messages and telemetry into APRS text with stateless functions that
 * build and return strings. Coordinates pass through one integer split into degrees, minutes and
 * fraction, which the uncompressed, DAO and Mic-E forms share, while the compressed form scales
 * the raw degrees into base 91. A Mic-E report needs both MicEDestination and MicEInfo, called
 * with the same position and DAO choice, because latitude and the longitude flags travel in the
 * destination. Values are mostly written as given, so callers keep them in range.
 */
#include "TrafficEncoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velk::encode {

namespace {

// The format must consume exactly one int; snprintf cuts anything beyond 31 characters.
std::string Format(const char* format, int a) {
  char text[32];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

// Degrees, whole minutes and hundredths (or thousandths) of a coordinate's
// magnitude, rounded at the last place kept so 59.999 minutes carry.
struct Sexagesimal {
  int degrees = 0;
  int minutes = 0;
  int fraction = 0;  // hundredths, or thousandths with a DAO
};

// The sign is dropped here, so callers derive the hemisphere from the original value.
Sexagesimal Split(double value, bool thousandths) {
  const long scale = thousandths ? 1000 : 100;
  // Rounding once to a single integer lets the divisions below carry: 49.058333 degrees gives
  // 294350 hundredths, hence 49 degrees, 3 minutes, 50.
  const long total = std::lround(std::fabs(value) * 60 * static_cast<double>(scale));
  Sexagesimal s;
  s.degrees = static_cast<int>(total / (60 * scale));
  s.minutes = static_cast<int>(total / scale % 60);
  s.fraction = static_cast<int>(total % scale);
  return s;
}

std::string CoordinateText(double value, int degreeDigits, int ambiguity, bool thirdDecimalFollows, char positive,
                           char negative) {
  const Sexagesimal s = Split(value, thirdDecimalFollows);
  // With a DAO the last digit is cut, not rounded, because DaoText sends it separately: 3.507
  // minutes gives 03.50 here and 7 there.
  const int hundredths = thirdDecimalFollows ? s.fraction / 10 : s.fraction;
  std::string text = Format(degreeDigits == 2 ? "%02d" : "%03d", s.degrees) + Format("%02d", s.minutes) + "." +
                     Format("%02d", hundredths);
  // Blanks digits from the right and steps over the point without counting it, so ambiguity 3
  // turns 4903.50 into "490 .  " at full width.
  for (std::size_t i = text.size(); ambiguity > 0 && i-- > 0;) {
    if (text[i] == '.') continue;
    text[i] = ' ';
    --ambiguity;
  }
  return text + (value < 0 ? negative : positive);
}

// Fills from the right, so the most significant digit comes first. The value must be non-negative
// and below 91 to the power of digits, since higher digits are dropped.
void Base91(long value, int digits, std::string& out) {
  std::string part(static_cast<std::size_t>(digits), '!');
  for (int i = digits - 1; i >= 0; --i) {
    part[static_cast<std::size_t>(i)] = static_cast<char>(33 + value % 91);
    value /= 91;
  }
  out += part;
}

// Both signs fill six columns: -123 feet becomes /A=-00123.
std::string AltitudeComment(int feet) {
  return feet < 0 ? "/A=-" + Format("%05d", -feet) : "/A=" + Format("%06d", feet);
}

// A missing value keeps its columns as dots, for example "g...".
std::string Field(char tag, const std::optional<int>& value, const char* format, int width) {
  if (!value) return std::string(1, tag) + std::string(static_cast<std::size_t>(width), '.');
  return std::string(1, tag) + Format(format, *value);
}

}  // namespace

std::string LatitudeText(double lat, int ambiguity, bool thirdDecimalFollows) {
  return CoordinateText(lat, 2, ambiguity, thirdDecimalFollows, 'N', 'S');
}

std::string LongitudeText(double lon, int ambiguity, bool thirdDecimalFollows) {
  return CoordinateText(lon, 3, ambiguity, thirdDecimalFollows, 'E', 'W');
}

std::string DaoText(double lat, double lon) {
  const int latDigit = Split(lat, true).fraction % 10;
  const int lonDigit = Split(lon, true).fraction % 10;
  return "!W" + std::to_string(latDigit) + std::to_string(lonDigit) + "!";
}

std::string UncompressedBody(const Report& r) {
  std::string body = LatitudeText(r.lat, r.ambiguity, r.dao) + r.table + LongitudeText(r.lon, r.ambiguity, r.dao) +
                     r.symbol;
  // Course or speed takes the place of the extension, as both use the same seven columns; if just
  // one is set, the other is written as 000.
  if (r.course || r.speed) {
    body += Format("%03d", r.course.value_or(0)) + "/" + Format("%03d", r.speed.value_or(0));
  } else {
    body += r.extension;
  }
  if (r.altitudeFeet) body += AltitudeComment(*r.altitudeFeet);
  body += r.comment;
  if (r.dao) body += DaoText(r.lat, r.lon);
  return body;
}

std::string CompressedBody(const Report& r) {
  std::string body;
  // A leading digit would read as the start of an uncompressed latitude, so overlay 3 is sent as
  // d.
  body += r.table >= '0' && r.table <= '9' ? static_cast<char>('a' + (r.table - '0')) : r.table;
  // Latitude 49.5 scales to 15427503, written "5L!!". The whole range down to the south pole gives
  // at most 68566680, which still fits four base 91 digits.
  Base91(std::lround(380926.0 * (90 - r.lat)), 4, body);
  Base91(std::lround(190463.0 * (180 + r.lon)), 4, body);
  body += r.symbol;
  if (r.course || r.speed) {
    // 360 must wrap to 0, because 360 / 4 + 33 is '{', the marker of the range form below.
    const int course = r.course.value_or(0) % 360;
    // Logarithmic scale, with 1 added so that speed 0 maps to 0; 36 knots gives 47, sent as 'P'.
    const int s = static_cast<int>(std::lround(std::log(r.speed.value_or(0) + 1.0) / std::log(1.08)));
    body += static_cast<char>(33 + course / 4);
    body += static_cast<char>(33 + s);
    body += static_cast<char>(33 + (0x20 | 0x18 | 0x02));  // current fix, from RMC, software
  } else if (r.rangeMiles) {
    // Range is 2 * 1.08^s, so 20 miles gives s = 30.
    const int s = static_cast<int>(std::lround(std::log(*r.rangeMiles / 2.0) / std::log(1.08)));
    body += '{';
    body += static_cast<char>(33 + s);
    body += static_cast<char>(33 + (0x20 | 0x02));
  } else if (r.altitudeFeet && *r.altitudeFeet >= 1) {
    // 10004 feet gives 4610, split into 50 and 60 and sent as "S]".
    const int cs = static_cast<int>(std::lround(std::log(static_cast<double>(*r.altitudeFeet)) / std::log(1.002)));
    body += static_cast<char>(33 + cs / 91);
    body += static_cast<char>(33 + cs % 91);
    body += static_cast<char>(33 + (0x20 | 0x10 | 0x02));  // current fix, from GGA, software
  } else {
    // A space in the first byte marks the data as absent, and the filler keeps the body at 13
    // bytes.
    body += "  !";
  }
  return body + r.comment;
}

// No time zone conversion happens in the stamps; the suffix alone tells the reader how to take the
// digits.
std::string StampDhmZulu(int day, int hour, int minute) {
  return Format("%02d", day) + Format("%02d", hour) + Format("%02d", minute) + "z";
}

std::string StampDhmLocal(int day, int hour, int minute) {
  return Format("%02d", day) + Format("%02d", hour) + Format("%02d", minute) + "/";
}

std::string StampHms(int hour, int minute, int second) {
  return Format("%02d", hour) + Format("%02d", minute) + Format("%02d", second) + "h";
}

std::string MicEDestination(double lat, double lon, int messageCode, bool custom, int ambiguity,
                            bool thirdDecimalFollows) {
  const std::string text = LatitudeText(lat, ambiguity, thirdDecimalFollows);  // "DDMM.mmN"
  // Skips the point and the hemisphere letter: "4903.50N" becomes "490350", with blanked digits
  // left as spaces.
  const std::string digits = text.substr(0, 4) + text.substr(5, 2);
  const int lonDegrees = Split(lon, false).degrees;
  std::string out;
  for (int i = 0; i < 6; ++i) {
    const char d = digits[static_cast<std::size_t>(i)];
    bool bit = false;
    bool customBit = false;
    if (i < 3) {
      // The message code goes out highest bit first, so code 5 sets the first and third
      // characters.
      bit = ((messageCode >> (2 - i)) & 1) != 0;
      customBit = bit && custom;
    } else if (i == 3) {
      bit = lat >= 0;
    } else if (i == 4) {
      // Flags the longitude offset for 0-9 degrees as well as 100 and up, matching the shifted
      // degree bytes in MicEInfo.
      bit = lonDegrees >= 100 || lonDegrees < 10;
    } else {
      bit = lon < 0;
    }
    if (d == ' ') {
      out += bit ? (customBit ? 'K' : 'Z') : 'L';
    } else {
      // Each character carries a latitude digit and one bit: digit 3 is '3' for 0, 'S' for a
      // standard 1 and 'D' for a custom 1.
      out += static_cast<char>((bit ? (customBit ? 'A' : 'P') : '0') + (d - '0'));
    }
  }
  return out;
}

std::string MicEInfo(const Report& r, char type) {
  const Sexagesimal s = Split(r.lon, r.dao);
  const int hundredths = r.dao ? s.fraction / 10 : s.fraction;
  std::string info(1, type);
  int degreeByte = 0;
  // The ranges occupy separate byte values so a decoder can undo them with the offset flag: 5
  // becomes 123, 45 becomes 73, 105 becomes 113 and 112 becomes 40.
  if (s.degrees < 10) degreeByte = s.degrees + 118;
  else if (s.degrees < 100) degreeByte = s.degrees + 28;
  else if (s.degrees < 110) degreeByte = s.degrees + 8;
  else degreeByte = s.degrees - 100 + 28;
  info += static_cast<char>(degreeByte);
  // Minutes below 10 are raised by a further 60, which a decoder removes: 7 becomes 95.
  info += static_cast<char>(s.minutes < 10 ? s.minutes + 88 : s.minutes + 28);
  info += static_cast<char>(hundredths + 28);
  const int speed = r.speed.value_or(0);
  const int course = r.course.value_or(0);
  int sp = speed / 10;
  if (sp + 28 < 32) sp += 80;  // kept out of the control characters, taken off again by 800 knots
  // Carries the units of speed and the hundreds of course. For 20 knots and 251 degrees, sp is 2,
  // raised to 82, and dc is 2, raised to 6.
  int dc = speed % 10 * 10 + course / 100;
  if (dc + 28 < 32) dc += 4;  // likewise, by 400 degrees
  info += static_cast<char>(sp + 28);
  info += static_cast<char>(dc + 28);
  info += static_cast<char>(course % 100 + 28);
  // Symbol comes before table here, the reverse of the other position forms.
  info += r.symbol;
  info += r.table;
  if (r.altitudeFeet) {
    // Counting from 10000 metres below sea level keeps negative altitudes encodable; 200 feet is
    // 61 metres, sent as 10061.
    const long metres = std::lround(*r.altitudeFeet / 3.2808399) + 10000;
    Base91(metres, 3, info);
    info += '}';
  }
  info += r.comment;
  if (r.dao) info += DaoText(r.lat, r.lon);
  return info;
}

std::string ObjectInfo(const std::string& name, bool live, const std::string& stamp, const std::string& body) {
  std::string padded = name;
  // The name column is fixed at nine characters, so shorter names are padded and longer ones cut.
  padded.resize(9, ' ');
  return ";" + padded + (live ? "*" : "_") + stamp + body;
}

// The name is not padded; the live or killed mark ends it, so it must contain neither '!' nor '_'.
std::string ItemInfo(const std::string& name, bool live, const std::string& body) {
  return ")" + name + (live ? "!" : "_") + body;
}

std::string MessageInfo(const std::string& addressee, const std::string& text, const std::string& id) {
  std::string padded = addressee;
  padded.resize(9, ' ');
  return ":" + padded + ":" + text + (id.empty() ? "" : "{" + id);
}

// The acknowledged ID is part of the text, and the empty ID argument keeps MessageInfo from adding
// a '{' of its own.
std::string AckInfo(const std::string& addressee, const std::string& id) {
  return MessageInfo(addressee, "ack" + id, "");
}

std::string RejectInfo(const std::string& addressee, const std::string& id) {
  return MessageInfo(addressee, "rej" + id, "");
}

std::string WindText(const Weather& w) {
  return (w.windDirection ? Format("%03d", *w.windDirection) : "...") + "/" +
         (w.windSpeed ? Format("%03d", *w.windSpeed) : "...");
}

// Gust and temperature are written even when missing, as dots; the other fields are dropped.
std::string WeatherFields(const Weather& w) {
  std::string out = Field('g', w.gust, "%03d", 3) + Field('t', w.temperatureF, "%03d", 3);
  if (w.rainHour) out += Field('r', w.rainHour, "%03d", 3);
  if (w.rain24h) out += Field('p', w.rain24h, "%03d", 3);
  if (w.rainMidnight) out += Field('P', w.rainMidnight, "%03d", 3);
  // Two columns cannot hold 100, so it is sent as 00.
  if (w.humidity) out += "h" + Format("%02d", *w.humidity % 100);
  if (w.pressureTenths) out += "b" + Format("%05d", *w.pressureTenths);
  return out;
}

std::string PositionlessWeatherInfo(int month, int day, int hour, int minute, const Weather& w) {
  // Without a course column to sit in, the wind needs its own c and s tags.
  return "_" + Format("%02d", month) + Format("%02d", day) + Format("%02d", hour) + Format("%02d", minute) +
         Field('c', w.windDirection, "%03d", 3) + Field('s', w.windSpeed, "%03d", 3) + WeatherFields(w);
}

std::string Locator(double lat, double lon, int characters) {
  double e = lon + 180;
  double n = lat + 90;
  std::string out;
  out += static_cast<char>('A' + static_cast<int>(e / 20));
  out += static_cast<char>('A' + static_cast<int>(n / 10));
  // Each remainder feeds the next finer pair: 48.1467 north, 11.6083 east gives JN, then 58, then
  // TD.
  e = std::fmod(e, 20);
  n = std::fmod(n, 10);
  out += static_cast<char>('0' + static_cast<int>(e / 2));
  out += static_cast<char>('0' + static_cast<int>(n));
  if (characters >= 6) {
    e = std::fmod(e, 2);
    n = std::fmod(n, 1);
    out += static_cast<char>('A' + static_cast<int>(e * 12));
    out += static_cast<char>('A' + static_cast<int>(n * 24));
  }
  return out;
}

// The array must hold five values. Only the low eight bits are sent, bit 7 first, so 5 becomes
// 00000101.
std::string TelemetryInfo(int sequence, const int analog[5], unsigned bits) {
  std::string out = "T#" + Format("%03d", sequence);
  for (int i = 0; i < 5; ++i) out += "," + Format("%03d", analog[i]);
  out += ",";
  for (int i = 7; i >= 0; --i) out += ((bits >> i) & 1) != 0 ? '1' : '0';
  return out;
}

}  // namespace velk::encode
