// The PHG and DF fields of a position record: what the operator types for
// the own station or a direction-finding report, how it is written into the
// record, and how the plots read a record's range back out of it.
#include "position/DfPhg.h"

#include <algorithm>
#include <cmath>

#include "core/Basic.h"
#include "map/DxOverlay.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "position/Nmea.h"
#include "position/DfPhg.h"
#include "position/NmeaSetup.h"
#include "prompts/Prompts.h"
#include "platform/Colour.h"

namespace velk {
namespace {

constexpr int kRecordWidth = 80;
constexpr Colour kNoFrame = Colour::Black;
constexpr Colour kPromptColour = Colour::Yellow;

int Digit(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(Int(value), 0.0, 9.0));
}

bool HasCourseSpeed(std::string_view record) { return Col(record, 48) == '/'; }

// One key for a question that shows its own "? _": Enter is the empty answer.
std::string OneKey(PositionContext s, std::string_view question) {
  PromptLine(s, question, kPromptColour);
  std::string key = WaitAnyKey(s);
  PromptLine(s, "", kNoFrame);
  // Esc, like Enter, takes the default.
  if (key == "\r" || key == kEscapeKey) key.clear();
  return Upper(key);
}

std::string ThreeDigits(double value) { return Right("00" + WriteNum(value), 3); }

}  // namespace

std::string PhgDigits(const PhgAnswers& a, PhgMode mode) {
  int p;
  if (mode == PhgMode::OmniDf) {
    p = Digit(a.watts);
  } else {
    // A negative power has no root; it counts as the smallest station.
    p = a.watts < 0 ? 1 : Digit(std::sqrt(a.watts));
  }
  // Below 10 feet the logarithm turns negative; such an antenna is height 0.
  const int h = a.heightFeet <= 0 ? 0 : Digit(std::log2(a.heightFeet / 10) + 0.5);
  const int g = a.gainDb < 1 ? 0 : Digit(a.gainDb);
  const int d = a.direction < 1 ? 0 : Digit(a.direction / 45 + 0.5);
  return std::to_string(p) + std::to_string(h) + std::to_string(g) + std::to_string(d);
}

void WritePhgField(std::string& record, std::string_view digits, PhgMode mode) {
  record = Pad(record, kRecordWidth);
  if (Col(record, 44) == 'l') return;
  const std::string head = Mid(record, 45, 3);
  if (head != "PHG" && head != "DFS" && !HasCourseSpeed(record)) SetMid(record, 53, Mid(record, 45));
  SetMid(record, 45, (mode == PhgMode::OmniDf ? "DFS" : "PHG") + std::string(digits) + "/");
}

void PhgEntry(PositionContext s, int modeNumber, std::string& record) {
  const PhgMode mode = modeNumber == 0 ? PhgMode::OmniDf : PhgMode::Own;
  PhgAnswers a;
  if (mode == PhgMode::Own) {
    const std::string watts = InputPrompt(s, "Enter your transmitter power in watts (10)");
    if (!watts.empty()) a.watts = Val(watts);
  } else {
    a.watts = Val(InputPrompt(s, "Enter relative signal strength 0-9 (0 means not heard)"));
  }
  if (const std::string h = InputPrompt(s, "Enter your antenna Height-Above-Average-Terrain in feet (20)");
      !h.empty()) {
    a.heightFeet = Val(h);
  }
  if (const std::string g = InputPrompt(s, "Enter your antenna GAIN in dB (3)"); !g.empty()) a.gainDb = Val(g);
  if (const std::string d = InputPrompt(s, "Enter the direction of your best horizon (0=omni, 360=north, etc)");
      !d.empty()) {
    a.direction = Val(d);
  }
  WritePhgField(record, PhgDigits(a, mode), mode);
}

std::string BearingText(double bearing) {
  double b = Int(bearing);
  if (b > 360) b = std::fmod(b - 1, 360.0) + 1;
  if (b < 0) b = std::fmod(b, 360.0) + 360;
  return ThreeDigits(b);
}

DfAnswer DfEntry(PositionContext s, std::string& record) {
  record = Pad(record, kRecordWidth);
  const std::string answer = InputPrompt(s, "DF Bearing (0=OMNI, 360=N, etc)");
  const std::string trimmed = LTrim(RTrim(answer));
  if (trimmed.empty()) return DfAnswer::Unchanged;
  if (trimmed == "0") {
    PhgEntry(s, 0, record);
    SetMid(record, 52, "/       /");
    return DfAnswer::OmniReport;
  }
  const std::string bearing = BearingText(Val(answer));
  if (bearing == "000") return DfAnswer::Unchanged;

  std::string quality = OneKey(s, "Enter Quality (1 to 8) [8]? _");
  if (quality.empty()) quality = "8";
  const std::string qualityText =
      quality.size() == 1 && quality[0] >= '1' && quality[0] <= '8' ? "90" + quality : "000";
  SetMid(record, 44, "\\");
  // The bearing follows a course and speed field; a record without one gets
  // the 000/000 the editor offered, not the old comment's characters.
  if (Col(record, 48) != '/') SetMid(record, 45, "000/000");
  SetMid(record, 52, "/" + bearing + "/" + qualityText + "/BRG/QAL/");

  if (OneKey(s, "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _") != "P") {
    // 0 means "no temporary bearing", so a bearing taken at midnight itself
    // is stamped a moment later.
    s.tables.beamSetTime = s.Mono();
  }
  const std::string frequency = InputPrompt(s, "What frequency");
  if (!frequency.empty()) SetMid(record, 70, " on " + frequency);
  return DfAnswer::BearingSet;
}



}  // namespace velk
