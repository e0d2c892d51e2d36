#include "telemetry/Telemetry.h"

#include <vector>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Prompts.h"
#include "core/Basic.h"
#include "decode/Report.h"
#include "platform/Colour.h"
#include "stations/Tables.h"

namespace velk {

namespace {

// The definition set a station that sent no definitions is shown with: the
// names tell the operator which channel is which, the equations pass the
// raw values through, and every bit is "on" when it reads 1.
struct DefinitionTexts {
  std::string_view parm;
  std::string_view unit;
  std::string_view eqns;
  std::string_view bits;
};

constexpr DefinitionTexts kDefaultDefinitions{
    "Analog1,Analog2,Anlog3,Anlog4,Reltv4,Digtl1,Digtl2,Digtl3,Dig4,Dig5",
    "units1,units2,units3,units4,unts5,on,on,on,on,on",
    "0,1,0,0,1,0,0,1,0,0,1,0,0,1,0",
    "11111,DEFAULT TITLE",
};

// The space experiment's own set, used while it is the first station heard.
constexpr DefinitionTexts kSpartanDefinitions{
    "L-Temp,BoxTemp,H-Temp,X-Temp,12v-PS,5v LO,5v HI,ERR,CPU,Comm",
    "deg C,deg C,deg C,deg C,Volts,LO,HI,ERR!,T,ERR!",
    "0,-.495,87,0,-.495,87,0,-.495,87,0,-.495,87,0,.0586,0",
    "11111,SPARTAN PACKET RADIO EXPERIMENT",
};
constexpr std::string_view kSpartanCall = "XZ9QQ";

// Where a definition message keeps its kind and its text: on a traffic
// monitor line after the 11-column "FROM>TO" field and the ":", on an own
// outgoing line after the route, the addressee and the ":".
constexpr int kMailKindColumn = 13;
constexpr int kMailTextColumn = 18;
constexpr int kOutKindColumn = 14;
constexpr int kOutTextColumn = 19;

// Page layout: the widths of the ten channel columns, shared by the two
// heading rows and every data row so they line up.
constexpr std::array<int, kTelemetryChannels + 1> kColumnWidths{0, 9, 9, 7, 7, 7, 7, 7, 7, 5, 5};
constexpr int kHeadingRow = 4;
constexpr int kUnitsRow = 5;
constexpr int kRuleRow = 6;
constexpr int kFirstDataRow = 7;
constexpr int kMaxDataRows = 16;
constexpr std::string_view kRule =
    "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----";
constexpr std::string_view kBitOff = "...    ";

constexpr Colour kBannerColour = Colour::Magenta;
constexpr Colour kInnerBannerColour = Colour::Yellow;
constexpr Colour kTitleColour = Colour::Blue;
constexpr Colour kHeadingColour = Colour::Yellow;
constexpr Colour kRowColour = Colour::White;
constexpr int kBannerInsetPixels = 5;

// Columns of a telemetry packet in an AllLog record.
constexpr int kInfoColumn = 18;
constexpr int kSequenceColumn = 20;
constexpr int kCommaColumn = 23;
constexpr std::array<int, 5> kRawColumns{0, 24, 28, 32, 36};
constexpr int kBitsBeforeColumn = 39;  // bit k sits at column 39 + k
constexpr int kReceiptTimeColumn = 13;  // HHMM of the receipt stamp
constexpr int kSpreTimeColumn = 29;
// The experiment's tags are looked for after its time field, which reads
// like "12:05:30" and would otherwise pass for the tag "05:".
constexpr int kSpreTagsFrom = 37;
constexpr std::array<std::string_view, kAnalogChannels + 1> kSpreTags{"", "0A:", "03:", "0B:", "00:", "05:"};

// The experiment's position packet: columns of the information field.
constexpr int kLocTimeColumn = 14;
constexpr int kLocXColumn = 25;
constexpr int kLocDigits = 16;
constexpr double kEarthRadiusMetres = 6400000;
constexpr double kPi = std::numbers::pi;
constexpr double kNoAltitude = 991199;
constexpr double kMaxAltitude = 999999;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void ApplyDefinition(TelemetryState& t, std::string& parm, std::string& unit, std::string& eqns,
                     std::string_view kind, std::string_view text) {
  if (kind == "BITS") t.bitsText = std::string(text);
  else if (kind == "PARM") parm = std::string(text);
  else if (kind == "UNIT") unit = std::string(text);
  else if (kind == "EQNS") eqns = std::string(text);
}

// Splits a definition list into slots 1..n of `out`; missing fields are "".
template <std::size_t N>
void SplitInto(std::string_view text, std::array<std::string, N>& out, int n) {
  int pos = 1;
  for (int k = 1; k <= n; ++k) out[static_cast<std::size_t>(k)] = NextCsvField(text, pos);
}

double Scaled(const TelemetryState& t, int channel, double v) {
  const auto& e = t.eqns[static_cast<std::size_t>(channel)];
  return Single(e[0] * v * v + e[1] * v + e[2]);
}

// One analog cell: a blank, then the value, padded and cut to the width.
std::string ValueCell(const TelemetryState& t, int channel, double v) {
  return Pad(" " + WriteNum(Scaled(t, channel, v)), kColumnWidths[static_cast<std::size_t>(channel)]);
}

// The five bit cells, each the bit's "on" label or the off mark.
std::string BitCells(const TelemetryState& t, const std::array<int, kTelemetryBits + 1>& bits) {
  std::string out = " ";
  for (int k = 1; k <= kTelemetryBits; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const bool on = bits[i] == t.bitSense[i];
    out += Pad(on ? t.units[static_cast<std::size_t>(kAnalogChannels + k)] : std::string(kBitOff),
               kColumnWidths[static_cast<std::size_t>(kAnalogChannels + k)]);
  }
  return out;
}

// Today's telemetry: "T#" + sequence, five analog values of any width (or
// decimal), and the eight bits, separated by commas. Empty when the text is
// not of that form.
std::vector<std::string> TodaysTelemetryFields(std::string_view record) {
  std::vector<std::string> fields;
  const std::string text = RTrim(Mid(record, kSequenceColumn));
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 7 || fields[0].empty()) return {};
  for (std::size_t i = 1; i <= 5; ++i) {
    const std::string& f = fields[i];
    if (f.empty() || f.find_first_not_of("0123456789.-") != std::string::npos) return {};
  }
  return fields;
}

std::string TodaysTelemetryRow(const TelemetryState& t, std::string_view record, const std::vector<std::string>& f) {
  std::string row = Pad(Right(f[0], 3), 3) + " " + Pad(Mid(record, kReceiptTimeColumn, 4), 4);
  for (int k = 1; k <= kAnalogChannels; ++k) row += ValueCell(t, k, Val(f[static_cast<std::size_t>(k)]));
  std::array<int, kTelemetryBits + 1> bits{};
  for (int k = 1; k <= kTelemetryBits; ++k) bits[static_cast<std::size_t>(k)] = Col(f[6], k) == '1' ? 1 : 0;
  return row + BitCells(t, bits);
}

std::string TelemetryRow(const TelemetryState& t, std::string_view record) {
  const std::vector<std::string> today = TodaysTelemetryFields(record);
  if (!today.empty()) return TodaysTelemetryRow(t, record, today);
  std::string row = Pad(Mid(record, kSequenceColumn, 3), 3) + " " + Pad(Mid(record, kReceiptTimeColumn, 4), 4);
  double v = 0;
  for (int k = 1; k <= kAnalogChannels; ++k) {
    // Channel 5 has no field of its own: it scales channel 4's raw value.
    if (k <= 4) v = Val(Mid(record, kRawColumns[static_cast<std::size_t>(k)]));
    row += ValueCell(t, k, v);
  }
  std::array<int, kTelemetryBits + 1> bits{};
  for (int k = 1; k <= kTelemetryBits; ++k) {
    bits[static_cast<std::size_t>(k)] = static_cast<int>(Val(std::string(1, Col(record, kBitsBeforeColumn + k))));
  }
  return row + BitCells(t, bits);
}

std::string SpreRow(TelemetryContext s, std::string_view record) {
  TelemetryState& t = s.telemetry;
  std::string row = Pad(Mid(record, kSpreTimeColumn, 8), 8);
  for (int k = 1; k <= kAnalogChannels; ++k) {
    int& column = t.tagColumns[static_cast<std::size_t>(k)];
    const int found = Instr(kSpreTagsFrom, record, kSpreTags[static_cast<std::size_t>(k)]);
    if (found > 0) column = found;
    const std::string digits = column > 0 ? Mid(record, column + 3, 2) : std::string("00");
    s.core.traceText = "SPRE ch" + WriteNum(k) + " " + digits;
    row += ValueCell(t, k, HexByte(digits));
  }
  std::array<int, kTelemetryBits + 1> bits{};
  // A packet that lacks a bit tag shows those bits as 0 rather than reading
  // whatever stands at the front of the record.
  const int status = Instr(kSpreTagsFrom, record, "07:");
  if (status > 0) {
    const std::string sense = Mid(record, status + 3, 2);
    bits[1] = sense < "AB" ? 1 : 0;
    bits[2] = sense > "AB" ? 1 : 0;
  }
  const int flags = Instr(kSpreTagsFrom, record, "08:");
  const int w = flags > 0 ? HexByte(Mid(record, flags + 3, 2)) : 0;
  bits[3] = (w & 8) != 0 ? 1 : 0;
  bits[4] = (w & 64) != 0 ? 1 : 0;
  bits[5] = (w & 2) != 0 ? 1 : 0;
  return row + BitCells(t, bits);
}

void PrintRow(TelemetryContext s, int row, std::string_view text, Colour colour) {
  if (row >= 1 && row <= s.screen.TextRows()) s.screen.Print(row, 1, Pad(text, 80), colour);
}

}  // namespace

std::string NextCsvField(std::string_view text, int& pos) {
  int end = static_cast<int>(text.size());
  if (Instr(std::max(1, end - 2), text, "{") > 0) end -= 2;
  if (pos < 1) pos = 1;
  if (pos > end) return {};
  const int k = Instr(pos, text, ",");
  std::string field;
  if (k > 0 && k <= end) {
    field = Mid(text, pos, k - pos);
    pos = k + 1;
  } else {
    field = Mid(text, pos, end - pos + 1);
    pos = end + 1;
  }
  return field;
}

int HexByte(std::string_view twoChars) {
  const int hi = HexValue(Col(twoChars, 1));
  const int lo = HexValue(Col(twoChars, 2));
  return 16 * std::max(hi, 0) + std::max(lo, 0);
}

std::string HexToBits(std::string_view hex) {
  std::string bits(64, ' ');
  const std::size_t n = std::min<std::size_t>(hex.size(), 16);
  for (std::size_t k = 0; k < n; ++k) {
    const int v = IsHexDigit(hex[k]) ? HexValue(hex[k]) : -1;
    if (v < 0) continue;
    for (int b = 0; b < 4; ++b) bits[4 * k + static_cast<std::size_t>(b)] = ((v >> (3 - b)) & 1) != 0 ? '1' : '0';
  }
  return bits;
}

double HexIeee(std::string_view hex) {
  const bool single = hex.size() == 8;
  const int exponentBits = single ? 8 : 11;
  const int fractionBits = single ? 23 : 52;
  const int bias = single ? 127 : 1023;
  const std::string bits = HexToBits(hex);
  const double sign = bits[0] != '0' ? -1 : 1;
  int exponent = 0;
  for (int j = 1; j <= exponentBits; ++j) exponent = 2 * exponent + (bits[static_cast<std::size_t>(j)] == '1' ? 1 : 0);
  exponent -= bias;
  double fraction = 1;
  for (int j = 1; j <= fractionBits; ++j) {
    if (bits[static_cast<std::size_t>(exponentBits + j)] == '1') fraction += std::ldexp(1.0, -j);
  }
  return std::ldexp(sign * fraction, exponent);
}

void LoadTelemetryDefinitions(TelemetryState& t, const StationTables& tb, std::span<const std::string> ownLines) {
  const bool spartan = tb.Beacons.size() > 1 && Left(tb.Beacons[1].record.call10, 5) == kSpartanCall;
  const DefinitionTexts& d = spartan ? kSpartanDefinitions : kDefaultDefinitions;
  std::string parm(d.parm);
  std::string unit(d.unit);
  std::string eqns(d.eqns);
  t.bitsText = std::string(d.bits);

  // Traffic monitor lines are padded to 80 columns; the padding is not part
  // of the definition (and would hide its message number).
  for (int i = 1; i <= kMailRingTop && i < static_cast<int>(tb.mailRing.size()); ++i) {
    const std::string& line = tb.mailRing[static_cast<std::size_t>(i)];
    ApplyDefinition(t, parm, unit, eqns, Mid(line, kMailKindColumn, 4), RTrim(Mid(line, kMailTextColumn)));
  }
  // The own outgoing lines come last, so an own definition wins.
  for (const std::string& line : ownLines) {
    ApplyDefinition(t, parm, unit, eqns, Mid(line, kOutKindColumn, 4), RTrim(Mid(line, kOutTextColumn)));
  }
  const int n = static_cast<int>(t.bitsText.size());
  if (n >= 2 && t.bitsText[static_cast<std::size_t>(n - 2)] == '{') t.bitsText.resize(static_cast<std::size_t>(n - 2));

  SplitInto(parm, t.names, kTelemetryChannels);
  SplitInto(unit, t.units, kTelemetryChannels);
  int pos = 1;
  for (int k = 1; k <= kAnalogChannels; ++k) {
    for (double& c : t.eqns[static_cast<std::size_t>(k)]) c = Single(Val(NextCsvField(eqns, pos)));
  }
  for (int k = 1; k <= kTelemetryBits; ++k) {
    t.bitSense[static_cast<std::size_t>(k)] = static_cast<int>(Val(std::string(1, Col(t.bitsText, k))));
  }
}

void TelemetryPage(TelemetryContext s, std::span<const std::string> ownLines, int clearFlag) {
  s.core.traceText = "In TelemetryPage";
  LoadTelemetryDefinitions(s.telemetry, s.tables, ownLines);
  TelemetryState& t = s.telemetry;
  if (clearFlag != 0) {
    TextScreenPage(s);
    s.screen.Cls();
  }
  s.core.screenMode = ScreenMode::Telemetry;

  const int bannerBottom = static_cast<int>(s.core.RowHeight() * 2.3);
  s.screen.FillBox(0, 0, 639, bannerBottom, kBannerColour);
  s.screen.FillBox(kBannerInsetPixels, kBannerInsetPixels, 639 - kBannerInsetPixels,
                   bannerBottom - kBannerInsetPixels, kInnerBannerColour);
  // The title is cut at the right edge: a long one must not run on into the
  // next row.
  s.screen.Print(2, 3, Left(" VELK TELEMETRY FOR " + Mid(t.bitsText, 7), 78), kTitleColour, kInnerBannerColour);

  std::string names = "SER TIME ";
  std::string units(9, ' ');
  for (int k = 1; k <= kTelemetryChannels; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    names += Pad(t.names[i], kColumnWidths[i]);
    units += Pad(k <= kAnalogChannels ? t.units[i] : std::string("BIT"), kColumnWidths[i]);
  }
  PrintRow(s, kHeadingRow, names, kHeadingColour);
  PrintRow(s, kUnitsRow, units, kHeadingColour);
  PrintRow(s, kRuleRow, kRule, kHeadingColour);

  t.tagColumns = {};
  int rows = 0;
  const StationTables& tb = s.tables;
  const int allCount = std::clamp(tb.allCount, 0, static_cast<int>(tb.AllLog.size()) - 1);
  for (int i = allCount; i >= 1 && rows < kMaxDataRows; --i) {
    const std::string& record = tb.AllLog[static_cast<std::size_t>(i)];
    std::string row;
    if (Mid(record, kInfoColumn, 2) == "T#" &&
        (Col(record, kCommaColumn) == ',' || !TodaysTelemetryFields(record).empty())) {
      row = TelemetryRow(t, record);
    } else if (Mid(record, kInfoColumn, 7) == "SPRE_TE") {
      row = SpreRow(s, record);
    } else {
      continue;
    }
    PrintRow(s, kFirstDataRow + rows, row, kRowColour);
    ++rows;
  }
  // A redraw without clearing leaves no rows of an earlier, longer page.
  for (int r = rows; r < t.rowCount; ++r) PrintRow(s, kFirstDataRow + r, "", kRowColour);
  t.rowCount = rows;
}

std::optional<std::string> SpreFix(TelemetryContext s, std::string_view info, std::string_view call10) {
  s.core.traceText = "In SpreFix";
  const std::string t(info);
  const std::string coordinates = Mid(t, kLocXColumn, 3 * kLocDigits);
  const bool wellFormed = static_cast<int>(coordinates.size()) == 3 * kLocDigits &&
                          std::all_of(coordinates.begin(), coordinates.end(), IsHexDigit);
  const double x = HexIeee(Mid(coordinates, 1, kLocDigits));
  const double y = HexIeee(Mid(coordinates, 1 + kLocDigits, kLocDigits));
  const double z = HexIeee(Mid(coordinates, 1 + 2 * kLocDigits, kLocDigits));
  const double r = std::sqrt(x * x + y * y + z * z);
  // A damaged packet would move the station to a made-up place: keep the
  // position it had.
  if (!wellFormed || !std::isfinite(r)) {
    s.core.statusLabel = "Spr?";
    return std::nullopt;
  }
  double altitude = (r - kEarthRadiusMetres) / 1000;
  // Beyond six digits the altitude field cannot hold it; it is shown as
  // unknown, like an altitude below the surface.
  if (altitude < 0 || altitude > kMaxAltitude) altitude = kNoAltitude;
  // The quadrant comes from the signs of both coordinates: Y / X alone
  // cannot tell 45 degrees east from 135 degrees west.
  const double lon = std::atan2(y, x) * 180 / kPi;
  const double lat = std::atan2(z, std::sqrt(x * x + y * y)) * 180 / kPi;

  const LatLonTexts texts = LatLonText(lat, -lon);
  // Whole units: a fraction would push the leading digits out of the field.
  const std::string altitudeText = "/A=" + Right("00000" + Mid(Str(static_cast<double>(Cint(altitude))), 2), 6);
  const std::string stamp =
      "@" + Pad(Left(s.tables.rxStamp, 2), 2) + Pad(Mid(t, kLocTimeColumn, 2), 2) + Pad(Mid(t, kLocTimeColumn + 3, 2), 2) + "z";
  std::string record = Pad(std::string(call10) + Pad(s.tables.rxStamp, 7) + stamp + texts.latText + "/" +
                               texts.lonText + "S Spartan SPRE" + altitudeText,
                           kPositWidth);
  s.core.statusLabel = "Pos:";
  s.tables.curPosit = FindPosit(s.tables, call10).value_or(-1);
  if (s.tables.curPosit == -1) s.tables.curPosit = AddPosit(s, call10);
  return record;
}

}  // namespace velk
