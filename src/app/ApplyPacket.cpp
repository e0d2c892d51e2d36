#include "app/ApplyPacket.h"

#include <variant>

#include "app/Menus.h"
#include "app/TncInput.h"
#include "core/Basic.h"
#include "core/Random.h"
#include "app/Station.h"
#include "decode/DecodeLine.h"
#include "lists/StationLine.h"
#include "decode/ViewScreen.h"
#include "intake/Intake.h"
#include "intake/TablePart.h"
#include "position/Arnav.h"
#include "position/Nmea.h"
#include "stations/Tables.h"
#include "telemetry/Telemetry.h"
#include "tnc/TncControl.h"
#include "traffic/Messages.h"
#include "traffic/OwnEcho.h"
#include "traffic/Transmit.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kGateFilterColour = Colour::LightRed;
constexpr double kPingQuietSeconds = 15;

void AnswerPing(Station& s) {
  const MonoTime now = s.Mono();
  if (s.decode.lastPingTime && now - *s.decode.lastPingTime <= kPingQuietSeconds) return;
  s.decode.lastPingTime = now;
  s.speaker.Tone(1000, 0.5);
  s.speaker.Tone(2500, 0.5);
  s.speaker.Tone(1500, 0.5);
  s.speaker.Tone(3000, 1);
}

// The part of a frame's header check the station does: a message in the
// destination field is stored whether or not the frame is accepted.
void StoreAddressedText(Station& s, const Frame& frame) {
  SetLabel(s, "To?");
  // A message in the destination field gets no answer: nothing tells which
  // path the sender listens on.
  if (frame.addressedText) StoreIncoming(s, frame.line, *frame.addressedText);
}

// What a report left for the screen and the speaker.
void ShowReport(Station& s, const Applying& a) {
  if (a.showPositionLine) ShowStationLine(s, *a.out.positRecord, StationLineKind::Position);
  if (a.newText) {
    SoundNewText(s);
    if (a.showTextNow) ShowStationLine(s, a.textLine, StationLineKind::Beacon);
  }
  if (a.telemetryText && s.core.screenMode == ScreenMode::Telemetry) TelemetryPage(s, s.traffic.OutLines(), 0);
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
    const std::string text = RTrim(t.Beacons[static_cast<std::size_t>(t.curBeacon)].record.text);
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
  if (const auto* report = std::get_if<Report>(&p.body)) {
    ApplyReport(s, p, *report, stationSymbol, a);
    ShowReport(s, a);
  }
}

void ApplyLine(Station& s, const Packet& p, Applying& a) {
  StationTables& t = s.tables;
  // A packet that only adds to the tables takes the steps the intake takes
  // behind a prompt (intake/Intake.h), then what they leave is shown.
  if (TablesOnly(p)) {
    ApplyToTables(s, p, a);
    ShowReport(s, a);
    return;
  }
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

void SoundNewText(Station& s) { s.speaker.Tone(kNewTextToneHz, kNewTextToneTicks); }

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
