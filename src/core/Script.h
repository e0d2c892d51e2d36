// Headless scripting: a timeline of keys, received lines, waits, screenshots
// and screen dumps that drives a station run without a person at the keys.
// The script waiter stands in for the real sleep: whenever the station would
// sleep, the simulated clock jumps to the next script event or the deadline,
// so hours of station time pass in moments and every run gives the same result.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Waiter.h"

namespace velk {

class Clock;
class Framebuffer;
class KeyQueue;
struct StationLink;
class ManualClock;
class MemorySerial;

struct ScriptCommand {
  enum class Kind { Key, Type, Rx, Wait, Shot, Screen, Quit };
  Kind kind = Kind::Quit;
  std::string text;    // the key, the decoded characters, or the file name
  double seconds = 0;  // for Wait
  int line = 0;        // line number in the script, for messages
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty when the whole script was understood
};

// Parses a script. Unknown commands, unknown key names and bad escapes are
// reported with their line number; nothing of a faulty script runs.
ScriptParse ParseScript(std::string_view text);
// Decodes \xNN and \\ in a type or rx argument; nullopt for a bad escape.
std::optional<std::string> DecodeEscapes(std::string_view text);

class ScriptWaiter : public Waiter {
 public:
  // rxPort receives the rx lines (may be null: they are dropped). shot writes
  // the visible page as PNG; it returns an error text, empty on success.
  using ShotWriter = std::function<std::string(const std::string& path)>;
  // The keys go to `keys`, the screen dumps are taken of `screen`, and the
  // simulated time stops at the next line the radio link has to give.
  ScriptWaiter(KeyQueue& keys, const Framebuffer& screen, StationLink& radio, ManualClock& clock,
               std::vector<ScriptCommand> commands, MemorySerial* rxPort, ShotWriter shot);
  // The same for a holder of these members by these names (the Station).
  template <class Holder>
  ScriptWaiter(Holder& s, ManualClock& clock, std::vector<ScriptCommand> commands, MemorySerial* rxPort,
               ShotWriter shot)
      : ScriptWaiter(s.keys, s.screen, s.radio, clock, std::move(commands), rxPort, std::move(shot)) {}

  void WaitUntil(MonoTime deadline) override;
  bool QuitRequested() const override { return quit_ || (realWaiter_ && realWaiter_->QuitRequested()); }
  // The end of the timeline ends the run at once.
  bool OrderlyQuit() const override { return false; }
  // Runs the timeline on a real clock, sleeping in `waiter`: for a TNC on a
  // real device or bridge, which cannot be hurried.
  void RunInRealTime(Clock& clock, Waiter& waiter);
  // Errors met while running (a shot that could not be written, ...).
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  // Runs the commands due now; returns true when input was delivered.
  bool RunDue();

  KeyQueue& keys_;
  const Framebuffer& screen_;
  StationLink& radio_;
  Clock* clock_;
  ManualClock* simulated_;
  Waiter* realWaiter_ = nullptr;
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  MonoTime nextAt_;  // when commands_[next_] is due
  MemorySerial* rxPort_;
  ShotWriter shot_;
  bool quit_ = false;
  std::vector<std::string> errors_;
};

}  // namespace velk
