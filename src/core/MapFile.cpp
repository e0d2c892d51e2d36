// Reading and writing the map list and the map files. The loader takes every
// line it can and reports the others, so a damaged map still shows what is
// left of it.
#include "core/MapFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Basic.h"

namespace velk {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCompressedWord = "Compressed";
constexpr std::string_view kPlainWord = "Plain";
// The separators have four and five characters, so in a compressed file neither can be mistaken
// for a three-character point.
constexpr std::string_view kSeparator = " 0,0";
constexpr std::string_view kEndSeparator = " 0,-1";
constexpr std::string_view kBeginLine = "* BEGIN *";
constexpr std::string_view kSymbolsTag = "!VELK1<";
// These limits are the signed 16-bit range. kPlainMaxY also bounds the feature codes on reading,
// and the Y limits bound them on writing.
constexpr int kPlainMaxX = 32767;
constexpr int kPlainMinY = -32768;
constexpr int kPlainMaxY = 32767;

// Splits text into lines without their CR LF or LF ends. A final line end
// does not start an extra empty line; a DOS end-of-file mark is dropped.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a line holding nothing but the mark is dropped. Blank lines stay in the list, so an
    // index plus one is still the line number reported to the operator.
    if (line != "\x1a") lines.push_back(line);
    start = next;
  }
  return lines;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Length of the number at the start of s (after leading blanks), the way VAL
// would take it: sign, digits, point, digits, exponent.
std::size_t NumberEnd(std::string_view s) {
  std::size_t i = 0;
  auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (digit(i)) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i)) ++i;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // The exponent counts only when a digit follows it. "12E3" is taken whole, while "12East"
    // stops after "12" and leaves the letters to the comment or separator.
    std::size_t k = i + 1;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
    if (digit(k)) {
      while (digit(k)) ++k;
      i = k;
    }
  }
  return i;
}

// Fields of a comma-separated line; the last field keeps any further commas
// when maxFields is reached.
std::vector<std::string_view> SplitFields(std::string_view line, std::size_t maxFields) {
  // With maxFields 3, "1,2,3,4" gives "1", "2" and "3,4". At least one field comes back even for
  // an empty line, so fields[0] can always be read.
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (fields.size() + 1 < maxFields) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) break;
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// A field holds a number when something numeric starts it.
bool HasNumber(std::string_view field) {
  std::size_t end = NumberEnd(field);
  std::string_view taken = field.substr(0, end);
  return taken.find_first_of("0123456789") != std::string_view::npos;
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// The comma is written only when there is a comment. ParseHeadLine takes exactly that one comma as
// the separator, so blanks at the start of a comment survive a write and a read.
std::string HeadText(double value, std::string_view comment) {
  std::string line = Str(value);
  if (!comment.empty()) {
    line += ',';
    line += comment;
  }
  return line;
}

// Exactly one side is filled: a label on success, or an error text for the problem list.
struct LabelParse {
  std::optional<MapLabel> label;
  std::string error;
};

// Accepts a quoted or a bare name, followed by latitude, longitude and maximum range. In quotes
// the name may hold commas: "A,B",10,20,30 names the label A,B, while without quotes the name
// would end at the first comma.
LabelParse ParseLabel(std::string_view line) {
  LabelParse out;
  std::string name;
  std::string_view rest;
  std::size_t lead = line.find_first_not_of(' ');
  if (lead != std::string_view::npos && line[lead] == '"') {
    std::size_t close = line.find('"', lead + 1);
    if (close == std::string_view::npos) {
      out.error = "label name has no closing quote";
      return out;
    }
    name = std::string(line.substr(lead + 1, close - lead - 1));
    // The search starts at the closing quote, so commas inside the name are passed over. Text
    // between that quote and the comma is ignored.
    std::size_t comma = line.find(',', close);
    if (comma == std::string_view::npos) {
      out.error = "label has no position";
      return out;
    }
    rest = line.substr(comma + 1);
  } else {
    std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
      out.error = "label has no position";
      return out;
    }
    name = Trim(line.substr(0, comma));
    rest = line.substr(comma + 1);
  }
  // Four fields are allowed although three are used: the fourth collects whatever follows the
  // range, so that it does not become part of the range field.
  auto fields = SplitFields(rest, 4);
  if (fields.size() < 3 || !HasNumber(fields[0]) || !HasNumber(fields[1]) ||
      !HasNumber(fields[2])) {
    out.error = "label needs latitude, longitude and maximum range";
    return out;
  }
  MapLabel label;
  label.name = Left(name, kLabelNameLength);
  label.lat = Val(fields[0]);
  label.lon = Val(fields[1]);
  label.maxRange = Val(fields[2]);
  out.label = label;
  return out;
}

}  // namespace

// "39.5, Lat" gives 39.5 and " Lat"; "10  abc" gives 10 and "abc"; "10/abc" also gives 10 and
// "abc", as one character directly after the number is dropped whatever it is.
HeadLine ParseHeadLine(std::string_view line) {
  HeadLine head;
  std::size_t end = NumberEnd(line);
  std::string_view number = line.substr(0, end);
  if (number.find_first_of("0123456789") == std::string_view::npos) {
    head.comment = std::string(line);  // no number: the whole line is comment
    return head;
  }
  head.value = Val(number);
  // The separator is a comma, a run of blanks, or blanks and then a comma.
  std::size_t at = end;
  while (at < line.size() && line[at] == ' ') ++at;
  // A character other than a comma is skipped only if no blanks came before it. After blanks it is
  // already the first character of the comment.
  if (at < line.size() && line[at] == ',') ++at;
  else if (at == end && at < line.size()) ++at;
  head.comment = std::string(line.substr(at));
  return head;
}

double RoundRangeDown(double range) {
  // The negated comparison also catches NaN, which would pass a plain "range <= 0" test.
  if (!(range > 0) || !std::isfinite(range)) return 8192;
  // The small addend keeps exact powers of two in place when the quotient of the logarithms comes
  // out a hair below the whole number. A range of 100 has the logarithm 6.64 and gives 2^6 = 64.
  return std::pow(2.0, Int(std::log(range) / std::log(2.0) + 0.000001));
}

// The first byte carries X / 16, the second Y / 8, and the third both remainders as 8 * (X mod 16)
// + Y mod 8, each raised by 27. Bytes 33, 33, 61 give h = 34 / 8 = 4 and l = 2, so X = 528 + 4 -
// 432 = 100 and Y = 264 + 2 - 216 = 50.
std::optional<MapPoint> DecodeCompressedPoint(std::string_view line) {
  if (line.size() != 3) return std::nullopt;
  // Without the cast, bytes from 128 up would be negative where char is signed and would fail the
  // base code test.
  int c1 = static_cast<unsigned char>(line[0]);
  int c2 = static_cast<unsigned char>(line[1]);
  int c3 = static_cast<unsigned char>(line[2]);
  if (c1 < kCompressedBaseCode || c2 < kCompressedBaseCode || c3 < kCompressedBaseCode) {
    return std::nullopt;
  }
  int h = (c3 - kCompressedBaseCode) / 8;
  int l = c3 - kCompressedBaseCode - 8 * h;
  // 432 is 16 * 27 and 216 is 8 * 27: the base code of the first two bytes, taken off after the
  // multiplication. Both numbers must change along with kCompressedBaseCode.
  return MapPoint{16 * c1 + h - 432, 8 * c2 + l - 216};
}

// Does no range check, so the caller must keep X within 0..3663 and Y within 0..1831; at these
// ends the first two bytes reach 228 + 27 = 255. No byte is below 27, so a coded point never
// contains CR, LF or the end-of-file mark that SplitLines looks for.
std::string EncodeCompressedPoint(MapPoint p) {
  std::string s(3, ' ');
  s[0] = static_cast<char>(kCompressedBaseCode + p.x / 16);
  s[1] = static_cast<char>(kCompressedBaseCode + p.y / 8);
  s[2] = static_cast<char>(kCompressedBaseCode + 8 * (p.x % 16) + p.y % 8);
  return s;
}

std::string CleanLabelName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == 255) continue;
    // Commas and quotes become blanks instead of vanishing, which keeps the words on either side
    // apart.
    out += (ch == ',' || ch == '"') ? ' ' : ch;
  }
  // Trimming first keeps leading blanks from using up the 12 characters. The second trim is for a
  // cut that falls just after a blank: "Saint Johns Bay" is cut to "Saint Johns " and ends as
  // "Saint Johns".
  return RTrim(Left(Trim(out), kLabelNameLength));
}

// Reads seven number lines and the encoding word, then walks the remaining lines with a small
// state machine. Damage never stops the walk; only a file with fewer than eight lines returns
// early, with the head values found so far.
MapFileDecode DecodeMapFile(std::string_view text, double vertFactor) {
  MapFileDecode out;
  MapFileData& map = out.map;
  auto lines = SplitLines(text);
  auto problem = [&](std::size_t index, std::string what) {
    out.problems.push_back({static_cast<int>(index + 1), std::move(what)});
  };
  if (lines.size() < 8) {
    problem(lines.size(), "map file ends inside its eight head lines");
  }
  // The order of the pointers is the order of the head lines. EncodeMapFile lists the same seven
  // values and must keep the same order.
  double* heads[7] = {&map.refLat, &map.refLon, &map.scale, &map.spare[0],
                      &map.spare[1], &map.spare[2], &map.spare[3]};
  for (std::size_t i = 0; i < 7 && i < lines.size(); ++i) {
    HeadLine head = ParseHeadLine(lines[i]);
    *heads[i] = head.value;
    map.headComments[i] = head.comment;
  }
  if (lines.size() < 8) return out;
  // Every word other than "Compressed" means plain here. JudgeMapFile is what rejects an unknown
  // word.
  map.encoding = RTrim(lines[7]) == kCompressedWord ? PointEncoding::Compressed
                                                     : PointEncoding::Plain;
  const bool compressed = map.encoding == PointEncoding::Compressed;

  // A separator leads to Code and back to Point; the end separator leads to EndCode and then to
  // Label, which is never left. So labels can only follow an end separator and its code.
  enum class Expect { Point, Code, EndCode, Label };
  Expect expect = Expect::Point;
  auto store = [&](MapPoint p) {
    if (static_cast<int>(map.points.size()) >= kMaxMapPoints) {
      // Points past the limit are dropped, but the walk goes on, so the labels behind them are
      // still read.
      out.truncatedPoints = true;
      return;
    }
    map.points.push_back(p);
  };
  for (std::size_t i = 8; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (expect == Expect::Label) {
      if (IsBlankLine(line)) continue;
      LabelParse parsed = ParseLabel(line);
      if (!parsed.label) {
        problem(i, parsed.error);
      } else if (static_cast<int>(map.labels.size()) >= kMaxMapLabels) {
        out.truncatedLabels = true;
      } else {
        map.labels.push_back(*parsed.label);
      }
      continue;
    }
    if (expect == Expect::Code || expect == Expect::EndCode) {
      if (!HasNumber(line)) {
        // The line is used up as the code even when it holds no number, and the separator point is
        // still stored. Otherwise the polylines before and after it would be joined.
        problem(i, "feature code expected after a separator");
      }
      double code = Val(line);
      // The size is tested before the conversion, because a double too large for int has no
      // defined result. Such a code becomes 0.
      int c = std::abs(code) <= kPlainMaxY ? static_cast<int>(Cint(code)) : 0;
      store({0, c});
      expect = expect == Expect::EndCode ? Expect::Label : Expect::Point;
      continue;
    }
    // Blank lines are not skipped here as in a plain file: three blanks are a valid point, bytes
    // 32, 32, 32 giving X = 80 and Y = 45. Only an empty line is passed over silently.
    if (compressed) {
      if (line == kSeparator) {
        expect = Expect::Code;
      } else if (line == kEndSeparator) {
        expect = Expect::EndCode;
      } else if (auto p = DecodeCompressedPoint(line)) {
        // A stored X of 0 always means a polyline start, so such a point would turn its Y into a
        // feature code.
        if (p->x == 0) {
          problem(i, "compressed point with X = 0 is not a separator");
        } else {
          store(*p);
        }
      } else if (!line.empty()) {
        problem(i, "not a compressed point");
      }
      continue;
    }
    if (IsBlankLine(line)) continue;
    auto fields = SplitFields(line, 3);
    if (fields.size() < 2 || !HasNumber(fields[0]) || !HasNumber(fields[1])) {
      problem(i, "point needs X and Y");
      continue;
    }
    // Separators are recognised by value, so "0,0" counts with or without the leading blank. The
    // test uses Y as written, before vertFactor, because scaling would change the -1 of the end
    // separator.
    double x = Val(fields[0]);
    double y = Val(fields[1]);
    if (x == 0 && y == 0) {
      expect = Expect::Code;
    } else if (x == 0 && y == -1) {
      expect = Expect::EndCode;
    } else if (x != std::floor(x) || x < 1 || x > kPlainMaxX) {
      problem(i, "point X must be a whole number from 1 to 32767");
    } else if (!(std::abs(y * vertFactor) <= kPlainMaxY)) {
      problem(i, "point Y out of range");
    } else {
      store({static_cast<int>(x), static_cast<int>(Cint(y * vertFactor))});
    }
  }
  // Ending in the Point or Label state is normal. Only a separator still waiting for its code is
  // reported, against the last line.
  if (expect == Expect::Code || expect == Expect::EndCode) {
    problem(lines.size() - 1, "map file ends after a separator without its code");
  }
  return out;
}

namespace {

// Why the head of a file cannot be trusted; empty when it can.
std::string BadHeadReason(const std::vector<std::string_view>& lines, const MapFileData& m) {
  // Reads lines[0] to lines[2] and lines[7] directly, so the caller must have made sure of eight
  // lines.
  for (std::size_t i = 0; i < 3; ++i)
    if (!HasNumber(lines[i])) return "line " + std::to_string(i + 1) + " holds no number";
  // The comparisons here are negated so that NaN, which fails every comparison, counts as bad.
  if (!(std::fabs(m.refLat) <= 90.5)) return "reference latitude " + WriteNum(m.refLat);
  if (!(std::fabs(m.refLon) <= 360)) return "reference longitude " + WriteNum(m.refLon);
  if (!(m.scale > 0) || !std::isfinite(m.scale)) return "scale " + WriteNum(m.scale);
  if (RTrim(lines[7]) != kCompressedWord && RTrim(lines[7]) != kPlainWord)
    return "line 8 is neither Compressed nor Plain";
  return "";
}

}  // namespace

// The text must be the one that decoded was made from, since the line count is compared with the
// line numbers in its problems. One verdict is given, in this order: an unusable head, truncation,
// too many points, unreadable lines.
MapFileVerdict JudgeMapFile(std::string_view text, MapFileDecode& decoded) {
  MapFileVerdict v;
  const auto lines = SplitLines(text);
  const auto say = [&](MapDamage damage, std::string reason) {
    v.damage = damage;
    v.reason = std::move(reason);
  };
  // all_of is true for an empty list, so a file of zero bytes is Empty too and not Truncated.
  if (std::all_of(lines.begin(), lines.end(), IsBlankLine)) {
    say(MapDamage::Empty, "empty file");
  } else if (lines.size() < 8) {
    say(MapDamage::Truncated, "truncated inside its head lines");
  } else {
    // The head places every point: a reference off the globe, a scale that
    // is not a positive number or an unknown point encoding means the rest
    // cannot be drawn where it belongs.
    const std::string bad = BadHeadReason(lines, decoded.map);
    if (!bad.empty()) say(MapDamage::BadHeader, "bad header: " + bad);
  }
  if (v.damage == MapDamage::BadHeader || v.damage == MapDamage::Empty ||
      (v.damage == MapDamage::Truncated && lines.size() < 8)) {
    // Only points and labels are emptied; the head values and the problem list stay as decoded.
    decoded.map.points.clear();
    decoded.map.labels.clear();
    return v;
  }
  // A file cut short ends in the middle of a line (one that does not read)
  // or between a separator and its code; a whole file ends with a line end.
  const bool endsInLine = !text.empty() && text.back() != '\n' && text.back() != '\x1a';
  const int lastLine = static_cast<int>(lines.size());
  bool lastLineBad = false;
  for (const MapFileProblem& p : decoded.problems)
    if (p.line >= lastLine) lastLineBad = true;
  // The second test looks for the word "separator" in the last problem text written by
  // DecodeMapFile, so rewording those messages changes this verdict. A bad last line alone is not
  // enough: with a proper line end and another message it counts under BadLines.
  if (lastLineBad && (endsInLine || decoded.problems.back().what.find("separator") != std::string::npos)) {
    say(MapDamage::Truncated, "truncated at line " + std::to_string(lastLine));
  } else if (decoded.truncatedPoints) {
    say(MapDamage::TooManyPoints,
        "too many points (the first " + std::to_string(kMaxMapPoints) + " drawn)");
  } else if (!decoded.problems.empty()) {
    say(MapDamage::BadLines, std::to_string(decoded.problems.size()) + " unreadable lines, first at line " +
                                 std::to_string(decoded.problems.front().line));
  }
  return v;
}

// On an error the text written up to that point stays in out.text, so callers must look at error
// before they use text.
MapFileEncode EncodeMapFile(const MapFileData& map) {
  MapFileEncode out;
  const bool compressed = map.encoding == PointEncoding::Compressed;
  const double heads[7] = {map.refLat,   map.refLon,   map.scale,   map.spare[0],
                           map.spare[1], map.spare[2], map.spare[3]};
  std::string& t = out.text;
  for (int i = 0; i < 7; ++i) {
    t += HeadText(heads[i], map.headComments[i]);
    t += kCrLf;
  }
  t += compressed ? kCompressedWord : kPlainWord;
  t += kCrLf;
  if (static_cast<int>(map.points.size()) > kMaxMapPoints) {
    out.error = "more points than a map slot holds";
    return out;
  }
  if (static_cast<int>(map.labels.size()) > kMaxMapLabels) {
    out.error = "more labels than a map slot holds";
    return out;
  }
  const std::size_t n = map.points.size();
  // Decides whether the loop itself writes the end separator that the labels need.
  const bool endsWithSeparator = n > 0 && map.points[n - 1].x == 0;
  for (std::size_t i = 0; i < n; ++i) {
    const MapPoint p = map.points[i];
    if (p.x == 0) {
      if (p.y < kPlainMinY || p.y > kPlainMaxY) {
        out.error = "feature code out of range at point " + std::to_string(i + 1);
        return out;
      }
      // A separator that is the last point gets the "-1" form, which sends the reader on to the
      // labels. Points (0,5), (100,50), (0,0) come out as " 0,0", code 5, the point, " 0,-1", code
      // 0.
      t += (i + 1 == n) ? kEndSeparator : kSeparator;
      t += kCrLf;
      t += Str(p.y);
      t += kCrLf;
      continue;
    }
    if (compressed) {
      // EncodeCompressedPoint relies on this check. X starts at 1 because 0 was handled above as a
      // separator.
      if (p.x < 1 || p.x > kCompressedMaxX || p.y < 0 || p.y > kCompressedMaxY) {
        out.error = "point " + std::to_string(i + 1) + " does not fit the compressed encoding";
        return out;
      }
      t += EncodeCompressedPoint(p);
    } else {
      if (p.x < 1 || p.x > kPlainMaxX || p.y < kPlainMinY || p.y > kPlainMaxY) {
        out.error = "point " + std::to_string(i + 1) + " out of range";
        return out;
      }
      t += std::to_string(p.x) + "," + std::to_string(p.y);
    }
    t += kCrLf;
  }
  if (!map.labels.empty() && !endsWithSeparator) {
    // Labels are only found after the end separator; one is added so they
    // are not read as points.
    t += kEndSeparator;
    t += kCrLf;
    t += Str(0);
    t += kCrLf;
  }
  for (const MapLabel& label : map.labels) {
    // The name is cleaned at this place because it is written without quotes: a comma left in it
    // would shift every field after it.
    t += CleanLabelName(label.name) + "," + WriteNum(label.lat) + "," + WriteNum(label.lon) +
         "," + WriteNum(label.maxRange);
    t += kCrLf;
  }
  return out;
}

MapListDecode DecodeMapList(std::string_view text) {
  MapListDecode out;
  MapList& list = out.list;
  auto lines = SplitLines(text);
  auto problem = [&](std::size_t index, std::string what) {
    out.problems.push_back({static_cast<int>(index + 1), std::move(what)});
  };
  // The number on the fourth head line is read but not kept. It goes into a local, so the loop can
  // treat all four lines alike while the comment is still stored.
  double* heads[4] = {&list.defaultLat, &list.defaultLon, &list.defaultRange, nullptr};
  double unused = 0;
  heads[3] = &unused;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i >= lines.size()) {
      problem(i, "map list ends inside its four head lines");
      return out;
    }
    HeadLine head = ParseHeadLine(lines[i]);
    *heads[i] = head.value;
    list.headComments[i] = head.comment;
  }
  // A first reading of 0, as from a line without a number, turns into 8192 here.
  list.defaultRange = RoundRangeDown(list.defaultRange);
  list.newUserHint = Instr(list.headComments[0], "DEFAULT") > 14;
  const std::string& fourth = list.headComments[3];
  // 24 is the 7 characters of the tag plus 17 symbols. With any other length the comment is left
  // as plain text and ssidSymbols stays empty.
  if (fourth.size() == 24 && fourth.starts_with(kSymbolsTag)) {
    list.ssidSymbols = fourth.substr(kSymbolsTag.size(), 17);
  }

  std::size_t i = 4;
  for (; i < lines.size(); ++i) {
    if (RTrim(lines[i]) == kBeginLine) break;
    list.preamble.emplace_back(lines[i]);
  }
  if (i >= lines.size()) {
    // Here i equals the number of lines, so the problem is reported one line past the end. The
    // head values and the preamble are still returned.
    problem(i, "map list has no \"* BEGIN *\" line, so it names no maps");
    return out;
  }
  for (++i; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (IsBlankLine(line)) continue;
    if (static_cast<int>(list.entries.size()) >= kMaxMapListEntries) {
      problem(i, "entries after the 170th are not read");
      break;
    }
    // The limit of five leaves any commas after the range inside the comment.
    auto fields = SplitFields(line, 5);
    std::string name = Trim(fields[0]);
    // A name that starts with a star marks a remark line, which is skipped without a report. This
    // comes before the field checks, as a remark need not have any numbers.
    if (name.starts_with('*')) continue;
    if (fields.size() < 4 || !HasNumber(fields[1]) || !HasNumber(fields[2]) ||
        !HasNumber(fields[3])) {
      problem(i, "map entry needs name, latitude, longitude and range");
      continue;
    }
    if (name.empty() || static_cast<int>(name.size()) > kMapNameLength) {
      problem(i, "map name must have 1 to 12 characters");
      continue;
    }
    MapListEntry entry;
    entry.name = Pad(name, kMapNameLength);
    entry.lat = Val(fields[1]);
    entry.lon = Val(fields[2]);
    entry.range = Val(fields[3]);
    if (fields.size() > 4) entry.comment = std::string(fields[4]);
    list.entries.push_back(std::move(entry));
  }
  list.tooMany = static_cast<int>(list.entries.size()) >= kMapListWarnEntries;
  return out;
}

// Refuses whatever DecodeMapList would read differently, instead of writing a list that changes on
// the next load. After an error the text is incomplete.
MapFileEncode EncodeMapList(const MapList& list) {
  MapFileEncode out;
  if (static_cast<int>(list.entries.size()) > kMaxMapListEntries) {
    out.error = "more map entries than the map list table holds";
    return out;
  }
  std::string& t = out.text;
  // The fourth number is written as 0, since reading does not keep it. ssidSymbols and newUserHint
  // are not written either: reading derives them from the head comments, so a change has to be
  // made there.
  const double heads[4] = {list.defaultLat, list.defaultLon, list.defaultRange, 0};
  for (int i = 0; i < 4; ++i) {
    t += HeadText(heads[i], list.headComments[i]);
    t += kCrLf;
  }
  for (const std::string& line : list.preamble) {
    // Uses the same trimmed comparison as the reader, which would stop at this line and take the
    // rest of the preamble for entries.
    if (RTrim(line) == kBeginLine) {
      out.error = "a preamble line would end the head early";
      return out;
    }
    t += line;
    t += kCrLf;
  }
  t += kBeginLine;
  t += kCrLf;
  for (const MapListEntry& entry : list.entries) {
    // Takes off the blanks that pad the stored name to 12 characters, so the length test below
    // counts only the name itself.
    std::string name = Trim(entry.name);
    if (name.empty() || static_cast<int>(name.size()) > kMapNameLength ||
        name.find(',') != std::string::npos || name.starts_with('*')) {
      out.error = "map name \"" + name + "\" cannot be written";
      return out;
    }
    t += name + "," + WriteNum(entry.lat) + "," + WriteNum(entry.lon) + "," +
         WriteNum(entry.range);
    if (!entry.comment.empty()) t += "," + entry.comment;
    t += kCrLf;
  }
  return out;
}

}  // namespace velk
