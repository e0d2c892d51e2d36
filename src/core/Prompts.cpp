#include "core/Prompts.h"

#include <cctype>

#include "core/Basic.h"
#include "core/Station.h"

namespace velk {

namespace {

constexpr int kPromptColour = 14;  // yellow: the frame of every prompt that waits for the operator
constexpr int kTextColour = 15;

int Y(const Station& s, double rows) { return static_cast<int>(s.core.RowHeight() * rows); }

std::string Upcase(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

}  // namespace

void TextScreenPage(Station& s) {
  if (s.core.twoPages != 0) {
    s.screen.SetPages(0, 0);
  } else {
    s.core.mapPageValid = false;
  }
}

void HoldNotice(Station& s, int row, double seconds) {
  s.core.noticeRow = row;
  s.core.noticeHeldUntil = s.Mono() + seconds;
}

bool NoticeHeld(const Station& s, int row) {
  return s.core.noticeHeldUntil && s.core.noticeRow == row && s.Mono() < *s.core.noticeHeldUntil;
}

void ReleaseNotice(Station& s) { s.core.noticeHeldUntil.reset(); }

void StatusBox(Station& s, std::string_view text, int colour) {
  if (NoticeHeld(s, 1)) return;
  s.screen.Print(1, 60, Pad(text, 20), kTextColour, 0);
  s.screen.Box(404, 0, 639, Y(s, 1), colour);
}

void PromptLine(Station& s, std::string_view text, int colour) {
  const int row = s.core.textRows - 1;
  if (NoticeHeld(s, row)) return;
  s.screen.PrintRow(row, 1, text, kTextColour, 0);
  s.screen.Box(0, Y(s, s.core.textRows - 2), 639, Y(s, s.core.textRows - 1) - 1, colour);
}

std::string ReadKeyWithin(Station& s, double seconds) {
  const MonoTime deadline = s.Mono() + seconds;
  for (;;) {
    std::string key = s.keys.ReadKey();
    if (!key.empty()) return key;
    if (s.core.quit || s.waiter->QuitRequested()) return "";
    if (s.Mono() >= deadline) return "";
    s.waiter->WaitUntil(deadline);
  }
}

namespace {

// A key from the pointing device, when it is in use and has a packet
// waiting: the first button answers as Enter, the second off the map as
// Home (on the map it opens the zoom bar, a gesture of the map, not an
// answer). Motion is kept for the map cursor, which moves once the prompt
// is answered.
std::string PointerKey(Station& s) {
  if (s.cfg.pointerOn == 0 || !s.pointerPort || s.pointerPort->BytesWaiting() <= 2) return "";
  PointerReader& reader = s.map.pointer;
  for (const PointerPacket& p : TakePointerPackets(reader, s.pointerPort->ReadAll())) {
    if (p.first) return "\r";
    if (p.second && s.core.screenMode != ScreenMode::Map) return ExtendedKey(scan::Home);
    if (p.second) continue;
    reader.heldDx += p.dx;
    reader.heldDy += p.dy;
  }
  return "";
}

// One menu key within `seconds`: from the keyboard or the pointing device.
std::string MenuKeyWithin(Station& s, double seconds) {
  const MonoTime deadline = s.Mono() + seconds;
  for (;;) {
    std::string key = s.keys.ReadKey();
    if (key.empty()) key = PointerKey(s);
    if (!key.empty()) return key;
    if (s.core.quit || s.waiter->QuitRequested()) return "";
    if (s.Mono() >= deadline) return "";
    s.waiter->WaitUntil(deadline);
  }
}

}  // namespace

std::string MenuPrompt(Station& s, std::string_view prompt) {
  const int row = s.core.textRows;
  const std::string line = " " + std::string(prompt) + " ? _";
  s.screen.Print(row, 1, Pad(line, 80), kTextColour, 0);
  s.screen.Box(0, Y(s, row - 1), 639, Y(s, row) - 1, kPromptColour);
  std::string key = Upcase(MenuKeyWithin(s, 30));
  // Esc leaves a menu as Enter does: with nothing chosen.
  if (key == "\r" || key == kEscapeKey) key.clear();
  s.core.cmdKey = key;
  s.screen.Print(row, 1, std::string(80, ' '), kTextColour, 0);
  s.screen.Box(0, Y(s, row - 1), 639, Y(s, row) - 1, 0);
  return key;
}

std::string InputPrompt(Station& s, std::string_view prompt) {
  ReleaseNotice(s);
  s.core.promptEscaped = false;
  std::string answer;
  auto show = [&] {
    PromptLine(s, std::string(prompt) + answer + "_", kPromptColour);
  };
  show();
  for (;;) {
    const std::string key = ReadKeyWithin(s, 3600);
    if (s.core.quit || s.waiter->QuitRequested()) break;
    if (key.empty()) continue;
    if (key == "\r") break;
    // Esc cancels: the answer comes back empty, and the caller can tell.
    if (key == kEscapeKey) {
      answer.clear();
      s.core.promptEscaped = true;
      break;
    }
    if (key == "\b") {
      if (!answer.empty()) answer.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      if (prompt.size() + answer.size() < 79) answer += key;
    }
    show();
  }
  PromptLine(s, std::string(prompt) + answer, kPromptColour);
  return answer;
}

bool YesNoPrompt(Station& s, std::string_view prompt, bool onEnter) {
  std::string asked(prompt);
  for (;;) {
    const std::string answer = Upper(RTrim(LTrim(InputPrompt(s, asked))));
    if (s.core.quit || s.waiter->QuitRequested()) return onEnter;
    // Esc cancels what the question offers to do.
    if (s.core.promptEscaped) return false;
    if (answer.empty()) return onEnter;
    if (answer == "Y" || answer == "YES") return true;
    if (answer == "N" || answer == "NO") return false;
    asked = "Please answer Y or N. " + std::string(prompt);
  }
}

std::string WaitAnyKey(Station& s) {
  for (;;) {
    std::string key = ReadKeyWithin(s, 3600);
    if (!key.empty() || s.core.quit || s.waiter->QuitRequested()) return key;
  }
}

}  // namespace velk
