#include "core/Script.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "core/Link.h"
#include "platform/Clock.h"
#include "platform/Framebuffer.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"

namespace velk {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> DecodeEscapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
      continue;
    }
    if (i + 3 < text.size() + 0 && text[i + 1] == 'x') {
      const int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 3;
      continue;
    }
    return std::nullopt;
  }
  return out;
}

ScriptParse ParseScript(std::string_view text) {
  ScriptParse result;
  int lineNo = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimRight(text.substr(start, end - start));
    start = end + 1;
    ++lineNo;
    std::string_view body = TrimLeft(line);
    if (body.empty() || body.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    const std::size_t space = body.find_first_of(" \t");
    const std::string word(body.substr(0, space));
    // The argument keeps its blanks after the one separating blank, so that
    // "rx" and "type" can carry leading and trailing blanks.
    std::string_view arg = space == std::string_view::npos ? std::string_view{} : body.substr(space + 1);
    ScriptCommand cmd;
    cmd.line = lineNo;
    auto fail = [&](const std::string& why) {
      result.error = "line " + std::to_string(lineNo) + ": " + why;
    };
    if (word == "key") {
      const auto key = KeyFromName(TrimLeft(arg));
      if (!key) {
        fail("unknown key name \"" + std::string(arg) + "\"");
        return result;
      }
      cmd.kind = ScriptCommand::Kind::Key;
      cmd.text = *key;
    } else if (word == "type" || word == "rx") {
      const auto decoded = DecodeEscapes(arg);
      if (!decoded) {
        fail("bad escape in \"" + std::string(arg) + "\" (use \\xNN or \\\\)");
        return result;
      }
      cmd.kind = word == "type" ? ScriptCommand::Kind::Type : ScriptCommand::Kind::Rx;
      cmd.text = *decoded;
    } else if (word == "wait") {
      const std::string number(TrimLeft(arg));
      char* endp = nullptr;
      const double seconds = std::strtod(number.c_str(), &endp);
      if (number.empty() || *endp != '\0' || !(seconds >= 0) || seconds > 1e9) {
        fail("wait needs a number of seconds");
        return result;
      }
      cmd.kind = ScriptCommand::Kind::Wait;
      cmd.seconds = seconds;
    } else if (word == "shot" || word == "screen") {
      const std::string file(TrimLeft(arg));
      if (file.empty()) {
        fail(word + " needs a file name");
        return result;
      }
      cmd.kind = word == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Screen;
      cmd.text = file;
    } else if (word == "quit") {
      cmd.kind = ScriptCommand::Kind::Quit;
    } else {
      fail("unknown command \"" + word + "\"");
      return result;
    }
    result.commands.push_back(std::move(cmd));
    if (end == text.size()) break;
  }
  return result;
}

ScriptWaiter::ScriptWaiter(KeyQueue& keys, const Framebuffer& screen, StationLink& radio, ManualClock& clock,
                           std::vector<ScriptCommand> commands, MemorySerial* rxPort, ShotWriter shot)
    : keys_(keys),
      screen_(screen),
      radio_(radio),
      clock_(&clock),
      simulated_(&clock),
      commands_(std::move(commands)),
      nextAt_(clock.Mono()),
      rxPort_(rxPort),
      shot_(std::move(shot)) {}

bool ScriptWaiter::RunDue() {
  bool delivered = false;
  while (next_ < commands_.size() && nextAt_ <= clock_->Mono()) {
    const ScriptCommand& cmd = commands_[next_];
    // Screen captures see the station after it has handled the input given
    // before them, so they wait for the station's next sleep.
    if (delivered && (cmd.kind == ScriptCommand::Kind::Shot ||
                      cmd.kind == ScriptCommand::Kind::Screen ||
                      cmd.kind == ScriptCommand::Kind::Quit))
      return true;
    ++next_;
    switch (cmd.kind) {
      case ScriptCommand::Kind::Key:
        keys_.Push(cmd.text);
        delivered = true;
        break;
      case ScriptCommand::Kind::Type:
        keys_.PushText(cmd.text);
        delivered = true;
        break;
      case ScriptCommand::Kind::Rx:
        if (rxPort_) rxPort_->Feed(cmd.text + "\r");
        delivered = true;
        break;
      case ScriptCommand::Kind::Wait:
        nextAt_ += cmd.seconds;
        break;
      case ScriptCommand::Kind::Shot: {
        const std::string err = shot_ ? shot_(cmd.text) : "screenshots are not available";
        if (!err.empty()) errors_.push_back("line " + std::to_string(cmd.line) + ": " + err);
        break;
      }
      case ScriptCommand::Kind::Screen: {
        std::ofstream out(cmd.text, std::ios::binary | std::ios::trunc);
        out << screen_.VisibleTextDump();
        if (!out) errors_.push_back("line " + std::to_string(cmd.line) + ": cannot write " + cmd.text);
        break;
      }
      case ScriptCommand::Kind::Quit:
        quit_ = true;
        return true;
    }
  }
  // The timeline is over once the last command ran: the run ends.
  if (next_ >= commands_.size() && !delivered) quit_ = true;
  return delivered;
}

void ScriptWaiter::WaitUntil(MonoTime deadline) {
  if (quit_) {
    // The run is ending, but a wait that does not ask for that (a read
    // with a time-out) must still see its time pass, or it never ends.
    if (realWaiter_) {
      realWaiter_->WaitUntil(deadline);
    } else {
      simulated_->AdvanceTo(deadline);
    }
    return;
  }
  if (RunDue() || quit_) return;
  // Nothing for the station now: let simulated time pass to whichever comes
  // first, the next script event or the station's own deadline.
  MonoTime target = std::min(deadline, nextAt_);
  // A simulated TNC has lines of its own to deliver: one that is due now is
  // new input (pulled in, the wait ends); otherwise time runs no further
  // than its next line.
  if (radio_.port) {
    const double eventWall = radio_.port->NextEventWall();
    if (eventWall <= clock_->WallSeconds()) {
      radio_.port->BytesWaiting();
      return;
    }
    // Its schedule is on the wall clock: on the simulated clock it converts
    // exactly, on a real one only the distance counts.
    const MonoTime event = realWaiter_ ? clock_->Mono() + (eventWall - clock_->WallSeconds())
                                       : simulated_->MonoAtWall(eventWall);
    target = std::min(target, event);
  }
  if (realWaiter_) {
    // A real TNC answers in real time: the timeline waits for it.
    realWaiter_->WaitUntil(target);
  } else {
    simulated_->AdvanceTo(target);
  }
  RunDue();
}

void ScriptWaiter::RunInRealTime(Clock& clock, Waiter& waiter) {
  clock_ = &clock;
  realWaiter_ = &waiter;
  nextAt_ = clock.Mono();
}

}  // namespace velk
