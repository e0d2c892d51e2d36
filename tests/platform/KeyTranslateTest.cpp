/*
 * Checks the two ways a key reaches the program as PC bytes. A key press goes through
 * TranslateKeyPress, which gives a byte, an extended key code or nothing; typed text goes through
 * TextToPcBytes, which turns UTF-8 into PC bytes and drops what has none. TextSuppressedBy divides
 * the work between them: under Ctrl or Alt the text is held back and the key press counts, while a
 * plain letter comes as text and its key press gives nothing.
 */
#include "platform/KeyTranslate.h"

#include <gtest/gtest.h>

#include "platform/Keyboard.h"

namespace velk {

namespace {

// Writes each byte as its number, so "\x1b" reads <27> in a failure message. The loop variable is
// unsigned because 0x82 would print as a negative number where char is signed.
std::string Printable(const std::string& key) {
  std::string out;
  for (unsigned char c : key) out += "<" + std::to_string(c) + ">";
  return out;
}

}  // namespace

// Ctrl turns a letter into its place in the alphabet whatever its case: c gives 3 and Z gives 26.
// '[' comes right after Z and by the same sum would give 27, the byte of Esc, but it is no letter
// and must give nothing. Alt wins over Ctrl and ignores Shift.
TEST(KeyTranslate, KeyPressTable) {
  struct Row {
    const char* name;
    KeyPress press;
    std::string expected;
  };
  const unsigned numLock = kModNumLock;
  // On the keypad digits, Num Lock and Shift cancel each other. Kp8 is the up arrow when both are
  // off or both are on; when just one is on it gives nothing here, because the 8 comes as text.
  // The separate Up key with Shift gives "8" from the key press itself. Kp5 has no arrow meaning
  // and gives nothing with Num Lock off.
  const Row rows[] = {
      {"enter", {KeyCap::Enter, 0, kModNone}, "\r"},
      {"keypad enter", {KeyCap::KpEnter, 0, numLock}, "\r"},
      {"ctrl-enter is line feed", {KeyCap::Enter, 0, kModCtrl}, "\n"},
      {"esc", {KeyCap::Escape, 0, kModNone}, "\x1b"},
      {"backspace", {KeyCap::Backspace, 0, kModNone}, "\b"},
      {"tab", {KeyCap::Tab, 0, kModNone}, "\t"},
      {"shift-tab", {KeyCap::Tab, 0, kModShift}, ExtendedKey(15)},
      {"plain letter comes as text", {KeyCap::Letter, 'q', kModNone}, ""},
      {"shifted letter comes as text", {KeyCap::Letter, 'q', kModShift}, ""},
      {"ctrl-c", {KeyCap::Letter, 'c', kModCtrl}, "\x03"},
      {"ctrl-a", {KeyCap::Letter, 'a', kModCtrl}, "\x01"},
      {"ctrl-z upper letter", {KeyCap::Letter, 'Z', kModCtrl}, "\x1a"},
      {"alt-a", {KeyCap::Letter, 'a', kModAlt}, ExtendedKey(30)},
      {"alt-b", {KeyCap::Letter, 'b', kModAlt}, ExtendedKey(48)},
      {"alt-e", {KeyCap::Letter, 'e', kModAlt}, ExtendedKey(18)},
      {"alt-f", {KeyCap::Letter, 'f', kModAlt}, ExtendedKey(33)},
      {"alt-s", {KeyCap::Letter, 's', kModAlt}, ExtendedKey(31)},
      {"alt-t", {KeyCap::Letter, 't', kModAlt}, ExtendedKey(20)},
      {"alt-shift-t", {KeyCap::Letter, 't', kModAlt | kModShift}, ExtendedKey(20)},
      {"alt wins over ctrl", {KeyCap::Letter, 'a', kModAlt | kModCtrl}, ExtendedKey(30)},
      {"letter field out of range", {KeyCap::Letter, '[', kModCtrl}, ""},
      {"digit comes as text", {KeyCap::Digit, '5', kModNone}, ""},
      {"alt-1", {KeyCap::Digit, '1', kModAlt}, ExtendedKey(120)},
      {"alt-0", {KeyCap::Digit, '0', kModAlt}, ExtendedKey(129)},
      {"up", {KeyCap::Up, 0, kModNone}, ExtendedKey(72)},
      {"down", {KeyCap::Down, 0, kModNone}, ExtendedKey(80)},
      {"left", {KeyCap::Left, 0, kModNone}, ExtendedKey(75)},
      {"right", {KeyCap::Right, 0, kModNone}, ExtendedKey(77)},
      {"shift-up is keypad 8", {KeyCap::Up, 0, kModShift}, "8"},
      {"shift-down is keypad 2", {KeyCap::Down, 0, kModShift}, "2"},
      {"shift-left is keypad 4", {KeyCap::Left, 0, kModShift}, "4"},
      {"shift-right is keypad 6", {KeyCap::Right, 0, kModShift}, "6"},
      {"home", {KeyCap::Home, 0, kModNone}, ExtendedKey(71)},
      {"end", {KeyCap::End, 0, kModNone}, ExtendedKey(79)},
      {"pgup", {KeyCap::PgUp, 0, kModNone}, ExtendedKey(73)},
      {"pgdn", {KeyCap::PgDn, 0, kModNone}, ExtendedKey(81)},
      {"ctrl-pgup", {KeyCap::PgUp, 0, kModCtrl}, ExtendedKey(132)},
      {"ctrl-pgdn", {KeyCap::PgDn, 0, kModCtrl}, ExtendedKey(118)},
      {"insert", {KeyCap::Insert, 0, kModNone}, ExtendedKey(82)},
      {"delete", {KeyCap::Delete, 0, kModNone}, ExtendedKey(83)},
      {"f1", {KeyCap::F1, 0, kModNone}, ExtendedKey(59)},
      {"f3", {KeyCap::F3, 0, kModNone}, ExtendedKey(61)},
      {"f7", {KeyCap::F7, 0, kModNone}, ExtendedKey(65)},
      {"f10", {KeyCap::F10, 0, kModNone}, ExtendedKey(68)},
      {"shift-f1", {KeyCap::F1, 0, kModShift}, ExtendedKey(84)},
      {"ctrl-f1", {KeyCap::F1, 0, kModCtrl}, ExtendedKey(94)},
      {"alt-f10", {KeyCap::F10, 0, kModAlt}, ExtendedKey(113)},
      {"f12", {KeyCap::F12, 0, kModNone}, ExtendedKey(134)},
      {"keypad 8 numlock on comes as text", {KeyCap::Kp8, 0, numLock}, ""},
      {"keypad 8 numlock off is up", {KeyCap::Kp8, 0, kModNone}, ExtendedKey(72)},
      {"keypad 2 numlock off is down", {KeyCap::Kp2, 0, kModNone}, ExtendedKey(80)},
      {"keypad 4 numlock off is left", {KeyCap::Kp4, 0, kModNone}, ExtendedKey(75)},
      {"keypad 6 numlock off is right", {KeyCap::Kp6, 0, kModNone}, ExtendedKey(77)},
      {"keypad 7 numlock off is home", {KeyCap::Kp7, 0, kModNone}, ExtendedKey(71)},
      {"keypad 1 numlock off is end", {KeyCap::Kp1, 0, kModNone}, ExtendedKey(79)},
      {"keypad 9 numlock off is pgup", {KeyCap::Kp9, 0, kModNone}, ExtendedKey(73)},
      {"keypad 3 numlock off is pgdn", {KeyCap::Kp3, 0, kModNone}, ExtendedKey(81)},
      {"ctrl keypad 9 numlock off is ctrl-pgup", {KeyCap::Kp9, 0, kModCtrl}, ExtendedKey(132)},
      {"keypad 0 numlock off is insert", {KeyCap::Kp0, 0, kModNone}, ExtendedKey(82)},
      {"keypad point numlock off is delete", {KeyCap::KpPeriod, 0, kModNone}, ExtendedKey(83)},
      {"keypad 5 numlock off is nothing", {KeyCap::Kp5, 0, kModNone}, ""},
      {"shift keypad 8 numlock off gives the digit as text", {KeyCap::Kp8, 0, kModShift}, ""},
      {"shift keypad 8 numlock on is up", {KeyCap::Kp8, 0, numLock | kModShift}, ExtendedKey(72)},
      {"other key", {KeyCap::Other, 0, kModNone}, ""},
      {"alt on other key", {KeyCap::Other, 0, kModAlt}, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(TranslateKeyPress(row.press)), Printable(row.expected)) << row.name;
  }
}

// Shift and Num Lock leave the text alone; Ctrl or Alt suppresses it even when Shift is held too.
TEST(KeyTranslate, TextSuppressedOnlyUnderCtrlOrAlt) {
  EXPECT_FALSE(TextSuppressedBy(kModNone));
  EXPECT_FALSE(TextSuppressedBy(kModShift | kModNumLock));
  EXPECT_TRUE(TextSuppressedBy(kModCtrl));
  EXPECT_TRUE(TextSuppressedBy(kModAlt | kModShift));
}

TEST(KeyTranslate, TextBecomesPcBytes) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string expected;
  };
  // The UTF-8 is decoded first and the character then looked up: C3 A9 is U+00E9, PC byte 0x82.
  // Two characters may share a byte, as sharp s and beta share 0xE1. A broken sequence loses only
  // its own bytes, so the A after a lone C3 is kept. Literals such as "\x7f" "b" are split because
  // a hex escape takes in every hex digit after it, and b is one.
  const Row rows[] = {
      {"ascii", "Hello, World! 123 ~", "Hello, World! 123 ~"},
      {"delete control dropped", "a\x7f" "b", "ab"},
      {"control characters dropped", "a\x01\tb", "ab"},
      {"e acute", "\xC3\xA9", "\x82"},
      {"u umlaut and capital A ring", "\xC3\xBC\xC3\x85", "\x81\x8F"},
      {"degree sign", "\xC2\xB0", "\xF8"},
      {"sharp s and greek beta", "\xC3\x9F\xCE\xB2", "\xE1\xE1"},
      {"box drawing", "\xE2\x94\x80\xE2\x95\x90", "\xC4\xCD"},
      {"no-break space", "\xC2\xA0", "\xFF"},
      {"euro sign has no pc byte", "a\xE2\x82\xAC" "b", "ab"},
      {"emoji has no pc byte", "\xF0\x9F\x98\x80", ""},
      {"stray continuation byte", "\x80" "x", "x"},
      {"truncated sequence at end", "x\xC3", "x"},
      {"truncated three-byte sequence", "x\xE2\x94", "x"},
      {"lead followed by ascii", "\xC3" "A", "A"},
      {"invalid lead byte", "\xFF" "z", "z"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Printable(TextToPcBytes(row.utf8)), Printable(row.expected)) << row.name;
  }
}

}  // namespace velk
