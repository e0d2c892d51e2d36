#include "tnc/SimTnc.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/Basic.h"
#include "platform/Clock.h"
#include "platform/StationDir.h"

namespace velk {

namespace {

// The parameters the simulator keeps, with the values a TNC fresh from the
// factory has; the init files set them to what the monitor format needs.
const std::map<std::string, std::string>& FactoryParameters() {
  static const std::map<std::string, std::string> params = {
      {"MYCALL", "NOCALL"}, {"ECHO", "ON"},     {"FLOW", "ON"},     {"MCON", "OFF"},
      {"MCOM", "OFF"},      {"BK", "OFF"},      {"MSTAMP", "OFF"},  {"AUTOLF", "ON"},
      {"HEADERLN", "ON"},   {"LFADD", "OFF"},   {"SCREENLN", "80"}, {"MONITOR", "ON"},
      {"MRPT", "ON"},       {"MALL", "ON"},     {"BEACON", "EVERY 0"}, {"BTEXT", ""},
      {"CONOK", "ON"},      {"CR", "ON"},       {"XFLOW", "ON"},    {"DAYSTAMP", "OFF"},
      {"CONSTAMP", "OFF"},  {"MXMIT", "OFF"},   {"TRACE", "OFF"},   {"PACLEN", "128"},
      {"TXDELAY", "30"},    {"DWAIT", "0"},     {"PERSIST", "63"},  {"SLOTTIME", "10"},
      {"RETRY", "10"},      {"FRACK", "3"},     {"MAXFRAME", "4"},  {"CMDTIME", "1"},
      {"ALFD", "OFF"},      {"MFILTER", "0"},   {"MRESP", "OFF"},   {"NEWMODE", "OFF"},
      {"BKONDEL", "ON"},     {"CONMODE", "CONVERS"}, {"PASSALL", "OFF"}, {"DIGIPEAT", "ON"}, {"UNPROTO", ""},
  };
  return params;
}

// Short and long spellings of the same command.
std::string CanonicalName(const std::string& word) {
  static const std::map<std::string, std::string> aliases = {
      {"MY", "MYCALL"},     {"U", "UNPROTO"},      {"UN", "UNPROTO"},     {"B", "BEACON"},
      {"BT", "BTEXT"},      {"HEADERLINE", "HEADERLN"}, {"SCRN", "SCREENLN"}, {"SCREENL", "SCREENLN"},
      {"M", "MONITOR"},     {"E", "ECHO"},         {"D", "DISCONNE"},     {"DISC", "DISCONNE"},
      {"DISCONNECT", "DISCONNE"}, {"K", "CONVERS"}, {"CONV", "CONVERS"},  {"CONVERSE", "CONVERS"},
      {"ALF", "ALFD"},      {"ALFDISP", "ALFD"},      {"AUTOLINEFEED", "AUTOLF"},
  };
  auto it = aliases.find(word);
  return it == aliases.end() ? word : it->second;
}

std::vector<std::string> SplitWords(std::string_view text, std::string_view separators) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// "+SECONDS" at the start of a capture line; nullopt when it is no number
// a capture can wait.
std::optional<double> ParseDelay(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(seconds) || seconds < 0 ||
      seconds > 7 * 86400) {
    return std::nullopt;
  }
  return seconds;
}

}  // namespace

CaptureParse ParseCapture(std::string_view text) {
  CaptureParse result;
  int number = 0;
  for (std::string line : SplitLines(text)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    CaptureLine entry{kDefaultCaptureGapSeconds, line};
    if (line[0] == '+') {
      const std::size_t blank = line.find(' ');
      const std::optional<double> delay =
          ParseDelay(line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1));
      if (!delay) {
        result.error = std::to_string(number) + ": the delay is not a number of seconds";
        result.lines.clear();
        return result;
      }
      if (blank == std::string::npos || blank + 1 >= line.size()) {
        result.error = std::to_string(number) + ": a delay without a line";
        result.lines.clear();
        return result;
      }
      entry = {*delay, line.substr(blank + 1)};
    }
    result.lines.push_back(std::move(entry));
  }
  return result;
}

SimTnc::SimTnc(Clock* clock, std::vector<CaptureLine> capture)
    : clock_(clock), capture_(std::move(capture)), params_(FactoryParameters()) {
  double at = clock_->WallSeconds();
  for (const CaptureLine& line : capture_) {
    at += line.delaySeconds;
    captureWall_.push_back(at);
  }
}

std::optional<std::string> SimTnc::Parameter(std::string_view name) const {
  auto it = params_.find(CanonicalName(Upper(name)));
  if (it == params_.end()) return std::nullopt;
  return it->second;
}

bool SimTnc::Flag(std::string_view name) const {
  const std::string value = Upper(Parameter(name).value_or(""));
  return value == "ON" || value == "YES";
}

std::string SimTnc::UnprotoText() const {
  std::string text = unprotoDest_;
  for (std::size_t i = 0; i < unprotoVia_.size(); ++i) text += (i == 0 ? " VIA " : ",") + unprotoVia_[i];
  return text;
}

double SimTnc::CaptureEndWall() const {
  return captureWall_.empty() ? clock_->WallSeconds() : captureWall_.back();
}

double SimTnc::NextEventWall() const {
  double next = 1e300;
  if (nextCapture_ < captureWall_.size()) next = captureWall_[nextCapture_];
  if (!echoes_.empty() && echoes_.front().wall < next) next = echoes_.front().wall;
  return next;
}

void SimTnc::Pump() {
  const double now = clock_->WallSeconds();
  for (;;) {
    const bool captureDue = nextCapture_ < captureWall_.size() && captureWall_[nextCapture_] <= now;
    const bool echoDue = !echoes_.empty() && echoes_.front().wall <= now;
    if (!captureDue && !echoDue) return;
    if (captureDue && (!echoDue || captureWall_[nextCapture_] <= echoes_.front().wall)) {
      OutputLine(capture_[nextCapture_++].text);
    } else {
      OutputLine(echoes_.front().text);
      echoes_.erase(echoes_.begin());
    }
  }
}

std::size_t SimTnc::BytesWaiting() {
  Pump();
  return out_.size();
}

std::string SimTnc::ReadAll() {
  Pump();
  std::string all;
  all.swap(out_);
  return all;
}

void SimTnc::Output(std::string_view bytes) { out_.append(bytes); }

void SimTnc::OutputLine(std::string_view text) {
  out_.append(text);
  out_ += '\r';
  if (Flag("AUTOLF")) out_ += '\n';
}

void SimTnc::Prompt() { Output("cmd:"); }

void SimTnc::AddLog(std::string_view line) {
  log_.append(line);
  log_ += '\n';
  if (logFile_) {
    std::fprintf(logFile_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(logFile_);
  }
}

bool SimTnc::Write(std::string_view bytes) {
  received_.append(bytes);
  for (char c : bytes) {
    if (c == '\x03') {
      // Whatever was being typed is dropped; the TNC answers on a new line.
      lineIn_.clear();
      commandMode_ = true;
      OutputLine("");
      Prompt();
    } else if (c == '\r') {
      const std::string line = lineIn_;
      lineIn_.clear();
      if (Flag("ECHO")) OutputLine("");
      if (commandMode_) {
        Command(line);
      } else {
        Converse(line);
      }
    } else if (c == '\n') {
      // The line feed after a carriage return carries nothing.
    } else if (c == '\b' || c == '\x7f') {
      if (!lineIn_.empty()) lineIn_.pop_back();
      if (Flag("ECHO")) Output("\\");
    } else {
      lineIn_ += c;
      if (Flag("ECHO")) Output(std::string_view(&c, 1));
    }
  }
  return true;
}

void SimTnc::Command(const std::string& typed) {
  const std::string line = RTrim(LTrim(typed));
  if (line.empty()) {
    Prompt();
    return;
  }
  AddLog("cmd: " + line);
  const std::size_t blank = line.find(' ');
  const std::string name = CanonicalName(Upper(line.substr(0, blank)));
  const std::string rest = blank == std::string::npos ? "" : LTrim(line.substr(blank + 1));

  if (name == "CONVERS") {
    commandMode_ = false;
    return;
  }
  if (name == "DISCONNE") {
    Prompt();
    return;
  }
  if (name == "UNPROTO") {
    if (rest.empty()) {
      OutputLine("UNPROTO " + UnprotoText());
    } else {
      const std::string was = UnprotoText();
      // "DEST VIA A,B" or "DEST V A B": the words after VIA are the digipeaters.
      std::vector<std::string> words = SplitWords(Upper(rest), " ,");
      unprotoDest_ = words.empty() ? "CQ" : words[0];
      unprotoVia_.clear();
      std::size_t first = 1;
      if (words.size() > 1 && (words[1] == "VIA" || words[1] == "V")) first = 2;
      for (std::size_t i = first; i < words.size(); ++i) unprotoVia_.push_back(words[i]);
      OutputLine("UNPROTO was " + was);
    }
    Prompt();
    return;
  }
  auto it = params_.find(name);
  if (it == params_.end()) {
    OutputLine("?EH");
    Prompt();
    return;
  }
  if (rest.empty()) {
    OutputLine(name + " " + it->second);
  } else {
    std::string value = rest;
    if (name == "MYCALL") value = Upper(rest);
    if (name == "BEACON") {
      // "B E 120" and "B EVERY 120" mean the same.
      std::vector<std::string> words = SplitWords(Upper(rest), " ");
      if (!words.empty() && (words[0] == "E" || words[0] == "EVERY")) words[0] = "EVERY";
      if (!words.empty() && (words[0] == "A" || words[0] == "AFTER")) words[0] = "AFTER";
      value.clear();
      for (const std::string& w : words) value += (value.empty() ? "" : " ") + w;
    }
    if (rest.size() <= 3 && (Upper(rest) == "ON" || Upper(rest) == "OFF" || Upper(rest) == "YES" ||
                             Upper(rest) == "NO")) {
      value = Upper(rest);
    }
    OutputLine(name + " was " + it->second);
    it->second = value;
  }
  Prompt();
}

void SimTnc::Converse(const std::string& line) {
  if (line.empty()) return;  // an empty line sends no frame
  const std::string call = params_["MYCALL"];
  std::string header = call + ">" + unprotoDest_;
  for (const std::string& via : unprotoVia_) header += "," + via;
  const std::string frame = header + ":" + line;
  frames_.push_back(frame);
  AddLog("tx: " + frame);
  if (!unprotoVia_.empty()) {
    // The first digipeater repeats the frame and the station hears it back.
    std::string heard = call + ">" + unprotoDest_;
    for (std::size_t i = 0; i < unprotoVia_.size(); ++i) heard += "," + unprotoVia_[i] + (i == 0 ? "*" : "");
    heard += ":" + line;
    const double at = clock_->WallSeconds() + kDigipeatEchoSeconds;
    auto pos = echoes_.begin();
    while (pos != echoes_.end() && pos->wall <= at) ++pos;
    echoes_.insert(pos, Pending{at, heard});
  }
}

std::unique_ptr<SerialPort> OpenSimTnc(const std::string& file, Clock* clock, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the capture " + file;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CaptureParse capture = ParseCapture(text.str());
  if (!capture.error.empty()) {
    if (error) *error = file + ":" + capture.error;
    return nullptr;
  }
  return std::make_unique<SimTnc>(clock, std::move(capture.lines));
}

}  // namespace velk
