#include "intake/Intake.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "core/Basic.h"
#include "decode/DecodeLine.h"
#include "intake/LinkStep.h"
#include "intake/TablePart.h"
#include "stations/Stamps.h"
#include "stations/Tables.h"
#include "tnc/LineReader.h"

namespace velk {

namespace {

bool Has(const IntakeState& in, const std::string& call10) { return in.wholeSenders.count(call10) != 0; }

// The packet's senders: its frame's, its carriers', and the object's or
// item's name.
template <class Visit>
void ForEachSender(const Packet& p, Visit visit) {
  if (p.frame) visit(p.frame->call10);
  for (const Frame& carrier : p.carriers) visit(carrier.call10);
  if (!p.subject.empty()) visit(p.subject);
}

// A message's sender and text (its path aside).
std::optional<std::string> MessageKey(const Packet& p) {
  const auto* message = std::get_if<Message>(&p.body);
  if (!message || !p.frame) return std::nullopt;
  const std::string_view line = message->line;
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(message->headerEnd, 0)), line.size());
  return p.frame->call10 + std::string(line.substr(at));
}

void NoteWholeSenders(IntakeState& in, const Packet& p) {
  ForEachSender(p, [&](const std::string& call10) { in.wholeSenders.insert(call10); });
}

// While a prompt waits no entry may move: a packet that needs more new
// entries than there is room for without dropping the oldest waits whole.
bool FitsWithoutEviction(const StationTables& t, const Packet& p) {
  std::unordered_set<std::string> newBeacons;
  for (const Frame& carrier : p.carriers) {
    if (!FindBeacon(t, carrier.call10)) newBeacons.insert(carrier.call10);
  }
  const bool dropped = std::holds_alternative<Dropped>(p.body);
  if (!dropped && !FindBeacon(t, p.frame->call10)) newBeacons.insert(p.frame->call10);
  if (t.beaconCount + static_cast<int>(newBeacons.size()) >= t.maxBeacons) return false;
  const auto* report = std::get_if<Report>(&p.body);
  const bool newPosit = report && report->position && !FindPosit(t, p.subject);
  return !newPosit || t.positCount + 1 < t.maxPosits;
}

// Whether the line is taken into the tables now; false: it is held whole.
bool WhileWaiting(IntakeContext s, const Packet& p) {
  IntakeState& in = s.intake;
  if (!TablesOnly(p)) return false;
  bool held = false;
  ForEachSender(p, [&](const std::string& call10) { held = held || Has(in, call10); });
  if (held) return false;
  if (in.moves.size() >= kMaxMovesBehindPrompt) return false;
  // Nor is a line of the packet log that no file holds yet ever dropped for
  // want of a save, which only the main loop makes.
  if (s.tables.logScrolledOut.size() >= kMaxScrolledOutLines) return false;
  return FitsWithoutEviction(s.tables, p);
}

// A position posted behind the prompt: the tables take it now, the map, the
// positions list and the track history once the prompt has closed.
void PostBehindPrompt(IntakeContext s, int index, const std::string& record, const CarriedValues& carried) {
  StationTables& t = s.tables;
  IntakeState& in = s.intake;
  if (index < 0 || index >= static_cast<int>(t.Posits.size())) return;
  t.curPosit = index;
  const PositChange change = UpdatePosit(t, index, ReadPositRecord(record), carried);
  if (!change.posted) return;
  const std::string call10 = t.Posits[static_cast<std::size_t>(index)].record.call10;
  PositEntry before;
  before.record = ReadPositRecord(change.before.View());
  before.mark = change.beforeMark;
  before.carried = change.beforeCarried;
  if (in.before.emplace(call10, std::move(before)).second) in.changed.push_back(call10);
  // The track history keeps the records' text.
  if (change.moved) in.moves.push_back(WritePositRecord(t.Posits[static_cast<std::size_t>(index)].record));
}

// One line complete on a link while a prompt waits; false when it is to be
// held whole for the main loop.
bool TakeBehindPrompt(IntakeContext s, const std::string& line, LinkKind via) {
  const Packet p = DecodeLine(line, StationDecodeContext(s));
  IntakeState& in = s.intake;
  if (!WhileWaiting(s, p)) {
    // A message is answered once the prompt has closed; its sender's
    // repeats meanwhile are that message again, not one more to answer.
    if (const std::optional<std::string> key = MessageKey(p); key && !in.heldMessages.insert(*key).second) {
      ++in.retriesBehindPrompts;
      return true;
    }
    NoteWholeSenders(in, p);
    return false;
  }
  // A packet the other link brought a moment ago is shown and logged once.
  if (!TakeLinkLine(s, line, via)) return true;
  NoteLineHeard(s.tnc, line);
  s.core.lastRxTime = s.Mono();
  s.core.statusLabel = "Hrd:";
  Applying a;
  a.labelShown = p.labelShown;
  ApplyToTables(s, p, a);
  if (a.out.positRecord && s.tables.curPosit != -1) PostBehindPrompt(s, s.tables.curPosit, *a.out.positRecord, a.out.positCarried);
  ++in.appliedBehindPrompts;
  in.pending = true;
  in.lastLine = line;
  in.lastLabel = s.core.statusLabel;
  in.lastLabelShown = a.labelShown;
  if (a.newText) {
    in.newText = true;
    in.lastText = a.showTextNow ? a.textLine : a.out.beaconLine;
  }
  in.telemetryText = in.telemetryText || a.telemetryText;
  return true;
}

void ServeLink(IntakeContext s, StationLink& link, std::deque<std::string>& held, LinkKind via, bool monitoredOnly) {
  // A full hold leaves the rest where it is (in the port and the system's
  // buffers): nothing is dropped here, the link only waits.
  while (held.size() < kMaxHeldLines) {
    std::optional<std::string> line = TakeWaitingLine(link, monitoredOnly);
    if (!line) break;
    if (!TakeBehindPrompt(s, *line, via)) {
      held.push_back(std::move(*line));
      ++s.intake.heldBehindPrompts;
    }
  }
}

}  // namespace

bool TablesOnly(const Packet& p) {
  if (!p.frame || p.frame->addressedText || p.frame->idDestination || p.killed) return false;
  for (const Frame& carrier : p.carriers) {
    if (carrier.addressedText) return false;
  }
  if (std::holds_alternative<Dropped>(p.body)) return true;
  const auto* report = std::get_if<Report>(&p.body);
  return report && !report->stationSymbol;
}

void ApplyToTables(IntakeContext s, const Packet& p, Applying& a) {
  StationTables& t = s.tables;
  // Third-party traffic: each station that relayed it is heard.
  for (const Frame& carrier : p.carriers) {
    SetLabel(s, "To?");
    SetLabel(s, "VLK");
    t.curPosit = FindPosit(t, carrier.call10).value_or(-1);
    NoteSpaceStation(s, carrier.call10);
    RecordHeard(s, carrier, false);
    MarkPathLength(s, carrier);
  }
  const Frame& frame = *p.frame;
  SetLabel(s, "To?");
  const auto* dropped = std::get_if<Dropped>(&p.body);
  if (dropped && dropped->reason == DropReason::NotAccepted) return;
  SetLabel(s, "VLK");
  t.curPosit = FindPosit(t, frame.call10).value_or(-1);
  if (dropped) {
    SetLabel(s, DropLabel(dropped->reason));
    return;
  }
  NoteSpaceStation(s, frame.call10);
  RecordHeard(s, frame, false);
  MarkPathLength(s, frame);
  if (p.object) t.curPosit = FindPosit(t, p.subject).value_or(-1);
  ApplyReport(s, p, std::get<Report>(p.body), '.', a);
}

void ServeLinksWhileWaiting(IntakeContext s, WaitTurn turn) {
  IntakeState& in = s.intake;
  StationTables& t = s.tables;
  if (s.tnc.heldLines.empty() && s.feed.heldLines.empty()) {
    in.wholeSenders.clear();
    in.heldMessages.clear();
  } else if (turn == WaitTurn::First) {
    in.wholeSenders.clear();
    in.heldMessages.clear();
    const DecodeContext ctx = StationDecodeContext(s);
    for (const auto* held : {&s.tnc.heldLines, &s.feed.heldLines}) {
      for (const std::string& line : *held) {
        const Packet p = DecodeLine(line, ctx);
        NoteWholeSenders(in, p);
        if (const std::optional<std::string> key = MessageKey(p)) in.heldMessages.insert(*key);
      }
    }
  }
  // The waiting code keeps its place in the tables, its time stamps and the
  // bottom row's label; the lines taken in are stamped with the time now.
  const int curPosit = t.curPosit;
  const int curBeacon = t.curBeacon;
  const std::string stampNow = t.stampNow, rxStamp = t.rxStamp, ownStamp = t.ownStamp;
  const std::string label = s.core.statusLabel;
  const LinkKind lineVia = s.links.lineVia;
  MakeStamps(s);
  ServeLink(s, s.radio, s.tnc.heldLines, LinkKind::Radio, false);
  ServeLink(s, s.feed, s.feed.heldLines, LinkKind::Feed, true);
  t.curPosit = curPosit;
  t.curBeacon = curBeacon;
  t.stampNow = stampNow;
  t.rxStamp = rxStamp;
  t.ownStamp = ownStamp;
  s.core.statusLabel = label;
  s.links.lineVia = lineVia;
}

}  // namespace velk
