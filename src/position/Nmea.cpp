#include "position/Nmea.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "prompts/Prompts.h"
#include "decode/Report.h"
#include "decode/ViewScreen.h"
#include "stations/Tables.h"
#include "tnc/LineReader.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kTextColour = Colour::White;
constexpr Colour kBadPositionColour = Colour::LightRed;
constexpr Colour kGoodFixColour = Colour::LightGreen;
constexpr Colour kGgaDataColour = Colour::White;
constexpr Colour kLogNoticeColour = Colour::Yellow;
constexpr Colour kViewNmeaColour = Colour::Cyan;
constexpr double kFixSettleSeconds = 0.2;

// Widths of the fields as they are cut into the record.
constexpr int kLatWidth = 7;
constexpr int kLonWidth = 8;
constexpr int kTimeWidth = 4;
constexpr int kCourseWidth = 3;
constexpr std::string_view kNoTime = "*******/";

int Y(PositionContext s, int rows) { return static_cast<int>(s.core.RowHeight() * rows); }

// The column-1 text of a field, cut or padded to its width so that a field
// that ends the line early never shifts the columns after it in the record.
std::string FieldAt(std::string_view line, int pos, int width) { return Pad(Mid(line, pos, width), width); }

// A coordinate field ("DDMM.mmmm", "DDDMM.mmmm") in the record's width
// ("DDMM.mm"): receivers give more decimals than the record keeps, and the
// hundredths are rounded from them (59.996 minutes carry into the degree).
// A field of another shape is taken as it stands.
std::string CoordinateFieldAt(std::string_view line, int pos, int width) {
  const int end = Instr(pos, line, ",");
  const std::string field = Mid(line, pos, end > 0 ? end - pos : static_cast<int>(line.size()));
  const std::size_t point = field.find('.');
  const std::size_t degreeDigits = static_cast<std::size_t>(width) - 5;
  bool digits = point == degreeDigits + 2 && field.size() > point + 2;
  for (std::size_t i = 0; digits && i < field.size(); ++i) digits = i == point || (field[i] >= '0' && field[i] <= '9');
  if (!digits || field.size() == point + 3) return FieldAt(line, pos, width);
  const double degrees = Val(field.substr(0, degreeDigits));
  const double minutes = std::strtod(field.substr(degreeDigits).c_str(), nullptr);
  const long total = std::lround((degrees * 60 + minutes) * 100);
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld%02ld.%02ld", static_cast<int>(degreeDigits), total / 6000, total / 100 % 60,
                total % 100);
  return Pad(Left(text, width), width);
}

// A number as the "/A=" field writes it: the print form without its sign
// position, zero-padded on the left to six characters.
std::string AltitudeField(double feet) {
  if (!(feet >= 0)) return AltitudeText(feet);
  std::string digits = Mid(Str(feet), 2);
  // A fraction that does not fit would push the leading digits out of the
  // six columns; whole feet are written instead.
  if (digits.size() > 6) return AltitudeText(feet);
  return "/A=" + Right("00000" + digits, 6);
}

bool TwoDigits(std::string_view text, int limit, int& value) {
  if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
      !std::isdigit(static_cast<unsigned char>(text[1]))) {
    return false;
  }
  value = (text[0] - '0') * 10 + (text[1] - '0');
  return value < limit;
}

// The hours the PC clock is ahead of UTC (none when it runs on UTC).
double ClockZoneHours(PositionContext s) { return s.cfg.pcClockZulu != 0 ? 0 : s.cfg.timeZone; }

// The fix time hh:mm:ss (UTC) as a moment, on the UTC day that puts it
// nearest to what the PC clock and the time zone say UTC is now: a fix just
// before UTC midnight is yesterday's, one just after is tomorrow's. The
// moment is on the clock's scale of civil seconds, in UTC.
double FixMomentUtc(PositionContext s, int hours, int minutes, int seconds) {
  const double utcNow = s.clock.Wall() - ClockZoneHours(s) * 3600.0;
  const double midnight = std::floor(utcNow / 86400.0) * 86400.0;
  double best = midnight + hours * 3600.0 + minutes * 60.0 + seconds;
  for (double shift : {-86400.0, 86400.0}) {
    const double other = best + shift;
    if (std::fabs(other - utcNow) < std::fabs(best - utcNow)) best = other;
  }
  return best;
}

// The hhmmss of the time field at `pos`; false unless it is a well-formed time.
bool FixTime(std::string_view line, int pos, int& hours, int& minutes, int& seconds) {
  return TwoDigits(Mid(line, pos, 2), 24, hours) && TwoDigits(Mid(line, pos + 2, 2), 60, minutes) &&
         TwoDigits(Mid(line, pos + 4, 2), 60, seconds);
}

// Sets the clock from the time field at `pos` (hhmmss UTC): the whole time
// of day, through the time zone, on the day the fix falls on. Only a
// well-formed time moves the clock; the lock stays armed otherwise.
void LockClock(PositionContext s, std::string_view line, int pos) {
  int hours = 0, minutes = 0, seconds = 0;
  if (!FixTime(line, pos, hours, minutes, seconds)) return;
  s.position.timeLockArmed = 0;
  const double local = FixMomentUtc(s, hours, minutes, seconds) + ClockZoneHours(s) * 3600.0;
  // The fraction of the second the clock is in stays; the fix gives whole seconds.
  const double wall = s.clock.Wall();
  s.clock.SetWall(local + (wall - std::floor(wall)));
  s.screen.Print(1, 17, " * PC now locked to GPS time *", kTextColour);
  s.speaker.Bell();
}

void WriteLogLine(PositionContext s, std::string_view call10, std::string_view line) {
  PositionState& p = s.position;
  if (p.nmeaLogOn == 0) return;
  if (s.dir.AppendFile(p.nmeaLogName, Pad(call10, 10) + std::string(line) + "\r\n")) return;
  // A log that cannot be written is closed, so the trap reports it once.
  p.nmeaLogOn = 0;
  TrapError(s, s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo);
}

void ShowGgaData(PositionContext s, std::string_view line, int pos) {
  const int row = s.core.textRows - 2;
  s.screen.Print(row, 1, Left(" GGA DATA:  " + Mid(line, pos + 1) + std::string(70, ' '), 80), kTextColour);
  s.screen.Box(0, Y(s, row - 1), 639, Y(s, row) - 1, kGgaDataColour);
}

// The "/A=" field of a GGA: the altitude field after the HDOP field that
// starts at `at.pos`, with its unit. Empty when the fields are not there.
std::string GgaAltitude(PositionContext s, std::string_view line, int pos) {
  NmeaCursor e2{pos, false};
  NextField(s, line, e2);
  const int a = e2.pos;
  NextField(s, line, e2);
  const int n = e2.pos - 1 - a;
  if (n <= 0 || e2.err) return "";
  double alt = Val(Mid(line, a, n));
  if (Mid(line, e2.pos, 1) == "M") alt *= kFeetPerMetre;
  return AltitudeText(alt);
}

// A proprietary altitude sentence: field 1 the altitude, field 2 its unit.
// It only updates the altitude of the station's stored record.
void AltitudeSentence(PositionContext s, std::string_view line, int c, int pos) {
  StationTables& t = s.tables;
  NmeaCursor at{pos + 1, false};
  NextField(s, line, at);
  if (at.err) return;
  double a = Val(Mid(line, c + 8, at.pos - c - 9));
  if (std::toupper(static_cast<unsigned char>(Col(line, at.pos))) == 'M') a *= kFeetPerMetre;
  const int i = t.curPosit;
  if (i < 0 || i >= static_cast<int>(t.Posits.size())) return;
  // The altitude stands at column 70 of the record's text.
  EditRecordText(t.Posits[static_cast<std::size_t>(i)].record,
                 [a](std::string& record) { SetMid(record, 70, AltitudeField(a)); });
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

std::string WithQrt(std::string_view cs) { return Left(cs, 4) + "QRT"; }

struct Sentence {
  std::string stamp;
  std::string latlon;
  std::string cs;
  std::string comment;
  std::string altitude;
  bool got = false;
  bool err = false;
};

}  // namespace

std::string AltitudeText(double feet) {
  if (!std::isfinite(feet)) feet = 0;
  // Whole feet, rounded down as the rest of the station does.
  const long whole = static_cast<long>(std::floor(std::clamp(feet, -99999.0, 999999.0)));
  char text[32];
  if (whole < 0) {
    std::snprintf(text, sizeof text, "/A=-%05ld", -whole);
  } else {
    std::snprintf(text, sizeof text, "/A=%06ld", whole);
  }
  return text;
}

bool ChecksumFails(std::string_view line, int dollarColumn) {
  const int star = Instr(dollarColumn + 1, line, "*");
  if (star == 0) return false;
  const int high = HexDigit(Col(line, star + 1));
  const int low = HexDigit(Col(line, star + 2));
  // A sentence sent without its checksum (or with a cut one) is taken as it is.
  if (high < 0 || low < 0) return false;
  unsigned sum = 0;
  for (int i = dollarColumn + 1; i < star; ++i) sum ^= static_cast<unsigned char>(Col(line, i));
  return sum != static_cast<unsigned>(high * 16 + low);
}

void NextField(PositionContext s, std::string_view line, NmeaCursor& at) {
  if (at.pos > 0 && at.pos < kNmeaMaxColumn) {
    const int k = Instr(at.pos, line, ",");
    if (k == 0) {
      at.err = true;
      return;
    }
    at.pos = k + 1;
    if (Col(line, at.pos) == ',') at.err = true;
    return;
  }
  at.err = true;
  s.screen.Print(s.core.textRows - 1, 1, " Can't find comma ", kTextColour);
  at.pos = 1;
}

std::string NmeaTime(PositionContext s, std::string_view line, NmeaCursor& at) {
  const int k = Instr(at.pos, line, ",");
  bool missing = k == 0;
  if (!missing) at.pos = k + 1;
  // An empty time field is no time: reading on would take the next field's
  // digits for the hour and the minutes.
  if (!missing && (Col(line, at.pos) == ',' || at.pos > static_cast<int>(line.size()))) missing = true;

  if (missing) return std::string(kNoTime);
  // The stamp's day is the UTC day of the fix, which may be the local day
  // before or after (and another month).
  std::string day = Left(s.tables.stampNow, 2);
  int hours = 0, minutes = 0, seconds = 0;
  if (FixTime(line, at.pos, hours, minutes, seconds)) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", CivilFromWall(FixMomentUtc(s, hours, minutes, seconds)).day % 100);
    day = text;
  }
  // A damaged sentence never sets the clock.
  if (s.position.timeLockArmed != 0 && !at.err) LockClock(s, line, at.pos);
  return "@" + Pad(day, 2) + FieldAt(line, at.pos, kTimeWidth) + "z";
}

std::string NmeaLatLon(PositionContext s, std::string_view line, NmeaCursor& at) {
  NextField(s, line, at);
  std::string latlon = CoordinateFieldAt(line, at.pos, kLatWidth);
  NextField(s, line, at);
  latlon += FieldAt(line, at.pos, 1) + "/";
  NextField(s, line, at);
  latlon += CoordinateFieldAt(line, at.pos, kLonWidth);
  NextField(s, line, at);
  latlon += FieldAt(line, at.pos, 1);
  if (at.err && s.tables.curPosit == 0) {
    s.screen.Print(1, 17, " BAD NMEA L/L: " + Left(latlon, 19) + "    ", kTextColour);
    s.screen.Box(128, 0, 128 + 8 * 38, Y(s, 1), kBadPositionColour);
  }
  return latlon;
}

char NmeaSymbol(PositionContext s) {
  StationTables& t = s.tables;
  const int i = t.curPosit;
  if (i < 0 || i >= static_cast<int>(t.Posits.size())) return '/';
  const PositRecord& record = t.Posits[static_cast<std::size_t>(i)].record;
  if (i == 0) return record.symbolCode;
  const std::string& call = record.call10;
  int n = 0;
  const int dash = Instr(call, "-");
  if (dash > 0) {
    const double v = Val(Mid(call, dash + 1, 2));
    if (v > 0 && v < 100) n = static_cast<int>(v);
  }
  const std::string& symbols = s.map.ssidSymbols.empty() ? s.cfg.ssidSymbols : s.map.ssidSymbols;
  char symbol = '/';
  if (n > 0 && n <= static_cast<int>(symbols.size())) symbol = Col(symbols, n);
  // A station that names its own symbol in braces in its text keeps it.
  // Its text is found through the call index, not by reading every text:
  // this runs for every GPS sentence heard.
  const int b = FindBeacon(t, call).value_or(-1);
  if (b >= 0 && b < static_cast<int>(t.Beacons.size())) {
    const std::string& text = t.Beacons[static_cast<std::size_t>(b)].record.text;
    if (Col(text, 1) == '{' && Col(text, 3) == '}') symbol = Col(text, 2);
  }
  return symbol;
}

std::optional<std::string> DoNmea(PositionContext s, std::string_view sentenceLine, int headerColumn, std::string_view sender) {
  StationTables& t = s.tables;
  PositionState& p = s.position;
  const std::string line(sentenceLine);
  const std::string call10 = Pad(sender, 10);
  std::optional<std::string> postNow;
  int c = headerColumn;
  s.core.traceText = "In NMEA";
  const std::string tag = c > 4 ? "/raw*" : "/VELK";

  // A station gets an entry only with a fix: a sentence without one, or a
  // rejected one, leaves no empty position behind.
  t.curPosit = FindPosit(t, call10).value_or(-1);
  const bool own = t.curPosit == 0;

  char symbol = NmeaSymbol(s);
  const std::string type = Mid(line, c + 4, 3);
  int pos = c + 7;
  // The bare course line keeps the label that says it completes a fix.
  if (headerColumn > 0) s.core.statusLabel = type + ":";

  // A sentence damaged on the way is handled as one with a bad field.
  const bool damaged = ChecksumFails(line, c + 1);
  Sentence x;
  if (type == "RMZ" || type == "GLB") {
    if (damaged) {
      s.core.traceText = "Finished NMEA";
      return std::nullopt;
    }
    // The longer identifier moves every column of the sentence on by 3.
    if (type == "GLB") {
      c += 3;
      pos += 3;
    }
    AltitudeSentence(s, line, c, pos);
    s.core.traceText = "Finished NMEA";
    return std::nullopt;
  }
  if (type == "GGA" && (s.position.fixPending == 0 || p.ggaOnly != 0)) {
    if (own) p.ownCourse = 0;
    s.position.fixPending = -1;
    x.got = true;
    Pause(s, kFixSettleSeconds);
    x.cs = "GGA/NUL";
    if (p.ggaOnly != 0) ShowGgaData(s, line, pos);
    NmeaCursor at{pos, damaged};
    x.stamp = NmeaTime(s, line, at);
    x.latlon = NmeaLatLon(s, line, at);
    x.err = at.err;
    if (x.err) {
      s.position.fixPending = 0;
      x.comment = "/Bad Lat/Long";
    } else if (Mid(line, at.pos + 2, 1) == "0") {
      // Fix quality 0: the receiver has no fix, whatever stands in the fields.
      s.position.fixPending = 0;
      x.err = true;
    } else {
      x.comment = Mid(line, at.pos + 2, 1) == "1" ? "/good GGA FIX" : "/Last gps fix";
      const int hdop = at.pos + 7;
      const int length = static_cast<int>(line.size());
      if (hdop < length) x.altitude = GgaAltitude(s, line, hdop);
      if (hdop >= length) x.comment = "/PACCOMM  3.1";
      WriteLogLine(s, call10, line);
    }
  } else if (type == "GLL" && s.position.fixPending == 0 && p.ggaOnly == 0) {
    if (own) p.ownCourse = 0;
    s.position.fixPending = -1;
    x.got = true;
    Pause(s, kFixSettleSeconds);
    x.comment = "/Last GLL fix";
    x.stamp = Pad(t.ownStamp, 8);
    x.cs = "GLL/NUL";
    NmeaCursor at{pos, damaged};
    x.latlon = NmeaLatLon(s, line, at);
    x.err = at.err;
    if (Mid(line, c + 2, 2) == "LC") {
      x.comment = "/Last LOR fix";
      s.core.statusLabel = "LOR:";
    }
    if (x.err) s.position.fixPending = 0;
  } else if (type == "VTG" && s.position.fixPending != 0) {
    const double waited = s.core.pendingFixTime ? s.Mono() - *s.core.pendingFixTime : 0;
    if (t.curPosit != -1 && waited < kVtgWindowSeconds && t.pendingFixStation == t.curPosit) {
      NmeaCursor at{pos, damaged};
      NextField(s, line, at);
      const std::string course = FieldAt(line, at.pos, kCourseWidth);
      for (int i = 0; i < 4; ++i) NextField(s, line, at);
      const std::string speed = FieldAt(line, at.pos, kCourseWidth);
      std::string cs;
      if (at.err) {
        cs = "VTG/ERR";
      } else {
        if (own && Val(speed) >= 4) p.ownCourse = Val(course);
        cs = course + "/" + speed;
      }
      // The QRT flag holds for the course line as for the fix it completes.
      if (own && p.qrtMode != 0) cs = WithQrt(cs);
      std::string& waiting = s.tnc.pendingFixRec;
      if (static_cast<int>(waiting.size()) < 51) waiting = Pad(waiting, 51);
      SetMid(waiting, 45, cs);
      s.tnc.vtgMerged = -1;
    }
  } else if (type == "RMC" && p.ggaOnly == 0) {
    x.got = true;
    NmeaCursor at{pos, damaged};
    x.stamp = NmeaTime(s, line, at);
    NextField(s, line, at);
    if (Col(line, at.pos) == 'V') at.err = true;
    x.latlon = NmeaLatLon(s, line, at);
    NmeaCursor e2{at.pos, false};
    NextField(s, line, e2);
    const std::string speed = FieldAt(line, e2.pos, kCourseWidth);
    NextField(s, line, e2);
    const std::string course = FieldAt(line, e2.pos, kCourseWidth);
    x.comment = "/good RMC Fix";
    x.err = at.err;
    if (e2.err) {
      x.cs = "NUL/NUL";
    } else {
      if (own && Val(speed) >= 4) p.ownCourse = Val(course);
      x.cs = course + "/" + speed;
    }
    WriteLogLine(s, call10, line);
  }

  if (x.got && !x.err) {
    if (t.curPosit == -1) {
      const std::string label = s.core.statusLabel;
      t.curPosit = AddPosit(s, call10);
      s.core.statusLabel = label;
      symbol = NmeaSymbol(s);
    }
    if (own && p.qrtMode != 0) x.cs = WithQrt(x.cs);
    const std::string record =
        call10 + Pad(t.rxStamp, 7) + x.stamp + x.latlon + symbol + x.cs + tag + x.comment + x.altitude;
    if (type == "RMC") {
      postNow = record;
    } else {
      if (s.core.pendingFixTime && t.pendingFixStation != -1) {
        s.tnc.flushFixRec = s.tnc.pendingFixRec;
        s.tnc.flushFixStation = t.pendingFixStation;
      }
      s.tnc.pendingFixRec = record;
      s.core.pendingFixTime = s.Mono();
      t.pendingFixStation = t.curPosit;
    }
    // FIXME: the new-user prompt to move the cursor to the own location is
    // cancelled here once the map keeps that prompt.
    StatusBox(s, " Got good " + type + " fix...", kGoodFixColour);
    // A new user's station is a mobile one once its GPS gives a fix: the
    // fixed station's path of today becomes the mobile one (a path the
    // operator chose or saved is kept).
    if (own && s.cfg.newUserPath && s.cfg.unprotoPath == kFixedStationPath) {
      s.cfg.unprotoPath = std::string(kMobileStationPath);
    }
  }
  if (s.core.screenMode == ScreenMode::View) ViewFrame(s, kViewNmeaColour, ViewFrameWidth::Row);
  s.core.traceText = "Finished NMEA";
  return postNow;
}

void NmeaToTrack(PositionContext s, std::string& line) {
  NmeaCursor at{7, ChecksumFails(line, 1)};
  std::string stamp;
  std::string latlon;
  std::string cs;
  const std::string head = Left(line, 6);
  if (head == "$GPGGA") {
    stamp = NmeaTime(s, line, at);
    latlon = NmeaLatLon(s, line, at);
  } else if (head == "$GPVTG") {
    NextField(s, line, at);
    const std::string course = FieldAt(line, at.pos, kCourseWidth);
    for (int i = 0; i < 4; ++i) NextField(s, line, at);
    cs = course + "/" + FieldAt(line, at.pos, kCourseWidth);
    if (at.err) cs = "VTG/ERR";
  } else if (head == "$GPRMC") {
    stamp = NmeaTime(s, line, at);
    NextField(s, line, at);
    if (Col(line, at.pos) == 'V') at.err = true;
    latlon = NmeaLatLon(s, line, at);
    NmeaCursor e2{at.pos, false};
    NextField(s, line, e2);
    const std::string speed = FieldAt(line, e2.pos, kCourseWidth);
    NextField(s, line, e2);
    const std::string course = FieldAt(line, e2.pos, kCourseWidth);
    cs = e2.err ? "NUL/NUL" : course + "/" + speed;
  }
  if (!at.err) line = std::string(10, ' ') + Pad(s.tables.rxStamp, 7) + stamp + latlon + "/" + cs;
}

std::optional<int> TakePendingFix(PositionContext s) {
  StationTables& t = s.tables;
  const int station = t.pendingFixStation;
  t.pendingFixStation = -1;
  s.core.pendingFixTime.reset();
  s.position.fixPending = 0;
  // The station may have been deleted while its fix waited.
  if (station < 0 || station > t.positCount || station >= static_cast<int>(t.Posits.size())) return std::nullopt;
  return station;
}

bool OpenNmeaLog(PositionContext s) {
  PositionState& p = s.position;
  const std::string& stamp = s.tables.stampNow;
  p.nmeaLogName = "logs\\NMEA" + Mid(stamp, 3, 4) + "." + Left(stamp, 2);
  s.dir.MakeDir("LOGS");
  if (!s.dir.WriteFile(p.nmeaLogName, "")) {
    p.nmeaLogOn = 0;
    TrapError(s, s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo);
    return false;
  }
  p.nmeaLogOn = -1;
  return true;
}

void CloseNmeaLog(PositionContext s) { s.position.nmeaLogOn = 0; }

void ToggleNmeaLog(PositionContext s) {
  PositionState& p = s.position;
  std::string notice;
  if (p.nmeaLogOn != 0) {
    notice = " CLOSING FILE " + p.nmeaLogName;
    s.screen.Print(1, 17, notice, kTextColour);
    s.speaker.Bell();
    CloseNmeaLog(s);
  } else {
    const std::string& stamp = s.tables.stampNow;
    notice = "OPENING NMEA FILE: logs\\NMEA" + Mid(stamp, 3, 4) + "." + Left(stamp, 2);
    s.screen.Print(1, 17, notice, kTextColour);
    s.speaker.Bell();
    OpenNmeaLog(s);
  }
  s.screen.Box(128, 0, 128 + 8 * static_cast<int>(notice.size()), Y(s, 1), kLogNoticeColour);
}

}  // namespace velk
