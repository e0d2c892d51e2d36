#include "traffic/Transmit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "core/Random.h"
#include "position/NmeaSetup.h"
#include "stations/Tables.h"
#include "tnc/LineReader.h"
#include "tnc/Links.h"
#include "tnc/TncControl.h"
#include "traffic/Handoffs.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr double kObjectHorizonSeconds = 600;   // objectNextAny when nothing is nearer
constexpr double kMessageHorizonSeconds = 750;  // msgNextAny likewise
constexpr double kRestartPositSeconds = 8;
constexpr double kEditedPositSeconds = 5;
constexpr double kXmtMenuGapSeconds = 8;
constexpr double kMinPositPeriod = 10;
constexpr double kChannelLoadWindow = 600;
constexpr Colour kNotRespondingColour = Colour::LightRed;
constexpr Colour kNoticeColour = Colour::Yellow;
constexpr Colour kTextColour = Colour::White;

bool Forced(TrafficContext s) { return s.core.cmdKey == "X"; }

int LastPosit(const StationTables& t) {
  return std::clamp(t.positCount, 0, static_cast<int>(t.Posits.size()) - 1);
}

int LastOutLine(const TrafficState& t) {
  return std::clamp(t.outCount, 0, static_cast<int>(t.outMsg.size()) - 1);
}

int PixelRow(const CoreState& core, double rows) { return static_cast<int>(core.RowHeight() * rows); }

// One line of the TNC's reply in command mode; nothing to wait for without a TNC.
std::string ReadReply(TrafficContext s) { return s.radio.port ? ReadTncReply(s) : std::string(); }

}  // namespace

void TransmitService(TrafficContext s) {
  Settings& c = s.cfg;
  // Without a callsign nothing is sent, not even the command-mode set-up of
  // a beacon (it would load the placeholder into the TNC).
  if (!IsOwnCallsign(OwnCall(s.tables))) {
    if (Forced(s) || c.xmtEnabled != 0) StatusBox(s, kNoCallNotice, kNotRespondingColour);
    s.core.cmdKey.clear();
    return;
  }
  if (Forced(s) || c.xmtEnabled != 0) {
    SendBeacon(s);
    SendPosit(s);
    SendObjects(s);
    SendMessages(s, "");
  }
  s.core.cmdKey.clear();
}

void SendBeacon(TrafficContext s) {
  TrafficState& t = s.traffic;
  Settings& c = s.cfg;
  const bool forced = Forced(s);
  if (!(t.beaconNext < s.Mono() || forced)) return;

  if (c.amtorMode == 0 && s.tables.stationMode != -1) {
    if (c.spaceMode != 0) {
      SendLine(s, OnAirBeacon(s.cfg, s.clock, BuildBeacon(s.tables, s.cfg)));
    } else if (s.radio.port && s.radio.port->AnswersInProgram()) {
      // A KISS TNC or a feed: no command mode, no prompt to wait for, and
      // so no frame heard meanwhile taken for a reply. It has no beacon of
      // its own to keep up to date.
      t.tncBeaconText.clear();
      SetPath(s, c.unprotoPath);
      SendLine(s, OnAirBeacon(s.cfg, s.clock, BuildBeacon(s.tables, s.cfg)));
    } else {
      // Through command mode, so the TNC's own beacon and call are kept up
      // to date along the way.
      SendTnc(s, std::string(1, kCtrlC));
      Pause(s, kLinePauseSeconds);
      std::string reply = ReadReply(s);
      if (reply.empty()) {
        SendTnc(s, "\r");
        Pause(s, kLinePauseSeconds);
        reply = ReadReply(s);
      }
      const std::string answer = RTrim(reply);
      if (answer.size() < 4 || answer.substr(answer.size() - 4) != "cmd:") {
        StatusBox(s, " TNC not responding ", kNotRespondingColour);
      }
      SendTnc(s, "MYCALL " + OwnCall(s.tables) + "\r");
      ReadReply(s);
      SendTnc(s, "D\r");
      Pause(s, kLinePauseSeconds);
      ReadReply(s);
      if (!t.tncBeaconText.empty()) {
        SendTnc(s, t.tncBeaconText + "\r");
        t.tncBeaconText.clear();
        ReadReply(s);
      }
      SendTnc(s, s.tnc.unprotoCmd + c.unprotoPath + "\r");
      Pause(s, 0.05);
      c.tncPath = c.unprotoPath;
      SendTnc(s, "conv\r");
      Pause(s, 0.1);
      SendLine(s, OnAirBeacon(s.cfg, s.clock, BuildBeacon(s.tables, s.cfg)));
    }
  }
  if (!forced) {
    c.beaconInterval = std::min(2 * c.beaconInterval + 2, 2 * c.maxInterval);
    t.beaconNext = s.Mono() + c.beaconInterval;
  }
}

void SendPosit(TrafficContext s) {
  TrafficState& t = s.traffic;
  Settings& c = s.cfg;
  const bool forced = Forced(s);
  if (s.tables.stationMode == -1) return;
  if (!(t.positNext < s.Mono() || forced)) return;

  SetPath(s, c.unprotoPath);
  const std::string packet = BuildPosit(s);
  const bool ownPositionSet = HasPosition(s.tables.Posits[0].record);
  if (ownPositionSet) SendLine(s, OnAirPosit(s.cfg, s.clock, s.tables, packet));

  // The type and the time stamp (characters 1-7) change on every report and
  // are no news; characters 42-52 are not compared either.
  const bool changed = Mid(packet, 8, 34) != Mid(t.lastPosit, 8, 34) || Mid(packet, 53) != Mid(t.lastPosit, 53);
  if (changed) {
    c.positInterval = kRestartPositSeconds;
    if (c.fixedRate != 0 || c.ownGps1 != 0 || c.ownGps2 != 0) c.positInterval = c.positPeriod;
    // The TNC's own beacon is never loaded with a position of 0, 0.
    if (ownPositionSet) t.tncBeaconText = TncBeaconCommand(packet);
  } else {
    if (!forced) c.positInterval = 2 * c.positInterval + 2;
    if (c.positInterval > c.maxInterval) c.positInterval = c.maxInterval;
  }
  t.lastPosit = packet;
  // A forced report keeps the periodic one where it was.
  if (!forced) t.positNext = s.Mono() + c.positInterval;
}

void SendObjects(TrafficContext s) {
  TrafficState& t = s.traffic;
  StationTables& tables = s.tables;
  const bool forced = Forced(s);
  const MonoTime now = s.Mono();
  t.objectNextAny = now + kObjectHorizonSeconds;
  t.objectActive = 0;
  if (s.cfg.uplinksEnabled == 0) return;

  for (int i = 1; i <= LastPosit(tables); ++i) {
    const char type = tables.Posits[i].record.type;
    if (type != '+' && type != '_') continue;
    // Only one own object is ever served: the first one found.
    t.objectActive = -1;
    MonoTime& next = tables.Posits[i].objNext;
    double& period = tables.Posits[i].objPeriod;
    if (next > now && next < t.objectNextAny) t.objectNextAny = next;
    SetPath(s, s.cfg.unprotoPath);
    if ((next < s.Mono() && s.cfg.xmtEnabled != 0) || forced) {
      if (s.core.screenMode == ScreenMode::Map) RedrawStationSymbol(s, i);
      SendLine(s, OnAirObject(s.cfg, s.clock, tables.Posits[i].record));
      SetReceivedTime(tables.Posits[i].record, tables.rxStamp);
      if (!forced) {
        period = std::min(1.5 * period + 2, s.cfg.maxInterval);
        next = s.Mono() + period;
        t.objectNextAny = next;
      }
    }
    break;
  }
}

void SendMessages(TrafficContext s, std::string_view kind) {
  TrafficState& t = s.traffic;
  const bool forced = Forced(s);
  if (!forced && s.cfg.xmtEnabled == 0) return;
  const MonoTime now = s.Mono();
  t.msgNextAny = now + kMessageHorizonSeconds;
  t.msgPending = 0;

  // Only the oldest unacknowledged line per addressee is ever in flight.
  std::vector<std::string> served;
  for (int i = 1; i <= LastOutLine(t); ++i) {
    const std::string line = t.outMsg[i];
    OutLineState& state = t.outState[i];
    // Acknowledged and given-up lines are done; so are those an older
    // version marked acknowledged over their text.
    if (state.outcome != OutcomeState::Waiting || Upper(Mid(line, 14, 6)) == "*ACK* ") continue;
    const std::string addressee = Mid(line, 4, 9);
    if (std::find(served.begin(), served.end(), addressee) != served.end()) continue;
    t.msgPending = -1;
    if (t.msgNext[i] > now && t.msgNext[i] < t.msgNextAny) t.msgNextAny = t.msgNext[i];

    const bool bulletin = Left(addressee, 3) == "BLN";
    bool due = t.msgNext[i] < s.Mono() || forced;
    if (kind == "M" && bulletin) due = false;
    if (kind == "U" && !bulletin) due = false;
    // A message goes where its addressee was heard; a bulletin everywhere.
    const Route where =
        bulletin ? Route::Both : RouteFor(s.links.heard, RTrim(addressee), s.Mono().seconds);
    // While the link is down a due line stays due: the try is kept for
    // when the link is back. So does one for the network while the feed
    // may not send (its login unverified): it is not counted as tried.
    if (due && where != Route::Network && TncLinkDown(s.radio)) {
      StatusBox(s, TncDownNotice(s), kNotRespondingColour);
      due = false;
    }
    if (due && where == Route::Network && !FeedCanTransmit(s)) {
      StatusBox(s, s.feed.Down() ? LinkDownNotice(s.feed) : std::string(" Feed: transmit off"), kNotRespondingColour);
      due = false;
    }
    if (due) {
      const std::string route = Left(line, 3);
      if (where == Route::Network) {
        // The network takes no digipeater path.
      } else if (route != "To ") {
        UseNamedPath(s, route);
      } else {
        SetPath(s, s.cfg.unprotoPath);
      }
      if (SendLine(s, OnAirMessage(s.cfg, Mid(line, 4)), where)) ++state.sends;
      // Nobody acknowledges a bulletin; a message unanswered after so many
      // tries is given up, so a station gone away is not called for ever.
      if (!bulletin && state.sends >= kMaxMessageSends) state.outcome = OutcomeState::GivenUp;
      if (!forced) {
        t.msgPeriod[i] = std::min(1.5 * t.msgPeriod[i] + 2, s.cfg.maxInterval);
        t.msgNext[i] = s.Mono() + t.msgPeriod[i];
        t.msgNextAny = t.msgNext[i];
      }
    }
    if (bulletin) StoreBulletin(s, s.tables.Posits[0].record.call10, Mid(line, 4));
    served.push_back(addressee);
  }
}

namespace {

// A query goes out twice, so one lost frame does not lose it; this runs
// whether or not periodic transmission is on.
void SendQueryRepeat(TrafficContext s) {
  TrafficState& t = s.traffic;
  if (t.queryRepeats <= 0) return;
  SetPath(s, s.cfg.unprotoPath);
  SendLine(s, t.queryPacket, Route::Radio);
  --t.queryRepeats;
}

}  // namespace

std::string TimeToGo(MonoTime dueTime, MonoTime now) {
  const double left = Int(dueTime - now);
  // An overdue time shows its seconds past due; two characters are all the
  // field has, so a long-overdue one stops at 99.
  if (left < 60) return WriteNum(std::min(std::fabs(left), 99.0));
  if (left < 600) return WriteNum(Int(left / 60)) + "m";
  return ">9";
}

void ShowTransmitStatus(TrafficContext s) {
  if (s.cfg.tncPortOn == 0) return;
  // An error notice on row 1 stays readable for its time.
  if (NoticeHeld(s, 1)) return;
  TrafficState& t = s.traffic;
  const MonoTime now = s.Mono();
  // The screen saver's screen stays blank; only the query below still goes.
  if (s.core.screenMode == ScreenMode::ScreenSaver) {
    SendQueryRepeat(s);
    return;
  }
  ShowModeIndicator(s);

  // A station whose links only receive (a feed alone, its login not
  // verified) sends nothing, whatever the setting says, so the row says so.
  const bool radioSends = s.radio.port && s.radio.port->CanTransmit();
  const bool receiveOnly = s.feed.port ? !radioSends && !s.feed.CanTransmit() : s.radio.port && !radioSends;
  const bool xmt = s.cfg.xmtEnabled != 0 && !receiveOnly;
  s.screen.Print(1, 60, std::string(xmt ? " ToGo:" : " OFF! ") + std::string(15, ' '), kTextColour);
  s.screen.Box(404, 0, 639, PixelRow(s.core, 1), xmt ? 12 : 13);
  std::string times = "B" + TimeToGo(t.beaconNext, now) + " P" + TimeToGo(t.positNext, now);
  times += t.objectActive != 0 ? " O" + TimeToGo(t.objectNextAny, now) : "    ";
  times += t.outCount > 0 && t.msgPending != 0 ? " M" + TimeToGo(t.msgNextAny, now) : "    ";
  s.screen.Print(1, 66, Left(times, 15), kTextColour);
  s.screen.Print(1, 52, "At " + Mid(s.tables.stampNow, 3, 4) + (s.cfg.pcClockZulu != 0 ? "z" : " "), kTextColour);

  if (s.tables.trackPosit >= 0) {
    s.screen.Print(1, 23, " AUTO-TRACK MODE IS ON ", kTextColour);
    s.screen.Box(22 * 8, 0, 45 * 8 - 1, PixelRow(s.core, 1), kNoticeColour);
  }

  SendQueryRepeat(s);
}

void QueueQuery(TrafficContext s, const std::string& packet) {
  s.traffic.queryPacket = packet;
  s.traffic.queryRepeats = 2;
}

void ChannelLoad(TrafficContext s) {
  TrafficState& t = s.traffic;
  const MonoTime now = s.Mono();
  const double seconds = (now - t.channelLoadTime);
  if (seconds > 0 && seconds < kChannelLoadWindow) {
    const double load = Int(static_cast<double>(s.tnc.packetCount) * 200 / seconds);
    const int row = s.core.textRows;
    // The notice takes the end of the bottom row only while nothing else
    // (a list foot, a menu, the hooked commands) stands there.
    const std::string under = RTrim(Mid(s.screen.TextRow(row), 56, 25));
    const bool free = under.empty() || under.rfind(" Channel Load is at", 0) == 0;
    if (load > 30 && free) {
      const int colour = load > 90 ? 12 : load > 60 ? 14 : 10;
      s.screen.Print(row, 56, Pad(Left(" Channel Load is at" + Str(load) + "%", 25), 25), kTextColour);
      s.screen.Box(440, PixelRow(s.core, row - 1), 639, PixelRow(s.core, row) - 1, colour);
    }
  }
  t.channelLoadTime = now;
  s.tnc.packetCount = 0;
}

void XmtMenu(TrafficContext s) {
  TrafficState& t = s.traffic;
  const std::string key = MenuPrompt(s, "XMT WHICH PACKET:  Beacon, bUlletin,  Messages,  Posit,  Objects");
  const double gap = Int((s.Mono() - t.lastXmtMenuTime));
  if (gap <= kXmtMenuGapSeconds) {
    PromptLine(s,
               " XMT aborted.  You are transmitting too rapidly.  (Wait" + Str(kXmtMenuGapSeconds - gap) +
                   " secs)...",
               kNoticeColour);
    s.core.cmdKey.clear();
    return;
  }

  if (!key.empty() && TncLinkDown(s.radio)) {
    PromptLine(s, " Nothing sent: the TNC link is down.", kNoticeColour);
    s.core.cmdKey.clear();
    return;
  }
  s.core.cmdKey = "X";
  if (key == "B") {
    SendBeacon(s);
  } else if (key == "M") {
    SendMessages(s, "M");
  } else if (key == "U") {
    SendMessages(s, "U");
  } else if (key == "P") {
    if (s.cfg.spaceMode != 0) {
      SendLine(s, RTrim(Mid(s.tables.Beacons[0].record.text, 9)));
    } else {
      SendPosit(s);
    }
  } else if (key == "O") {
    SendObjects(s);
  }
  if (!key.empty()) {
    PromptLine(s, " Transmitting...", kNoticeColour);
    Wait(s, 1);
    PromptLine(s, "", Colour::Black);
  }
  // The force lasts for this command only; left set, the next housekeeping
  // pass would force every kind out.
  s.core.cmdKey.clear();
  t.lastXmtMenuTime = s.Mono();
}

void SetPositPeriod(TrafficContext s) {
  Settings& c = s.cfg;
  PromptLine(s, "", Colour::Black);
  const std::string answer =
      RTrim(LTrim(InputPrompt(s, "Enter transmit period for your POSIT packet in secs (" + PrintNum(c.positPeriod) + ") ")));
  if (!answer.empty()) {
    if (answer.find_first_of("0123456789") == std::string::npos) {
      PromptLine(s, " Not a number of seconds: " + answer + "   (period unchanged)", Colour::LightRed);
      return;
    }
    c.positPeriod = Val(answer);
    s.traffic.positNext = s.Mono();
    c.positInterval = Int(c.positPeriod / 2);
  }
  if (c.positPeriod < kMinPositPeriod) c.positPeriod = kMinPositPeriod;
}

void RestartPosit(TrafficContext s) {
  s.cfg.positInterval = kEditedPositSeconds;
  s.traffic.positNext = s.Mono();
}

void AnswerQuery(TrafficContext s, QuerySpread spread, std::string_view line, int colon) {
  TrafficState& t = s.traffic;
  StationTables& tables = s.tables;
  double f = spread == QuerySpread::General ? 1 : 0;

  // Without coordinates the query covers the whole world around the map centre.
  double testLat = s.map.mapCentreLat, testLon = s.map.mapCentreLon;
  double areaLat = 0, areaLon = 0, radiusMiles = 8192;
  if (static_cast<int>(line.size()) > colon + 19) {
    areaLat = Val(Mid(line, colon + 7, 6));
    areaLon = -Val(Mid(line, colon + 14, 7));
    radiusMiles = Val(Mid(line, colon + 22, 4));
    const DecodedPosit own = DecodePosit(tables.Posits[0].record);
    testLat = own.lat;
    testLon = own.lon;
    if (radiusMiles < 8) f = 0;  // a small area answers at once
  }
  if (!(std::fabs(testLat - areaLat) < radiusMiles / 70 &&
        std::fabs(testLon - areaLon) < radiusMiles * s.map.cosLat / 70)) {
    return;
  }

  const MonoTime now = s.Mono();
  double spreadSeconds = 4 + f * Int(Rnd(s.core.random) * 60);
  t.positNext = now + spreadSeconds - 4;
  t.beaconNext = now + spreadSeconds + 4;
  spreadSeconds += 8;
  for (int i = 1; i <= LastPosit(tables); ++i) {
    if (tables.Posits[i].objNext > now + spreadSeconds) tables.Posits[i].objNext = now + spreadSeconds + i;
  }
  for (int i = 1; i <= LastOutLine(t); ++i) {
    if (t.msgNext[i] > now + spreadSeconds) t.msgNext[i] = now + spreadSeconds + 2 * i;
  }
  if (s.core.screenMode == ScreenMode::View) {
    const int row = s.core.textRows;
    s.screen.Box(0, PixelRow(s.core, row - 1), 639, PixelRow(s.core, row) - 1, Colour::Red);
  }
}

}  // namespace velk
