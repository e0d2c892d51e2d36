/*
 * Turns the station's byte stream into TNC commands or outgoing frames, one character at a time.
 * Write gathers a line, and at the carriage return the current mode decides whether Command reads
 * or changes the settings, or Converse passes the text to Send, which offers a frame to the sink.
 * Echoes, replies and prompts pile up in out_ until TakeOutput empties it. Tick feeds the beacon
 * text through the same Send, at a due time that RestartBeacon sets again after a BEACON change
 * and after each firing.
 */
#include "tnc/TncEmulator.h"

#include <cmath>
#include <cstdlib>

#include "core/Basic.h"
#include "platform/Clock.h"

namespace velk {

namespace {

constexpr double kBeaconUnitSeconds = 10;  // BEACON EVERY counts tens of seconds

// The parameters the interpreter keeps, with the values a TNC fresh from the
// factory has; the init files set them to what the monitor format needs.
const std::map<std::string, std::string>& FactoryParameters() {
  // Keys must be the spellings CanonicalName returns, since Command looks up only those and
  // answers "?EH" for a name that is not here. CONVERS, DISCONNE and UNPROTO are handled before
  // that lookup.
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
  // The word must already be in upper case. The lookup is done once and not chained, so each
  // right-hand name has to be the final one.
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

// Runs of separators yield no empty words: "A, B" split on " ," gives just A and B.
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

}  // namespace

std::string TncTransmit::Text() const {
  std::string text = source + ">" + destination;
  for (const std::string& v : via) text += "," + v;
  return text + ":" + info;
}

TncEmulator::TncEmulator(Clock* clock, FrameSink sink)
    : clock_(clock), sink_(std::move(sink)), params_(FactoryParameters()) {}

std::optional<std::string> TncEmulator::Parameter(std::string_view name) const {
  auto it = params_.find(CanonicalName(Upper(name)));
  if (it == params_.end()) return std::nullopt;
  return it->second;
}

// An unknown name counts as off, the same as any value other than ON or YES.
bool TncEmulator::Flag(std::string_view name) const {
  const std::string value = Upper(Parameter(name).value_or(""));
  return value == "ON" || value == "YES";
}

std::string TncEmulator::UnprotoText() const {
  std::string text = unprotoDest_;
  for (std::size_t i = 0; i < unprotoVia_.size(); ++i) text += (i == 0 ? " VIA " : ",") + unprotoVia_[i];
  return text;
}

std::string TncEmulator::TakeOutput() {
  std::string all;
  all.swap(out_);
  return all;
}

void TncEmulator::OutputLine(std::string_view text) {
  out_.append(text);
  out_ += '\r';
  if (Flag("AUTOLF")) out_ += '\n';
}

void TncEmulator::AddLog(std::string_view line) {
  log_.append(line);
  log_ += '\n';
  if (logFile_) {
    // The view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(logFile_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(logFile_);
  }
}

bool TncEmulator::Write(std::string_view bytes) {
  // One refused frame makes the whole call return false, but the bytes after it are still
  // processed.
  bool sent = true;
  for (char c : bytes) {
    if (c == '\x03') {
      // Whatever was being typed is dropped; the TNC answers on a new line.
      lineIn_.clear();
      commandMode_ = true;
      OutputLine("");
      Prompt();
    } else if (c == '\r') {
      // The buffer is emptied before the line is acted on, so the next character starts a new line
      // whatever the outcome.
      const std::string line = lineIn_;
      lineIn_.clear();
      if (Flag("ECHO")) OutputLine("");
      if (commandMode_) {
        Command(line);
      } else if (!Converse(line)) {
        // Only a refused frame counts as a failure; a command answered with "?EH" does not.
        sent = false;
      }
    } else if (c == '\n') {
      // The line feed after a carriage return carries nothing.
    } else if (c == '\b' || c == '\x7f') {
      if (!lineIn_.empty()) lineIn_.pop_back();
      if (Flag("ECHO")) Output("\\");
    } else {
      // A TNC's line holds a few hundred characters; a runaway line is cut.
      if (lineIn_.size() < 1024) lineIn_ += c;
      if (Flag("ECHO")) Output(std::string_view(&c, 1));
    }
  }
  return sent;
}

void TncEmulator::Command(const std::string& typed) {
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
    // No prompt here: the next line is already text to send.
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
      // Taken before the fields change, because the reply reports the old setting.
      const std::string was = UnprotoText();
      // "DEST VIA A,B" or "DEST V A B": the words after VIA are the digipeaters.
      std::vector<std::string> words = SplitWords(Upper(rest), " ,");
      // A rest made only of separators, as in "UN ,", leaves no words and falls back to CQ.
      unprotoDest_ = words.empty() ? "CQ" : words[0];
      unprotoVia_.clear();
      std::size_t first = 1;
      // "VELK VIA RELAY,WIDE" splits into four words and the path starts at index 2; in "VELK
      // RELAY" it starts at index 1.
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
    // Free text such as BTEXT keeps the case it was typed in.
    std::string value = rest;
    if (name == "MYCALL") value = Upper(rest);
    if (name == "BEACON") {
      // "B E 120" and "B EVERY 120" mean the same.
      std::vector<std::string> words = SplitWords(Upper(rest), " ");
      if (!words.empty() && (words[0] == "E" || words[0] == "EVERY")) words[0] = "EVERY";
      if (!words.empty() && (words[0] == "A" || words[0] == "AFTER")) words[0] = "AFTER";
      // Rebuilt with single blanks, so "b e  12" is stored as "EVERY 12", the form RestartBeacon
      // looks for.
      value.clear();
      for (const std::string& w : words) value += (value.empty() ? "" : " ") + w;
    }
    if (rest.size() <= 3 && (Upper(rest) == "ON" || Upper(rest) == "OFF" || Upper(rest) == "YES" ||
                             Upper(rest) == "NO")) {
      value = Upper(rest);
    }
    // The reply goes out before the new value is stored, so it shows the old one and follows the
    // old line ending: the answer to "AUTOLF OFF" still ends with a line feed.
    OutputLine(name + " was " + it->second);
    it->second = value;
    // Must follow the assignment, as RestartBeacon reads the stored value.
    if (name == "BEACON") RestartBeacon();
  }
  Prompt();
}

bool TncEmulator::Send(const std::string& info) {
  TncTransmit frame{params_["MYCALL"], unprotoDest_, unprotoVia_, info};
  const std::string text = frame.Text();
  // A frame enters frames_ and the "tx:" log only once the sink has accepted it.
  if (!sink_(frame)) {
    AddLog("not sent: " + text);
    return false;
  }
  frames_.push_back(text);
  AddLog("tx: " + text);
  return true;
}

bool TncEmulator::Converse(const std::string& line) {
  if (line.empty()) return true;  // an empty line sends no frame
  return Send(line);
}

void TncEmulator::RestartBeacon() {
  // Far beyond any clock reading, so each early return below leaves the beacon off.
  nextBeaconWall_ = 1e300;
  const std::vector<std::string> words = SplitWords(Upper(params_["BEACON"]), " ");
  if (words.size() < 2 || words[0] != "EVERY") return;
  const double n = std::atof(words[1].c_str());
  // Text that is not a number reads as 0 and stops the beacon, as "EVERY 0" does; the negated test
  // also catches NaN. "EVERY 120" is due 1200 seconds from now.
  if (!(n > 0) || n > 1e6) return;
  nextBeaconWall_ = clock_->WallSeconds() + n * kBeaconUnitSeconds;
}

double TncEmulator::NextBeaconWall() const { return nextBeaconWall_; }

void TncEmulator::Tick() {
  const double now = clock_->WallSeconds();
  if (now < nextBeaconWall_) return;
  const std::string text = params_["BTEXT"];
  // The next time counts from now, so a late call sends one beacon and does not catch up on missed
  // ones. The timer runs on with an empty BTEXT, and a refused beacon waits for the next turn.
  RestartBeacon();
  if (!text.empty()) Send(text);
}

}  // namespace velk
