#include "traffic/Paths.h"

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "map/SettingsRow.h"
#include "map/MapDraw.h"
#include "tnc/LineReader.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr double kPathChangeGapSeconds = 5;  // a packet still being sent is not cut into
constexpr Colour kPathChangeColour = Colour::LightBlue;
constexpr Colour kClearedColour = Colour::LightRed;
constexpr Colour kNoticeColour = Colour::Yellow;

}  // namespace

void SetPath(TrafficContext s, const std::string& wantedPath) {
  s.traffic.wantedPath = wantedPath;
  if (wantedPath != s.cfg.tncPath) {
    const double elapsed = (s.Mono() - s.traffic.lastSendTime);
    if (elapsed <= kPathChangeGapSeconds) {
      StatusBox(s, "Pause, changing DIGI ", kPathChangeColour);
      Wait(s, kPathChangeGapSeconds - elapsed + 0.05);
      StatusBox(s, " ", kClearedColour);
    }
    SendTnc(s, std::string(1, kCtrlC));
    Pause(s, 0.1);
    SendTnc(s, s.tnc.unprotoCmd + wantedPath + "\r");
    Pause(s, 0.1);
    Pause(s, static_cast<double>(wantedPath.size()) * 0.005);
    SendTnc(s, "conv\r");
    Pause(s, 0.1);
    s.cfg.tncPath = wantedPath;
    Pause(s, 0.1);
    Pause(s, kLinePauseSeconds);
    DiscardTncInput(s);
  }
  // The status line belongs to the map; on VIEW or a list its row holds other text.
  if (s.core.screenMode == ScreenMode::Map) StatusLine(s);
}

bool UseNamedPath(TrafficContext s, std::string_view route) {
  const std::string name = Left(route, 2);
  for (const std::string& record : s.cfg.pathNames) {
    if (Left(record, 1) == "*") continue;  // an empty record
    if (Left(record, 2) == name) {
      SetPath(s, RTrim(Mid(record, 3, kPathNameWidth - 2)));
      return true;
    }
  }
  return false;
}

std::string PathFromUnprotoAnswer(std::string_view answer) {
  const int at = Instr(7, Upper(answer), "VIA");
  const int c = at - 1;
  if (at > 0 && c > 11 && c < 21) return Mid(answer, c);
  return "";
}

void ReadTncPath(TrafficContext s) {
  DiscardTncInput(s);
  SendTnc(s, "UN \r");
  // Without a TNC, or without any answer from it, the configured path stays:
  // silence says nothing about the path.
  if (!s.radio.port) return;
  std::string answer = ReadTncReply(s);
  if (answer.size() < 8) answer = ReadTncReply(s);
  if (RTrim(answer).empty()) return;
  s.cfg.unprotoPath = PathFromUnprotoAnswer(answer);
}

void EnterUnprotoPath(TrafficContext s) {
  SendTnc(s, std::string(1, kCtrlC));
  SettingsRow(s);
  ReadTncPath(s);
  // The question goes on the prompt line, so the current path stands on the
  // bottom row while it is asked.
  const int bottom = s.core.textRows;
  const double rh = s.core.RowHeight();
  s.screen.Print(bottom, 1, Pad(" Current digipeater path is" + s.cfg.unprotoPath, 80), Colour::White);
  s.screen.Box(0, static_cast<int>(rh * (bottom - 1)), 639, static_cast<int>(rh * bottom) - 1, kNoticeColour);
  const std::string answer = RTrim(LTrim(InputPrompt(s, "Enter a new path, or NONE? ")));
  s.screen.Print(bottom, 1, std::string(80, ' '), Colour::White);
  s.screen.Box(0, static_cast<int>(rh * (bottom - 1)), 639, static_cast<int>(rh * bottom) - 1, Colour::Black);
  if (!answer.empty()) {
    s.cfg.newUserPath = false;  // the operator's own choice from now on
    if (Upper(answer) == "NONE") {
      SendTnc(s, s.tnc.unprotoCmd + "\r");
    } else {
      SendTnc(s, s.tnc.unprotoCmd + " VIA " + answer + "\r");
    }
    Pause(s, 0.2);
    Pause(s, static_cast<double>(answer.size()) * 0.003);
    ReadTncPath(s);
  }
  Pause(s, kLinePauseSeconds);
  SendTnc(s, "conv\r");
  SettingsRow(s);
  DiscardTncInput(s);
}

}  // namespace velk
