// The screen helpers every part of the station uses to talk to the operator:
// the status box at the top right, the prompt line (second-last row), the
// one-key menu prompt on the bottom row, and typed answers on the prompt line.
// While a prompt waits, the station sleeps through its Waiter; no packet is
// processed until the answer is in.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Before a text screen (a list, VIEW, the messages, help, the quit screen) is
// drawn: with two pages it goes on the first page and that page is shown, so
// the map page only ever holds the map; with one page the map under it is gone.
void TextScreenPage(Station& s);
// Keeps `row` for a notice just written there: for `seconds`, or until the
// next key or question, nothing else the station shows on its own writes
// over it (the status box and transmit times on row 1, the prompt line).
void HoldNotice(Station& s, int row, double seconds);
// Whether a held notice still keeps `row`.
bool NoticeHeld(const Station& s, int row);
// The next key or question ends any hold.
void ReleaseNotice(Station& s);
// 20 characters at row 1, column 60, framed in the given colour; blank text clears it.
void StatusBox(Station& s, std::string_view text, int colour);
// Blanks the second-last text row, prints the text there, framed in the given colour.
void PromptLine(Station& s, std::string_view text, int colour);
// " " + prompt + " ? _" on the bottom row in a yellow frame; waits at most
// 30 s for one key (from the pointing device too while it is on) and
// returns it upper-cased ("" after 30 s, on Enter or on Esc).
// The answer is kept in s.core.cmdKey; the bottom row is blanked afterwards.
std::string MenuPrompt(Station& s, std::string_view prompt);
// The key Esc, which cancels every prompt.
inline constexpr std::string_view kEscapeKey = "\x1b";
// A typed answer: the prompt on the prompt line in a yellow frame, then the
// keys typed until Enter (Backspace takes the last one back). Returns the text
// without the Enter. Waits as long as it takes. Esc cancels: the answer is
// empty and s.core.promptEscaped is set (it is cleared by the next prompt).
std::string InputPrompt(Station& s, std::string_view prompt);
// A yes/no question on the prompt line: Y, YES, N or NO (any case) answer
// it, Enter takes `onEnter`, Esc is a no, and any other text is refused and
// the question asked again. When the run ends while it waits, the answer is `onEnter`.
bool YesNoPrompt(Station& s, std::string_view prompt, bool onEnter);
// Waits for any key and returns it.
std::string WaitAnyKey(Station& s);
// Reads one key, sleeping until one arrives or `seconds` pass; "" on time-out.
std::string ReadKeyWithin(Station& s, double seconds);

}  // namespace velk
