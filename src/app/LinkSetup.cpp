/*
 * Asks for a new radio link or network feed on the prompt line and puts the answer to work without
 * a restart. An answer is parsed into a link specification, stored as a configuration item and
 * only then opened, so refused text leaves the working link alone. An empty answer changes
 * nothing, and NONE clears the setting and closes the link. The two links share one flag,
 * tncPortOn, which the main loop tests before it reads either of them.
 */
#include "app/LinkSetup.h"

#include <optional>
#include <string>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "prompts/Prompts.h"
#include "app/Station.h"
#include "files/ConfigItems.h"
#include "files/FirstRunLinks.h"
#include "tnc/Ports.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kNoticeColour = Colour::Yellow;
constexpr Colour kRefusedColour = Colour::LightRed;

// False means an unknown item name as well as a refused value; callers then return before
// reopening the link.
bool SetItem(Settings& c, std::string_view name, std::string_view value) {
  for (const ConfigItem& item : ConfigItems()) {
    if (item.name == name) return SetConfigItem(c, item, value);
  }
  return false;
}

// The link now and the kinds a link can be, on the bottom row while the
// prompt line above asks.
void ShowKinds(Station& s, const std::string& text) {
  // Cut and padded to exactly 80 columns, so a shorter text covers a longer one and an empty text
  // blanks the row.
  s.screen.Print(s.core.textRows, 1, Pad(Left(text, 80), 80), Colour::White);
}

void AskRadio(Station& s) {
  Settings& c = s.cfg;
  ShowKinds(s, " Radio: " + (c.link.empty() ? c.tncPortName : c.link) +
                   "  (COMn:, /dev/..[:BAUD], tcp:H:P, kiss:DEV, kiss-tcp:H:P, sim, NONE)");
  const std::string name = RTrim(LTrim(InputPrompt(s, "New radio link? ")));
  ShowKinds(s, "");
  if (name.empty()) return;
  // Only the comparison is upper-cased; a device path such as /dev/ttyS0 keeps its case.
  if (Upper(name) == "NONE") {
    c.link.clear();
    c.tncPortName = "NONE";
    ReopenLink(s, s.radio, std::nullopt);
    PromptLine(s, " The radio link is closed.", kNoticeColour);
    return;
  }
  // The kinds the first run takes, the simulated TNC among them.
  const RadioAnswer answer = ParseRadioAnswer(name);
  // A COM port goes on in the form the parser gave it, so the same text is parsed and stored.
  const std::string named = answer.kind == RadioAnswer::Kind::ComPort ? answer.comPort : name;
  const std::optional<LinkSpec> spec = ParseLinkSpec(named, static_cast<int>(Val(c.tncBaud)));
  if (answer.kind == RadioAnswer::Kind::Refused || !spec) {
    // A feed typed here is not echoed, because its text can carry a passcode.
    const bool feed = spec && spec->kind == LinkSpec::Kind::Feed;
    PromptLine(s, " Not a radio link: " + Left(feed ? "net:..." : name, 40) + (feed ? " (a feed is set with Feed)" : ""),
               kRefusedColour);
    return;
  }
  if (!SetItem(c, "TNC_LINK", named)) return;
  // Closing a link leaves this flag as it is, since the other link may still need it.
  c.tncPortOn = -1;
  ReopenLink(s, s.radio, spec);
  PromptLine(s, " Radio link: " + Left(spec->Display(), 60), kNoticeColour);
}

void AskFeed(Station& s) {
  Settings& c = s.cfg;
  ShowKinds(s, " Feed: " + (c.feedLink.empty() ? std::string("NONE") : c.feedLink) + "  (net:HOST:PORT, NONE)");
  const std::string name = RTrim(LTrim(InputPrompt(s, "New network feed? ")));
  ShowKinds(s, "");
  if (name.empty()) return;
  if (Upper(name) == "NONE") {
    c.feedLink.clear();
    ReopenLink(s, s.feed, std::nullopt);
    PromptLine(s, " The network feed is closed.", kNoticeColour);
    return;
  }
  const std::optional<LinkSpec> spec = ParseLinkSpec(name, 0);
  if (!spec || spec->kind != LinkSpec::Kind::Feed) {
    PromptLine(s, " Not a feed; a feed is net:HOST:PORT", kRefusedColour);
    return;
  }
  // A passcode typed here would stand on the screen: it comes from the
  // environment (VELK_PASSCODE) or the command line instead.
  if (!spec->passcode.empty()) {
    // Refused before SetItem runs, so the passcode does not reach the saved configuration.
    PromptLine(s, " No passcode here: set VELK_PASSCODE before starting VELK", kRefusedColour);
    return;
  }
  if (!SetItem(c, "FEED_LINK", name)) return;
  c.tncPortOn = -1;
  ReopenLink(s, s.feed, spec);
  PromptLine(s, " Network feed: " + Left(spec->Display(), 60), kNoticeColour);
}

}  // namespace

void LinksMenu(Station& s) {
  const std::string answer = MenuPrompt(s, kLinksPrompt);
  if (answer == "R") {
    AskRadio(s);
  } else if (answer == "F") {
    AskFeed(s);
  } else if (answer == "I") {
    s.cfg.igate = !s.cfg.igate;
    s.tnc.igateForRun = false;
    s.links.gate.offNoticeShown = false;
    PromptLine(s, s.cfg.igate ? " Receive gateway ON (with a verified feed login)" : " Receive gateway OFF",
               kNoticeColour);
  }
}

}  // namespace velk
