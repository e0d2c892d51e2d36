// The BASIC-style text and number conversions of the station: bounds-safe
// MID/LEFT/RIGHT, VAL, CINT, the number print form, and the two line styles
// of the station's text files with their item reader.
#include "core/Basic.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velk {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// BASIC skips blanks anywhere inside a number ("1 2" reads 12), so the
// scanner looks past them; line feeds and tabs count as blanks for VAL.
bool IsValSkip(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Hexadecimal and octal constants ("&H1F", "&O17", "&17") read as BASIC
// integers: four digits or fewer are a 16-bit signed value, more a 32-bit one.
double RadixValue(std::string_view s, std::size_t i) {
  int radix = 8;
  if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
    radix = 16;
    ++i;
  } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
    ++i;
  }
  std::uint64_t value = 0;
  int digits = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsValSkip(c)) continue;
    int d = -1;
    if (IsDigit(c)) d = c - '0';
    else if (radix == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (radix == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0 || d >= radix) break;
    value = (value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d)) & 0xffffffffu;
    ++digits;
  }
  if (value <= 0xffff && digits <= (radix == 16 ? 4 : 6)) {
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
  }
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Collects the characters of the decimal number at s[i..] without the blanks
// BASIC skips, in a form from_chars reads; `end` is where the scan stopped.
std::string NumberText(std::string_view s, std::size_t i, std::size_t& end) {
  std::string text;
  auto skip = [&] {
    while (i < s.size() && IsValSkip(s[i])) ++i;
  };
  skip();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') text += '-';
    ++i;
  }
  bool anyDigit = false;
  for (skip(); i < s.size() && IsDigit(s[i]); ++i, skip()) {
    text += s[i];
    anyDigit = true;
  }
  if (i < s.size() && s[i] == '.') {
    text += '.';
    ++i;
    for (skip(); i < s.size() && IsDigit(s[i]); ++i, skip()) {
      text += s[i];
      anyDigit = true;
    }
  }
  if (!anyDigit) {
    end = i;
    return "";
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    while (j < s.size() && IsValSkip(s[j])) ++j;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      if (s[j] == '-') exponent += '-';
      ++j;
    }
    bool expDigit = false;
    int expDigits = 0;
    for (; j < s.size(); ++j) {
      if (IsValSkip(s[j])) continue;
      if (!IsDigit(s[j])) break;
      expDigit = true;
      // More than a handful of exponent digits is out of range anyway.
      if (expDigits < 6 && !(expDigits == 0 && s[j] == '0')) {
        exponent += s[j];
        ++expDigits;
      }
    }
    if (expDigit) {
      if (expDigits == 0) exponent += '0';
      text += exponent;
    }
    // "1E" or "1E+" without digits reads as 1: the letter ends the number.
    i = expDigit ? j : i + 1;
  }
  end = i;
  return text;
}

// Value of the decimal number at the start of s; `end` tells where it
// stopped, `overflow` whether the number lies beyond the machine's range.
double ScanNumber(std::string_view s, std::size_t& end, bool& overflow) {
  overflow = false;
  std::size_t i = 0;
  while (i < s.size() && IsValSkip(s[i])) ++i;
  if (i + 1 < s.size() && s[i] == '&') {
    end = s.size();
    return RadixValue(s, i + 1);
  }
  // Most fields are a few plain digits, perhaps with a point, to their end:
  // read at once. The quotient of two exact values is the correctly rounded
  // value of the decimal, as the full reading gives it.
  {
    static constexpr double kTens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t mantissa = 0;
    int digits = 0, fraction = -1;
    std::size_t j = i;
    for (; j < s.size() && digits <= 15; ++j) {
      if (IsDigit(s[j])) {
        mantissa = mantissa * 10 + (s[j] - '0');
        ++digits;
        if (fraction >= 0) ++fraction;
      } else if (s[j] == '.' && fraction < 0) {
        fraction = 0;
      } else {
        break;
      }
    }
    if (j == s.size() && digits >= 1 && digits <= 15) {
      end = j;
      return static_cast<double>(mantissa) / kTens[fraction > 0 ? fraction : 0];
    }
  }
  const std::string text = NumberText(s, i, end);
  if (text.empty()) return 0;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number beyond the range of the machine is no number the station can use.
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone then; strtod tells underflow (a
    // value too small to hold, read as 0) from overflow.
    if (std::fabs(std::strtod(text.c_str(), nullptr)) < 1) return 0;
  }
  if (result.ec != std::errc() || !std::isfinite(value)) {
    overflow = true;
    return 0;
  }
  return value;
}

}  // namespace

std::string Mid(std::string_view s, int position, int count) { return std::string(MidView(s, position, count)); }

std::string_view MidView(std::string_view s, int position, int count) {
  if (position < 1) position = 1;
  if (count <= 0 || static_cast<std::size_t>(position) > s.size()) return {};
  const std::size_t start = static_cast<std::size_t>(position - 1);
  return s.substr(start, static_cast<std::size_t>(count));
}

std::string Left(std::string_view s, int count) {
  if (count <= 0) return "";
  return std::string(s.substr(0, static_cast<std::size_t>(count)));
}

std::string Right(std::string_view s, int count) {
  if (count <= 0) return "";
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(count));
  return std::string(s.substr(s.size() - n));
}

char Col(std::string_view s, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > s.size()) return ' ';
  return s[static_cast<std::size_t>(position - 1)];
}

void SetMid(std::string& s, int position, std::string_view text) {
  // Characters that would land before column 1 or past the end are clipped.
  for (std::size_t k = 0; k < text.size(); ++k) {
    const long column = static_cast<long>(position) + static_cast<long>(k);
    if (column < 1) continue;
    if (static_cast<std::size_t>(column) > s.size()) break;
    s[static_cast<std::size_t>(column - 1)] = text[k];
  }
}

std::string Pad(std::string_view text, int width) {
  if (width <= 0) return "";
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string RTrim(std::string_view s) { return std::string(RTrimView(s)); }

std::string_view RTrimView(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string LTrim(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

int Instr(int start, std::string_view s, std::string_view what) {
  if (start < 1) start = 1;
  if (s.empty() || static_cast<std::size_t>(start) > s.size()) return 0;
  const std::size_t at = s.find(what, static_cast<std::size_t>(start - 1));
  if (at == std::string_view::npos) return 0;
  return static_cast<int>(at) + 1;
}

double Val(std::string_view s) {
  std::size_t end = 0;
  bool overflow = false;
  return ScanNumber(s, end, overflow);
}

double Int(double x) { return std::floor(x); }

long Cint(double x) {
  if (std::isnan(x)) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  const double r = std::nearbyint(x);
  if (r >= static_cast<double>(std::numeric_limits<long>::max())) return std::numeric_limits<long>::max();
  if (r <= static_cast<double>(std::numeric_limits<long>::min())) return std::numeric_limits<long>::min();
  return static_cast<long>(r);
}

double Single(double x) {
  if (std::isnan(x)) return x;
  const double limit = static_cast<double>(std::numeric_limits<float>::max());
  if (x > limit) return limit;
  if (x < -limit) return -limit;
  return static_cast<double>(static_cast<float>(x));
}

std::string Str(double x) {
  if (std::isnan(x)) x = 0;
  const double v = Single(x);
  if (v == 0) return " 0";
  // A whole number of up to seven digits prints as its digits: the common
  // case (angles, counts) without the formatting below.
  if (std::fabs(v) < 1e7 && v == std::trunc(v)) {
    char buf[16];
    const auto magnitude = static_cast<long>(std::fabs(v));
    const auto done = std::to_chars(buf + 1, buf + sizeof buf, magnitude);
    buf[0] = v < 0 ? '-' : ' ';
    return std::string(buf, done.ptr);
  }
  // Seven significant digits, as single precision prints.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(v));
  // buf is "d.dddddde[+-]xx".
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, buf + 8);
  const int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  std::string out = v < 0 ? "-" : " ";
  // Fixed form while it needs no more than seven digits; beyond that the
  // exponent form, as BASIC prints a single-precision number.
  const bool fixed = exponent >= 0 ? exponent < 7 : (-exponent - 1) + n <= 7;
  if (fixed) {
    if (exponent >= 0) {
      const int intDigits = exponent + 1;
      if (n <= intDigits) {
        out += digits + std::string(static_cast<std::size_t>(intDigits - n), '0');
      } else {
        out += digits.substr(0, static_cast<std::size_t>(intDigits)) + "." +
               digits.substr(static_cast<std::size_t>(intDigits));
      }
    } else {
      out += "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (n > 1) out += "." + digits.substr(1);
  char expText[16];
  std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += expText;
  return out;
}

std::string PrintNum(double x) { return Str(x) + " "; }

std::string WriteNum(double x) {
  std::string s = Str(x);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

DataLine& DataLine::Text(std::string_view text) {
  if (!line_.empty()) line_ += ',';
  line_ += '"';
  // A double quote cannot be written inside a quoted item (the reader would
  // end the item there), so it is kept as a single quote.
  for (char c : text) line_ += (c == '"') ? '\'' : c;
  line_ += '"';
  return *this;
}

DataLine& DataLine::Num(double x) {
  if (!line_.empty()) line_ += ',';
  line_ += WriteNum(x);
  return *this;
}

DataLine& DataLine::Whole(long x) {
  if (!line_.empty()) line_ += ',';
  line_ += std::to_string(x);
  return *this;
}

PrintLine& PrintLine::Whole(long x) {
  line_ += (x < 0 ? "" : " ") + std::to_string(x) + " ";
  return *this;
}

PrintLine& PrintLine::Text(std::string_view text) {
  line_ += text;
  return *this;
}

PrintLine& PrintLine::Num(double x) {
  line_ += PrintNum(x);
  return *this;
}

ItemReader::ItemReader(std::string_view contents) : data_(contents) {}

bool ItemReader::AtEnd() const { return pos_ >= data_.size(); }

namespace {

// Consumes one line end ("\r\n", "\r" or "\n") at pos.
void SkipLineEnd(const std::string& d, std::size_t& pos) {
  if (pos < d.size() && d[pos] == '\r') {
    ++pos;
    if (pos < d.size() && d[pos] == '\n') ++pos;
  } else if (pos < d.size() && d[pos] == '\n') {
    ++pos;
  }
}

// After an item: blanks, then a comma or a line end ends it.
void SkipSeparator(const std::string& d, std::size_t& pos) {
  while (pos < d.size() && IsBlank(d[pos])) ++pos;
  if (pos < d.size() && d[pos] == ',') {
    ++pos;
  } else {
    SkipLineEnd(d, pos);
  }
}

// Before an item: INPUT # passes over blanks and line ends.
void SkipToItem(const std::string& d, std::size_t& pos) {
  while (pos < d.size() && (IsBlank(d[pos]) || IsLineEnd(d[pos]))) ++pos;
}

}  // namespace

std::string ItemReader::Text() {
  SkipToItem(data_, pos_);
  if (AtEnd()) {
    ok_ = false;
    return "";
  }
  std::string item;
  if (data_[pos_] == '"') {
    ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && !IsLineEnd(data_[pos_])) item += data_[pos_++];
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the separator is dropped.
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  } else {
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) item += data_[pos_++];
    while (!item.empty() && IsBlank(item.back())) item.pop_back();
  }
  SkipSeparator(data_, pos_);
  return item;
}

double ItemReader::Num() {
  SkipToItem(data_, pos_);
  if (AtEnd()) {
    ok_ = false;
    return 0;
  }
  // A number ends at a blank, a comma or a line end.
  std::size_t start = pos_;
  while (pos_ < data_.size() && !IsBlank(data_[pos_]) && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  const std::string_view token(data_.data() + start, pos_ - start);
  SkipSeparator(data_, pos_);
  if (token.empty()) return 0;  // an empty item reads as 0
  std::size_t end = 0;
  bool overflow = false;
  const double value = ScanNumber(token, end, overflow);
  // Every number of the station is single precision: a value past its range
  // is an overflow, not a number to carry on with.
  if (overflow || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    ok_ = false;
    return 0;
  }
  const bool radix = token.size() > 1 && token[0] == '&';
  if (!radix && end != token.size()) {
    ok_ = false;
    return 0;
  }
  if (!radix) {
    bool anyDigit = std::any_of(token.begin(), token.end(), [](char c) { return IsDigit(c); });
    if (!anyDigit) {
      ok_ = false;
      return 0;
    }
  }
  return value;
}

std::string ItemReader::WholeLine() {
  if (AtEnd()) {
    ok_ = false;
    return "";
  }
  std::string line;
  while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) line += data_[pos_++];
  SkipLineEnd(data_, pos_);
  return line;
}

}  // namespace velk
