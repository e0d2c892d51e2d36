// Turns a key pressed on a modern keyboard into the key the station reads:
// the character itself, a control character, or NUL plus the PC scan code,
// the way a DOS program saw it through the BIOS. Kept free of SDL so the
// whole table is reachable from the ordinary unit tests; the window only
// fills in a KeyPress from its event and pushes what comes back.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The keys that are not plain characters (characters arrive as text).
enum class KeyCap {
  Other,  // anything else: a printable key whose character comes as text
  Letter, // A-Z; the letter is in KeyPress::letter
  Digit,  // 0-9 on the main row; the digit is in KeyPress::letter
  Enter,
  Escape,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Insert,
  Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
  KpPeriod,
  KpEnter,
};

// Modifier keys held with a key.
enum KeyMods : unsigned {
  kModNone = 0,
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,   // the left Alt key; AltGr is a character key and never counts
  kModNumLock = 8,
};

struct KeyPress {
  KeyCap cap = KeyCap::Other;
  char letter = 0;  // 'a'-'z' for Letter (either case), '0'-'9' for Digit
  unsigned mods = kModNone;
};

// The station key for a key press, or "" when the press gives no key of its
// own (an ordinary character, whose text arrives separately, or a key the PC
// had no code for).
std::string TranslateKeyPress(const KeyPress& press);

// True when a text event must be dropped because the key press that caused it
// was already turned into a Ctrl or Alt key (Alt-X must not also type "x").
bool TextSuppressedBy(unsigned mods);

// UTF-8 text typed by the operator as PC character-set bytes, one key each.
// Characters the PC set lacks, control characters and malformed bytes are
// dropped.
std::string TextToPcBytes(std::string_view utf8);

}  // namespace velk
