#include "decode/Report.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Basic.h"
#include "core/PositRecord.h"
#include "core/RecordLayout.h"
#include "decode/GridSquare.h"
#include "decode/ReportForms.h"

namespace velk {

namespace {

int Code(char c) { return static_cast<unsigned char>(c); }

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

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

namespace {

// The comment of a posted position: the line from column start + offset
// (and at least from its first column).
std::string CommentFrom(std::string_view line, int start, int commentOffset) {
  const int from = std::max(start + commentOffset, 1);
  return static_cast<std::size_t>(from) <= line.size() ? std::string(line.substr(static_cast<std::size_t>(from - 1)))
                                                       : std::string();
}

PositionPost Post(std::string record, std::string stampText, std::string comment) {
  PositionPost post;
  post.record = std::move(record);
  post.stampText = std::move(stampText);
  post.comment = std::move(comment);
  return post;
}

// A status of a Maidenhead locator (">IO91SX/G", ">IO91/G", a blank and
// text may follow): the station is placed in its square as the bracketed
// grid-square form places it, with the symbol it sent. False when the text
// is no such status.
bool DecodeStatusLocator(const ReportSource& in, const DecodeContext& ctx, Report& out) {
  const std::string& infoText = out.text;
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
  const GridResult grid = ReadGridSquare(bracketed, q, in.call10, GridPlace::InfoField);
  if (grid.posText.empty()) return false;
  const std::string call10(in.call10);
  PositRecord record = ReadPositRecord(Pad(call10 + ctx.rxStamp + Pad(bracketed, 8) + Mid(grid.posText, 2), kPositWidth));
  record.symbolTable = infoText[length + 1];
  record.symbolCode = infoText[length + 2];
  record.courseText = Mid(infoText, static_cast<int>(length) + 4, 7);
  record.comment = Mid(infoText, static_cast<int>(length) + 11);
  if (!in.skipPath) {
    out.position = Post(WritePositRecord(record), "", Mid(infoText, static_cast<int>(length) + 4));
    out.position->carried = CarriedOf(ReadPositRecord(out.position->record));
    if (const std::optional<int> feet = ReadAltitude(out.position->comment)) out.position->carried.altitudeFeet = feet;
  }
  return true;
}

// A position of the newer forms.
PositionPost NewerPosition(const ReportSource& in, const DecodeContext& ctx, DecodedReport& report,
                           const std::string& infoText) {
  PositRecord record = std::move(report.position);
  record.call10 = std::string(in.call10);
  record.rxStamp = ctx.rxStamp;
  const bool stamped = record.packetTime != "******";
  // As in the older time-stamped form, the text compared with the
  // station's starts after the course and speed.
  const bool courseSpeed = record.courseText.size() == 7 && record.courseText[3] == '/';
  PositionPost post = Post(WritePositRecord(record), stamped ? Mid(infoText, 1, 7) + "/" : "",
                           stamped && courseSpeed ? record.comment : record.courseText + record.comment);
  post.emergency = report.emergency;
  post.carried = CarriedOf(record);
  return post;
}

// Where the position of a report of the older forms stands in the line.
struct OlderFormPosition {
  std::string type;   // columns 18-25 start: "@", "/", "z", ..., or "!******/" untimed
  int base = 0;       // the column before the type character
  int bang = 0;       // the "!" of the untimed form, 0 none
  bool valid = false; // separators and hemisphere where the form has them
  bool bad = false;   // in place, but no position (beyond the poles, 60 minutes, ...)
};

OlderFormPosition LocateOlderFormPosition(std::string_view line, int headerEnd) {
  OlderFormPosition p;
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
  // The table place holds "/", "\\" or an overlay (a letter or digit,
  // drawn with the alternate table).
  const char table = Col(line, p.base + 17);
  const bool overlay = (table >= 'A' && table <= 'Z') || (table >= '0' && table <= '9');
  p.valid = OneOf(Col(line, p.base + 8), "/z!") && (OneOf(table, "/\\") || overlay) &&
            OneOf(Upper(std::string(1, Col(line, p.base + 26)))[0], "WE");
  // A position that is not one (beyond the poles, 60 minutes, a letter for a
  // digit, the 0/0 of a GPS without a fix) keeps its text and makes no record.
  const std::optional<double> lat = ReadLatitudeText(Mid(line, p.base + 9, 8));
  const std::optional<double> lon = ReadLongitudeText(Mid(line, p.base + 18, 9));
  p.bad = p.valid && (!lat || !lon || (*lat == 0 && *lon == 0));
  return p;
}

std::optional<PositionPost> OlderFormPositionPost(const ReportSource& in, const DecodeContext& ctx,
                                                  const std::string& infoText, const OlderFormPosition& p) {
  static constexpr std::string_view kTypes[] = {"@", "z", "Z", "*", "-", "/", "!******/"};
  bool known = false;
  for (std::string_view type : kTypes) known = known || p.type == type;
  if (!known) return std::nullopt;
  const std::string_view line = in.line;
  int headerEnd = in.headerEnd;
  std::string stampText;
  int commentOffset = 28;
  if (p.type == "!******/") {
    headerEnd = p.bang - 1;
    commentOffset = 21;
  } else {
    stampText = Mid(infoText, 1, 7) + "/";
  }
  std::string record = Pad(std::string(in.call10) + ctx.rxStamp + p.type + Mid(line, headerEnd + 2), kPositWidth);
  CarriedValues carried;
  if (const char table = Col(record, 34); (table >= 'A' && table <= 'Z') || (table >= '0' && table <= '9')) {
    carried.overlay = table;
  }
  if (Col(record, 34) != '/') SetMid(record, 34, "\\");
  // A precision extension in the comment is read, not shown; the record's
  // minutes keep their two decimals.
  const std::string shown = Mid(record, 45);
  std::string comment = shown;
  PositRecord extra;
  ApplyDao(extra, comment);
  if (comment != shown) SetMid(record, 45, Pad(comment, kPositWidth - 44));
  // Course and speed take info[28..34]; the comment follows directly.
  // Only the time-stamped form is tested: in the untimed form that
  // column is the comment's eleventh character, and a "/" there would
  // cut the first fourteen characters off the station's text.
  if (p.type != "!******/" && Col(line, headerEnd + 31) == '/') commentOffset = 35;
  // The values from the whole line, past the record's last column: from the
  // course place (column 45 of the record) on, without the extension.
  std::string tail = Mid(line, headerEnd + (p.type == "!******/" ? 21 : 28));
  PositRecord tailValues;
  ApplyDao(tailValues, tail);
  carried.dao = tailValues.dao;
  carried.altitudeFeet = ReadAltitude(tail);
  if (Col(record, 44) == '_') carried.weather = ReadWeather(tail);
  PositionPost post = Post(std::move(record), std::move(stampText), CommentFrom(line, headerEnd, commentOffset));
  post.carried = std::move(carried);
  return post;
}

std::optional<PositionPost> GridReportPost(const ReportSource& in, const DecodeContext& ctx,
                                           const std::string& infoText, const std::string& posType) {
  const std::string_view line = in.line;
  int commentOffset = Col(infoText, 8) == ']' ? 9 : 0;
  if (Col(infoText, 6) == ']') commentOffset = 7;
  int start = in.headerEnd;
  // A locator in brackets in the text is read there even while the
  // destination field is searched for one: that setting is on by default,
  // and the bracketed form would otherwise never be read.
  const bool bracketed = (posType == "[" || posType == "@") && commentOffset != 0;
  if (ctx.filters.gridInTo && !bracketed) {
    commentOffset = 1;
    start = in.sourceLength;
  }
  if (commentOffset == 0) return std::nullopt;
  GridResult grid = ReadGridSquare(line, start, in.call10, !bracketed && ctx.filters.gridInTo ? GridPlace::DestinationToo : GridPlace::InfoField);
  if (grid.posText.empty()) return std::nullopt;
  std::string record =
      Pad(std::string(in.call10) + ctx.rxStamp + Mid(line, start + 1, 8) + Mid(grid.posText, 2) + grid.comment, kPositWidth);
  PositionPost post = Post(std::move(record), "", CommentFrom(line, start, commentOffset));
  post.carried = CarriedOf(ReadPositRecord(post.record));
  if (const std::optional<int> feet = ReadAltitude(post.comment)) post.carried.altitudeFeet = feet;
  return post;
}

}  // namespace

Report DecodeReport(const ReportSource& in, const DecodeContext& ctx) {
  Report out;
  out.text = Mid(in.line, in.headerEnd + 1);
  out.telemetry = Left(out.text, 2) == "T#" || Left(out.text, 7) == "SPRE_TE";
  if (Col(out.text, 1) == '>' && DecodeStatusLocator(in, ctx, out)) return out;
  DecodedReport newer = DecodeReportForm(in.destination, out.text);
  if (newer.form != ReportForm::None) {
    if (newer.form == ReportForm::Position && !in.skipPath) out.position = NewerPosition(in, ctx, newer, out.text);
    return out;
  }
  const OlderFormPosition p = LocateOlderFormPosition(in.line, in.headerEnd);
  if (!in.skipPath && !p.bad) {
    if (p.valid) {
      out.position = OlderFormPositionPost(in, ctx, out.text, p);
    } else if (p.type == "[" || p.type == "@" || ctx.filters.gridInTo) {
      out.position = GridReportPost(in, ctx, out.text, p.type);
    }
  }
  return out;
}

std::string ExpandCompressedReport(std::string_view header, std::string_view info, std::string_view destination6,
                                   std::string_view ownStamp) {
  int D[7] = {};
  for (int i = 1; i <= 6; ++i) {
    int v = Code(Col(destination6, i)) - 48;
    if (v > 8) v -= 8;
    D[i] = std::max(v, 0);
  }
  int B[7] = {};
  for (int i = 1; i <= 6; ++i) B[i] = std::max(Code(Col(info, i + 1)) - 64, 0);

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
  // Each course and speed byte carries six bits (64..127); one beyond that,
  // or a course past the circle, is no reading: the report goes without.
  bool courseRead = course <= 360;
  for (int i = 4; i <= 6; ++i) courseRead = courseRead && Code(Col(info, i + 1)) >= 64 && Code(Col(info, i + 1)) <= 127;
  const double lat = (10.0 * latTens + latUnits + (latMinutes + latHundredths / 100.0) / 60) * latSign;
  const double lon =
      (100.0 * lonHundreds + 10.0 * lonTens + lonUnits + (lonMinutes + lonHundredths / 100.0) / 60) * lonSign;

  const LatLonTexts texts = LatLonText(lat, lon);
  std::string comment = Mid(info, 8) + std::string(21, ' ');
  if (fresh == 0) SetMid(comment, 11, " (old fix)");
  const std::string courseSpeed = courseRead ? Digits(course, 3) + "/" + Digits(speed, 3) : "";
  return std::string(header) + std::string(ownStamp) + texts.latText + "/" + texts.lonText + "." + courseSpeed +
         "/VELKc " + comment;
}

}  // namespace velk
