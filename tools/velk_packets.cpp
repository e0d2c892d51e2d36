// The packet decoder as a program of its own: every line of the standard
// input is decoded as the station decodes a monitored line, and the packet
// it becomes is printed on one line (kind, then its values). Nothing of the
// station is involved besides the few settings the decoder reads.
//
//   velk_packets [--call CALL] [--stamp DDHHMM] [--no-grid-in-to] [--direct-only]
//               [--aea] [--gate-filter] [--other-filter] [--no-hop-filter] [--nav-receiver]
//
// The settings start as a new station has them. --call is the own call (its
// frames heard back are echoes); --stamp the day, hour and minute of the
// station time (now, UTC, by default); --no-grid-in-to reads no locator in
// the destination field; --other-filter takes only the protocol's
// destinations; --no-hop-filter keeps positions that came over two
// digipeaters or more. Characters below
// 32 and above 126 are printed as \xNN.
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "core/Basic.h"
#include "decode/DecodeLine.h"

namespace {

using namespace velk;

std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Field(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + Shown(value) + "\"";
}

std::string BodyText(const Packet& p) {
  struct Visitor {
    std::string operator()(const Dropped& d) const { return "Dropped" + Field("label", DropLabel(d.reason)); }
    std::string operator()(const TncText& t) const { return "TncText" + Field("text", t.text); }
    std::string operator()(const OwnEcho&) const { return "OwnEcho"; }
    std::string operator()(const Query& q) const {
      return std::string("Query") + (q.kind == Query::Kind::General ? " general" : " weather");
    }
    std::string operator()(const SsidSymbols& s) const { return "SsidSymbols" + Field("symbols", s.symbols); }
    std::string operator()(const Ping&) const { return "Ping"; }
    std::string operator()(const NavBlock&) const { return "NavBlock"; }
    std::string operator()(const Message& m) const {
      return std::string(m.ack ? "Ack" : "Message") + Field("text", Mid(m.line, m.headerEnd + 1));
    }
    std::string operator()(const TelemetryFix& t) const { return "TelemetryFix" + Field("info", t.info); }
    std::string operator()(const NmeaSentence& n) const {
      return std::string(n.headerEnd == 0 ? "NmeaCourseLine" : "Nmea") + Field("sentence", Mid(n.line, n.headerEnd + 1));
    }
    std::string operator()(const Report& r) const {
      std::string out = r.position ? "PositionReport" : (r.telemetry ? "Telemetry" : "StationText");
      out += Field("text", r.text);
      if (r.position) out += Field("record", RTrim(r.position->record));
      if (r.position && r.position->emergency) out += " emergency";
      return out;
    }
  };
  std::string out = std::visit(Visitor{}, p.body);
  if (!p.subject.empty()) out += Field("subject", RTrim(p.subject));
  if (p.object) out += p.killed ? " killed-object" : " object";
  for (const Frame& f : p.carriers) out += Field("via", f.rawHeader);
  if (p.frame) {
    out += Field("header", p.frame->rawHeader);
    if (p.frame->pathTooLong) out += " path-too-long";
    if (p.frame->addressedText) out += Field("addressed", *p.frame->addressedText);
  }
  return out;
}

std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", utc.tm_mday, utc.tm_hour, utc.tm_min);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  DecodeContext ctx;
  std::string stamp = NowStamp();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--call" && i + 1 < argc) {
      ctx.ownCall = Upper(argv[++i]);
    } else if (arg == "--stamp" && i + 1 < argc) {
      stamp = argv[++i];
    } else if (arg == "--no-grid-in-to") {
      ctx.filters.gridInTo = false;
    } else if (arg == "--direct-only") {
      ctx.filters.directOnly = true;
    } else if (arg == "--aea") {
      ctx.filters.aeaHops = true;
    } else if (arg == "--gate-filter") {
      ctx.filters.gateFilter = true;
    } else if (arg == "--other-filter") {
      ctx.filters.acceptAll = false;
    } else if (arg == "--no-hop-filter") {
      ctx.filters.hopFilter = false;
    } else if (arg == "--nav-receiver") {
      ctx.filters.navReceiver = true;
    } else {
      std::fprintf(stderr,
                   "usage: velk_packets [--call CALL] [--stamp DDHHMM] [--no-grid-in-to] [--direct-only] [--aea]\n"
                   "                   [--gate-filter] [--other-filter] [--no-hop-filter] [--nav-receiver] < lines\n");
      return 2;
    }
  }
  if (stamp.size() != 6) {
    std::fprintf(stderr, "velk_packets: the stamp is DDHHMM, six digits\n");
    return 2;
  }
  ctx.ownKey = Pad(ctx.ownCall, 10);
  ctx.stampNow = stamp;
  ctx.rxStamp = stamp + " ";
  ctx.ownStamp = "@" + stamp + "z";
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << BodyText(DecodeLine(line, ctx)) << "\n";
  }
  return 0;
}
