#include "decode/Report.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "core/Station.h"
#include "decode/ViewScreen.h"
#include "decode/GridSquare.h"
#include "decode/ReportForms.h"
#include "core/PositRecord.h"
#include "stations/Tables.h"

namespace velk {

namespace {

constexpr int kBeaconColour = 10;
constexpr int kPositColour = 11;
constexpr double kNewTextToneHz = 1200;
constexpr double kNewTextToneTicks = 3;

int Code(char c) { return static_cast<unsigned char>(c); }

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The stored text of a beacon record (from column 18) without trailing blanks.
std::string StoredText(const std::string& record) { return RTrim(record); }

// The decimal text of a whole number (no sign position), left-padded with
// zeros and cut to its last `width` characters.
std::string Digits(double whole, int width) {
  if (!std::isfinite(whole)) whole = 0;
  return Right(std::string(static_cast<std::size_t>(width), '0') + WriteNum(std::fabs(whole)), width);
}

// Minutes of arc with two decimals, truncated, zero-padded ("30.50", "00.93").
// The truncation works on the shortest decimal text of the single-precision
// value, so 0.07 minutes read as 0.07 and not as 0.0699999.
std::string MinutesText(double minutes) {
  if (!std::isfinite(minutes) || minutes < 0) minutes = 0;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(minutes), std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  const std::size_t point = text.find('.');
  std::string whole = point == std::string::npos ? text : text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  fraction = Left(fraction + "00", 2);
  // Single precision can round a value just below 60 up to 60 itself.
  if (whole.size() > 2 || Val(whole) >= 60) return "59.99";
  return Right("00" + whole, 2) + "." + fraction;
}

// Degrees and minutes of one coordinate; sets the hemisphere letter.
std::string CoordinateText(double v, int degreeWidth, char& letter, char negativeLetter) {
  if (!std::isfinite(v)) v = 0;
  if (v < 0) {
    letter = negativeLetter;
    v = -v;
  }
  const double degrees = std::floor(v);
  return Digits(degrees, degreeWidth) + MinutesText((v - degrees) * 60);
}

}  // namespace

LatLonTexts LatLonText(double lat, double lon) {
  char latLetter = 'N';
  char lonLetter = 'W';
  LatLonTexts out;
  out.latText = CoordinateText(lat, 2, latLetter, 'S');
  out.latText += latLetter;
  out.lonText = CoordinateText(lon, 3, lonLetter, 'E');
  out.lonText += lonLetter;
  return out;
}

char NmeaSymbol(Station& s) {
  StationTables& t = s.tables;
  const int i = t.curPosit;
  if (i < 0 || i >= static_cast<int>(t.Posits.size())) return '/';
  const std::string& record = t.Posits[static_cast<std::size_t>(i)];
  if (i == 0) return Col(record, 44);
  const std::string call = Left(record, 10);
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
  const int current = t.curBeacon;
  FindBeacon(s, call);
  const int b = t.curBeacon;
  t.curBeacon = current;
  if (b >= 0 && b < static_cast<int>(t.Beacons.size())) {
    const std::string& beacon = t.Beacons[static_cast<std::size_t>(b)];
    if (Col(beacon, 18) == '{' && Col(beacon, 20) == '}') symbol = Col(beacon, 19);
  }
  return symbol;
}

void ShowStationLine(Station& s, std::string_view record, std::string_view label) {
  const bool beacon = label == " Bcn";
  const int colour = beacon ? kBeaconColour : kPositColour;
  const ScreenMode mode = s.core.screenMode;
  if ((beacon && mode == ScreenMode::LatestBeacons) || (!beacon && mode == ScreenMode::Positions)) {
    const int index = beacon ? s.tables.curBeacon : s.tables.curPosit;
    const int first = beacon ? s.tables.beaconPageStart : s.lists.positPageStart;
    const int row = index - first + 6;
    // The message lines kept at the bottom of the screen stay readable.
    const int firstMessageRow = s.core.textRows - 1 - s.traffic.inCount - s.traffic.outCount;
    if (index >= 0 && row >= 1 && row <= 22 && row < firstMessageRow) {
      s.screen.Print(row, 1, Left(record, 80), 15, 0);
    }
    return;
  }
  if (mode != ScreenMode::View) {
    PromptLine(s, std::string(label) + ":" + Left(record, 74), colour);
    return;
  }
  ViewFrame(s, colour, beacon ? ViewFrameWidth::Row : ViewFrameWidth::Left);
}

void PostPosit(Station& s, std::string_view line, std::string_view stampText, std::string_view call10,
               std::string& infoText, int start, int commentOffset) {
  StationTables& t = s.tables;
  s.decode.bcnPending = 0;
  FindPosit(s, call10);
  s.decode.positPending = -1;
  s.tnc.statusLabel = "Pos:";
  const int from = std::max(start + commentOffset, 1);
  const std::string_view comment =
      static_cast<std::size_t>(from) <= line.size() ? line.substr(static_cast<std::size_t>(from - 1)) : std::string_view();
  // The stored text is compared without its trailing blanks, so the comment
  // is too: a comment ending in a blank would otherwise never match.
  const auto withoutTrailingBlanks = [](std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); };
  const std::string_view trimmed = withoutTrailingBlanks(comment);
  if (t.curPosit == -1) AddPosit(s, call10);
  const int b = t.curBeacon;
  if (b > 0 && b < static_cast<int>(t.Beacons.size())) {
    std::string& beacon = t.Beacons[static_cast<std::size_t>(b)];
    const std::string_view stored = withoutTrailingBlanks(beacon);
    if (EndsWith(stored, "NEW")) {
      // A station that has sent nothing else yet: its stamp and comment
      // become its text.
      infoText = std::string(stampText) + std::string(comment);
      s.decode.bcnPending = -1;
    }
    // The same comment as the station's last text: only its time is new.
    if (trimmed.empty() || EndsWith(stored, trimmed)) SetMid(beacon, 11, t.stampNow);
  }
  if (s.core.screenMode == ScreenMode::View) ShowStationLine(s, s.decode.positRecord, " Pos");
}

void PostNewerPosition(Station& s, const DecodedReport& report, std::string& infoText) {
  DecodeState& d = s.decode;
  PositRecord record = report.position;
  record.call10 = d.call10;
  record.rxStamp = s.tables.rxStamp;
  d.positRecord = WritePositRecord(record);
  const std::string tail = record.courseText + record.comment;
  const bool stamped = record.packetTime != "******";
  PostPosit(s, tail, stamped ? Mid(infoText, 1, 7) + "/" : "", d.call10, infoText, 0, 1);
  // A Mic-E emergency raises the alarm the operator sets on a station: it
  // sounds on every pass and the station is brought to the centre.
  if (report.emergency && s.tables.curPosit > 0) {
    s.tables.alarmPosit = s.tables.curPosit;
    s.tables.alarmDue = -1;
  }
}

namespace {

// A status of a Maidenhead locator (">IO91SX/G", ">IO91/G", a blank and
// text may follow): the station is placed in its square as the bracketed
// grid-square form places it, with the symbol it sent.
bool DecodeStatusLocator(Station& s, std::string& infoText) {
  DecodeState& d = s.decode;
  std::size_t length = 0;
  for (std::size_t n : {std::size_t{6}, std::size_t{4}}) {
    if (infoText.size() >= n + 3 && (infoText.size() == n + 3 || infoText[n + 3] == ' ')) {
      const char table = infoText[n + 1];
      if (table == '/' || table == '\\') length = n;
    }
    if (length != 0) break;
  }
  if (infoText.empty() || infoText[0] != '>' || length == 0) return false;
  const std::string locator = infoText.substr(1, length);
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(locator[i])));
    const bool letter = (i < 2 && c >= 'A' && c <= 'R') || (i >= 4 && c >= 'A' && c <= 'X');
    const bool digit = (i == 2 || i == 3) && c >= '0' && c <= '9';
    if (!letter && !digit) return false;
  }
  const std::string bracketed = "[" + locator + "]";
  int q = 0;
  const GridResult grid = parseGdSq(s, bracketed, q, d.call10, GridPlace::InfoField);
  if (grid.posText.empty()) return false;
  PositRecord record = ReadPositRecord(Pad(d.call10 + s.tables.rxStamp + Pad(bracketed, 8) + Mid(grid.posText, 2), kPositWidth));
  record.symbolTable = infoText[length + 1];
  record.symbolCode = infoText[length + 2];
  record.courseText = Mid(infoText, static_cast<int>(length) + 4, 7);
  record.comment = Mid(infoText, static_cast<int>(length) + 11);
  d.positRecord = WritePositRecord(record);
  if (d.skipPath == 0) PostPosit(s, Mid(infoText, static_cast<int>(length) + 4), "", d.call10, infoText, 0, 1);
  return true;
}

// Where the position of a report of the specified forms stands in the line.
struct SpecifiedPosition {
  std::string type;   // columns 18-25 start: "@", "/", "z", ..., or "!******/" untimed
  int base = 0;       // the column before the type character
  int bang = 0;       // the "!" of the untimed form, 0 none
  bool valid = false; // separators and hemisphere where the form has them
  bool bad = false;   // in place, but no position (beyond the poles, 60 minutes, ...)
};

SpecifiedPosition LocateSpecifiedPosition(std::string_view line, int headerEnd) {
  SpecifiedPosition p;
  p.type = std::string(1, Col(line, headerEnd + 1));
  p.base = headerEnd;
  // Untimed form: "!" and a latitude, anywhere from column 7 on; but in a
  // timed report the position is the one after the stamp, whatever "!" the
  // comment holds.
  const bool timed = OneOf(Col(line, headerEnd + 1), "@/zZ*-") && OneOf(Col(line, headerEnd + 8), "/z") &&
                     OneOf(Col(line, headerEnd + 17), "/\\");
  const int bang = timed ? 0 : Instr(7, line, "!");
  if (bang > 0 && Col(line, bang + 5) == '.') {
    p.type = "!******/";
    p.base = bang - 8;
    p.bang = bang;
  }
  p.valid = OneOf(Col(line, p.base + 8), "/z!") && OneOf(Col(line, p.base + 17), "/\\") &&
            OneOf(Upper(std::string(1, Col(line, p.base + 26)))[0], "WE");
  // A position that is not one (beyond the poles, 60 minutes, a letter for a
  // digit) keeps its text and makes no record.
  p.bad = p.valid && (!ReadLatitudeText(Mid(line, p.base + 9, 8)) || !ReadLongitudeText(Mid(line, p.base + 18, 9)));
  return p;
}

void PostSpecifiedPosition(Station& s, const std::string& line, std::string& infoText, const SpecifiedPosition& p) {
  DecodeState& d = s.decode;
  static constexpr std::string_view kTypes[] = {"@", "z", "Z", "*", "-", "/", "!******/"};
  bool known = false;
  for (std::string_view type : kTypes) known = known || p.type == type;
  if (!known) return;
  std::string stampText;
  int commentOffset = 28;
  if (p.type == "!******/") {
    d.hdrEnd = p.bang - 1;
    commentOffset = 21;
  } else {
    stampText = Mid(infoText, 1, 7) + "/";
  }
  d.positRecord = Pad(d.call10 + s.tables.rxStamp + p.type + Mid(line, d.hdrEnd + 2), kPositWidth);
  // Course and speed take info[28..34]; the comment follows directly.
  // Only the time-stamped form is tested: in the untimed form that
  // column is the comment's eleventh character, and a "/" there would
  // cut the first fourteen characters off the station's text.
  if (p.type != "!******/" && Col(line, d.hdrEnd + 31) == '/') commentOffset = 35;
  PostPosit(s, line, stampText, d.call10, infoText, d.hdrEnd, commentOffset);
}

void DecodeGridReport(Station& s, const std::string& line, std::string& infoText, const std::string& posType) {
  DecodeState& d = s.decode;
  int commentOffset = Col(infoText, 8) == ']' ? 9 : 0;
  if (Col(infoText, 6) == ']') commentOffset = 7;
  int start = d.hdrEnd;
  // A locator in brackets in the text is read there even while the
  // destination field is searched for one: that setting is on by default,
  // and the bracketed form would otherwise never be read.
  const bool bracketed = (posType == "[" || posType == "@") && commentOffset != 0;
  if (s.cfg.gridInToFilter != 0 && !bracketed) {
    commentOffset = 1;
    start = d.srcLen;
  }
  if (commentOffset == 0) return;
  GridResult grid = parseGdSq(s, line, start, d.call10, bracketed ? GridPlace::InfoField : GridPlace::BySetting);
  if (grid.posText.empty()) return;
  d.positRecord =
      Pad(d.call10 + s.tables.rxStamp + Mid(line, start + 1, 8) + Mid(grid.posText, 2) + grid.comment, kPositWidth);
  PostPosit(s, line, "", d.call10, infoText, start, commentOffset);
}

}  // namespace

void DecodeReport(Station& s, std::string_view destination) {
  DecodeState& d = s.decode;
  const std::string line = s.core.key;
  s.tnc.statusLabel = "VLK:";
  std::string infoText = Mid(line, d.hdrEnd + 1);
  d.sameText = 0;
  d.bcnPending = -1;

  if (Col(infoText, 1) == '>' && DecodeStatusLocator(s, infoText)) {
    StoreStationText(s, infoText);
    return;
  }
  const DecodedReport newer = DecodeReportForm(destination, infoText);
  if (newer.form != ReportForm::None) {
    if (newer.form == ReportForm::Position && d.skipPath == 0) PostNewerPosition(s, newer, infoText);
    StoreStationText(s, infoText);
    return;
  }

  const SpecifiedPosition p = LocateSpecifiedPosition(line, d.hdrEnd);
  if (d.skipPath == 0 && !p.bad) {
    if (p.valid) {
      PostSpecifiedPosition(s, line, infoText, p);
    } else if (p.type == "[" || p.type == "@" || s.cfg.gridInToFilter != 0) {
      DecodeGridReport(s, line, infoText, p.type);
    }
  }
  StoreStationText(s, infoText);
}

void StoreStationText(Station& s, const std::string& infoText) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  // Whatever the report was, a station's text is kept (and a position report
  // of a known station leaves its text alone: PostPosit cleared bcnPending).
  const int b = t.curBeacon;
  if (d.bcnPending != 0 && b > 0 && b < static_cast<int>(t.Beacons.size())) {
    std::string& beacon = t.Beacons[static_cast<std::size_t>(b)];
    // Trailing blanks do not count on either side: the stored record keeps
    // none, so a text ending in a blank would be new on every repeat.
    const std::string received = RTrim(infoText);
    const int n = static_cast<int>(received.size());
    d.sameText = received == Right(StoredText(beacon), n) ? -1 : 0;
    s.tnc.statusLabel = "BCN:";
    // The slot keeps its own key: after an object was relabelled, call10 is
    // the object's name, but the text belongs to the station that sent it.
    beacon = NewBeaconRecord(Left(beacon, 10), t.rxStamp, infoText);
    if (d.sameText == 0) {
      AppendAll(s, beacon);
      s.tnc.statusLabel = "New:";
      s.speaker.Tone(kNewTextToneHz, kNewTextToneTicks);
      if (d.positPending != 0 && s.core.screenMode != ScreenMode::View) {
        d.beaconLine = beacon;
      } else {
        ShowStationLine(s, beacon, " Bcn");
      }
    }
    const std::string text = Mid(beacon, 18);
    if ((Left(text, 2) == "T#" || Left(text, 7) == "SPRE_TE") && s.core.screenMode == ScreenMode::Telemetry) { if (s.handlers.telemetryPage) s.handlers.telemetryPage(s, 0); }
  }
}

void RelabelObject(Station& s) {
  DecodeState& d = s.decode;
  std::string& line = s.core.key;
  const std::string info = Mid(line, d.hdrEnd + 1);
  // An object drawn from the alternate symbol table is not relabelled.
  if (Col(info, 26) != '/') return;
  const std::string sender = d.call10;
  d.call10 = Pad(Mid(info, 1, 9), 9) + " ";
  FindPosit(s, d.call10);
  const std::string headerPart = Mid(line, d.srcLen + 1, d.hdrEnd - d.srcLen);
  line = d.call10 + headerPart + Mid(line, d.hdrEnd + 10) + std::string(80, ' ');
  d.hdrEnd = static_cast<int>(d.call10.size() + headerPart.size());
  // The originator's call goes into the last columns of the record.
  SetMid(line, d.hdrEnd + 60, "<" + Right(RTrim(sender), 3));
}

void DecodeCompressedReport(Station& s, std::string_view destination6) {
  DecodeState& d = s.decode;
  std::string& line = s.core.key;
  s.core.traceText = "inCvelk";
  int D[7] = {};
  for (int i = 1; i <= 6; ++i) {
    int v = Code(Col(destination6, i)) - 48;
    if (v > 8) v -= 8;
    D[i] = std::max(v, 0);
  }
  const std::string info = Mid(line, d.hdrEnd + 1);
  int B[7] = {};
  for (int i = 1; i <= 6; ++i) B[i] = std::max(Code(Col(info, i + 1)) - 64, 0);

  s.core.traceText = "Starting C1";
  int d1 = D[1];
  double latSign = -1;
  double lonSign = -1;
  if (d1 >= 16) {
    latSign = 1;
    d1 -= 16;
  }
  if (d1 >= 8) {
    lonSign = 1;
    d1 -= 8;
  }
  const int lonHundreds = d1 / 4;
  const int r = d1 % 4;
  const int tens = D[2] + 32 * r;
  const int latTens = tens / 10;
  const int lonTens = tens % 10;
  const int latUnits = D[3] % 16;
  const int latMinutes = D[4] + 32 * (D[3] / 16);
  const int lonUnits = D[5] % 16;
  const int lonMinutes = D[6] + 32 * (D[5] / 16);
  const int fresh = B[1] / 32;
  const int bits = B[1] % 4;
  const int latHundredths = B[2] + 64 * (bits / 2);
  const int lonHundredths = B[3] + 64 * (bits % 2);
  const int course = B[5] + 100 * (B[4] / 8) + 64 * ((B[4] % 8) / 4);
  int speed = B[6] + 64 * (B[4] % 2);
  if ((B[4] % 4) / 2 == 1) speed *= 10;
  const double lat = (10.0 * latTens + latUnits + (latMinutes + latHundredths / 100.0) / 60) * latSign;
  const double lon =
      (100.0 * lonHundreds + 10.0 * lonTens + lonUnits + (lonMinutes + lonHundredths / 100.0) / 60) * lonSign;

  s.core.traceText = "Starting to build packet";
  const LatLonTexts texts = LatLonText(lat, lon);
  const char symbol = s.tables.curPosit > 0 ? NmeaSymbol(s) : '.';
  std::string comment = Mid(info, 8) + std::string(21, ' ');
  if (fresh == 0) SetMid(comment, 11, " (old fix)");

  s.core.traceText = "Assembling...";
  line = Left(line, d.hdrEnd) + s.tables.ownStamp + texts.latText + "/" + texts.lonText + symbol + Digits(course, 3) +
         "/" + Digits(speed, 3) + "/VELKc " + comment;
  s.core.traceText = "Finished DecodeCompressedReport";
}

}  // namespace velk
