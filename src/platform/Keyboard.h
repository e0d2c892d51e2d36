// Keys as the station reads them: a one-character string for an ordinary
// key, or two characters (NUL and the PC scan code) for an extended key.
// The window, the scripts and the tests all push into one queue, which the
// station reads without waiting.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// PC scan codes of the extended keys the station uses.
namespace scan {
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64,
                     F7 = 65, F8 = 66, F9 = 67, F10 = 68;
inline constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                     End = 79, Down = 80, PgDn = 81, Insert = 82, Delete = 83;
inline constexpr int CtrlPgDn = 118, CtrlPgUp = 132;
}  // namespace scan

inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}
// Alt plus a letter A-Z.
std::string AltKey(char letter);

// Turns a key name of the script language ("Enter", "F3", "Alt-X", "a") into
// the key string; nullopt for an unknown name.
std::optional<std::string> KeyFromName(std::string_view name);

class KeyQueue {
 public:
  void Push(std::string key) { keys_.push_back(std::move(key)); }
  // Every character of text as its own key.
  void PushText(std::string_view text);
  // Non-blocking: the next key, or "" when none waits.
  std::string ReadKey();
  bool Empty() const { return keys_.empty(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace velk
