#include "decode/GridSquare.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Basic.h"
#include "decode/Report.h"

namespace velk {

namespace {

// Character code of column p of t, 0 when the column is absent.
int Asc(std::string_view t, int p) {
  if (p < 1 || static_cast<std::size_t>(p) > t.size()) return 0;
  return static_cast<unsigned char>(t[static_cast<std::size_t>(p - 1)]);
}

bool IsDigit(int code) { return code >= '0' && code <= '9'; }

std::string ThreeDigits(int value) { return Right("00" + WriteNum(value), 3); }

// A spread by callsign kept inside a cell `size` degrees wide, clear of its
// edges by `margin`: a spread past the far edge wraps round to the near one.
double InsideCell(double spread, double size, double margin) {
  const double room = size - 2 * margin;
  double m = std::fmod(spread - margin, room);
  if (m < 0) m += room;
  return margin + m;
}

}  // namespace

bool IsBracketedLocator(std::string_view info) {
  std::size_t length = 0;
  if (info.size() >= 8 && info[7] == ']') length = 6;
  else if (info.size() >= 6 && info[5] == ']') length = 4;
  if (info.empty() || info[0] != '[' || length == 0) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(info[i + 1])));
    const bool valid = i < 2 ? (c >= 'A' && c <= 'R') : i < 4 ? (c >= '0' && c <= '9') : (c >= 'A' && c <= 'X');
    if (!valid) return false;
  }
  return true;
}

GridResult ReadGridSquare(std::string_view line, int& q, std::string_view call10, GridPlace place) {
  GridResult out;
  const bool destination = place == GridPlace::DestinationToo;
  const std::string t = Upper(Mid(line, q + 1, 8));
  double lon = 1480 - 20.0 * Asc(t, 2);
  double lat = 10.0 * Asc(t, 3) - 740;
  bool valid = false;
  if (IsDigit(Asc(t, 4)) && IsDigit(Asc(t, 5))) {
    lon -= 2.0 * (Asc(t, 4) - 48);
    lat += Asc(t, 5) - 48;
    valid = true;
  }
  const int c1 = Asc(call10, 1), c2 = Asc(call10, 2), c3 = Asc(call10, 3), c4 = Asc(call10, 4);
  if (Col(t, 8) == ']' || destination) {
    lon -= (5.0 * Asc(t, 6) - 325) / 60 + 0.02;
    lat += (Asc(t, 7) - 65) * 2.5 / 60 + 0.01;
    lon -= (c3 + c4 - 110) / 1200.0;
    lat += (c1 + c2 - 110) / 2400.0;
    const int n = static_cast<int>(line.size());
    const int k = Instr(line, "^");
    if ((q + 11 == n && k == q + 9) || (k == q + 11 && n == q + 13)) {
      if (Col(line, q + 8) == '/') q += 2;
      // The codes are the two characters after the "^", in either form.
      int h = Asc(line, k + 1) - 48;
      if (h > 16) h -= 7;
      const int p = Asc(line, k + 2) - 48;
      const int power = (p > 0 && p < 10) ? 10 * p * p : 0;
      const int heading = (h > 0 && h < 37) ? h * 10 : 0;
      out.comment = "?" + ThreeDigits(heading) + "/" + ThreeDigits(power) + " watts Meteor Scatter!";
    } else {
      out.comment = "?" + Mid(line, q + 9);
    }
    out.kind = kGridKindSix;
  } else {
    lon -= InsideCell(0.5 + (c3 + c4 - 96) / 32.0, 2, 0.05);
    lat += InsideCell((c1 + c2 - 110) / 96.0, 1, 0.025);
    out.comment = "q" + Mid(line, q + 7);
    out.kind = kGridKindFour;
  }
  if (std::fabs(lon) < 180 && std::fabs(lat) < 90 && valid) {
    const LatLonTexts texts = LatLonText(lat, lon);
    out.posText = "/" + texts.latText + "/" + texts.lonText;
    // The locator is coarser than the text: the digits it cannot give are blanked.
    if (out.kind == kGridKindSix) {
      SetMid(out.posText, 8, " ");
      SetMid(out.posText, 18, " ");
    } else {
      SetMid(out.posText, 6, ".  ");
      SetMid(out.posText, 16, ".  ");
    }
  } else {
    out.posText.clear();
    out.comment = "c";
  }
  return out;
}

}  // namespace velk
