// The operator's single keys: every key the main loop reads comes here, is
// upper-cased and acted on (a screen, a menu or a command of another part of
// the station), and then the rules that follow every key are applied.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;

// Dispatches s.core.key (one character, or NUL + scan code for an extended key).
// A command key of the main screens: the key as the keyboard delivers it (a
// character, or NUL + scan code), what it does, and its name and help text
// as the help pages list it.
struct KeyCommand {
  std::string key;
  void (*handler)(Station& s);
  const char* name;
  const char* help;
};
// Every command key, in the order the help lists them.
const std::vector<KeyCommand>& KeyCommands();

void DispatchKey(Station& s);


// " NEW BULLETIN! CK B-PAGE " with its three tones, at most every 10 s while
// a new bulletin waits to be read.
void BulletinNotice(Station& s);

// The upper-cased form of a key: letters of one-character keys only, so an
// extended key's scan code is left as it is.
std::string UpcaseKey(std::string key);

}  // namespace velk
