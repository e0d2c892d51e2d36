#include "decode/DoRcvPkt.h"

#include <cmath>

#include "core/Basic.h"
#include "core/Station.h"
#include "tnc/TncControl.h"
#include "decode/Header.h"
#include "decode/OwnEcho.h"
#include "decode/ReportForms.h"
#include "decode/Report.h"
#include "decode/ViewScreen.h"
#include "stations/Tables.h"
#include "decode/TncInput.h"

namespace velk {

namespace {

constexpr int kMaxLineLength = 128;
constexpr int kGateFilterColour = 12;
constexpr double kPingQuietSeconds = 15;
constexpr char kCompressedMark = 28;
constexpr char kNavBlockMark = 2;
// Third-party packets inside third-party packets are unwrapped this deep.
constexpr int kMaxThirdPartyDepth = 4;

// Destination prefixes of the protocol's packets besides "VE".
constexpr std::string_view kAcceptedPrefixes[] = {"BE", "MA", "ID", "CQ", "DF", "SK", "QS", "GP", "WX",
                                                  "SP", "TE", "DR", "QT", "WO", "MI", "SA"};

std::string Info(const Station& s, int from, int count) {
  return Mid(s.core.key, s.decode.hdrEnd + from, count);
}

// The first "*" of the header (a digipeater that repeated the frame), 0 none.
// Only the header counts: a "*" in the text (an object, a comment) says
// nothing about the path.
int FirstHeaderStar(std::string_view line) {
  const int colon = Instr(7, line, ":");
  return Instr(colon > 0 ? Left(line, colon) : std::string(line), "*");
}

bool IsProtocolForm(std::string_view info) {
  if (info.empty()) return false;
  const char type = info[0];
  if (std::string_view("!=@/`';):>}").find(type) != std::string_view::npos) return true;
  if (type == 28 || type == 29) return true;
  if (Left(info, 2) == "T#") return true;
  if (type == '_' && info.size() >= 9) {
    for (std::size_t i = 1; i <= 8; ++i) {
      if (info[i] < '0' || info[i] > '9') return false;
    }
    return true;
  }
  return false;
}

void Ping(Station& s) {
  const MonoTime now = s.Mono();
  if (s.decode.lastPingTime && now - *s.decode.lastPingTime <= kPingQuietSeconds) return;
  s.decode.lastPingTime = now;
  s.speaker.Tone(1000, 0.5);
  s.speaker.Tone(2500, 0.5);
  s.speaker.Tone(1500, 0.5);
  s.speaker.Tone(3000, 1);
}

// Records the station and its path: Beacons entry, header record, heard count.
// `relay`: the station that passed a third-party packet on, noted after the
// header ("K1ABC>APRS,TCPIP*: via W0RLY").
void RecordHeard(Station& s, char u, std::string_view relay = {}) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  const std::string& line = s.core.key;
  FindBeacon(s, d.call10);
  // An object kill sent by a station never heard creates no entry.
  if (u == '_' && t.curBeacon == -1) return;
  if (t.curBeacon == -1) AddBeacon(s, d.call10);
  const int b = t.curBeacon;
  if (b < 0 || b >= static_cast<int>(t.Headers.size())) return;
  std::string& header = t.Headers[static_cast<std::size_t>(b)];
  std::string raw = Left(line, d.hdrEnd);
  if (!relay.empty()) raw += " via " + std::string(relay);
  header = NewHeaderRecord(Col(header, 1), raw);
  const int star = FirstHeaderStar(line);
  if (star == 0 || star < d.srcLen) SetMid(header, 1, "*");
  if (b > 0) CountHeard(t, b);
}

// A position that came over two or more digipeaters tells little about where
// the station is. The FILTERS toggle turns the test off.
void PathLengthTest(Station& s, const PacketHeader& header) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  const bool tooLong = s.cfg.hopFilter && DigipeaterHops(header.path) >= 2;
  const int b = t.curBeacon;
  std::string* record = (b >= 0 && b < static_cast<int>(t.Headers.size())) ? &t.Headers[static_cast<std::size_t>(b)]
                                                                            : nullptr;
  if (tooLong) {
    s.tnc.statusLabel = "SKP:";
    d.skipPath = -1;
    if (record) SetMid(*record, 1, ".");
  } else {
    d.skipPath = 0;
    if (record && Col(*record, 1) != '*') SetMid(*record, 1, " ");
  }
}

// What a line is, before its header is read.
enum class LineKind { Terminal, TooLong, NmeaContinuation, Packet };

LineKind ClassifyLine(const Station& s, std::string_view line) {
  if (Left(line, 7) == "*** CON") return LineKind::Terminal;
  if (static_cast<int>(line.size()) > kMaxLineLength) return LineKind::TooLong;
  if (s.tables.pendingFixStation != -1 && Mid(line, 4, 4) == "VTG,") return LineKind::NmeaContinuation;
  return LineKind::Packet;
}

// Packets answered at once, before the sender is recorded.
bool AnswerServicePacket(Station& s, PacketKind kind) {
  const DecodeState& d = s.decode;
  switch (kind) {
    case PacketKind::Query: Call(s.handlers.answerQuery, s); return true;
    case PacketKind::WeatherQuery:
      // Weather stations answer a weather query with their position report.
      if (Col(s.tables.Posits[0], 44) == '_') s.traffic.positNext = s.Mono() + Rnd(s.core.random) * 30;
      return true;
    case PacketKind::SsidSymbols: s.map.ssidSymbols = Info(s, 8, 17); return true;
    case PacketKind::Ping: Ping(s); return true;
    default: break;
  }
  (void)d;
  return false;
}

void NoteSpaceStation(Station& s) {
  if (s.cfg.spaceMode == 0) return;
  // The sender is the space station the own path goes through.
  const std::string& call10 = s.decode.call10;
  int n = static_cast<int>(s.cfg.tncPath.size()) - 5;
  if (n < 2) n = 4;
  if (Left(call10, n) == Mid(s.cfg.tncPath, 6, n) && static_cast<int>(Left(call10, n).size()) == n) {
    s.decode.spaceHeardTime = s.Mono();
  }
}

// Objects and items of the newer layouts (";NAME_____*stamp", ")NAME!") and
// messages with a leading ":" become the station's own object and message
// forms, which the relabelling and the message screens read.
void ToStationForms(Station& s, std::string_view destination) {
  DecodeState& d = s.decode;
  std::string& line = s.core.key;
  const std::string info = Mid(line, d.hdrEnd + 1);
  const char type = Col(info, 1);
  if (type == ':' && Col(info, 11) == ':') {
    line = Left(line, d.hdrEnd) + Mid(info, 2);
    return;
  }
  if (type != ';' && type != ')') return;
  const DecodedReport report = DecodeReportForm(destination, info);
  if (report.form != ReportForm::Object) return;
  const PositRecord& p = report.position;
  std::string stamp;
  if (p.packetTime == "******") stamp = Left(s.tables.stampNow, 6) + "z";
  else if (p.packetZone == 'h') stamp = Left(s.tables.stampNow, 2) + Left(p.packetTime, 4) + "z";
  else stamp = p.packetTime + p.packetZone;
  line = Left(line, d.hdrEnd) + Pad(report.objectName, 9) + (report.killed ? "_" : "*") + stamp + p.latText +
         p.symbolTable + p.lonText + p.symbolCode + p.courseText + p.comment;
}

// The packet after its header was accepted: answered, recorded, handed on.
// `header` is the line's header as AcceptHeader read it: the rewrites below
// (relabelling, today's forms) keep its destination and path.
void HandlePacket(Station& s, int depth, const PacketHeader& header, const std::string& relay = {}) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  std::string& line = s.core.key;
  FindPosit(s, d.call10);

  if (Col(line, d.hdrEnd + 1) == kNavBlockMark && s.cfg.arnavMode != 0) Call(s.handlers.arnavBurst, s);
  if (d.acceptCode == 99) {
    // The destination carries half of the position: a short one carries none.
    if (header.destination.size() < 6) {
      s.tnc.statusLabel = "Pos?";
      return;
    }
    DecodeCompressedReport(s, Mid(line, d.srcLen + 2, 6));
  }
  if (AnswerServicePacket(s, ClassifyPacket(line, d.hdrEnd))) return;
  NoteSpaceStation(s);

  if (Col(line, d.hdrEnd + 1) == '}' && depth < kMaxThirdPartyDepth) {
    // Third-party traffic: the relaying station is heard, the inner packet
    // is decoded as if heard from its source.
    RecordHeard(s, ' ', relay);
    PathLengthTest(s, header);
    const std::string relayCall = RTrim(d.call10);
    line = Mid(line, d.hdrEnd + 2);
    PacketHeader inner;
    AcceptHeader(s, &inner);
    if (d.acceptCode == 0) return;
    HandlePacket(s, depth + 1, inner, relayCall);
    return;
  }
  ToStationForms(s, header.destination);
  PacketKind kind = ClassifyPacket(line, d.hdrEnd);

  const char u = Col(line, d.hdrEnd + 10);
  if (u == '_' && d.hdrEnd + 10 <= static_cast<int>(line.size())) {
    line[static_cast<std::size_t>(d.hdrEnd + 9)] = '-';
  }
  RecordHeard(s, u, relay);
  PathLengthTest(s, header);

  if (d.toPrefix == "ID" && t.curBeacon >= 0) {
    const std::string text = RTrim(Mid(t.Beacons[static_cast<std::size_t>(t.curBeacon)], 18));
    if (Right(text, 3) != "NEW") {
      s.tnc.statusLabel = "ID: ";
      return;
    }
  }
  if (kind == PacketKind::Message) {
    Call(s.handlers.receiveMessage, s);
    return;
  }
  if (kind == PacketKind::Object) {
    RelabelObject(s);
    if (u == '_' && t.curPosit == -1) {
      s.tnc.statusLabel = "Kld:";
      return;
    }
    kind = ClassifyPacket(line, d.hdrEnd);
  }
  if (kind == PacketKind::TelemetryFix) {
    Call(s.handlers.telemetryFix, s);
    return;
  }
  if (kind == PacketKind::Nmea) {
    Call(s.handlers.doNmea, s, d.hdrEnd);
    return;
  }
  DecodeReport(s, header.destination);
}

void Classify(Station& s) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  std::string& line = s.core.key;
  switch (ClassifyLine(s, line)) {
    case LineKind::Terminal: Terminal(s, "", line); return;
    case LineKind::TooLong: s.tnc.statusLabel = "Long"; return;
    case LineKind::NmeaContinuation: {
      const int fix = t.pendingFixStation;
      s.tnc.statusLabel = "LN2:";
      t.curPosit = fix;
      if (fix >= 0 && fix < static_cast<int>(t.Posits.size())) {
        d.call10 = Left(t.Posits[static_cast<std::size_t>(fix)], 10);
      }
      Call(s.handlers.doNmea, s, 0);
      return;
    }
    case LineKind::Packet: break;
  }
  if (Left(line, 7) == "VELK DE") line = ConvertDeLine(line);
  PacketHeader header;
  AcceptHeader(s, &header);
  if (d.acceptCode == 0) return;
  HandlePacket(s, 0, header);
}

}  // namespace

PacketKind ClassifyPacket(std::string_view line, int headerEnd) {
  const std::string info = Mid(line, headerEnd + 1);
  if (Upper(Left(info, 6)) == "?VELK?") return PacketKind::Query;
  if (Left(info, 4) == "?WX?") return PacketKind::WeatherQuery;
  if (Left(info, 7) == "!VELK1<" && info.size() == 24) return PacketKind::SsidSymbols;
  if (Left(info, 6) == "Ping! ") return PacketKind::Ping;
  if (Col(info, 1) == '}') return PacketKind::ThirdParty;
  const char u = Col(info, 10);
  const bool addresseeLike = Instr(Left(info, 7), "-") > 0 || Mid(info, 7, 3) == "   ";
  if (u == ':' && addresseeLike) return PacketKind::Message;
  if (u == '*' || u == '_') return PacketKind::Object;
  if (Left(info, 7) == "GPS_LOC") return PacketKind::TelemetryFix;
  if (Col(info, 1) == '$') return PacketKind::Nmea;
  return PacketKind::Report;
}

void AcceptHeader(Station& s, PacketHeader* parsed) {
  DecodeState& d = s.decode;
  const StationTables& t = s.tables;
  const std::string& line = s.core.key;
  s.tnc.statusLabel = "To?";
  d.acceptCode = 0;
  d.hdrEnd = 0;
  d.toPrefix.clear();

  d.srcLen = Instr(4, line, ">") - 1;
  if (d.srcLen < 3 || d.srcLen > 9) {
    s.tnc.statusLabel = "No>:";
    return;
  }
  const int star = FirstHeaderStar(line);
  std::string source = Left(line, d.srcLen);
  if (star == d.srcLen) source = Left(source, d.srcLen - 1);
  if (s.cfg.directOnly != 0 && star > d.srcLen) {
    s.tnc.statusLabel = "Via?";
    return;
  }
  d.call10 = Pad(source, 10);

  const std::string ownCall = OwnCall(t);
  if (!ownCall.empty() && d.call10 == Left(t.Posits[0], 10) && t.stationMode == 0) {
    OwnEcho(s);
    return;
  }

  d.hdrEnd = Instr(7, line, ":");
  const int infoLength = static_cast<int>(line.size()) - d.hdrEnd;
  if (!(d.hdrEnd >= 7 && (infoLength >= 3 || s.cfg.gridInToFilter != 0))) {
    s.tnc.statusLabel = "Hdr?";
    return;
  }
  // A stray character in a call (a comma, a blank) would be read back as
  // another call from the heard log: such a header is bad.
  PacketHeader header = ParseHeader(line, s.cfg.aeaTnc != 0);
  if (!header.wellFormed) {
    s.tnc.statusLabel = "Hdr?";
    return;
  }
  if (s.cfg.gateFilter != 0 && Instr(d.srcLen, line, "GATE") > 0) {
    s.tnc.statusLabel = "GFL*";
    if (s.core.screenMode == ScreenMode::View) ViewFrame(s, kGateFilterColour, ViewFrameWidth::Left);
    return;
  }

  int gt = d.srcLen + 1;
  if (s.cfg.aeaTnc != 0) {
    // AEA headers separate the hops with ">": the destination is the last one.
    for (int next = Instr(gt + 3, line, ">"); next > 0 && next <= d.hdrEnd; next = Instr(gt + 3, line, ">")) gt = next;
  }
  const std::string destination = Mid(line, gt + 1, d.hdrEnd - gt - 1);
  const std::string info = Mid(line, d.hdrEnd + 1);

  if (!ownCall.empty() && Left(destination, static_cast<int>(ownCall.size())) == ownCall) {
    Call(s.handlers.storeIncoming, s, Left(d.call10, 9) + Left(info, 67));
  }

  d.toPrefix = Left(destination, 2);
  d.acceptCode = d.toPrefix == "VE" ? 1 : 0;
  for (std::string_view prefix : kAcceptedPrefixes) {
    if (d.toPrefix == prefix) d.acceptCode = 1;
  }
  if (s.cfg.gridInToFilter != 0) d.acceptCode = 1;
  // Today's destinations name the sending program (or, for Mic-E, carry the
  // latitude): a packet in one of the protocol's forms is one whatever it is.
  if (IsProtocolForm(info)) d.acceptCode = 1;
  if (s.cfg.ignoreMode != 0) {
    d.acceptCode = (Left(destination, 4) == "SPCL" || Upper(Mid(info, 10, 4)) == ":ACK") ? 1 : 0;
  }
  if (s.cfg.altNetMode != 0) d.acceptCode = d.toPrefix == "AL" ? 1 : 0;
  if (s.cfg.otherFilter == 0) d.acceptCode = 1;
  if (Col(info, 1) == kCompressedMark && (info.size() == 7 || Col(info, 8) == '*')) d.acceptCode = 99;
  if (d.acceptCode != 0) s.tnc.statusLabel = "VLK";
  if (parsed != nullptr) *parsed = std::move(header);
}

std::string ConvertDeLine(std::string_view line) {
  const std::string header = RTrim(Mid(line, 9, 6)) + "-" + Col(line, 15) + ">VELK:";
  int latStart = 0;
  int textStart = 17;
  bool stamped = false;
  std::string prefix;
  if (Col(line, 16) == '!') latStart = 17;
  if (Col(line, 16) == '/') {
    latStart = 24;
    textStart = 24;
    const std::string stamp = Mid(line, 17, 6);
    stamped = stamp.size() == 6;
    for (char c : stamp) stamped = stamped && c <= '9';
    if (stamped) prefix = "@" + stamp + "z";
  }
  const char latCode = Col(line, latStart + 7);
  const char lonCode = Col(line, latStart + 16);
  const bool codesValid = (latCode == '\'' || latCode == ',') && (lonCode == ')' || lonCode == '(');
  std::string text;
  if (latStart != 0 && codesValid) {
    text = Mid(line, latStart, 7) + (latCode == '\'' ? "N/" : "S/") + Mid(line, latStart + 8);
    SetMid(text, 18, lonCode == ')' ? "E" : "W");
    if (!stamped) prefix = "!";
  } else {
    text = Mid(line, textStart);
  }
  return header + prefix + text;
}

void DoRcvPkt(Station& s) {
  s.core.traceText = "In DoRcvPkt";
  std::string& line = s.core.key;
  // Mailbox output and TNC prompts can be glued to the front of a frame.
  if (Left(line, 4) == "pms:") line.erase(0, 4);
  for (int at = Instr(Left(line, 8), "cmd:"); at > 0; at = Instr(Left(line, 8), "cmd:")) {
    line.erase(0, static_cast<std::size_t>(at) + 3);
  }
  if (s.core.screenMode == ScreenMode::View) ViewPrint(s, " " + Left(line, 78));
  if (line.size() > 12) ShowPacketLine(s, 6, line);

  Classify(s);

  // Whatever became of the packet, the bottom row tells.
  if (s.core.key.size() > 12) ShowPacketLine(s, 2, s.tnc.statusLabel);
}

}  // namespace velk
