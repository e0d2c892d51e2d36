// Reading and writing element sets: the ZODAR blocks of "VLK.ORB" and the
// two lines of a NASA set, column by column and bounds-safe, since element
// files come from anywhere.
#include "satellite/Elements.h"

#include <cmath>
#include <cstdio>

#include "core/Basic.h"
#include "platform/StationDir.h"

namespace velk {

namespace {

// Counts the lines below the name, checksum included, so a whole block is 13 lines.
constexpr int kZodarLinesAfterName = 12;
constexpr int kNameLength = 16;
constexpr int kCatalogLength = 6;

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// "95247.2021912": the year's two digits, then the day.
void TakeEpochText(SatElement& e, std::string_view text) {
  // Leading blanks must go first, since the split goes by position: "95" becomes 1995 and
  // "247.2021912" the day.
  const std::string t = LTrim(text);
  e.epochYear = EpochYearFromTwoDigits(static_cast<int>(Val(Left(t, 2))));
  e.epochDay = Val(Mid(t, 3));
}

}  // namespace

double EpochYearFromTwoDigits(int twoDigits) {
  // The second remainder brings negative input into 0 to 99 as well: -5 gives 95, hence 1995. The
  // century turns at 57, so 57 is 1957 and 56 is 2056.
  const int yy = ((twoDigits % 100) + 100) % 100;
  return yy >= 57 ? 1900 + yy : 2000 + yy;
}

void SetDefaultElements(SatelliteState& sat) {
  // Every slot is cleared first, so nothing from an earlier load survives. The sets filled in here
  // start at index 1, not 0.
  for (auto& e : sat.elements) e = SatElement{};
  sat.elements[1].catalog = "16609";
  sat.elements[2].catalog = "20440";
  sat.elements[3].catalog = "21807";
  // Three satellites are named for tracking by catalog number, but only the first gets orbital
  // values here, which is why satsLoaded is 1.
  sat.satsTracked = 3;
  SatElement& mir = sat.elements[1];
  mir.name = "MIR";
  mir.epochYear = 1995;
  mir.epochDay = 247.2021912;
  mir.inclination = Single(51.6459);
  mir.node = Single(122.0823);
  mir.eccentricity = Single(0.0003414);
  mir.perigee = Single(62.1935);
  mir.meanAnomaly = Single(297.9402);
  mir.meanMotion = 15.57354527;
  mir.decay = 2.788E-05;
  mir.epochRev = 54524;
  sat.satsLoaded = 1;
}

// Returns what follows the first colon, skipping one separator character: in "Satellite: MIR" the
// colon is column 10 and the value starts at column 12. A line without a colon gives an empty
// value.
std::string ZodarValue(std::string_view line) {
  const int colon = Instr(line, ":");
  if (colon == 0) return "";
  return Mid(line, colon + 2);
}

std::vector<SatElement> ReadZodarBlocks(std::string_view contents) {
  const std::vector<std::string> lines = SplitLines(contents);
  std::vector<SatElement> blocks;
  const std::size_t count = lines.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Upper(Left(lines[i], 10)) != "SATELLITE:") continue;
    // Stopping is enough, because any later header would have even fewer lines after it. A header
    // at index 0 needs at least 13 lines in the file.
    if (i + kZodarLinesAfterName >= count) break;  // cut short by the end of the file
    auto value = [&](std::size_t k) { return ZodarValue(lines[i + k]); };
    SatElement e;
    e.name = Left(Trim(value(0)), kNameLength);
    e.catalog = RTrim(Left(LTrim(value(1)), kCatalogLength));
    TakeEpochText(e, value(2));
    e.elementSet = LTrim(value(3));
    e.inclination = Single(Val(value(4)));
    e.node = Single(Val(value(5)));
    e.eccentricity = Single(Val(value(6)));
    e.perigee = Single(Val(value(7)));
    e.meanAnomaly = Single(Val(value(8)));
    e.meanMotion = Val(value(9));
    e.decay = Val(value(10));
    e.epochRev = Single(Val(value(11)));
    // Line 12 after the name is the checksum, read and not used.
    blocks.push_back(std::move(e));
    // Together with the loop's own step this lands just past the checksum: a block starting at 0
    // resumes the search at 13. Blank lines between blocks fail the header test and are passed
    // over.
    i += kZodarLinesAfterName;
  }
  return blocks;
}

std::string ZodarBlock(const SatElement& e) {
  const auto& L = kZodarLabels;
  char year[16];
  // The year needs its leading zero because TakeEpochText always takes two characters for it; 2005
  // must be written "05".
  std::snprintf(year, sizeof year, "%02d", static_cast<int>(std::fmod(std::fabs(e.epochYear), 100.0)));
  std::string out;
  auto line = [&](std::string_view label, std::string_view value) {
    out += label;
    out += value;
    out += "\r\n";
  };
  line(L[0], e.name);
  line(L[1], e.catalog);
  // StrDouble puts a blank before a positive number, and Mid from 2 drops it so the day joins the
  // year: "95" and " 247.2021912" make "95247.2021912".
  line(L[2], std::string(year) + Mid(StrDouble(e.epochDay), 2));
  line(L[3], e.elementSet);
  line(L[4], PrintNum(e.inclination));
  line(L[5], PrintNum(e.node));
  line(L[6], PrintNum(e.eccentricity));
  line(L[7], PrintNum(e.perigee));
  line(L[8], PrintNum(e.meanAnomaly));
  line(L[9], StrDouble(e.meanMotion) + " ");
  line(L[10], StrDouble(e.decay) + " ");
  line(L[11], PrintNum(e.epochRev));
  line(L[12], " 0");
  out += "\r\n";
  return out;
}

// Fields are cut by fixed 1-based columns, so the line must arrive with its leading characters
// intact. Only the epoch and decay are filled; name, catalog number and the rest stay as the
// caller left them.
void TakeTwoLine1(SatElement& e, std::string_view line1) {
  e.epochYear = EpochYearFromTwoDigits(static_cast<int>(Val(Mid(line1, 19, 2))));
  e.epochDay = Val(Mid(line1, 21, 12));
  e.decay = Val(Mid(line1, 34, 10));
}

void TakeTwoLine2(SatElement& e, std::string_view line2) {
  e.inclination = Single(Val(Mid(line2, 9, 8)));
  e.node = Single(Val(Mid(line2, 18, 8)));
  // The column holds digits only, with the decimal point implied: "0003414" is read as .0003414.
  e.eccentricity = Single(Val("." + Mid(line2, 27, 7)));
  e.perigee = Single(Val(Mid(line2, 35, 8)));
  e.meanAnomaly = Single(Val(Mid(line2, 44, 8)));
  // The width of 11 matters because the revolution number follows directly at column 64; a wider
  // cut would run its digits into the mean motion.
  e.meanMotion = Val(Mid(line2, 53, 11));
  e.epochRev = Single(Val(Mid(line2, 64, 5)));
}

bool UsableElements(const SatElement& e) {
  // The eccentricity needs no isfinite test: a NaN fails both comparisons and an infinity fails
  // one. Mean motion must be above zero, so an empty or unreadable field that Val turns into 0
  // rejects the set.
  return std::isfinite(e.meanMotion) && e.meanMotion > 0 && e.eccentricity >= 0 && e.eccentricity < 1 &&
         std::isfinite(e.decay) && std::isfinite(e.epochDay) && std::isfinite(e.inclination) &&
         std::isfinite(e.node) && std::isfinite(e.perigee) && std::isfinite(e.meanAnomaly) &&
         std::isfinite(e.epochRev);
}

std::string StrDouble(double x) {
  // A value that is not finite is written as zero, so the text never contains "nan" or "inf".
  if (!std::isfinite(x)) return " 0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.16g", x);
  std::string t = buf;
  // The exponent as BASIC prints it: a capital E and two digits.
  const std::size_t e = t.find('e');
  if (e != std::string::npos) {
    std::string mant = t.substr(0, e);
    std::string ex = t.substr(e + 1);
    const char sign = ex[0] == '-' ? '-' : '+';
    if (ex[0] == '-' || ex[0] == '+') ex.erase(0, 1);
    while (ex.size() > 2 && ex[0] == '0') ex.erase(0, 1);
    // 2.788e-05 becomes " 2.788E-05"; a three-digit exponent such as 100 keeps all its digits.
    if (ex.size() < 2) ex = "0" + ex;
    t = mant + "E" + sign + ex;
  }
  bool negative = false;
  // The sign is set aside so that the zero before the point can be dropped for negative numbers
  // too: 0.5 gives " .5" and -0.5 gives "-.5".
  if (!t.empty() && t[0] == '-') {
    negative = true;
    t.erase(0, 1);
  }
  if (t.size() > 1 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
  return (negative ? "-" : " ") + t;
}

}  // namespace velk
