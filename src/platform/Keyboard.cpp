/*
 * Builds the key strings the station reads and holds them in a first-in, first-out queue.
 * KeyFromName tries a single character first, then the table of named keys, then the F, Alt and
 * Ctrl patterns, with Alt names going through AltKey. It only returns the string; queueing it is a
 * separate step for the caller.
 */
#include "platform/Keyboard.h"

#include <cctype>
#include <map>

namespace velk {

namespace {

// PC scan codes of Alt plus a letter, in alphabetical order.
constexpr int kAltScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Either case works: 'x' gives index 23 and so scan code 45. Anything outside A-Z gives an empty
// string.
std::string AltKey(char letter) {
  const int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 26) return "";
  return ExtendedKey(kAltScan[i]);
}

std::optional<std::string> KeyFromName(std::string_view name) {
  // Taken before lower-casing, so "A" and "a" stay different keys.
  if (name.size() == 1) return std::string(name);
  static const std::map<std::string, std::string> kNamed = {
      {"enter", "\r"},
      {"esc", "\x1b"},
      {"tab", "\t"},
      {"space", " "},
      {"backspace", "\b"},
      {"up", ExtendedKey(scan::Up)},
      {"down", ExtendedKey(scan::Down)},
      {"left", ExtendedKey(scan::Left)},
      {"right", ExtendedKey(scan::Right)},
      {"home", ExtendedKey(scan::Home)},
      {"end", ExtendedKey(scan::End)},
      {"pgup", ExtendedKey(scan::PgUp)},
      {"pgdn", ExtendedKey(scan::PgDn)},
      {"ctrl-pgup", ExtendedKey(scan::CtrlPgUp)},
      {"ctrl-pgdn", ExtendedKey(scan::CtrlPgDn)},
      {"insert", ExtendedKey(scan::Insert)},
      {"delete", ExtendedKey(scan::Delete)},
  };
  const std::string lower = Lower(name);
  if (auto it = kNamed.find(lower); it != kNamed.end()) return it->second;
  // F1..F10: one or two digits (an optional leading zero aside), so a long
  // run of digits can never wrap round to a key number in range.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
      n = n * 10 + (lower[i] - '0');
    }
    // "f10" gives 59 + 10 - 1 = 68, while "f0" and "f11" are unknown names.
    if (n >= 1 && n <= 10) return ExtendedKey(scan::F1 + n - 1);
    return std::nullopt;
  }
  if (lower.size() == 5 && lower.rfind("alt-", 0) == 0 && std::isalpha(static_cast<unsigned char>(lower[4])))
    return AltKey(lower[4]);
  if (lower.size() == 6 && lower.rfind("ctrl-", 0) == 0 && std::isalpha(static_cast<unsigned char>(lower[5])))
    return std::string(1, static_cast<char>(lower[5] - 'a' + 1));
  return std::nullopt;
}

// Suits plain characters only: an extended key would be split into two keys here, so it has to go
// through Push whole.
void KeyQueue::PushText(std::string_view text) {
  for (char c : text) keys_.emplace_back(1, c);
}

std::string KeyQueue::ReadKey() {
  if (keys_.empty()) return "";
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

}  // namespace velk
