// The key table of the window: which PC key code each modern key press gives.
#include "platform/KeyTranslate.h"

#include <array>
#include <cstdint>

#include "platform/CodePage.h"
#include "platform/Keyboard.h"

namespace velk {

namespace {

// One row per navigation or function key: the PC scan code plain, with Shift,
// with Ctrl and with Alt (0 where the BIOS gave no code).
struct ScanRow {
  KeyCap cap;
  int plain, shifted, ctrl, alt;
};

constexpr std::array<ScanRow, 22> kScanRows = {{
    {KeyCap::Up, scan::Up, 0, 141, 152},
    {KeyCap::Down, scan::Down, 0, 145, 160},
    {KeyCap::Left, scan::Left, 0, 115, 155},
    {KeyCap::Right, scan::Right, 0, 116, 157},
    {KeyCap::Home, scan::Home, scan::Home, 119, 151},
    {KeyCap::End, scan::End, scan::End, 117, 159},
    {KeyCap::PgUp, scan::PgUp, scan::PgUp, scan::CtrlPgUp, 153},
    {KeyCap::PgDn, scan::PgDn, scan::PgDn, scan::CtrlPgDn, 161},
    {KeyCap::Insert, scan::Insert, scan::Insert, 146, 162},
    {KeyCap::Delete, scan::Delete, scan::Delete, 147, 163},
    {KeyCap::F1, scan::F1, 84, 94, 104},
    {KeyCap::F2, scan::F2, 85, 95, 105},
    {KeyCap::F3, scan::F3, 86, 96, 106},
    {KeyCap::F4, scan::F4, 87, 97, 107},
    {KeyCap::F5, scan::F5, 88, 98, 108},
    {KeyCap::F6, scan::F6, 89, 99, 109},
    {KeyCap::F7, scan::F7, 90, 100, 110},
    {KeyCap::F8, scan::F8, 91, 101, 111},
    {KeyCap::F9, scan::F9, 92, 102, 112},
    {KeyCap::F10, scan::F10, 93, 103, 113},
    {KeyCap::F11, 133, 135, 137, 139},
    {KeyCap::F12, 134, 136, 138, 140},
}};

// Shift with a grey arrow gives the keypad digit, as Shift with a keypad
// arrow did on the PC: the station takes those digits as the long cursor step.
char ShiftedArrowDigit(KeyCap cap) {
  switch (cap) {
    case KeyCap::Up: return '8';
    case KeyCap::Down: return '2';
    case KeyCap::Left: return '4';
    case KeyCap::Right: return '6';
    default: return 0;
  }
}

// The navigation key a keypad key stands for while NumLock is off.
KeyCap KeypadNavigation(KeyCap cap) {
  switch (cap) {
    case KeyCap::Kp0: return KeyCap::Insert;
    case KeyCap::Kp1: return KeyCap::End;
    case KeyCap::Kp2: return KeyCap::Down;
    case KeyCap::Kp3: return KeyCap::PgDn;
    case KeyCap::Kp4: return KeyCap::Left;
    case KeyCap::Kp6: return KeyCap::Right;
    case KeyCap::Kp7: return KeyCap::Home;
    case KeyCap::Kp8: return KeyCap::Up;
    case KeyCap::Kp9: return KeyCap::PgUp;
    case KeyCap::KpPeriod: return KeyCap::Delete;
    default: return KeyCap::Other;  // Kp5 and the rest have no navigation meaning
  }
}

bool IsKeypadKey(KeyCap cap) {
  return (cap >= KeyCap::Kp0 && cap <= KeyCap::Kp9) || cap == KeyCap::KpPeriod;
}

std::string FromScanRow(KeyCap cap, unsigned mods) {
  for (const ScanRow& row : kScanRows) {
    if (row.cap != cap) continue;
    int code = row.plain;
    if (mods & kModAlt) code = row.alt;
    else if (mods & kModCtrl) code = row.ctrl;
    else if (mods & kModShift) {
      if (const char digit = ShiftedArrowDigit(cap)) return std::string(1, digit);
      code = row.shifted;
    }
    return code ? ExtendedKey(code) : "";
  }
  return "";
}

// The PC byte for a code point, or 0 when the PC set has no such character.
unsigned char PcByte(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
  if (cp == 0x03B2) cp = 0x00DF;  // Greek beta looks like the PC's sharp s
  if (cp == 0x03BC) cp = 0x00B5;  // Greek mu and the micro sign share one glyph
  for (std::size_t i = 0x80; i < kCp437ToUnicode.size(); ++i)
    if (kCp437ToUnicode[i] == cp) return static_cast<unsigned char>(i);
  return 0;
}

}  // namespace

std::string TranslateKeyPress(const KeyPress& press) {
  const unsigned mods = press.mods;
  switch (press.cap) {
    case KeyCap::Enter:
    case KeyCap::KpEnter:
      return (mods & kModCtrl) ? "\n" : "\r";
    case KeyCap::Escape: return "\x1b";
    case KeyCap::Backspace: return "\b";
    case KeyCap::Tab:
      return (mods & kModShift) ? ExtendedKey(15) : "\t";
    case KeyCap::Letter: {
      const char lower = (press.letter >= 'A' && press.letter <= 'Z')
                             ? static_cast<char>(press.letter - 'A' + 'a')
                             : press.letter;
      if (lower < 'a' || lower > 'z') return "";
      if (mods & kModAlt) return AltKey(lower);
      if (mods & kModCtrl) return std::string(1, static_cast<char>(lower - 'a' + 1));
      return "";  // the character arrives as text
    }
    case KeyCap::Digit:
      // Alt-1 .. Alt-9 are 120 .. 128 and Alt-0 is 129.
      if ((mods & kModAlt) && press.letter >= '0' && press.letter <= '9')
        return ExtendedKey(press.letter == '0' ? 129 : 120 + (press.letter - '1'));
      return "";
    case KeyCap::Other: return "";
    default: break;
  }
  if (IsKeypadKey(press.cap)) {
    // Shift inverts NumLock on the keypad; with NumLock in force the digit
    // (or the decimal point) arrives as text.
    const bool numLock = ((mods & kModNumLock) != 0) != ((mods & kModShift) != 0);
    if (numLock) return "";
    const KeyCap nav = KeypadNavigation(press.cap);
    if (nav == KeyCap::Other) return "";
    return FromScanRow(nav, mods & ~static_cast<unsigned>(kModShift));
  }
  return FromScanRow(press.cap, mods);
}

bool TextSuppressedBy(unsigned mods) { return (mods & (kModCtrl | kModAlt)) != 0; }

std::string TextToPcBytes(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) { cp = lead; }
    else if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else { ++i; continue; }  // a stray continuation byte or an invalid lead
    bool ok = i + extra < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) { ++i; continue; }  // truncated sequence: drop the lead, resync
    i += extra + 1;
    if (const unsigned char b = PcByte(cp)) out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace velk
