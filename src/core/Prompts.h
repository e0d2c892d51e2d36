// The screen helpers every part of the station uses to talk to the operator:
// the status box at the top right, the prompt line (second-last row) and the
// notices that hold a row for a while. The prompts that wait for an answer
// while the links are still read are in prompts/Prompts.h; the two modal
// waits here serve the few places below the links (the fatal-error screen,
// the TNC's own question as the program ends), where the bytes that come
// meanwhile wait in the port.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/CoreContext.h"
#include "platform/Colour.h"

namespace velk {

// Before a text screen (a list, VIEW, the messages, help, the quit screen) is
// drawn: with two pages it goes on the first page and that page is shown, so
// the map page only ever holds the map; with one page the map under it is gone.
void TextScreenPage(ScreenContext s);
// Keeps `row` for a notice just written there: for `seconds`, or until the
// next key or question, nothing else the station shows on its own writes
// over it (the status box and transmit times on row 1, the prompt line).
void HoldNotice(ScreenContext s, int row, double seconds);
// Whether a held notice still keeps `row`.
bool NoticeHeld(ScreenContext s, int row);
// The next key or question ends any hold.
void ReleaseNotice(ScreenContext s);
// 20 characters at row 1, column 60, framed in the given colour; blank text clears it.
void StatusBox(ScreenContext s, std::string_view text, Colour frame);
// Blanks the second-last text row, prints the text there, framed in the given colour.
void PromptLine(ScreenContext s, std::string_view text, Colour frame);
// The same with a colour number. FIXME: goes once every caller names its colours.
inline void StatusBox(ScreenContext s, std::string_view text, int frame) { StatusBox(s, text, ColourFromNumber(frame)); }
inline void PromptLine(ScreenContext s, std::string_view text, int frame) { PromptLine(s, text, ColourFromNumber(frame)); }

// The key Esc, which cancels every prompt.
inline constexpr std::string_view kEscapeKey = "\x1b";

// A typed answer, one key at a time: Backspace takes the last character
// back, printable characters are added while the line has room after the
// prompt; Enter ends the answer, Esc cancels it (the answer is emptied).
enum class AnswerKey { Typing, Entered, Escaped };
AnswerKey TypeIntoAnswer(std::string& answer, std::string_view key, std::size_t promptSize);
enum class AnswerCursor { Shown, Hidden };
// The prompt and the answer so far on the prompt line, in the prompt's frame.
void ShowAnswer(ScreenContext s, std::string_view prompt, std::string_view answer, AnswerCursor cursor);

// Reads one key, sleeping until one arrives or `seconds` pass; "" on time-out.
// Modal: the links are not read meanwhile.
std::string ModalReadKey(CoreContext s, double seconds);
// A typed answer on the prompt line, as InputPrompt takes it (Esc too), but modal.
std::string ModalInputPrompt(CoreContext s, std::string_view prompt);

}  // namespace velk
