#include "tnc/Links.h"

#include <cstdio>
#include <cstdlib>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "core/Version.h"
#include "platform/Secrets.h"
#include "stations/Tables.h"
#include "tnc/FeedLink.h"
#include "tnc/Kiss.h"
#include "tnc/KissLink.h"
#include "tnc/SimTnc.h"
#include "tnc/TncControl.h"

namespace velk {

namespace {

constexpr int kLostColour = 12;
constexpr int kBackColour = 10;
constexpr int kNoticeColour = 14;
constexpr std::size_t kMaxQueuedNotices = 16;
// The link states on the top row, between the map's range read-out and the clock.
constexpr int kLinkStatesColumn = 17;
constexpr int kLinkStatesWidth = 36;
constexpr double kReasonNoticeSeconds = 10;
constexpr std::string_view kNoPermissionLine =
    "TNC: permission denied. Join the dialout group: sudo adduser $USER dialout";

// The status box holds 20 characters; a server's comment line is cut to fit.
void ShowNotice(TncContext s, const std::string& text, int colour) { StatusBox(s, Left(text, 20), colour); }

std::string LinkNoticeText(const std::string& notice) {
  // "# logresp N0CALL verified, server T2X": what matters is the verdict.
  if (notice.find("# logresp") != std::string::npos) {
    return notice.find("unverified") != std::string::npos ? " Login unverified" : " Login verified";
  }
  if (notice.rfind(" # ", 0) == 0) return " " + notice.substr(3);
  return notice;
}

FeedIdentity OwnIdentity(const StationTables& tables, const Settings& cfg) {
  FeedIdentity who;
  who.call = FeedLoginCall(cfg, tables);
  who.rangeKm = cfg.feedRangeKm;
  who.filter = cfg.feedFilter;
  // A position of 0, 0 is what a station that never set its own has.
  if (cfg.ownLat != 0 || cfg.ownLon != 0) {
    who.latitude = cfg.ownLat;
    who.longitude = -cfg.ownLon;  // the settings keep west positive
  }
  return who;
}

}  // namespace

std::string FeedLoginCall(const Settings& cfg, const StationTables& tables) {
  return cfg.feedCall.empty() ? OwnCall(tables) : cfg.feedCall;
}

KissParameters ReadKissParameters(TncContext s) {
  const std::optional<std::string> text = s.dir.ReadFile(kKissParameterFile);
  if (!text) return {};
  std::string problems;
  KissParameters p = ParseKissParameters(*text, &problems);
  if (!problems.empty()) ShowNotice(s, " KISS.TNC: " + problems, kNoticeColour);
  return p;
}

std::unique_ptr<SerialPort> OpenTncLink(TncContext s, const LinkSpec& spec) {
  Clock* clock = s.clock.Base();
  switch (spec.kind) {
    case LinkSpec::Kind::Text:
      return OpenSerialLink(spec.link);
    case LinkSpec::Kind::Kiss:
      return std::make_unique<KissLink>(OpenSerialLink(spec.link), clock, ReadKissParameters(s), s.cfg.kissPort);
    case LinkSpec::Kind::Feed: {
      // The passcode is never kept in the configuration; a configured feed
      // takes it from the environment.
      std::string passcode = spec.passcode;
      if (const char* env = std::getenv("VELK_PASSCODE"); passcode.empty() && env && IsPasscode(env)) passcode = env;
      // While the passcode is held no core file may carry it.
      if (!passcode.empty() && passcode != "-1") KeepSecretsOutOfDumps();
      return std::make_unique<FeedLink>(OpenSerialLink(spec.link), clock, passcode,
                                        [&tables = s.tables, &cfg = s.cfg] { return OwnIdentity(tables, cfg); }, std::string(kVersionText));
    }
    case LinkSpec::Kind::Sim: {
      // The simulated TNC the settings name (the command line's is made at
      // start): a capture that cannot be read leaves the radio closed, said.
      std::string error;
      std::unique_ptr<SerialPort> sim = OpenSimTnc(spec.file.empty() ? s.tnc.shippedCapture : spec.file, clock, &error);
      if (!sim) {
        std::fprintf(stderr, "velk: %s\n", error.c_str());
        ShowNotice(s, " TNC: no capture", kLostColour);
      }
      return sim;
    }
    case LinkSpec::Kind::None:
    case LinkSpec::Kind::Script:
      break;
  }
  return nullptr;
}

bool TncCanTransmit(TncContext s) { return s.radio.Up() && s.radio.port->CanTransmit(); }

bool FeedCanTransmit(TncContext s) { return s.feed.CanTransmit(); }

bool GateWanted(TncContext s) { return s.cfg.igate || s.tnc.igateForRun; }

bool GateRunning(TncContext s) { return GateWanted(s) && s.feed.CanTransmit(); }

namespace {

// Why an up link sends nothing: a feed whose login the server did not
// verify, the operator's transmit switch (X) off, no callsign yet; "" when it
// transmits (or, like a receive-only port, never could).
std::string TransmitOffWhy(const Settings& cfg, const StationTables& tables, const StationLink& link) {
  if (link.kind == LinkKind::Feed && !link.port->CanTransmit()) return "unverified";
  if (!link.port->CanTransmit()) return "";
  if (cfg.xmtEnabled == 0) return "xmt off";
  if (!IsOwnCallsign(RTrim(OwnCall(tables)))) return "no call";
  return "";
}

// One link's pass: its port serviced, its state and notices taken; the radio
// gets the TNC set-up whenever it comes up (a feed logs in by itself).
void ServiceLink(TncContext s, StationLink& link, MapCentre centre) {
  link.notice.clear();
  if (!link.port) {
    link.shownState = LinkState::Closed;
    link.transmitOffWhy.clear();
    return;
  }
  link.port->Service(s.clock.Wall());
  const LinkState state = link.State();
  const LinkState before = link.shownState;
  link.shownState = state;

  link.noticeQueued = false;
  for (const std::string& text : link.port->TakeNotices()) {
    if (link.notices.size() >= kMaxQueuedNotices) link.notices.pop_front();
    link.notices.push_back({LinkNoticeText(text), kNoticeColour});
  }
  link.noticeColour = kNoticeColour;
  if (const std::size_t dropped = link.port->TakeDroppedLines() + link.rxBuffer.TakeDroppedLines(); dropped > 0) {
    link.droppedLines += dropped;
    link.notice = " " + std::to_string(link.droppedLines) + " lines dropped";
    link.noticeColour = kLostColour;
    if (s.tnc.logFile) {
      std::fprintf(s.tnc.logFile, "[dropped] %zu received line%s (too long, or more than the link could hold), %llu in all\n",
                   dropped, dropped == 1 ? "" : "s", link.droppedLines);
      std::fflush(s.tnc.logFile);
    }
  }
  if (state == LinkState::Down) {
    // The link went away under us (an adapter pulled, a bridge restarted),
    // or it has not come up yet (a bridge still answering the connect); the
    // port keeps trying on its own. Shown on every pass, so the notice stays
    // while the link is down; the set-up runs again when it is back, since
    // the TNC on the far side may have lost it.
    link.setupSent = false;
    link.notice = LinkDownNotice(link);
    link.noticeColour = link.wasUp ? kLostColour : kNoticeColour;
    // Why, in full, once each time the reason changes: on the prompt line
    // and on the error output of whoever started the program.
    const std::string reason = link.port->DownReason();
    if (!reason.empty() && reason != link.reportedDownReason) {
      link.reportedDownReason = reason;
      const std::string text = LinkDownText(link);
      std::fprintf(stderr, "velk: %s\n", text.c_str());
      PromptLine(s, reason == "permission denied" ? std::string(kNoPermissionLine) : Left(text, 80), kLostColour);
      HoldNotice(s, s.core.textRows - 1, kReasonNoticeSeconds);
    }
  } else if (state == LinkState::Up && (!link.setupSent || link.port->Connections() != link.setUpConnection)) {
    // Set up on every new connection: a bridge that drops the station and
    // takes it back at once has a TNC (or a far side) that lost the set-up
    // though the link was never seen down.
    const bool back = link.wasUp && (before == LinkState::Down || link.setupSent);
    if (back) link.cameBack = true;
    if (link.kind == LinkKind::Radio) InitTnc(s, centre);
    link.setupSent = true;
    link.setUpConnection = link.port->Connections();
    // First in the queue: shown on this pass unless the other link has news.
    if (link.kind == LinkKind::Radio) {
      link.notices.push_front({back ? " TNC link back" : " TNC set up", kBackColour});
    } else {
      // A feed is up once its server has answered the login.
      link.notices.push_front(
          {back ? " Feed back" : link.port->CanTransmit() ? " Login verified" : " Login unverified", kBackColour});
    }
  }
  // The queue's oldest notice, when nothing more urgent stands; it leaves the
  // queue only once the status box has shown it.
  if (link.notice.empty() && !link.notices.empty()) {
    link.notice = link.notices.front().first;
    link.noticeColour = link.notices.front().second;
    link.noticeQueued = true;
  }
  if (state == LinkState::Up) {
    link.wasUp = true;
    link.reportedDownReason.clear();
  }
  // A link that is up but does not send says why, for as long as that
  // holds, and the status box says so each time the reason changes.
  const std::string why = state == LinkState::Up ? TransmitOffWhy(s.cfg, s.tables, link) : std::string();
  if (why != link.transmitOffWhy && !why.empty()) {
    if (link.notices.size() >= kMaxQueuedNotices) link.notices.pop_front();
    link.notices.push_back({std::string(link.kind == LinkKind::Feed ? " Feed" : " TNC") + " rx: " + why,
                            kNoticeColour});
  }
  link.transmitOffWhy = why;
}

}  // namespace

void ServiceTncLink(TncContext s, MapCentre centre) {
  ServiceLink(s, s.radio, centre);
  ServiceLink(s, s.feed, centre);
}

std::string LinkDownNotice(const StationLink& link) {
  const bool feed = link.kind == LinkKind::Feed;
  // A link that was up is lost (its reason goes to the prompt line); one
  // that never came up says why it does not, when it knows.
  if (link.wasUp) return feed ? " Feed link lost" : " TNC link lost";
  const std::string reason = link.port ? link.port->DownReason() : std::string();
  if (reason.empty()) return feed ? " Feed connecting" : " TNC connecting";
  // The box holds 20 characters; the full reason goes to the prompt line.
  const std::string who = feed ? " Feed: " : " TNC: ";
  if (reason == "permission denied") return who + "no permission";
  if (reason == "connection refused") return who + "refused";
  return Left(who + reason, 20);
}

std::string TncDownNotice(TncContext s) { return LinkDownNotice(s.radio); }

std::string LinkDownText(const StationLink& link) {
  const std::string reason = link.port ? link.port->DownReason() : std::string();
  if (reason.empty()) return "";
  // The link's own description names it, then its state, which the reason says better.
  std::string name = link.port->Describe();
  if (const std::size_t state = name.find(" down"); state != std::string::npos) name.resize(state);
  std::string text = std::string(link.kind == LinkKind::Feed ? "Feed link " : "TNC link ") + name + ": " + reason;
  if (reason == "permission denied") {
    text += "; a serial port needs membership of the dialout group (sudo adduser $USER dialout, then log in again)";
  } else {
    text += "; retried every " + std::to_string(static_cast<int>(kSerialRetrySeconds)) + " s";
  }
  return text;
}

std::string TncDownText(TncContext s) { return LinkDownText(s.radio); }

void ShowTncLinkNotice(TncContext s) {
  // One status box for both links: the radio's news first; the feed's when
  // the radio has none.
  StationLink& shown = !s.radio.notice.empty() ? s.radio : s.feed;
  if (!shown.notice.empty()) {
    ShowNotice(s, shown.notice, shown.noticeColour);
    if (shown.noticeQueued && !shown.notices.empty()) shown.notices.pop_front();
    shown.noticeQueued = false;
  }
  ShowLinkStates(s);
}

std::string LinkStateWord(const StationLink& link) {
  if (!link.port) return "off";
  switch (link.State()) {
    case LinkState::Closed:
      return "off";
    case LinkState::Down:
      return link.wasUp ? "lost" : "conn";
    case LinkState::Up:
      break;
  }
  if (!link.transmitOffWhy.empty()) return "rx," + link.transmitOffWhy;
  if (!link.port->CanTransmit()) return "rx only";
  return link.cameBack ? "back" : "up";
}

std::string LinkStatesText(TncContext s) {
  const std::string gate = !GateWanted(s) ? "" : GateRunning(s) ? " GATE:on" : " GATE:off";
  const std::string links = "RF:" + LinkStateWord(s.radio) + " NET:" + LinkStateWord(s.feed);
  // Where both links say why they do not send, the gateway is off anyway.
  return links.size() + gate.size() <= static_cast<std::size_t>(kLinkStatesWidth) ? links + gate : links;
}

void ShowLinkStates(TncContext s) {
  // Drawn only while a feed is in use, so a station with its one radio link
  // keeps the top row it always had; the auto-track notice has the place
  // while it is on.
  if (!s.feed.port || s.cfg.tncPortOn == 0 || s.tables.trackPosit >= 0) return;
  if (NoticeHeld(s, 1)) return;
  s.screen.Print(1, kLinkStatesColumn, Pad(Left(LinkStatesText(s), kLinkStatesWidth), kLinkStatesWidth), 15, 0);
}

}  // namespace velk
