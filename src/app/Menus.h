// The top-level one-line menus the single keys open: CONTROLS (with its
// FILTERS sub-menu), FILE CMDs, INPUTS, OPERATIONS and SETUP. Each shows its
// prompt with MenuPrompt, acts on the one letter answered, and returns; an
// answer that matches no item (Enter, or 30 s without a key) does nothing.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

inline constexpr std::string_view kControlsPrompt = "CONTROLS:  DR,  Filters>,  K/m,  Log,  Xmt,  Uplnks";
inline constexpr std::string_view kFiltersPrompt =
    "FILTERS:  Direct, Fade-to-gray, GdSq-in-TO, Hops, Junk, PosFltr, Other/BCNS";
inline constexpr std::string_view kFilePrompt =
    "FILE CMDs: Append, DOS, Keps, Load, OrderLsts, Replay, Save, ZeroMem";
inline constexpr std::string_view kInputsPrompt = "INPUTS:  AddOBJ, Beamheadings, My-pos, PwrHtGain";
inline constexpr std::string_view kOperationsPrompt =
    "OPERATIONS:  COMM, Find, Ping, Query, ReplayTrks, UnprotoVIA";
inline constexpr std::string_view kSetupPrompt = "SETUP:  GPS>,  Links>,  Modes>,  Other>,  POSrate,  SAVE,  TNC";
inline constexpr std::string_view kJunkNotice =
    "The JUNK filter will slow packet processing.  May be a problem on slow PC's...";
inline constexpr std::string_view kTerminalNotice = "Entering CMD: mode...";

// The operator's terminal with the TNC (OPERATIONS COMM, a connect heard),
// then the map again under the notice that the station goes on.
void TerminalThenMap(Station& s, std::string_view trigger, std::string_view notice);

// Key C. The settings status line first, then one item; the settings row
// after any answer. s.core.cmdKey is left holding the last answer (the
// FILTERS letter when that sub-menu ran), so the caller can follow it up.
void ControlsMenu(Station& s);
// C then F: each letter toggles one filter; the settings row after every choice.
void FiltersMenu(Station& s);
// Key F.
void FileMenu(Station& s);
// Key I.
void InputsMenu(Station& s);
// Key O. The bottom row is blanked afterwards.
void OperationsMenu(Station& s);
// Alt-S. Returns "SAVE" (save the configuration), "DoPos" (show the own
// position again) or "".
std::string SetupMenu(Station& s);

// A flag of the station inverted the way every toggle is: each bit.
inline int Toggle(int flag) { return ~flag; }

}  // namespace velk
