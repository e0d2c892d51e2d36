/*
 * Draws the status box and the prompt line, and runs a blocking question on that line. Both
 * drawing functions ask NoticeHeld first and draw nothing while a notice keeps their row, so
 * ModalInputPrompt releases the hold before it asks. Its loop then takes a key from ModalReadKey,
 * applies it with TypeIntoAnswer and redraws through ShowAnswer.
 */
#include "core/Prompts.h"

#include "core/Basic.h"

namespace velk {

namespace {

constexpr Colour kPromptColour = Colour::Yellow;  // the frame of every prompt that waits for the operator
constexpr Colour kTextColour = Colour::White;

// The pixel line under `rows` text rows: with a row height of 16, Y(core, 2) is 32, the top of row
// 3.
int Y(const CoreState& core, double rows) { return static_cast<int>(core.RowHeight() * rows); }

}  // namespace

void TextScreenPage(ScreenContext s) {
  if (s.core.twoPages != 0) {
    s.screen.SetPages(0, 0);
  } else {
    s.core.mapPageValid = false;
  }
}

void HoldNotice(ScreenContext s, int row, double seconds) {
  // There is one hold only: a new notice replaces the last, even one on another row.
  s.core.noticeRow = row;
  s.core.noticeHeldUntil = s.Mono() + seconds;
}

bool NoticeHeld(ScreenContext s, int row) {
  return s.core.noticeHeldUntil && s.core.noticeRow == row && s.Mono() < *s.core.noticeHeldUntil;
}

void ReleaseNotice(ScreenContext s) { s.core.noticeHeldUntil.reset(); }

void StatusBox(ScreenContext s, std::string_view text, Colour frame) {
  if (NoticeHeld(s, 1)) return;
  s.screen.Print(1, 60, Pad(text, 20), kTextColour);
  s.screen.Box(404, 0, 639, Y(s.core, 1), frame);
}

void PromptLine(ScreenContext s, std::string_view text, Colour frame) {
  const int row = s.core.textRows - 1;
  if (NoticeHeld(s, row)) return;
  s.screen.PrintRow(row, 1, text, kTextColour);
  s.screen.Box(0, Y(s.core, s.core.textRows - 2), 639, Y(s.core, s.core.textRows - 1) - 1, frame);
}

std::string ModalReadKey(CoreContext s, double seconds) {
  const MonoTime deadline = s.Mono() + seconds;
  for (;;) {
    // Keys are looked for before quit and the deadline, so one already waiting is returned even
    // when `seconds` is 0.
    std::string key = s.keys.ReadKey();
    if (!key.empty()) return key;
    if (s.core.quit || s.waiter->QuitRequested()) return "";
    if (s.Mono() >= deadline) return "";
    s.waiter->WaitUntil(deadline);
  }
}

AnswerKey TypeIntoAnswer(std::string& answer, std::string_view key, std::size_t promptSize) {
  if (key == "\r") return AnswerKey::Entered;
  if (key == kEscapeKey) {
    answer.clear();
    return AnswerKey::Escaped;
  }
  if (key == "\b") {
    if (!answer.empty()) answer.pop_back();
  } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
    // Prompt and answer stop at 79 characters, leaving column 80 for the cursor: a prompt of 20
    // takes an answer of 59.
    if (promptSize + answer.size() < 79) answer += key;
  }
  return AnswerKey::Typing;
}

void ShowAnswer(ScreenContext s, std::string_view prompt, std::string_view answer, AnswerCursor cursor) {
  PromptLine(s, std::string(prompt) + std::string(answer) + (cursor == AnswerCursor::Shown ? "_" : ""),
             kPromptColour);
}

std::string ModalInputPrompt(CoreContext s, std::string_view prompt) {
  ReleaseNotice(s);
  s.core.promptEscaped = false;
  std::string answer;
  ShowAnswer(s, prompt, answer, AnswerCursor::Shown);
  for (;;) {
    const std::string key = ModalReadKey(s, 3600);
    if (s.core.quit || s.waiter->QuitRequested()) break;
    // An hour without a key only starts the wait again; the question ends by Enter, Esc or quit.
    if (key.empty()) continue;
    const AnswerKey typed = TypeIntoAnswer(answer, key, prompt.size());
    if (typed == AnswerKey::Escaped) s.core.promptEscaped = true;
    if (typed != AnswerKey::Typing) break;
    ShowAnswer(s, prompt, answer, AnswerCursor::Shown);
  }
  ShowAnswer(s, prompt, answer, AnswerCursor::Hidden);
  return answer;
}

}  // namespace velk
