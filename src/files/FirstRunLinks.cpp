#include "files/FirstRunLinks.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "core/Basic.h"
#include "stations/TableState.h"
#include "files/ConfigItems.h"
#include "platform/Secrets.h"
#include "prompts/Prompts.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kTextColour = Colour::White;
constexpr int kNoteRows = 3;

// Short, so a long link name has room on the prompt line; the kinds stand
// above it and a refusal says why in a word or two before it.
constexpr std::string_view kRadioPrompt = "Your radio link [1]? ";
constexpr std::string_view kRadioNotes[kNoteRows] = {
    " The link to your radio: COM port 1 to 4, a serial device or pty (/dev/ttyUSB0),",
    " a TNC behind a TCP bridge (tcp:HOST:PORT), a KISS TNC (kiss:/dev/ttyUSB0, or",
    " kiss-tcp:HOST:8001 for a software TNC), sim (the simulated TNC), or None.",
};
constexpr std::string_view kFeedPrompt = "Your network feed [None]? ";
constexpr std::string_view kFeedNotes[kNoteRows] = {
    " A network feed beside the radio fills in the region: net:HOST:PORT, for example",
    " net:rotate.aprs2.net:14580, or None. Its login call, passcode (never kept in a",
    " file) and filter are asked next.",
};

bool Ending(FilesContext s) { return s.core.quit || s.waiter->QuitRequested(); }

std::string Trimmed(std::string_view text) { return RTrim(LTrim(text)); }

void ShowNotes(FilesContext s, const std::string_view (&notes)[kNoteRows]) {
  const int rows = s.core.textRows;
  for (int i = 0; i < kNoteRows; ++i) s.screen.Print(rows - 4 + i, 1, Pad(notes[i], 80), kTextColour);
}

void ShowNote(FilesContext s, int index, std::string_view text) {
  s.screen.Print(s.core.textRows - 4 + index, 1, Pad(Left(text, 80), 80), kTextColour);
}

// The typed answer, or `fallback` when it is empty.
std::string AnswerOr(FilesContext s, std::string_view prompt, std::string_view fallback) {
  const std::string answer = Trimmed(InputPrompt(s, prompt));
  return answer.empty() ? std::string(fallback) : answer;
}

// A named item set from an answer, as the file would set it.
bool SetItem(Settings& c, std::string_view name, std::string_view value) {
  for (const ConfigItem& item : ConfigItems()) {
    if (item.name == name) return SetConfigItem(c, item, value);
  }
  return false;
}

// The baud rate and the command set of a text TNC (a baud rate only on a device).
void AskTextTnc(FilesContext s, bool device) {
  Settings& c = s.cfg;
  if (device) c.tncBaud = AnswerOr(s, "TNC baud rate (9600)", c.tncBaud);
  const std::string kind = AnswerOr(s, "Type of TNC (AEA or TAPR)", "TAPR");
  c.aeaTnc = std::toupper(static_cast<unsigned char>(kind[0])) == 'A' ? -1 : 0;
}

bool RadioNamed(const Settings& c) { return !c.link.empty() || (c.tncPortOn != 0 && Upper(c.tncPortName) != "NONE"); }

}  // namespace

RadioAnswer ParseRadioAnswer(std::string_view typed) {
  RadioAnswer a;
  const std::string answer = Trimmed(typed);
  const std::string upper = Upper(answer);
  if (upper.empty()) return a;
  // Only the four PC ports exist.
  if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4') {
    a.kind = RadioAnswer::Kind::ComPort;
    a.comPort = "COM" + answer + ":";
    return a;
  }
  if (upper == "N" || upper == "NONE") {
    a.kind = RadioAnswer::Kind::None;
    return a;
  }
  const std::optional<LinkSpec> spec = ParseLinkSpec(answer, 9600);
  if (!spec) {
    a.why = "Not a link.";
    return a;
  }
  switch (spec->kind) {
    case LinkSpec::Kind::Text:
    case LinkSpec::Kind::Kiss:
      break;
    case LinkSpec::Kind::Sim:
      // The capture's full path: the settings outlive the folder started from.
      if (!spec->file.empty() && spec->file[0] != '/') {
        a.why = "By its full path.";
        return a;
      }
      break;
    case LinkSpec::Kind::Feed:
      a.why = "A feed comes next.";
      return a;
    case LinkSpec::Kind::None:
    case LinkSpec::Kind::Script:
      a.why = "Not a link.";
      return a;
  }
  a.kind = RadioAnswer::Kind::Named;
  a.spec = spec;
  return a;
}

void AskRadioLink(FilesContext s) {
  Settings& c = s.cfg;
  ShowNotes(s, kRadioNotes);
  std::string prompt(kRadioPrompt);
  for (;;) {
    const std::string typed = AnswerOr(s, prompt, "1");
    RadioAnswer a = ParseRadioAnswer(typed);
    // A capture that is not there would replay nothing.
    if (a.kind == RadioAnswer::Kind::Named && a.spec->kind == LinkSpec::Kind::Sim && !a.spec->file.empty()) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(a.spec->file, ec)) {
        a.kind = RadioAnswer::Kind::Refused;
        a.why = "No such capture.";
      }
    }
    switch (a.kind) {
      case RadioAnswer::Kind::ComPort:
        c.tncPortOn = -1;
        c.tncPortName = a.comPort;
        AskTextTnc(s, true);
        return;
      case RadioAnswer::Kind::None:
        c.tncPortOn = 0;
        c.tncPortName = "NONE";
        c.xmtEnabled = 0;
        return;
      case RadioAnswer::Kind::Named:
        // Kept as the TNC_LINK setting.
        if (!SetItem(c, "TNC_LINK", typed)) break;
        c.tncPortOn = -1;
        // Only a text-mode TNC has a command set to ask about, and only one
        // on a serial device a baud rate; a KISS TNC and the simulated one
        // need neither.
        if (a.spec->kind == LinkSpec::Kind::Text) AskTextTnc(s, a.spec->link.kind == SerialSpec::Kind::Device);
        return;
      case RadioAnswer::Kind::Refused:
        break;
    }
    if (Ending(s)) return;
    prompt = (a.why.empty() ? std::string("Not a link.") : a.why) + " " + std::string(kRadioPrompt);
  }
}

void AskNetworkFeed(FilesContext s) {
  Settings& c = s.cfg;
  ShowNotes(s, kFeedNotes);
  std::string prompt(kFeedPrompt);
  std::optional<LinkSpec> feed;
  for (;;) {
    const std::string answer = Trimmed(InputPrompt(s, prompt));
    if (s.core.promptEscaped || answer.empty() || Upper(answer) == "N" || Upper(answer) == "NONE") return;
    feed = ParseLinkSpec(answer, 0);
    // A passcode typed into the name would stand on the screen and could
    // land in the settings: it has a question of its own, which hides it.
    if (feed && feed->kind == LinkSpec::Kind::Feed && feed->passcode.empty() && SetItem(c, "FEED_LINK", answer)) break;
    if (Ending(s)) return;
    prompt = std::string(feed && feed->kind == LinkSpec::Kind::Feed ? "No passcode here. " : "Not a feed. ") +
             std::string(kFeedPrompt);
  }
  // A feed needs the links opened and may carry the station's own packets.
  c.tncPortOn = -1;
  c.xmtEnabled = -1;

  const std::string own = RTrim(c.ownCall);
  std::string callPrompt = "Feed login call (" + own + ")? ";
  for (;;) {
    const std::string call = Upper(Trimmed(InputPrompt(s, callPrompt)));
    if (call.empty() || call == own) break;
    if (SetItem(c, "FEED_CALL", call)) break;
    if (Ending(s)) return;
    callPrompt = "Not a call. Feed login call (" + own + ")? ";
  }

  bool passcodeHeld = false;
  if (const char* env = std::getenv("VELK_PASSCODE"); env && IsPasscode(env)) {
    ShowNote(s, 2, " The passcode comes from VELK_PASSCODE.");
    passcodeHeld = std::string_view(env) != "-1";
  } else {
    std::string passPrompt = "Feed passcode (Enter: receive only)? ";
    for (;;) {
      std::string pass = Trimmed(SecretPrompt(s, passPrompt));
      if (pass.empty() || s.core.promptEscaped) break;
      if (IsPasscode(pass)) {
        if (pass != "-1") {
          // No core file may carry it from here on.
          KeepSecretsOutOfDumps();
          passcodeHeld = true;
          // For this run only: the settings never hold it. A feed named on
          // the command line (or "--tnc none") stays as it was asked.
          if (!s.feed.commandLine && !s.tnc.noTnc) {
            feed->passcode = pass;
            s.feed.commandLine = feed;
          }
          ShowNote(s, 2, " The passcode serves this run; for later runs set VELK_PASSCODE before starting.");
        }
        break;
      }
      if (Ending(s)) return;
      passPrompt = "Not a passcode (a number). Feed passcode (Enter: receive only)? ";
    }
  }

  // The prompt line leaves a filter room; what it takes stands above.
  ShowNote(s, 1, " Filter: Enter for stations within " + std::to_string(c.feedRangeKm) +
                     " km of you, or a server filter (r/LAT/LON/KM).");
  std::string filterPrompt = "Feed filter? ";
  for (;;) {
    const std::string filter = Trimmed(InputPrompt(s, filterPrompt));
    if (filter.empty() || s.core.promptEscaped) break;
    if (SetItem(c, "FEED_FILTER", filter) || Ending(s)) break;
    filterPrompt = "Not a filter. Feed filter? ";
  }

  // The receive gateway passes the radio's packets on: only with a radio
  // and a login the server can verify.
  if (!passcodeHeld || !RadioNamed(c)) return;
  c.igate = YesNoPrompt(s, "Pass what the radio hears to the network (receive gateway) (Y/N) (N)?", false);
  if (!c.igate || Ending(s)) return;
  ShowNote(s, 1, " Messages from the network go to stations heard on the radio over this path.");
  std::string pathPrompt = "Gate path (" + c.gatePath + ")? ";
  for (;;) {
    const std::string path = Trimmed(InputPrompt(s, pathPrompt));
    if (path.empty() || s.core.promptEscaped) break;
    if (SetItem(c, "GATE_PATH", path) || Ending(s)) break;
    pathPrompt = "Not a path (say WIDE1-1). Gate path (" + c.gatePath + ")? ";
  }
}

}  // namespace velk
