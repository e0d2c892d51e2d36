#include "tnc/Links.h"

#include <cstdio>
#include <cstdlib>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "core/Station.h"
#include "core/Version.h"
#include "stations/Tables.h"
#include "tnc/FeedLink.h"
#include "tnc/Kiss.h"
#include "tnc/KissLink.h"
#include "tnc/TncControl.h"

namespace velk {

namespace {

constexpr int kLostColour = 12;
constexpr int kBackColour = 10;
constexpr int kNoticeColour = 14;
constexpr double kReasonNoticeSeconds = 10;
constexpr std::string_view kNoPermissionLine =
    "TNC: permission denied. Join the dialout group: sudo adduser $USER dialout";

// The status box holds 20 characters; a server's comment line is cut to fit.
void ShowNotice(Station& s, const std::string& text, int colour) { StatusBox(s, Left(text, 20), colour); }

std::string LinkNoticeText(const std::string& notice) {
  // "# logresp N0CALL verified, server T2X": what matters is the verdict.
  if (notice.find("# logresp") != std::string::npos) {
    return notice.find("unverified") != std::string::npos ? " Login unverified" : " Login verified";
  }
  if (notice.rfind(" # ", 0) == 0) return " " + notice.substr(3);
  return notice;
}

FeedIdentity OwnIdentity(const Station& s) {
  FeedIdentity who;
  who.call = OwnCall(s.tables);
  who.rangeKm = s.cfg.feedRangeKm;
  // A position of 0, 0 is what a station that never set its own has.
  if (s.cfg.ownLat != 0 || s.cfg.ownLon != 0) {
    who.latitude = s.cfg.ownLat;
    who.longitude = -s.cfg.ownLon;  // the settings keep west positive
  }
  return who;
}

}  // namespace

KissParameters ReadKissParameters(Station& s) {
  const std::optional<std::string> text = s.dir.ReadFile(kKissParameterFile);
  if (!text) return {};
  std::string problems;
  KissParameters p = ParseKissParameters(*text, &problems);
  if (!problems.empty()) ShowNotice(s, " KISS.TNC: " + problems, kNoticeColour);
  return p;
}

std::unique_ptr<SerialPort> OpenTncLink(Station& s, const LinkSpec& spec) {
  Clock* clock = s.clock.Base();
  switch (spec.kind) {
    case LinkSpec::Kind::Text:
      return OpenSerialLink(spec.link);
    case LinkSpec::Kind::Kiss:
      return std::make_unique<KissLink>(OpenSerialLink(spec.link), clock, ReadKissParameters(s), s.cfg.kissPort);
    case LinkSpec::Kind::Feed: {
      const Station* station = &s;
      // The passcode is never kept in the configuration; a configured feed
      // takes it from the environment.
      std::string passcode = spec.passcode;
      if (const char* env = std::getenv("VELK_PASSCODE"); passcode.empty() && env && IsPasscode(env)) passcode = env;
      return std::make_unique<FeedLink>(OpenSerialLink(spec.link), clock, passcode,
                                        [station] { return OwnIdentity(*station); }, std::string(kVersionText));
    }
    case LinkSpec::Kind::None:
    case LinkSpec::Kind::Script:
    case LinkSpec::Kind::Sim:
      break;
  }
  return nullptr;
}

bool TncCanTransmit(const Station& s) {
  return s.tncPort && s.tncPort->State() != LinkState::Down && s.tncPort->CanTransmit();
}

void ServiceTncLink(Station& s) {
  TncState& t = s.tnc;
  t.linkNotice.clear();
  if (!s.tncPort) {
    t.shownLinkState = LinkState::Closed;
    return;
  }
  s.tncPort->Service(s.clock.Wall());
  const LinkState state = s.tncPort->State();
  const LinkState before = t.shownLinkState;
  t.shownLinkState = state;

  t.linkNoticeColour = kNoticeColour;
  for (const std::string& text : s.tncPort->TakeNotices()) t.linkNotice = LinkNoticeText(text);
  if (const std::size_t dropped = s.tncPort->TakeDroppedLines() + t.rxBuffer.TakeDroppedLines(); dropped > 0) {
    t.droppedLines += dropped;
    t.linkNotice = " " + std::to_string(t.droppedLines) + " lines dropped";
    t.linkNoticeColour = kLostColour;
    if (t.logFile) {
      std::fprintf(t.logFile, "[dropped] %zu received line%s (too long, or more than the link could hold), %llu in all\n",
                   dropped, dropped == 1 ? "" : "s", t.droppedLines);
      std::fflush(t.logFile);
    }
  }
  if (state == LinkState::Down) {
    // The link went away under us (an adapter pulled, a bridge restarted),
    // or it has not come up yet (a bridge still answering the connect); the
    // port keeps trying on its own. Shown on every pass, so the notice stays
    // while the link is down; the set-up runs again when it is back, since
    // the TNC on the far side may have lost it.
    t.setupSent = false;
    t.linkNotice = TncDownNotice(s);
    t.linkNoticeColour = t.linkWasUp ? kLostColour : kNoticeColour;
    // Why, in full, once each time the reason changes: on the prompt line
    // and on the error output of whoever started the program.
    const std::string reason = s.tncPort->DownReason();
    if (!reason.empty() && reason != t.reportedDownReason) {
      t.reportedDownReason = reason;
      const std::string text = TncDownText(s);
      std::fprintf(stderr, "velk: %s\n", text.c_str());
      PromptLine(s, reason == "permission denied" ? std::string(kNoPermissionLine) : Left(text, 80), kLostColour);
      HoldNotice(s, s.core.textRows - 1, kReasonNoticeSeconds);
    }
  } else if (state == LinkState::Up && (!t.setupSent || s.tncPort->Connections() != t.setUpConnection)) {
    // Set up on every new connection: a bridge that drops the station and
    // takes it back at once has a TNC (or a far side) that lost the set-up
    // though the link was never seen down.
    const bool reconnected = t.linkWasUp && (before == LinkState::Down || t.setupSent);
    InitTnc(s);
    t.setupSent = true;
    t.setUpConnection = s.tncPort->Connections();
    t.linkNotice = reconnected ? " TNC link back" : " TNC set up";
    t.linkNoticeColour = kBackColour;
  }
  if (state == LinkState::Up) {
    t.linkWasUp = true;
    t.reportedDownReason.clear();
  }
}

std::string TncDownNotice(const Station& s) {
  // A link that was up is lost (its reason goes to the prompt line); one
  // that never came up says why it does not, when it knows.
  if (s.tnc.linkWasUp) return " TNC link lost";
  const std::string reason = s.tncPort ? s.tncPort->DownReason() : std::string();
  if (reason.empty()) return " TNC connecting";
  // The box holds 20 characters; the full reason goes to the prompt line.
  if (reason == "permission denied") return " TNC: no permission";
  if (reason == "connection refused") return " TNC: refused";
  return Left(" TNC: " + reason, 20);
}

std::string TncDownText(const Station& s) {
  const std::string reason = s.tncPort ? s.tncPort->DownReason() : std::string();
  if (reason.empty()) return "";
  // The link's own description names it, then its state, which the reason says better.
  std::string name = s.tncPort->Describe();
  if (const std::size_t state = name.find(" down"); state != std::string::npos) name.resize(state);
  std::string text = "TNC link " + name + ": " + reason;
  if (reason == "permission denied") {
    text += "; a serial port needs membership of the dialout group (sudo adduser $USER dialout, then log in again)";
  } else {
    text += "; retried every " + std::to_string(static_cast<int>(kSerialRetrySeconds)) + " s";
  }
  return text;
}

void ShowTncLinkNotice(Station& s) {
  if (!s.tnc.linkNotice.empty()) ShowNotice(s, s.tnc.linkNotice, s.tnc.linkNoticeColour);
}

}  // namespace velk
