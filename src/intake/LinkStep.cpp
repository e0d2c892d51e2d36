#include "intake/LinkStep.h"

#include "core/Basic.h"
#include "stations/TableState.h"
#include "decode/Gating.h"
#include "decode/Header.h"
#include "tnc/Links.h"

namespace velk {

namespace {

// The links' times are on the monotonic clock, which never jumps.
double Now(const IntakeContext& s) { return s.Mono().seconds; }

// An AEA TNC writes its monitor headers "SRC>DIGI>DEST"; a feed never does.
bool AeaHops(const IntakeContext& s, LinkKind via) { return via == LinkKind::Radio && s.cfg.aeaTnc != 0; }

void GateRadioLine(IntakeContext s, const std::string& line) {
  GateContext context;
  context.aeaHops = AeaHops(s, LinkKind::Radio);
  context.ownCall = OwnCall(s.tables);
  context.loginCall = FeedLoginCall(s.cfg, s.tables);
  context.radioTransmits = s.radio.CanTransmit() && s.cfg.xmtEnabled != 0;
  const ToNetwork gated = GateToNetwork(line, context);
  if (!gated.line) return;
  // A packet heard again over a digipeater went to the network already.
  const std::optional<std::string> key = DuplicateKey(line, context.aeaHops);
  if (key && s.links.gate.gated.SeenRecently(*key, Now(s))) return;
  // The feed's own lines never come here: only the radio's are gated.
  if (s.feed.port->Write(*gated.line + "\r\n")) ++s.links.gate.toNetwork;
}

void GateNetworkLine(IntakeContext s, const std::string& line) {
  GateState& g = s.links.gate;
  const double now = Now(s);
  const PacketHeader h = ParseHeader(line, false);
  if (!h.valid) return;
  const std::string sender = Upper(h.source);
  const auto wanted = g.positionWanted.find(sender);
  const bool positionWanted = wanted != g.positionWanted.end() && now - wanted->second <= kHeardOnRadioSeconds;
  const ToRadio out = GateToRadio(line, s.links.heard, now, PathHops(s.cfg.gatePath), OwnCall(s.tables), positionWanted);
  if (!out.info) return;
  if (g.toRadioQueue.size() >= kMaxGateQueue) return;  // the radio is slow; news that cannot wait is dropped
  g.toRadioQueue.push_back(*out.info);
  if (out.kind == NetworkToRadio::Message) {
    if (g.positionWanted.size() < 1000) g.positionWanted[sender] = now;
  } else {
    g.positionWanted.erase(sender);  // once
  }
}

void StoreInViewRing(TncState& tnc, const std::string& line) {
  if (tnc.viewIndex < 0 || tnc.viewIndex >= kViewRingSlots) tnc.viewIndex = 0;
  tnc.viewRing[static_cast<std::size_t>(tnc.viewIndex)] = line;
  tnc.viewIndex = (tnc.viewIndex + 1) % kViewRingSlots;
}

// A frame heard on the channel starts with its header, "FROM>TO...:"; the
// TNC's own replies ("cmd:", "UNPROTO was ...") are no channel traffic.
bool MonitoredFrame(std::string_view line) {
  const std::size_t gt = line.find('>');
  if (gt == std::string_view::npos || gt == 0) return false;
  if (line.substr(0, gt).find_first_of(" :") != std::string_view::npos) return false;
  return line.find(':', gt) != std::string_view::npos;
}

}  // namespace

void NoteLineHeard(TncState& tnc, const std::string& line) {
  StoreInViewRing(tnc, line);
  if (MonitoredFrame(line)) ++tnc.packetCount;
}

bool TakeLinkLine(IntakeContext s, const std::string& line, LinkKind via) {
  const PacketHeader h = ParseHeader(line, AeaHops(s, via));
  if (!h.valid) return true;  // no packet (a TNC's reply): the decoder knows what to do with it
  const double now = Now(s);
  LinkTraffic& links = s.links;
  links.lineVia = via;

  // A radio packet that came to the radio from the network (third-party
  // traffic, a TCPIP path) says nothing about who the radio hears.
  if (via == LinkKind::Feed || !HeardViaNetwork(h)) links.heard.Note(h.source, via, DigipeaterHops(h.path), now);
  if (GateRunning(s)) {
    if (via == LinkKind::Radio) GateRadioLine(s, line);
    if (via == LinkKind::Feed) GateNetworkLine(s, line);
  }
  const std::optional<std::string> key = DuplicateKey(line, AeaHops(s, via));
  if (key && links.duplicates.SeenOnOtherLink(*key, via, now)) {
    links.heard.NoteBoth(h.source);
    ++links.duplicatesDropped;
    return false;
  }
  return true;
}

}  // namespace velk
