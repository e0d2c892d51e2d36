// The position editor and the own position entry.
#include "traffic/OwnPosition.h"

#include <algorithm>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "position/DfPhg.h"
#include "stations/Tables.h"
#include "traffic/SymbolSelect.h"
#include "traffic/Transmit.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kPromptColour = Colour::Yellow;
constexpr Colour kTextColour = Colour::White;
constexpr Colour kRecordFrameColour = Colour::LightCyan;
constexpr int kMaxConfirmTries = 99;
constexpr double kBadFormatPauseSeconds = 2;

constexpr int kNoCourseComment = 45;   // comment column without course/speed
constexpr int kCourseComment = 53;     // after course/speed or an area code
constexpr int kDfComment = 61;         // after a direction finder's bearing
constexpr int kDfFrequencyColumn = 70; // where the bearing entry puts " on " + frequency

const std::string_view kBadFormat = "BAD FORMAT! Pse include leading zeros...";
const std::string_view kConfirmPrompt = "New position report correct and accurate (y/n)                           ";
const std::string_view kDayTimePrompt =
    "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (end with z if ZULU)? ";

int PixelRow(const CoreState& core, double rows) { return static_cast<int>(core.RowHeight() * rows); }

// The record as it grows, on the row above the prompts.
void ShowRecord(TrafficContext s, const std::string& record) {
  PromptLine(s, " POS: " + Left(record, 74), kRecordFrameColour);
}

// `answer` written over `field` from its first character; a longer answer
// makes the field longer, which the format check then refuses.
std::string Overwrite(std::string_view field, std::string_view answer) {
  return std::string(answer) + Mid(field, static_cast<int>(answer.size()) + 1);
}

bool HasCourseSpeed(std::string_view record) {
  const char c = Col(record, 48);
  return c == '/' || c == '@' || c == '1';
}

std::string Digits3(std::string_view answer) { return Right("000" + std::string(answer), 3); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// DDMM.mmH or DDDMM.mmH: digits where digits go, the point, minutes below
// 60, the degrees in range (the full range only with zero minutes) and one
// of the two hemisphere letters.
bool ValidCoordinate(std::string_view text, int degreeDigits, int maxDegrees, std::string_view hemispheres) {
  if (static_cast<int>(text.size()) != degreeDigits + 6) return false;
  const std::string_view degrees = text.substr(0, static_cast<std::size_t>(degreeDigits));
  const std::string_view minutes = text.substr(static_cast<std::size_t>(degreeDigits), 2);
  const std::string_view decimals = text.substr(static_cast<std::size_t>(degreeDigits) + 3, 2);
  if (!AllDigits(degrees) || !AllDigits(minutes) || !AllDigits(decimals)) return false;
  if (text[static_cast<std::size_t>(degreeDigits) + 2] != '.') return false;
  if (hemispheres.find(text.back()) == std::string_view::npos) return false;
  if (Number(minutes) >= 60) return false;
  const int d = Number(degrees);
  return d < maxDegrees || (d == maxDegrees && Number(minutes) == 0 && Number(decimals) == 0);
}

// A course of 1 to 3 digits up to 360, a speed of 1 to 3 digits.
bool ValidCourse(std::string_view answer) { return answer.size() <= 3 && AllDigits(answer) && Number(answer) <= 360; }
bool ValidSpeed(std::string_view answer) { return answer.size() <= 3 && AllDigits(answer); }

// DDHHMM, with a z after it for zulu time: a day of the month, an hour, a minute.
bool ValidDayTime(std::string_view answer) {
  if (!answer.empty() && (answer.back() == 'z' || answer.back() == 'Z')) answer.remove_suffix(1);
  if (answer.size() != 6 || !AllDigits(answer)) return false;
  const int day = Number(answer.substr(0, 2));
  return day >= 1 && day <= 31 && Number(answer.substr(2, 2)) < 24 && Number(answer.substr(4, 2)) < 60;
}

}  // namespace

bool Quitting(TrafficContext s) { return s.core.quit || (s.waiter != nullptr && s.waiter->QuitRequested()); }

std::string ReadAnswerAt(TrafficContext s, std::string_view prompt, int column) {
  const int row = s.core.textRows;
  const int width = std::max(1, 80 - column);
  std::string answer;
  auto show = [&](std::string_view tail) {
    s.screen.Print(row, 1, Pad(prompt, 80), kTextColour);
    s.screen.Print(row, column, Left(answer + std::string(tail), 81 - column), kTextColour);
    s.screen.Box(0, PixelRow(s.core, row - 1), 639, PixelRow(s.core, row) - 1, kPromptColour);
  };
  show("_");
  for (;;) {
    if (Quitting(s)) return "";
    const std::string key = ReadKeyWithin(s, 3600);
    if (key.empty()) continue;
    if (key == "\r") break;
    // Esc cancels: an empty answer keeps what was there.
    if (key == kEscapeKey) {
      answer.clear();
      break;
    }
    if (key == "\b") {
      if (!answer.empty()) answer.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               static_cast<unsigned char>(key[0]) < 127) {
      if (static_cast<int>(answer.size()) < width) answer += key;
    }
    show("_");
  }
  show(" ");
  return answer;
}

std::optional<std::string> EnterLatLon(TrafficContext s, std::string position) {
  std::string lat = Mid(position, 1, 8);
  const char table = Col(position, 9);
  std::string lon = Mid(position, 10);
  for (;;) {
    // A refused answer leaves the values as they were before it.
    const std::string oldLat = lat;
    const std::string oldLon = lon;
    std::string answer = Upper(InputPrompt(s, "Latitude (" + lat + ")"));
    if (Quitting(s)) return std::nullopt;
    bool typed = !answer.empty();
    if (!answer.empty()) lat = Overwrite(std::string(kNoLatitude) + Col(lat, 8), answer);
    answer = Upper(InputPrompt(s, "Longitude (" + lon + ")"));
    if (Quitting(s)) return std::nullopt;
    typed = typed || !answer.empty();
    if (!answer.empty()) lon = Overwrite("00000.00" + std::string(1, Col(lon, 9)), answer);

    std::string text = lat + std::string(1, table) + lon;
    // The longitude needs its three degree digits: a first digit of 2 or
    // more means a leading zero was left out.
    const char first = Col(text, 10);
    const int firstDigit = first >= '0' && first <= '9' ? first - '0' : 0;
    if (text.size() == 18 && firstDigit < 2 && ValidCoordinate(lat, 2, 90, "NS") &&
        ValidCoordinate(lon, 3, 180, "EW"))
      return text;
    // Enter on both keeps the shown values; when they are no position
    // (a cursor off the globe) there is nothing to keep, and asking again
    // would never end: the entry is left.
    if (!typed) return std::nullopt;
    lat = oldLat;
    lon = oldLon;
    PromptLine(s, kBadFormat, kPromptColour);
    s.speaker.Bell();
    PausePrompt(s, kBadFormatPauseSeconds);
  }
}

int CommentColumn(std::string_view record) {
  const std::string ext = Mid(record, 45, 3);
  if (HasCourseSpeed(record) || ext == "PHG" || ext == "Pwr" || Col(record, 44) == kDfSymbol) return kCourseComment;
  return kNoCourseComment;
}

std::string CurrentCourse(std::string_view record) {
  const std::string course = Mid(record, 45, 3);
  if (!HasCourseSpeed(record) || Val(course) == 0 || Instr(course, "%") > 0) return "000";
  return course;
}

std::string CurrentSpeed(std::string_view record) {
  const std::string speed = Mid(record, 49, 3);
  if (!HasCourseSpeed(record) || Val(speed) == 0 || Instr(speed, "%") > 0) return "000";
  return speed;
}

namespace {

// The answer is refused and the field keeps what it had.
void RefuseFormat(TrafficContext s) {
  PromptLine(s, kBadFormat, kPromptColour);
  s.speaker.Bell();
  PausePrompt(s, kBadFormatPauseSeconds);
}

}  // namespace

void ApplyDayTime(TrafficContext s, std::string& record, std::string_view answer) {
  if (answer.empty()) {
    SetMid(record, 19, Mid(s.tables.ownStamp, 2, 7));
    return;
  }
  if (Upper(answer) == "S") return;
  if (!ValidDayTime(answer)) {
    RefuseFormat(s);
    return;
  }
  const std::string padded = "0000000" + std::string(answer);
  const char last = answer.back();
  if (last == 'z' || last == 'Z') SetMid(record, 19, Right(padded, 7));
  else SetMid(record, 19, Right(padded, 6));
}

Confirmed EditPosition(TrafficContext s, std::string& record) {
  std::string r = Pad(record, kPositWidth);
  const std::string before = r;
  int c = CommentColumn(r);
  // The comment the record had, kept when the answer is empty even when a
  // new course and speed field pushes the comment to the right.
  const bool bearingBefore = Col(before, 44) == kDfSymbol && Col(before, 52) == '/' && Col(before, 56) == '/' &&
                             Col(before, 60) == '/';
  const std::string oldComment = RTrim(Mid(before, bearingBefore ? kDfComment : c));

  SetMid(r, 11, s.tables.rxStamp);
  ShowRecord(s, r);

  const char oldSymbol = Col(r, 44);
  const char symbol = SelectSymbol(s, oldSymbol);
  SetMid(r, 44, std::string(1, symbol));
  ShowRecord(s, r);

  if (symbol != kAreaSymbol) {
    std::string course =
        ReadAnswerAt(s, "If moving, enter new COURSE (" + CurrentCourse(before) + ")                          ", 35);
    if (!course.empty() && !ValidCourse(course)) {
      RefuseFormat(s);
      course.clear();
    }
    std::string speed =
        ReadAnswerAt(s, "If moving, enter new SPEED  (" + CurrentSpeed(before) + ")       ", 35);
    if (!speed.empty() && !ValidSpeed(speed)) {
      RefuseFormat(s);
      speed.clear();
    }
    // A record without a course and speed field gets a whole one, so no
    // comment characters are left between the new digits.
    if ((!course.empty() || !speed.empty()) && !HasCourseSpeed(before)) SetMid(r, 45, "000/000/");
    if (!course.empty()) {
      SetMid(r, 45, Digits3(course) + "/");
      c = kCourseComment;
    }
    if (!speed.empty()) {
      SetMid(r, 48, "/" + Digits3(speed) + "/");
      c = kCourseComment;
    }
  } else if (AreaEntry(s, r)) {
    c = kCourseComment;
  } else {
    // No shape was given: the record keeps the symbol it had.
    SetMid(r, 44, std::string(1, oldSymbol));
  }
  ShowRecord(s, r);

  const bool df = Col(r, 44) == kDfSymbol;
  std::string frequency;
  if (df) {
    // The comment goes after the bearing field the entry writes, and the
    // frequency it was heard on follows the comment.
    // A bearing goes on the air soon, not at the end of a long interval.
    if (DfEntry(s, r) == DfAnswer::BearingSet) RestartPosit(s);
    c = kDfComment;
    frequency = RTrim(Mid(r, kDfFrequencyColumn));
  }

  std::string prompt = "Enter new / modified comments ";
  if (df) prompt += "for  this  Direction Finder? ";
  else if (c > kNoCourseComment) prompt += "(or hit CR if same)? ";
  else prompt += "(or hit CR)? ";
  const int readColumn = Col(r, 18) == '+' ? c + 4 : c;
  const std::string comment = ReadAnswerAt(s, prompt, std::min(readColumn, 79));
  if (comment.starts_with("PHG")) c = kNoCourseComment;
  std::string commentText = comment.empty() ? oldComment : comment;
  if (!frequency.empty()) {
    // A frequency of an earlier bearing in the kept comment gives way to the new one.
    const std::size_t on = commentText.find(" on ");
    if (on != std::string::npos) commentText.erase(on);
    commentText = RTrim(commentText) + frequency;
  }
  SetMid(r, c, commentText + std::string(37, ' '));
  ShowRecord(s, r);

  ApplyDayTime(s, r, ReadAnswerAt(s, kDayTimePrompt, 72));
  ShowRecord(s, r);

  for (int tries = 0; tries < kMaxConfirmTries && !Quitting(s); ++tries) {
    const std::string answer = Upper(ReadAnswerAt(s, kConfirmPrompt, 48));
    if (answer == "Y") {
      record = r;
      return Confirmed::Yes;
    }
    if (answer == "N") break;
    s.speaker.Bell();
  }
  return Confirmed::No;
}

std::optional<PositChange> MyPosition(TrafficContext s) {
  StationTables& t = s.tables;
  const std::optional<std::string> position = EnterLatLon(s, s.map.cursorText);
  if (!position) return std::nullopt;
  PositRecord own = t.Posits[0].record;
  // The own symbol table stays: only the latitude and longitude are new.
  own.latText = Left(*position, 8);
  own.lonText = Mid(*position, 10, 9);
  // The edit is typed over the record's text.
  std::string record = WritePositRecord(own);
  if (EditPosition(s, record) != Confirmed::Yes) return std::nullopt;

  // FIXME: the map's new-user hint box has no switch yet; it should be
  // turned off here once the map drawing shows it.
  t.curPosit = 0;
  return UpdatePosit(t, 0, ReadPositRecord(record), t.Posits[0].carried);
}

void OwnPositionPosted(TrafficContext s) {
  // FIXME: the map's new-user hint box has no switch yet; it should be
  // turned off here once the map drawing shows it.
  RestartPosit(s);
  const DecodedPosit own = DecodePosit(s.tables.Posits[0].record);
  s.cfg.ownLat = own.lat;
  s.cfg.ownLon = own.lon;
}

}  // namespace velk
