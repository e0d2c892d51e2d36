// The prompts that wait for the operator: the one-key menu prompt on the
// bottom row, typed answers and yes/no questions on the prompt line, and the
// waits of text screens for a key. While one waits, the links are still
// served (intake/Intake.h): every line that comes is taken off the link, the
// reports go into the tables and the packet log at once, the rest is kept in
// order for the main loop; nothing heard is lost however long the prompt
// stays up, and the screen under it is brought up to date when it closes.
#pragma once

#include <string>
#include <string_view>

#include "core/Prompts.h"
#include "prompts/PromptsContext.h"

namespace velk {

// " " + prompt + " ? _" on the bottom row in a yellow frame; waits at most
// 30 s for one key (from the pointing device too while it is on) and
// returns it upper-cased ("" after 30 s, on Enter or on Esc).
// The answer is kept in s.core.cmdKey; the bottom row is blanked afterwards.
std::string MenuPrompt(PromptsContext s, std::string_view prompt);
// A typed answer: the prompt on the prompt line in a yellow frame, then the
// keys typed until Enter (Backspace takes the last one back). Returns the text
// without the Enter. Waits as long as it takes. Esc cancels: the answer is
// empty and s.core.promptEscaped is set (it is cleared by the next prompt).
std::string InputPrompt(PromptsContext s, std::string_view prompt);
// A secret (a passcode) typed as InputPrompt takes it, but every key shows
// as a star: the answer never stands on the screen.
std::string SecretPrompt(PromptsContext s, std::string_view prompt);
// A yes/no question on the prompt line: Y, YES, N or NO (any case) answer
// it, Enter takes `onEnter`, Esc is a no, and any other text is refused and
// the question asked again. When the run ends while it waits, the answer is `onEnter`.
bool YesNoPrompt(PromptsContext s, std::string_view prompt, bool onEnter);
// Waits for any key and returns it.
std::string WaitAnyKey(PromptsContext s);
// Reads one key, sleeping until one arrives or `seconds` pass; "" on time-out.
std::string ReadKeyWithin(PromptsContext s, double seconds);
// Sleeps `seconds` (a pause for the operator to read a notice), reading the
// links meanwhile as a prompt does.
void PausePrompt(PromptsContext s, double seconds);

}  // namespace velk
