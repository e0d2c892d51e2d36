// Help for the operator: the help menu behind F1 and "?", the paging viewer
// for the text files of the README directory, the on-screen key panel, and
// the two pages a new user sees at the first start.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

inline constexpr std::string_view kHelpPrompt = "HELP:  Files, Help, Logo, NEW, On-screen, Rows, Symbols";

// The help files the menu items show.
inline constexpr std::string_view kHelpFilesFile = "README\\FILES.TXT";
inline constexpr std::string_view kHelpKeysFile = "README\\HELP.TXT";
inline constexpr std::string_view kHelpLogoFile = "README\\LOGO.TXT";
inline constexpr std::string_view kHelpNewFile = "README\\NEW.TXT";
inline constexpr std::string_view kHelpOnScreenFile = "README\\ONSCREEN.TXT";
// What every field of the top and bottom rows means.
inline constexpr std::string_view kHelpRowsFile = "README\\ROWS.TXT";
inline constexpr std::string_view kNewUserHelpFile = "README\\NEWUSER.TXT";
inline constexpr std::string_view kNewUserSummaryFile = "README\\SUMMARY.TXT";

// How long a page of help waits for a key before it closes by itself.
inline constexpr double kHelpIdleSeconds = 600;

// F1 and "?": one item of the help menu, then back to the loop. No table and
// no setting changes.
void HelpMenu(Station& s);

// How a viewer page was left.
enum class ViewerEnd { Done, Escaped };
// Shows a text file page by page (PgDn, Space or Enter onwards, PgUp back,
// Esc leaves). A missing file is reported on the prompt line.
ViewerEnd ViewTextFile(Station& s, std::string_view dosName);
// The same over text already in memory; `title` names it on the "more" prompt.
ViewerEnd ViewText(Station& s, std::string_view title, std::string_view text);

// The key panel over the right half of the screen; it stays while the
// operator moves the cursor with Up and Down, and goes with any other key.
void ShowOnScreenHelp(Station& s);
// Up and Down while the panel is up: one line back or on.
void ScrollOnScreenHelp(Station& s, int step);
// Takes the panel away (and gives the screen back) when it is up.
void EndOnScreenHelp(Station& s);

// The first start: the simplified help page and the summary page, each shown
// until a key.
void ShowNewUserHelp(Station& s);

// The lines of a help text as the screen shows them: tabs expanded, other
// control characters as blanks, each cut to 80 columns.
std::string ScreenLine(std::string_view line);

}  // namespace velk
