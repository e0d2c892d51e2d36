#include "app/ApplyPacket.h"

#include <variant>

#include "app/Menus.h"
#include "app/TncInput.h"
#include "core/Basic.h"
#include "core/Random.h"
#include "core/Station.h"
#include "decode/DecodeLine.h"
#include "decode/StationLine.h"
#include "decode/ViewScreen.h"
#include "position/Arnav.h"
#include "position/Nmea.h"
#include "stations/Tables.h"
#include "telemetry/Telemetry.h"
#include "tnc/TncControl.h"
#include "traffic/Messages.h"
#include "traffic/OwnEcho.h"
#include "traffic/Transmit.h"

namespace velk {

namespace {

constexpr int kGateFilterColour = 12;
constexpr double kPingQuietSeconds = 15;
constexpr double kNewTextToneHz = 1200;
constexpr double kNewTextToneTicks = 3;

// What a packet under way has done so far: the label it shows and what the
// line loop posts afterwards.
struct Applying {
  AppliedPacket out;
  bool textPending = false;      // the station's text still has to be stored
  bool positionPending = false;  // a position record waits for the line loop
  bool labelShown = false;
};

void SetLabel(Station& s, std::string_view label) { s.core.statusLabel = std::string(label); }

void AnswerPing(Station& s) {
  const MonoTime now = s.Mono();
  if (s.decode.lastPingTime && now - *s.decode.lastPingTime <= kPingQuietSeconds) return;
  s.decode.lastPingTime = now;
  s.speaker.Tone(1000, 0.5);
  s.speaker.Tone(2500, 0.5);
  s.speaker.Tone(1500, 0.5);
  s.speaker.Tone(3000, 1);
}

// The sender is the space station the own path goes through.
void NoteSpaceStation(Station& s, const std::string& call10) {
  if (s.cfg.spaceMode == 0) return;
  int n = static_cast<int>(s.cfg.tncPath.size()) - 5;
  if (n < 2) n = 4;
  if (Left(call10, n) == Mid(s.cfg.tncPath, 6, n) && static_cast<int>(Left(call10, n).size()) == n) {
    s.decode.spaceHeardTime = s.Mono();
  }
}

// Records the station and its path: Beacons entry, header record, heard
// count. The report of a killed object from a station never heard creates
// no entry.
void RecordHeard(Station& s, const Frame& frame, bool killedObject) {
  StationTables& t = s.tables;
  const std::optional<int> found = FindBeacon(t, frame.call10);
  if (killedObject && !found) {
    t.curBeacon = -1;
    return;
  }
  const int b = found ? *found : AddBeacon(s, frame.call10);
  t.curBeacon = b;
  if (b < 0 || b >= static_cast<int>(t.Beacons.size())) return;
  std::string& header = t.Beacons[static_cast<std::size_t>(b)].header;
  header = NewHeaderRecord(Col(header, 1), frame.rawHeader);
  if (frame.heardDirect) SetMid(header, 1, "*");
  if (b > 0) CountHeard(t, b);
}

// A position that came over two or more digipeaters tells little about where
// the station is: its header record is marked. The FILTERS toggle turns the
// test off.
void MarkPathLength(Station& s, const Frame& frame) {
  StationTables& t = s.tables;
  const int b = t.curBeacon;
  std::string* record = (b >= 0 && b < static_cast<int>(t.Beacons.size())) ? &t.Beacons[static_cast<std::size_t>(b)].header
                                                                            : nullptr;
  if (frame.pathTooLong) {
    SetLabel(s, "SKP:");
    if (record) SetMid(*record, 1, ".");
  } else if (record && Col(*record, 1) != '*') {
    SetMid(*record, 1, " ");
  }
}

// The part of a frame's header check the station does: a message in the
// destination field is stored whether or not the frame is accepted.
void StoreAddressedText(Station& s, const Frame& frame) {
  SetLabel(s, "To?");
  // A message in the destination field gets no answer: nothing tells which
  // path the sender listens on.
  if (frame.addressedText) StoreIncoming(s, frame.line, *frame.addressedText);
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The position of a report: the record waits for the line loop, and the
// station's text is kept in step.
void PostPosition(Station& s, const Packet& p, const PositionPost& post, std::string& text, Applying& a) {
  StationTables& t = s.tables;
  a.textPending = false;
  t.curPosit = FindPosit(t, p.subject).value_or(-1);
  a.positionPending = true;
  SetLabel(s, "Pos:");
  // The stored text is compared without its trailing blanks, so the comment
  // is too: a comment ending in a blank would otherwise never match.
  const std::string_view trimmed = WithoutTrailingBlanks(post.comment);
  if (t.curPosit == -1) t.curPosit = AddPosit(s, p.subject);
  const int b = t.curBeacon;
  if (b > 0 && b < static_cast<int>(t.Beacons.size())) {
    std::string& beacon = t.Beacons[static_cast<std::size_t>(b)].record;
    const std::string_view stored = WithoutTrailingBlanks(beacon);
    if (EndsWith(stored, "NEW")) {
      // A station that has sent nothing else yet: its stamp and comment
      // become its text.
      text = post.stampText + post.comment;
      a.textPending = true;
    }
    // The same comment as the station's last text: only its time is new.
    if (trimmed.empty() || EndsWith(stored, trimmed)) SetMid(beacon, 11, t.stampNow);
  }
  if (s.core.screenMode == ScreenMode::View) ShowStationLine(s, *a.out.positRecord, StationLineKind::Position);
  // A Mic-E emergency raises the alarm the operator sets on a station: it
  // sounds on every pass and the station is brought to the centre.
  if (post.emergency && t.curPosit > 0) {
    t.alarmPosit = t.curPosit;
    t.alarmDue = -1;
  }
}

// Whatever the report was, a station's text is kept (a position report of a
// known station leaves its text alone).
void StoreStationText(Station& s, const std::string& text, Applying& a) {
  StationTables& t = s.tables;
  const int b = t.curBeacon;
  if (!a.textPending || b <= 0 || b >= static_cast<int>(t.Beacons.size())) return;
  std::string& beacon = t.Beacons[static_cast<std::size_t>(b)].record;
  // Trailing blanks do not count on either side: the stored record keeps
  // none, so a text ending in a blank would be new on every repeat.
  const std::string received = RTrim(text);
  const int n = static_cast<int>(received.size());
  const bool sameText = received == Right(RTrim(beacon), n);
  SetLabel(s, "BCN:");
  // The slot keeps its own key: after an object was relabelled, the subject
  // is the object's name, but the text belongs to the station that sent it.
  beacon = NewBeaconRecord(Left(beacon, 10), t.rxStamp, text);
  if (!sameText) {
    AppendAll(s, beacon);
    SetLabel(s, "New:");
    s.speaker.Tone(kNewTextToneHz, kNewTextToneTicks);
    if (a.positionPending && s.core.screenMode != ScreenMode::View) {
      a.out.beaconLine = beacon;
    } else {
      ShowStationLine(s, beacon, StationLineKind::Beacon);
    }
  }
  const std::string stored = Mid(beacon, 18);
  if ((Left(stored, 2) == "T#" || Left(stored, 7) == "SPRE_TE") && s.core.screenMode == ScreenMode::Telemetry) {
    TelemetryPage(s, s.traffic.OutLines(), 0);
  }
}

void ApplyReport(Station& s, const Packet& p, const Report& report, char stationSymbol, Applying& a) {
  SetLabel(s, "VLK:");
  std::string text = report.text;
  if (report.stationSymbol && report.symbolInText < text.size()) text[report.symbolInText] = stationSymbol;
  a.textPending = true;
  if (report.position) {
    std::string record = report.position->record;
    if (report.stationSymbol && report.position->symbolInRecord < record.size()) {
      record[report.position->symbolInRecord] = stationSymbol;
    }
    a.out.positRecord = record;
    a.out.positCarried = report.position->carried;
    PostPosition(s, p, *report.position, text, a);
  }
  StoreStationText(s, text, a);
}

// The packet from its kind on, once its frames were taken in.
void ApplyContent(Station& s, const Packet& p, Applying& a) {
  StationTables& t = s.tables;
  const Frame& frame = *p.frame;
  t.curPosit = FindPosit(t, frame.call10).value_or(-1);
  if (const auto* block = std::get_if<NavBlock>(&p.body)) {
    ArnavBurstResult burst = ArnavBurst(s, block->line, block->headerEnd);
    a.out.nextLine = std::move(burst.waypointLine);
    const Packet read = DecodeNavReport(p, burst.report, StationDecodeContext(s));
    a.labelShown = read.labelShown;
    ApplyContent(s, read, a);
    return;
  }
  if (const auto* dropped = std::get_if<Dropped>(&p.body)) {
    SetLabel(s, DropLabel(dropped->reason));
    return;
  }
  // An older compressed report shows the station's own symbol.
  char stationSymbol = '.';
  if (const auto* report = std::get_if<Report>(&p.body); report && report->stationSymbol && t.curPosit > 0) {
    stationSymbol = NmeaSymbol(s);
  }
  // Packets answered at once, before the sender is recorded.
  if (const auto* query = std::get_if<Query>(&p.body)) {
    if (query->kind == Query::Kind::General) {
      AnswerQuery(s, QuerySpread::General, query->line, query->headerEnd);
    } else if (t.Posits[0].record.symbolCode == '_') {
      // Weather stations answer a weather query with their position report.
      s.traffic.positNext = s.Mono() + Rnd(s.core.random) * 30;
    }
    return;
  }
  if (const auto* symbols = std::get_if<SsidSymbols>(&p.body)) {
    s.map.ssidSymbols = symbols->symbols;
    return;
  }
  if (std::holds_alternative<Ping>(p.body)) {
    AnswerPing(s);
    return;
  }

  NoteSpaceStation(s, frame.call10);
  RecordHeard(s, frame, p.killed);
  MarkPathLength(s, frame);
  if (frame.idDestination && t.curBeacon >= 0) {
    const std::string text = RTrim(Mid(t.Beacons[static_cast<std::size_t>(t.curBeacon)].record, 18));
    if (Right(text, 3) != "NEW") {
      SetLabel(s, "ID: ");
      return;
    }
  }
  if (const auto* message = std::get_if<Message>(&p.body)) {
    ReceiveMessage(s, message->line, message->headerEnd, p.subject);
    return;
  }
  if (p.object) {
    t.curPosit = FindPosit(t, p.subject).value_or(-1);
    if (p.killed && t.curPosit == -1) {
      SetLabel(s, "Kld:");
      return;
    }
  }
  if (const auto* fix = std::get_if<TelemetryFix>(&p.body)) {
    a.out.positRecord = SpreFix(s, fix->info, p.subject);
    return;
  }
  if (const auto* sentence = std::get_if<NmeaSentence>(&p.body)) {
    a.out.positRecord = DoNmea(s, sentence->line, sentence->headerEnd, p.subject);
    return;
  }
  if (const auto* report = std::get_if<Report>(&p.body)) ApplyReport(s, p, *report, stationSymbol, a);
}

void ApplyLine(Station& s, const Packet& p, Applying& a) {
  StationTables& t = s.tables;
  if (const auto* text = std::get_if<TncText>(&p.body)) {
    TerminalThenMap(s, "", text->text);
    return;
  }
  if (const auto* sentence = std::get_if<NmeaSentence>(&p.body); sentence && !p.frame && p.carriers.empty()) {
    // The bare course line of the fix that waits for it.
    const int fix = t.pendingFixStation;
    SetLabel(s, "LN2:");
    t.curPosit = fix;
    std::string call10;
    if (fix >= 0 && fix < static_cast<int>(t.Posits.size())) call10 = t.Posits[static_cast<std::size_t>(fix)].record.call10;
    a.out.positRecord = DoNmea(s, sentence->line, 0, call10);
    return;
  }
  // Third-party traffic: each station that relayed it is heard.
  for (const Frame& carrier : p.carriers) {
    StoreAddressedText(s, carrier);
    SetLabel(s, "VLK");
    t.curPosit = FindPosit(t, carrier.call10).value_or(-1);
    NoteSpaceStation(s, carrier.call10);
    RecordHeard(s, carrier, false);
    MarkPathLength(s, carrier);
  }
  if (p.frame) {
    StoreAddressedText(s, *p.frame);
    if (const auto* dropped = std::get_if<Dropped>(&p.body); dropped && dropped->reason == DropReason::NotAccepted) {
      return;
    }
    SetLabel(s, "VLK");
    ApplyContent(s, p, a);
    return;
  }
  if (std::holds_alternative<OwnEcho>(p.body)) {
    SetLabel(s, "To?");
    OwnEchoHeard(s);
    return;
  }
  if (const auto* dropped = std::get_if<Dropped>(&p.body)) {
    SetLabel(s, DropLabel(dropped->reason));
    if (dropped->reason == DropReason::Gated && s.core.screenMode == ScreenMode::View) {
      ViewFrame(s, kGateFilterColour, ViewFrameWidth::Left);
    }
  }
}

}  // namespace

DecodeContext StationDecodeContext(const Station& s) {
  const StationTables& t = s.tables;
  const Settings& c = s.cfg;
  DecodeContext ctx;
  ctx.ownCall = OwnCall(t);
  ctx.ownKey = t.Posits[0].record.call10;
  ctx.ownFramesEcho = t.stationMode == 0;
  ctx.fixAwaitsCourse = t.pendingFixStation != -1;
  ctx.filters.directOnly = c.directOnly != 0;
  ctx.filters.gateFilter = c.gateFilter != 0;
  ctx.filters.gridInTo = c.gridInToFilter != 0;
  ctx.filters.aeaHops = c.aeaTnc != 0;
  ctx.filters.ignoreMode = c.ignoreMode != 0;
  ctx.filters.altNetMode = c.altNetMode != 0;
  ctx.filters.acceptAll = c.otherFilter == 0;
  ctx.filters.hopFilter = c.hopFilter;
  ctx.filters.navReceiver = c.arnavMode != 0;
  ctx.rxStamp = t.rxStamp;
  ctx.ownStamp = t.ownStamp;
  ctx.stampNow = t.stampNow;
  return ctx;
}

AppliedPacket ApplyPacket(Station& s, const Packet& packet) {
  s.core.traceText = "In DoRcvPkt";
  if (s.core.screenMode == ScreenMode::View) ViewPrint(s, " " + Left(packet.line, 78));
  if (packet.line.size() > 12) ShowPacketLine(s, 6, packet.line);
  Applying a;
  a.labelShown = packet.labelShown;
  ApplyLine(s, packet, a);
  // Whatever became of the packet, the bottom row tells.
  if (a.labelShown) ShowPacketLine(s, 2, s.core.statusLabel);
  return a.out;
}

}  // namespace velk
