#include "decode/Gating.h"

#include <cctype>

#include "core/Basic.h"

namespace velk {

namespace {

std::string Bare(std::string_view element) {
  std::string e = Upper(element);
  if (!e.empty() && e.back() == '*') e.pop_back();
  return e;
}

bool IsQConstruct(const std::string& bare) { return bare.size() == 3 && bare[0] == 'Q' && bare[1] == 'A'; }

bool PathHas(const PacketHeader& h, std::string_view word) {
  for (const std::string& p : h.path) {
    if (Bare(p) == word) return true;
  }
  return false;
}

std::string_view InfoOf(std::string_view line, const PacketHeader& h) {
  return line.substr(static_cast<std::size_t>(h.headerEnd));
}

// The header as it was heard, rebuilt from its parts.
std::string HeaderText(const PacketHeader& h) {
  std::string text = h.source + ">" + h.destination;
  for (const std::string& p : h.path) text += "," + p;
  return text;
}

bool SameCall(std::string_view a, std::string_view b) { return Bare(a) == Bare(b); }

ToNetwork Refuse(GateRefusal why) { return ToNetwork{std::nullopt, why}; }

// The rules for one header; a third-party packet is unwrapped and its inner
// packet judged the same way.
ToNetwork Judge(std::string_view line, const GateContext& context, int depth) {
  // A third-party packet's inner header is always in the usual form.
  const PacketHeader h = ParseHeader(line, depth == 0 && context.aeaHops);
  if (!h.valid || !h.wellFormed || h.headerEnd <= 0 || static_cast<std::size_t>(h.headerEnd) > line.size()) {
    return Refuse(GateRefusal::BadHeader);
  }
  for (const std::string& p : h.path) {
    const std::string bare = Bare(p);
    if (bare == "TCPIP" || bare == "TCPXX") return Refuse(depth == 0 ? GateRefusal::NetworkPath : GateRefusal::ThirdPartyFromNetwork);
    if (bare == "NOGATE") return Refuse(GateRefusal::NoGate);
    if (bare == "RFONLY") return Refuse(GateRefusal::RfOnly);
    if (IsQConstruct(bare)) return Refuse(GateRefusal::QConstruct);
  }
  const std::string_view info = InfoOf(line, h);
  if (info.empty()) return Refuse(GateRefusal::Empty);
  if (info[0] == '?') return Refuse(GateRefusal::Query);
  if (SameCall(h.source, context.ownCall)) return Refuse(GateRefusal::OwnPacket);
  if (info[0] == '}') {
    // One level of third-party traffic is unwrapped; a packet nested
    // deeper than that is no traffic anyone gates.
    if (depth > 0) return Refuse(GateRefusal::BadHeader);
    return Judge(info.substr(1), context, depth + 1);
  }
  // A line end or other control character would break the server line;
  // the compressed and Mic-E forms use only the four just below a blank.
  for (char c : info) {
    if (static_cast<unsigned char>(c) < 0x1c) return Refuse(GateRefusal::BadHeader);
  }
  std::string out = HeaderText(h) + (context.radioTransmits ? ",qAR," : ",qAO,") + context.loginCall + ":";
  out.append(info);
  return ToNetwork{std::move(out), GateRefusal::None};
}

bool IsPosition(std::string_view info) {
  if (info.empty()) return false;
  switch (info[0]) {
    case '!': case '=': case '/': case '@': case '\'': case '`': case '$':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string_view GateRefusalText(GateRefusal why) {
  switch (why) {
    case GateRefusal::None: return "gated";
    case GateRefusal::BadHeader: return "bad header";
    case GateRefusal::NetworkPath: return "came from the network";
    case GateRefusal::NoGate: return "NOGATE";
    case GateRefusal::RfOnly: return "RFONLY";
    case GateRefusal::QConstruct: return "q construct";
    case GateRefusal::Query: return "query";
    case GateRefusal::OwnPacket: return "own packet";
    case GateRefusal::ThirdPartyFromNetwork: return "third party from the network";
    case GateRefusal::Empty: return "empty";
  }
  return "";
}

ToNetwork GateToNetwork(std::string_view heardLine, const GateContext& context) { return Judge(heardLine, context, 0); }

bool HeardViaNetwork(const PacketHeader& header) {
  for (const std::string& p : header.path) {
    const std::string bare = Bare(p);
    if (bare.rfind("TCPIP", 0) == 0 || bare.rfind("TCPXX", 0) == 0 || IsQConstruct(bare)) return true;
  }
  return false;
}

int PathHops(std::string_view path) {
  int hops = 0;
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    std::string element = Bare(path.substr(0, comma));
    path.remove_prefix(comma == std::string_view::npos ? path.size() : comma + 1);
    const std::size_t dash = element.find('-');
    // WIDEn-N asks for N more hops; any other call is one digipeater.
    if (dash != std::string::npos && dash + 1 < element.size() && std::isdigit(static_cast<unsigned char>(element[dash + 1])) &&
        dash > 0 && std::isdigit(static_cast<unsigned char>(element[dash - 1])) && element.rfind("WIDE", 0) == 0) {
      hops += element[dash + 1] - '0';
    } else if (!element.empty()) {
      ++hops;
    }
  }
  return hops;
}

std::optional<std::string> DuplicateKey(std::string_view line, bool aeaHops) {
  const PacketHeader h = ParseHeader(line, aeaHops);
  if (!h.valid || h.headerEnd <= 0 || static_cast<std::size_t>(h.headerEnd) > line.size()) return std::nullopt;
  std::string key = Upper(h.source) + ">" + Upper(h.destination) + ":";
  key.append(InfoOf(line, h));
  return key;
}

ToRadio GateToRadio(std::string_view networkLine, const HeardTable& heard, double wallSeconds, int gateHops,
                    std::string_view ownCall, bool senderPositionWanted) {
  ToRadio out;
  const PacketHeader h = ParseHeader(networkLine, false);
  if (!h.valid || !h.wellFormed || h.headerEnd <= 0 || static_cast<std::size_t>(h.headerEnd) > networkLine.size()) {
    return out;
  }
  const std::string_view info = InfoOf(networkLine, h);
  out.sender = Bare(h.source);
  // The sender must be one the radio cannot hear for itself, and must not
  // have asked to stay off the radio.
  if (PathHas(h, "TCPXX") || PathHas(h, "NOGATE") || PathHas(h, "RFONLY")) return out;
  if (heard.OnRadio(h.source, wallSeconds)) return out;
  if (SameCall(h.source, ownCall)) return out;
  for (char c : info) {
    if (static_cast<unsigned char>(c) < 32) return out;
  }
  const std::string thirdParty = "}" + h.source + ">" + h.destination + ",TCPIP," + Bare(ownCall) + "*:";
  if (senderPositionWanted && IsPosition(info)) {
    out.kind = NetworkToRadio::SenderPosition;
    out.info = thirdParty + std::string(info);
    return out;
  }
  // A message: ":ADDRESSEE:text", the addressee in 9 characters.
  if (info.size() < 11 || info[0] != ':' || info[10] != ':') return out;
  std::string addressee(info.substr(1, 9));
  while (!addressee.empty() && addressee.back() == ' ') addressee.pop_back();
  if (addressee.empty() || SameCall(addressee, ownCall)) return out;
  // The addressee must be on the radio now, near enough for the gate's path,
  // and truly there: a station the radio hears only as third-party traffic
  // from the network is not noted as heard on the radio.
  if (!heard.OnRadio(addressee, wallSeconds, gateHops)) return out;
  out.kind = NetworkToRadio::Message;
  out.info = thirdParty + std::string(info);
  return out;
}

}  // namespace velk
