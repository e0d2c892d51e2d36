// The BASIC-style text and number conversions that every record, packet and
// file of the station rests on. Records are fixed-width text with numbers
// inside them as text, so these few routines decide what goes on the air and
// into the files; they live here, once, and nowhere else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

// MID(s, p, n): n characters from the 1-based position p; bounds-safe (a
// position past the end gives "", p < 1 is taken as 1).
std::string Mid(std::string_view s, int position, int count = 0x7fffffff);
// The same characters as Mid, seen in place: for reading a field of a record
// without copying it. The view lives as long as s.
std::string_view MidView(std::string_view s, int position, int count = 0x7fffffff);
std::string Left(std::string_view s, int count);
std::string Right(std::string_view s, int count);
// The 1-based column `position` of s as one character, or a blank when past the end.
char Col(std::string_view s, int position);
// Writes text into s at 1-based position p (MID$ statement): s keeps its
// length; characters that would land before column 1 or past its end are
// not written.
void SetMid(std::string& s, int position, std::string_view text);
// LEFT$(text + SPACE$(width), width): blank-padded or cut to width.
std::string Pad(std::string_view text, int width);
std::string RTrim(std::string_view s);
// The same, seen in place.
std::string_view RTrimView(std::string_view s);
std::string LTrim(std::string_view s);
std::string Upper(std::string_view s);
// INSTR(start, s, what): 1-based position of what in s from start, 0 when absent.
int Instr(int start, std::string_view s, std::string_view what);
inline int Instr(std::string_view s, std::string_view what) { return Instr(1, s, what); }

// VAL: the value of the number at the start of s; leading blanks (and blanks
// inside the number, as BASIC allows) skipped; an exponent may be written
// E or D; "&H" and "&O" read hexadecimal and octal. 0 when there is none,
// or when the number lies beyond the range of a double.
double Val(std::string_view s);
// INT: largest whole number not above x.
double Int(double x);
// CINT: nearest whole number, halves to even.
long Cint(double x);
// x as a single-precision value, the precision every real of the station has.
double Single(double x);

// The number print form (STR$): a leading blank when not negative, the
// shortest form of the single-precision value with up to 7 significant
// digits, no leading zero before the point (".5"), exponent form when the
// value needs it ("1E+08", "1.5E-07").
std::string Str(double x);
// The printed variant (PRINT): Str(x) followed by a blank.
std::string PrintNum(double x);
// The number without any blank (WRITE): Str(x) with the leading blank removed.
std::string WriteNum(double x);

// A line of a data file in the W style: items separated by commas, texts in
// double quotes, numbers without blanks.
class DataLine {
 public:
  DataLine& Text(std::string_view text);
  DataLine& Num(double x);
  // A whole number (a long integer) in all its digits, never in exponent form.
  DataLine& Whole(long x);
  const std::string& Line() const { return line_; }

 private:
  std::string line_;
};

// A line of a data file in the P style: text as it is, numbers in the print form.
class PrintLine {
 public:
  PrintLine& Text(std::string_view text);
  PrintLine& Num(double x);
  // A whole number in all its digits, with the blanks of the print form.
  PrintLine& Whole(long x);
  const std::string& Line() const { return line_; }

 private:
  std::string line_;
};

// Reads the items of a text file the way BASIC's INPUT # does (items separated
// by commas or line ends, quoted texts, leading and trailing blanks dropped)
// and whole lines the way LINE INPUT # does. Reading past the end or a
// malformed number is an error the caller sees through ok().
class ItemReader {
 public:
  explicit ItemReader(std::string_view contents);
  bool AtEnd() const;
  // Next item as text (quotes removed); sets !ok() past the end.
  std::string Text();
  // Next item as a number; sets !ok() past the end, for a non-number, and
  // for a number beyond the single-precision range (an overflow).
  double Num();
  // Rest of the current line, or the next whole line.
  std::string WholeLine();
  bool ok() const { return ok_; }

 private:
  std::string data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace velk
