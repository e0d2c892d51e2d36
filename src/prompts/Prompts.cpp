#include "prompts/Prompts.h"

#include <cctype>

#include "core/Basic.h"
#include "core/Pointer.h"
#include "intake/Intake.h"

namespace velk {

namespace {

constexpr Colour kPromptColour = Colour::Yellow;  // the frame of every prompt that waits for the operator
constexpr Colour kTextColour = Colour::White;

int Y(PromptsContext s, double rows) { return static_cast<int>(s.core.RowHeight() * rows); }

std::string Upcase(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

bool Ending(PromptsContext s) { return s.core.quit || s.waiter->QuitRequested(); }

// A key from the pointing device, when it is in use and has a packet
// waiting: the first button answers as Enter, the second off the map as
// Home (on the map it opens the zoom bar, a gesture of the map, not an
// answer). Motion is kept for the map cursor, which moves once the prompt
// is answered.
std::string PointerKey(PromptsContext s) {
  if (s.cfg.pointerOn == 0 || !s.pointerPort || s.pointerPort->BytesWaiting() <= 2) return "";
  PointerReader& reader = s.core.pointer;
  for (const PointerPacket& p : TakePointerPackets(reader, s.pointerPort->ReadAll())) {
    if (p.first) return "\r";
    if (p.second && s.core.screenMode != ScreenMode::Map) return ExtendedKey(scan::Home);
    if (p.second) continue;
    reader.heldDx += p.dx;
    reader.heldDy += p.dy;
  }
  return "";
}

enum class Pointer { Ignored, Answers };

// One key within `seconds`, from the keyboard (and the pointing device when
// it answers); "" on time-out or when the run ends. Each turn of the wait
// takes the lines the link has received, so they are kept for the main loop.
std::string KeyWithin(PromptsContext s, double seconds, Pointer pointer) {
  const MonoTime deadline = s.Mono() + seconds;
  for (WaitTurn turn = WaitTurn::First;; turn = WaitTurn::Next) {
    ServeLinksWhileWaiting(s, turn);
    std::string key = s.keys.ReadKey();
    if (key.empty() && pointer == Pointer::Answers) key = PointerKey(s);
    if (!key.empty()) return key;
    if (Ending(s)) return "";
    if (s.Mono() >= deadline) return "";
    s.waiter->WaitUntil(deadline);
  }
}

}  // namespace

std::string ReadKeyWithin(PromptsContext s, double seconds) { return KeyWithin(s, seconds, Pointer::Ignored); }

void PausePrompt(PromptsContext s, double seconds) {
  const MonoTime deadline = s.Mono() + seconds;
  for (WaitTurn turn = WaitTurn::First; s.Mono() < deadline && !s.waiter->QuitRequested(); turn = WaitTurn::Next) {
    ServeLinksWhileWaiting(s, turn);
    s.waiter->WaitUntil(deadline);
  }
}

std::string MenuPrompt(PromptsContext s, std::string_view prompt) {
  const int row = s.core.textRows;
  const std::string line = " " + std::string(prompt) + " ? _";
  s.screen.Print(row, 1, Pad(line, 80), kTextColour);
  s.screen.Box(0, Y(s, row - 1), 639, Y(s, row) - 1, kPromptColour);
  std::string key = Upcase(KeyWithin(s, 30, Pointer::Answers));
  // Esc leaves a menu as Enter does: with nothing chosen.
  if (key == "\r" || key == kEscapeKey) key.clear();
  s.core.cmdKey = key;
  s.screen.Print(row, 1, std::string(80, ' '), kTextColour);
  s.screen.Box(0, Y(s, row - 1), 639, Y(s, row) - 1, Colour::Black);
  return key;
}

namespace {

enum class Echo { Plain, Stars };

std::string TypedAnswer(PromptsContext s, std::string_view prompt, Echo echo) {
  ReleaseNotice(s);
  s.core.promptEscaped = false;
  std::string answer;
  auto shown = [&] { return echo == Echo::Plain ? answer : std::string(answer.size(), '*'); };
  ShowAnswer(s, prompt, shown(), AnswerCursor::Shown);
  for (;;) {
    const std::string key = ReadKeyWithin(s, 3600);
    if (Ending(s)) break;
    if (key.empty()) continue;
    // Esc cancels: the answer comes back empty, and the caller can tell.
    const AnswerKey typed = TypeIntoAnswer(answer, key, prompt.size());
    if (typed == AnswerKey::Escaped) s.core.promptEscaped = true;
    if (typed != AnswerKey::Typing) break;
    ShowAnswer(s, prompt, shown(), AnswerCursor::Shown);
  }
  ShowAnswer(s, prompt, shown(), AnswerCursor::Hidden);
  return answer;
}

}  // namespace

std::string InputPrompt(PromptsContext s, std::string_view prompt) { return TypedAnswer(s, prompt, Echo::Plain); }

std::string SecretPrompt(PromptsContext s, std::string_view prompt) { return TypedAnswer(s, prompt, Echo::Stars); }

bool YesNoPrompt(PromptsContext s, std::string_view prompt, bool onEnter) {
  std::string asked(prompt);
  for (;;) {
    const std::string answer = Upper(RTrim(LTrim(InputPrompt(s, asked))));
    if (Ending(s)) return onEnter;
    // Esc cancels what the question offers to do.
    if (s.core.promptEscaped) return false;
    if (answer.empty()) return onEnter;
    if (answer == "Y" || answer == "YES") return true;
    if (answer == "N" || answer == "NO") return false;
    asked = "Please answer Y or N. " + std::string(prompt);
  }
}

std::string WaitAnyKey(PromptsContext s) {
  for (;;) {
    std::string key = ReadKeyWithin(s, 3600);
    if (!key.empty() || Ending(s)) return key;
  }
}

}  // namespace velk
