#include "decode/ReportForms.h"

#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "decode/Report.h"

namespace velk {

namespace {

// Goes through unsigned char so that bytes above 127 do not turn negative in the range checks and
// subtractions below.
int Byte(char c) { return static_cast<unsigned char>(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
// The 91 characters from '!' to '{' stand for the digit values 0 to 90, so callers subtract 33
// after this check.
bool IsBase91(char c) { return Byte(c) >= 33 && Byte(c) <= 123; }

// Appends `value` as `width` digits with leading zeros (the last ones when
// it has more). Built by hand: this runs for nearly every report heard.
void PutDigits(std::string& out, long value, int width) {
  if (value < 0) value = -value;
  const std::size_t at = out.size();
  out.append(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10) {
    out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  }
}

std::string Digits3(int v) {
  std::string out;
  PutDigits(out, std::clamp(v, 0, 999), 3);
  return out;
}

// The symbol table byte of an uncompressed position: "/", "\" or an overlay
// character (shown with the alternate table). 0 when not one.
char UncompressedTable(char c) {
  if (c == '/' || c == '\\') return c;
  if (IsUpper(c) || IsDigit(c)) return '\\';
  return 0;
}

// The overlay character an uncompressed table byte carries, 0 none.
char UncompressedOverlay(char c) { return IsUpper(c) || IsDigit(c) ? c : 0; }

// The comment after the symbol code: a 7-character extension first when there is one.
void SetTail(PositRecord& r, std::string_view tail) {
  // The first seven characters go to courseText whether or not they are an extension;
  // ReadExtensions then works on the split record.
  r.courseText = std::string(tail.substr(0, std::min<std::size_t>(7, tail.size())));
  r.comment = tail.size() > 7 ? std::string(tail.substr(7)) : std::string();
  ReadExtensions(r);
}

void AddMinutesAwayFromZero(double& degrees, double minutes) {
  degrees += (degrees < 0 ? -minutes : minutes) / 60;
}

// Blanks the last `count` digits of a coordinate text (ambiguity).
std::string BlankDigits(std::string text, int count) {
  // The decrement in the condition runs before the body, so the closing hemisphere letter is
  // skipped. With count 3, "12345.67W" becomes "1234 .  W". The text must not be empty, or size()
  // - 1 wraps around.
  for (std::size_t i = text.size() - 1; count > 0 && i-- > 0;) {
    if (text[i] == '.') continue;
    text[i] = ' ';
    --count;
  }
  return text;
}

// The position text of a point whose bytes carry more than hundredths of a
// minute (compressed positions): the minutes rounded to the hundredth, a
// carry into the degree when they round up to 60.
std::string RoundedCoordinate(double v, int degreeDigits, char positive, char negative) {
  const long total = std::lround(std::fabs(v) * 6000);
  std::string out;
  PutDigits(out, total / 6000, degreeDigits);
  PutDigits(out, total / 100 % 60, 2);
  out += '.';
  PutDigits(out, total % 100, 2);
  out += v < 0 ? negative : positive;
  return out;
}

// A point a station can be at: within the poles and the date line, and not
// the 0/0 that a GPS without a fix sends.
bool PlaceablePoint(double lat, double lon) {
  if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
  if (std::fabs(lat) > 90 || std::fabs(lon) > 180) return false;
  return !(lat == 0 && lon == 0);
}

std::string TailAfter(std::string_view text, std::size_t at) {
  return at < text.size() ? std::string(text.substr(at)) : std::string();
}

// The message a Mic-E station shows with its position, from the three
// message bits of destination characters 1-3.
std::string MicEMessage(const int bits[3], const bool custom[3], bool& emergency) {
  bool anyCustom = false;
  bool anyStandard = false;
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    code = code * 2 + bits[i];
    // Only one-bits decide between the custom and standard sets; a zero bit looks the same in
    // both.
    if (bits[i] != 0) (custom[i] ? anyCustom : anyStandard) = true;
  }
  // Bits 1, 1, 0 give code 6, "En route" from the standard set or "Custom-1" from the custom one.
  // Code 0 returns before the table is read.
  emergency = code == 0;
  if (code == 0) return "Emergency";
  if (anyCustom && anyStandard) return "Unknown";
  static constexpr const char* kStandard[] = {"",          "Priority",  "Special",  "Committed",
                                              "Returning", "In service", "En route", "Off duty"};
  if (anyCustom) return "Custom-" + std::to_string(7 - code);
  return kStandard[code];
}

}  // namespace

void ApplyDao(PositRecord& r, std::string& c) {
  for (std::size_t at = c.find('!'); at != std::string::npos && at + 4 < c.size(); at = c.find('!', at + 1)) {
    if (c[at + 4] != '!') continue;
    const std::optional<DaoValues> dao = ReadDao(c[at + 1], c[at + 2], c[at + 3]);
    if (!dao) continue;
    AddMinutesAwayFromZero(r.lat, dao->latMinutes);
    AddMinutesAwayFromZero(r.lon, dao->lonMinutes);
    r.dao = dao;
    c.erase(at, 5);
    return;
  }
}

std::optional<PositRecord> DecodeCompressedBody(std::string_view body) {
  if (body.size() < 13) return std::nullopt;
  const char table = body[0];
  if (!(table == '/' || table == '\\' || IsUpper(table) || (table >= 'a' && table <= 'j'))) return std::nullopt;
  for (std::size_t i = 1; i <= 8; ++i) {
    if (!IsBase91(body[i])) return std::nullopt;
  }
  const char code = body[9];
  if (Byte(code) < 33 || Byte(code) > 126) return std::nullopt;
  const char c = body[10];
  if (c != ' ' && !(IsBase91(c) && IsBase91(body[11]) && IsBase91(body[12]))) return std::nullopt;
  double latValue = 0;
  double lonValue = 0;
  for (std::size_t i = 1; i <= 4; ++i) latValue = latValue * 91 + (Byte(body[i]) - 33);
  for (std::size_t i = 5; i <= 8; ++i) lonValue = lonValue * 91 + (Byte(body[i]) - 33);
  const double lat = 90 - latValue / 380926;
  const double lonEast = -180 + lonValue / 190463;
  if (!PlaceablePoint(lat, lonEast)) return std::nullopt;

  PositRecord r;
  r.lat = lat;
  r.lon = -lonEast;
  r.latText = RoundedCoordinate(r.lat, 2, 'N', 'S');
  r.lonText = RoundedCoordinate(r.lon, 3, 'W', 'E');
  r.symbolTable = table == '/' ? '/' : '\\';
  // An overlay is sent as its letter, a digit as "a" to "j".
  if (IsUpper(table)) r.overlay = table;
  else if (table >= 'a' && table <= 'j') r.overlay = static_cast<char>('0' + (table - 'a'));
  r.symbolCode = code;
  r.comment = TailAfter(body, 13);
  if (c != ' ') {
    const int sv = Byte(body[11]) - 33;
    if (((Byte(body[12]) - 33) & 0x18) == 0x10) {
      r.altitudeFeet = static_cast<int>(std::lround(std::pow(1.002, (Byte(c) - 33) * 91 + sv)));
    } else if (c == '{') {
      r.rangeMiles = static_cast<int>(std::lround(2 * std::pow(1.08, sv)));
    } else {
      r.course = (Byte(c) - 33) * 4;
      r.speed = static_cast<int>(std::lround(std::pow(1.08, sv) - 1));
      r.courseText = Digits3(*r.course) + "/" + Digits3(*r.speed);
    }
  }
  if (r.courseText.empty() && r.rangeMiles) r.courseText = "RNG" + Right("000" + std::to_string(*r.rangeMiles), 4);
  if (r.courseText.empty()) {
    // No course column: the comment starts right after the symbol, as in the uncompressed form.
    const std::optional<int> altitude = r.altitudeFeet;
    SetTail(r, TailAfter(body, 13));
    if (altitude) r.altitudeFeet = altitude;
  }
  if (!r.altitudeFeet) r.altitudeFeet = ReadAltitude(r.comment);
  if (r.symbolCode == '_' && r.course) {
    // A weather station's course and speed are its wind.
    r.weather = ReadWeather(r.courseText + r.comment);
    r.course.reset();
    r.speed.reset();
  }
  return r;
}

std::optional<PositRecord> DecodePositionBody(std::string_view body) {
  if (!body.empty() && !IsDigit(body[0]) && body[0] != ' ') return DecodeCompressedBody(body);
  // A report that ends at the longitude has no symbol code: the station is
  // placed without one, as the older forms always placed it.
  if (body.size() < 18) return std::nullopt;
  PositRecord r;
  r.latText = std::string(body.substr(0, 8));
  r.lonText = std::string(body.substr(9, 9));
  const std::optional<double> lat = ReadLatitudeText(r.latText);
  const std::optional<double> lon = ReadLongitudeText(r.lonText);
  r.symbolTable = UncompressedTable(body[8]);
  r.overlay = UncompressedOverlay(body[8]);
  if (!lat || !lon || r.symbolTable == 0) return std::nullopt;
  r.symbolCode = body.size() > 18 ? body[18] : ' ';
  r.lat = *lat;
  r.lon = *lon;
  std::string tail = TailAfter(body, 19);
  ApplyDao(r, tail);
  if (!PlaceablePoint(r.lat, r.lon)) return std::nullopt;
  SetTail(r, tail);
  return r;
}

std::optional<PositRecord> DecodeMicE(std::string_view destination, std::string_view info, bool& emergency) {
  emergency = false;
  const std::string_view call = destination.substr(0, std::min(destination.find('-'), destination.size()));
  if (call.size() != 6 || info.size() < 9) return std::nullopt;
  std::string latDigits;
  latDigits.reserve(6);
  int bits[3] = {0, 0, 0};
  bool custom[3] = {false, false, false};
  int blanks = 0;
  bool north = false;
  bool lonOffset = false;
  bool west = false;
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = call[i];
    int bit = 0;
    bool isCustom = false;
    char digit = ' ';
    if (IsDigit(c)) digit = c;
    else if (c >= 'A' && c <= 'J') { digit = static_cast<char>('0' + c - 'A'); bit = 1; isCustom = true; }
    else if (c >= 'P' && c <= 'Y') { digit = static_cast<char>('0' + c - 'P'); bit = 1; }
    else if (c == 'K') { bit = 1; isCustom = true; }
    else if (c == 'L') { bit = 0; }
    else if (c == 'Z') { bit = 1; }
    else return std::nullopt;
    if (i >= 3 && isCustom) return std::nullopt;
    if (digit == ' ') ++blanks;
    else if (blanks > 0) return std::nullopt;
    latDigits += digit;
    if (i < 3) {
      bits[i] = bit;
      custom[i] = isCustom;
    }
    if (i == 3) north = bit != 0;
    if (i == 4) lonOffset = bit != 0;
    if (i == 5) west = bit != 0;
  }
  PositRecord r;
  r.latText = latDigits.substr(0, 4) + "." + latDigits.substr(4, 2) + (north ? "N" : "S");
  int degrees = Byte(info[1]) - 28 + (lonOffset ? 100 : 0);
  if (degrees >= 180 && degrees <= 189) degrees -= 80;
  else if (degrees >= 190 && degrees <= 199) degrees -= 190;
  int minutes = Byte(info[2]) - 28;
  if (minutes >= 60) minutes -= 60;
  const int hundredths = Byte(info[3]) - 28;
  if (degrees < 0 || degrees > 179 || minutes < 0 || hundredths < 0 || hundredths > 99) return std::nullopt;
  std::string lonText;
  PutDigits(lonText, degrees, 3);
  PutDigits(lonText, minutes, 2);
  lonText += '.';
  PutDigits(lonText, hundredths, 2);
  lonText += west ? 'W' : 'E';
  r.lonText = blanks > 0 ? BlankDigits(std::move(lonText), blanks) : std::move(lonText);
  const std::optional<double> lat = ReadLatitudeText(r.latText);
  const std::optional<double> lon = ReadLongitudeText(r.lonText);
  r.symbolCode = info[7];
  r.symbolTable = UncompressedTable(info[8]);
  r.overlay = UncompressedOverlay(info[8]);
  if (!lat || !lon || r.symbolTable == 0 || Byte(r.symbolCode) < 33 || Byte(r.symbolCode) > 126) return std::nullopt;
  r.lat = *lat;
  r.lon = *lon;

  int speed = (Byte(info[4]) - 28) * 10 + (Byte(info[5]) - 28) / 10;
  int course = ((Byte(info[5]) - 28) % 10) * 100 + (Byte(info[6]) - 28);
  if (speed >= 800) speed -= 800;
  if (course >= 400) course -= 400;
  if (speed < 0 || course < 0) return std::nullopt;
  // A course past the circle is no reading of course and speed at all.
  if (course <= 360) {
    r.course = course;
    r.speed = speed;
    r.courseText = Digits3(course) + "/" + Digits3(speed);
  }

  std::string rest = TailAfter(info, 9);
  const std::size_t brace = rest.find('}');
  if (brace != std::string::npos && brace >= 3 && IsBase91(rest[brace - 1]) && IsBase91(rest[brace - 2]) &&
      IsBase91(rest[brace - 3])) {
    const int metres = ((Byte(rest[brace - 3]) - 33) * 91 + (Byte(rest[brace - 2]) - 33)) * 91 +
                       (Byte(rest[brace - 1]) - 33) - 10000;
    r.altitudeFeet = static_cast<int>(std::lround(metres * 3.2808399));
    rest.erase(brace - 3, 4);
  }
  ApplyDao(r, rest);
  if (!PlaceablePoint(r.lat, r.lon)) return std::nullopt;
  if (!r.altitudeFeet) r.altitudeFeet = ReadAltitude(rest);
  r.comment = MicEMessage(bits, custom, emergency) + " " + rest;
  return r;
}

DecodedReport DecodeReportForm(std::string_view destination, std::string_view info) {
  DecodedReport out;
  if (info.empty()) return out;
  const char type = info[0];
  auto take = [&](std::optional<PositRecord> r, char recordType, std::string_view stamp) {
    if (!r) {
      out.form = ReportForm::Invalid;
      return;
    }
    out.form = ReportForm::Position;
    out.position = std::move(*r);
    out.position.type = recordType;
    out.position.packetTime = stamp.empty() ? "******" : std::string(stamp.substr(0, 6));
    out.position.packetZone = stamp.empty() ? '/' : stamp[6];
  };
  const std::string_view body = info.substr(1);
  if (type == '=' || type == '!') {
    // "!" at the start of the field; one further on in a beacon text is the
    // older decoder's.
    take(DecodePositionBody(body), '!', "");
  } else if ((type == '@' || type == '/') && info.size() >= 8) {
    const std::string_view stamp = info.substr(1, 7);
    const std::string_view timedBody = info.substr(8);
    bool stampDigits = stamp[6] == 'z' || stamp[6] == '/' || stamp[6] == 'h';
    for (std::size_t i = 0; i < 6; ++i) stampDigits = stampDigits && IsDigit(stamp[i]);
    if (stampDigits) take(DecodePositionBody(timedBody), type, stamp);
  } else if (type == '`' || type == '\'' || Byte(type) == 28 || Byte(type) == 29) {
    // Character 28 is also the older compressed form of this station's own kind.
    if (Byte(type) == 28 && (info.size() == 7 || Col(info, 8) == '*')) return out;
    take(DecodeMicE(destination, info, out.emergency), '!', "");
  } else if (type == ';') {
    if (info.size() < 18 || (info[10] != '*' && info[10] != '_')) {
      out.form = ReportForm::Invalid;
      return out;
    }
    take(DecodePositionBody(info.substr(18)), '*', info.substr(11, 7));
    if (out.form == ReportForm::Position) out.form = ReportForm::Object;
    out.objectName = Pad(info.substr(1, 9), 9);
    out.killed = info[10] == '_';
  } else if (type == ')') {
    // An item's name is 3 to 9 characters: a longer one makes the report
    // text only, and its position is nobody's (not the sender's either).
    const std::size_t end = info.find_first_of("!_", 1);
    if (end == std::string_view::npos || end < 4 || end > 10) {
      out.form = ReportForm::Invalid;
      return out;
    }
    take(DecodePositionBody(info.substr(end + 1)), '*', "");
    if (out.form == ReportForm::Position) out.form = ReportForm::Object;
    out.objectName = Pad(info.substr(1, end - 1), 9);
    out.killed = info[end] == '_';
  }
  return out;
}

}  // namespace velk
