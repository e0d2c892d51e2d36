#include "decode/DecodeLine.h"

#include "core/Basic.h"
#include "core/LineBuffer.h"
#include "decode/GridSquare.h"
#include "decode/Header.h"
#include "decode/Report.h"
#include "decode/ReportForms.h"

namespace velk {

namespace {

constexpr char kCompressedMark = 28;
constexpr char kNavBlockMark = 2;
// Third-party packets inside third-party packets are unwrapped this deep.
constexpr int kMaxThirdPartyDepth = 4;
// The bottom row shows a packet's label only after a line longer than this.
constexpr std::size_t kLabelShownAfter = 12;

// Destination prefixes of the protocol's packets besides "VE".
constexpr std::string_view kAcceptedPrefixes[] = {"BE", "MA", "ID", "CQ", "DF", "SK", "QS", "GP", "WX",
                                                  "SP", "TE", "DR", "QT", "WO", "MI", "SA"};

// The frame as the decoder reads it: its line (rewritten on the way: an
// object relabelled, an older compressed report written out) and the
// columns its header gave.
struct Work {
  std::string line;
  int srcLen = 0;       // length of the source field
  int hdrEnd = 0;       // column of the ":" that ends the header
  std::string call10;   // whom the packet is about
  bool compressed = false;  // an older compressed report (information field character 28)
};

// The first "*" of the header (a digipeater that repeated the frame), 0 none.
// Only the header counts: a "*" in the text (an object, a comment) says
// nothing about the path.
int FirstHeaderStar(std::string_view line) {
  const int colon = Instr(HeaderColonFrom(SourceEnd(line) - 1), line, ":");
  return Instr(colon > 0 ? line.substr(0, static_cast<std::size_t>(colon)) : line, "*");
}

bool IsProtocolForm(std::string_view info) {
  if (info.empty()) return false;
  const char type = info[0];
  if (std::string_view("!=@/`';):>}").find(type) != std::string_view::npos) return true;
  if (type == 28 || type == 29) return true;
  if (type == '[' && IsBracketedLocator(info)) return true;
  if (Left(info, 2) == "T#") return true;
  if (type == '_' && info.size() >= 9) {
    for (std::size_t i = 1; i <= 8; ++i) {
      if (info[i] < '0' || info[i] > '9') return false;
    }
    return true;
  }
  return false;
}

// A position report of today's forms ("!", "=", "@", "/", Mic-E) whose
// position is valid.
bool IsTodaysPosition(std::string_view destination, std::string_view info) {
  if (info.empty() || std::string_view("!=@/`'\x1c\x1d").find(info[0]) == std::string_view::npos) return false;
  return DecodeReportForm(destination, info).form == ReportForm::Position;
}

enum class LineKind { Terminal, TooLong, NmeaContinuation, Packet };

LineKind ClassifyLine(const DecodeContext& ctx, std::string_view line) {
  if (Left(line, 7) == "*** CON") return LineKind::Terminal;
  if (line.size() > kMaxLineChars) return LineKind::TooLong;
  if (ctx.fixAwaitsCourse && Mid(line, 4, 4) == "VTG,") return LineKind::NmeaContinuation;
  return LineKind::Packet;
}

// Splits the monitor header of w.line and applies the filters. Returns the
// body when the line goes no further; nullopt when it is accepted. The frame
// is kept in p.frame once the header was read (a message in the destination
// field counts even when the destination is not accepted).
// `relay`: the station that passed a third-party packet on.
std::optional<PacketBody> AcceptHeader(Work& w, const DecodeContext& ctx, Packet& p, std::string_view relay) {
  const DecodeFilters& f = ctx.filters;
  const std::string& line = w.line;
  w.compressed = false;
  w.hdrEnd = 0;
  w.srcLen = SourceEnd(line) - 1;
  if (w.srcLen < 1 || w.srcLen > 9) return Dropped{DropReason::NoSource};
  const int star = FirstHeaderStar(line);
  std::string source = Left(line, w.srcLen);
  if (star == w.srcLen) source = Left(source, w.srcLen - 1);
  if (f.directOnly && star > w.srcLen) return Dropped{DropReason::NotDirect};
  w.call10 = Pad(source, 10);

  if (!ctx.ownCall.empty() && w.call10 == ctx.ownKey && ctx.ownFramesEcho) return OwnEcho{};

  const int colonFrom = HeaderColonFrom(w.srcLen);
  w.hdrEnd = Instr(colonFrom, line, ":");
  const int infoLength = static_cast<int>(line.size()) - w.hdrEnd;
  if (!(w.hdrEnd >= colonFrom && (infoLength >= 3 || f.gridInTo))) return Dropped{DropReason::BadHeader};
  // A stray character in a call (a comma, a blank) would be read back as
  // another call from the heard log: such a header is bad.
  PacketHeader header = ParseHeader(line, f.aeaHops);
  if (!header.wellFormed) return Dropped{DropReason::BadHeader};
  if (f.gateFilter && Instr(w.srcLen, line, "GATE") > 0) return Dropped{DropReason::Gated};

  int gt = w.srcLen + 1;
  if (f.aeaHops) {
    // AEA headers separate the hops with ">": the destination is the last one.
    for (int next = Instr(gt + 3, line, ">"); next > 0 && next <= w.hdrEnd; next = Instr(gt + 3, line, ">")) gt = next;
  }
  const std::string destination = Mid(line, gt + 1, w.hdrEnd - gt - 1);
  // Read in place: the text is copied once, into the report.
  const std::string_view info = std::string_view(line).substr(static_cast<std::size_t>(w.hdrEnd));

  Frame frame;
  frame.call10 = w.call10;
  frame.line = line;
  frame.rawHeader = Left(line, w.hdrEnd);
  if (!relay.empty()) frame.rawHeader += " via " + std::string(relay);
  frame.heardDirect = star == 0 || star < w.srcLen;
  frame.pathTooLong = f.hopFilter && DigipeaterHops(header.path) >= 2;
  if (!ctx.ownCall.empty() && Left(destination, static_cast<int>(ctx.ownCall.size())) == ctx.ownCall) {
    frame.addressedText = Left(w.call10, 9) + Left(info, 67);
  }
  const std::string toPrefix = Left(destination, 2);
  // An identification says nothing new of a known station; a report of the
  // protocol's forms sent to that destination still is one.
  frame.idDestination = toPrefix == "ID" && !IsProtocolForm(info);
  frame.header = std::move(header);
  p.frame = std::move(frame);

  bool accepted = toPrefix == "VE";
  for (std::string_view prefix : kAcceptedPrefixes) {
    if (toPrefix == prefix) accepted = true;
  }
  if (f.gridInTo) accepted = true;
  // Today's destinations name the sending program (or, for Mic-E, carry the
  // latitude): a packet in one of the protocol's forms is one whatever it is.
  if (IsProtocolForm(info)) accepted = true;
  if (f.ignoreMode) accepted = Left(destination, 4) == "SPCL" || Upper(Mid(info, 10, 4)) == ":ACK";
  if (f.altNetMode) accepted = toPrefix == "AL";
  if (f.acceptAll) accepted = true;
  if (Col(info, 1) == kCompressedMark && (info.size() == 7 || Col(info, 8) == '*')) {
    w.compressed = true;
    accepted = true;
  }
  if (!accepted) return Dropped{DropReason::NotAccepted};
  return std::nullopt;
}

// An object's report filed under the object's name (9 characters): the line
// becomes that report, with the originator's call in the last columns of its
// record. `report` starts with the object's mark ("*" live, "-" killed).
void FileUnderObject(Work& w, std::string_view name9, std::string report) {
  const std::string sender = w.call10;
  w.call10 = Pad(name9, 9) + " ";
  const std::string headerPart = Mid(w.line, w.srcLen + 1, w.hdrEnd - w.srcLen);
  report += std::string(80, ' ');
  SetMid(report, 60, "<" + Right(RTrim(sender), 3));
  w.line = w.call10 + headerPart + report;
  w.hdrEnd = static_cast<int>(w.call10.size() + headerPart.size());
}

// The report of an object or item of today's layouts (";NAME_____*stamp",
// ")NAME!"), from its values: mark, stamp, position, symbol, comment. An
// item has no time of its own: it takes the time it was heard, marked as
// the station's clock marks its own stamps (local "/" or UTC "z"), so a
// station on local time does not age it by its zone. An "h" stamp's hours
// and minutes are UTC, on the station's day.
std::string TodaysObjectReport(const DecodedReport& object, std::string_view stampNow, char clockZone) {
  const PositRecord& p = object.position;
  std::string stamp;
  if (p.packetTime == "******") stamp = Left(stampNow, 6) + clockZone;
  else if (p.packetZone == 'h') stamp = Left(stampNow, 2) + Left(p.packetTime, 4) + "z";
  else stamp = p.packetTime + p.packetZone;
  return (object.killed ? "-" : "*") + stamp + p.latText + p.symbolTable + p.lonText + p.symbolCode + p.courseText +
         p.comment;
}

// How the station's clock marks its own stamps: "z" UTC, "/" local.
char ClockZone(const DecodeContext& ctx) { return ctx.ownStamp.empty() ? '/' : ctx.ownStamp.back(); }

// An object of the older layout ("NAME_____*stamp..." after the header)
// is filed under its name when drawn from the primary table; one on the
// alternate table stays the sender's text.
void RelabelObject(Work& w) {
  const std::string info = Mid(w.line, w.hdrEnd + 1);
  if (Col(info, 26) != '/') return;
  FileUnderObject(w, Mid(info, 1, 9), Mid(w.line, w.hdrEnd + 10));
}

// The report the line holds now, read for its position and text.
Report ReadReport(const Work& w, const DecodeContext& ctx, const Frame& frame) {
  ReportSource source;
  source.line = w.line;
  source.headerEnd = w.hdrEnd;
  source.sourceLength = w.srcLen;
  source.call10 = w.call10;
  source.destination = frame.header.destination;
  source.skipPath = frame.pathTooLong;
  Report report = DecodeReport(source, ctx);
  if (w.compressed) {
    // The written-out report has the symbol after its stamp, latitude, table and longitude.
    report.stationSymbol = true;
    report.symbolInText = ctx.ownStamp.size() + 8 + 1 + 9;
    if (report.position) report.position->symbolInRecord = 10 + ctx.rxStamp.size() + report.symbolInText;
  }
  return report;
}

void HandlePacket(Work& w, const DecodeContext& ctx, Packet& p, int depth);

// The packet from its kind on: what it is, and whom it is about.
void ReadPacket(Work& w, const DecodeContext& ctx, Packet& p, int depth) {
  std::string& line = w.line;
  const Frame& frame = *p.frame;
  const std::string destination = frame.header.destination;
  if (w.compressed) {
    // The destination carries half of the position: a short one carries none.
    if (destination.size() < 6) {
      p.body = Dropped{DropReason::ShortCompressed};
      return;
    }
    line = ExpandCompressedReport(Left(line, w.hdrEnd), Mid(line, w.hdrEnd + 1), Mid(line, w.srcLen + 2, 6),
                                  ctx.ownStamp);
  }
  switch (ClassifyPacket(line, w.hdrEnd)) {
    case PacketKind::Query: p.body = Query{Query::Kind::General, line, w.hdrEnd}; return;
    case PacketKind::WeatherQuery: p.body = Query{Query::Kind::Weather, line, w.hdrEnd}; return;
    case PacketKind::SsidSymbols: p.body = SsidSymbols{Mid(line, w.hdrEnd + 8, 17)}; return;
    case PacketKind::Ping: p.body = Ping{}; return;
    default: break;
  }

  if (Col(line, w.hdrEnd + 1) == '}' && depth < kMaxThirdPartyDepth) {
    // Third-party traffic: the relaying station is heard, the inner packet
    // is decoded as if heard from its source.
    const std::string relayCall = RTrim(w.call10);
    p.carriers.push_back(std::move(*p.frame));
    p.frame.reset();
    line = Mid(line, w.hdrEnd + 2);
    if (std::optional<PacketBody> body = AcceptHeader(w, ctx, p, relayCall)) {
      p.body = std::move(*body);
      return;
    }
    HandlePacket(w, ctx, p, depth + 1);
    return;
  }
  const std::string info = Mid(line, w.hdrEnd + 1);
  if (Col(info, 1) == ';' || Col(info, 1) == ')') {
    const DecodedReport today = DecodeReportForm(destination, info);
    if (today.form == ReportForm::Object) {
      p.object = true;
      p.killed = today.killed;
      FileUnderObject(w, today.objectName, TodaysObjectReport(today, ctx.stampNow, ClockZone(ctx)));
      p.subject = w.call10;
      Report report = ReadReport(w, ctx, frame);
      // The object's own values, not those of the text it was filed as.
      if (report.position) report.position->carried = CarriedOf(today.position);
      p.body = std::move(report);
      return;
    }
  }
  // Today's message form (":ADDRESSEE:text") is the older one after a ":".
  if (Col(info, 1) == ':' && Col(info, 11) == ':') line = Left(line, w.hdrEnd) + Mid(info, 2);
  PacketKind kind = ClassifyPacket(line, w.hdrEnd);
  // The tenth character of a position of today's forms is a byte of its
  // position or comment: a "*" or "_" there (a compressed latitude, a Mic-E
  // comment) or a ":" does not make it an object or a message.
  const bool todaysPosition = (kind == PacketKind::Object || kind == PacketKind::Message) &&
                              IsTodaysPosition(destination, Mid(line, w.hdrEnd + 1));
  if (todaysPosition) kind = PacketKind::Report;

  const char u = todaysPosition ? ' ' : Col(line, w.hdrEnd + 10);
  p.killed = u == '_';
  if (p.killed && w.hdrEnd + 10 <= static_cast<int>(line.size())) line[static_cast<std::size_t>(w.hdrEnd + 9)] = '-';
  p.subject = w.call10;

  if (kind == PacketKind::Message) {
    p.body = Message{line, w.hdrEnd, Upper(Mid(line, w.hdrEnd + 10, 4)) == ":ACK" || Upper(Mid(line, w.hdrEnd + 10, 4)) == ":REJ"};
    return;
  }
  if (kind == PacketKind::Object) {
    p.object = true;
    RelabelObject(w);
    p.subject = w.call10;
    kind = ClassifyPacket(line, w.hdrEnd);
  }
  if (kind == PacketKind::TelemetryFix) {
    p.body = TelemetryFix{Mid(line, w.hdrEnd + 1)};
    return;
  }
  if (kind == PacketKind::Nmea) {
    p.body = NmeaSentence{line, w.hdrEnd};
    return;
  }
  p.body = ReadReport(w, ctx, frame);
}

// The packet after its header was accepted.
void HandlePacket(Work& w, const DecodeContext& ctx, Packet& p, int depth) {
  if (Col(w.line, w.hdrEnd + 1) == kNavBlockMark && ctx.filters.navReceiver) {
    p.body = NavBlock{w.line, w.hdrEnd};
    return;
  }
  ReadPacket(w, ctx, p, depth);
}

}  // namespace

std::string_view DropLabel(DropReason reason) {
  switch (reason) {
    case DropReason::TooLong: return "Long";
    case DropReason::NoSource: return "No>:";
    case DropReason::NotDirect: return "Via?";
    case DropReason::BadHeader: return "Hdr?";
    case DropReason::Gated: return "GFL*";
    case DropReason::NotAccepted: return "To?";
    case DropReason::ShortCompressed: return "Pos?";
  }
  return "To?";
}

PacketKind ClassifyPacket(std::string_view line, int headerEnd) {
  // Read in place: this runs twice for every line heard.
  const std::string_view info =
      headerEnd >= 0 && static_cast<std::size_t>(headerEnd) < line.size() ? line.substr(static_cast<std::size_t>(headerEnd))
                                                                          : std::string_view();
  const auto starts = [&](std::string_view head) { return info.substr(0, head.size()) == head; };
  if (info.size() >= 6 && info[0] == '?' && Upper(info.substr(0, 6)) == "?VELK?") return PacketKind::Query;
  if (starts("?WX?")) return PacketKind::WeatherQuery;
  if (starts("!VELK1<") && info.size() == 24) return PacketKind::SsidSymbols;
  if (starts("Ping! ")) return PacketKind::Ping;
  if (starts("}")) return PacketKind::ThirdParty;
  const char u = Col(info, 10);
  const bool addresseeLike = info.substr(0, 7).find('-') != std::string_view::npos || (info.size() >= 9 && info.substr(6, 3) == "   ");
  if (u == ':' && addresseeLike) return PacketKind::Message;
  if (u == '*' || u == '_') return PacketKind::Object;
  if (starts("GPS_LOC")) return PacketKind::TelemetryFix;
  if (starts("$")) return PacketKind::Nmea;
  return PacketKind::Report;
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

Packet DecodeLine(std::string_view received, const DecodeContext& ctx) {
  Packet p;
  std::string line(received);
  // Mailbox output and TNC prompts can be glued to the front of a frame.
  if (Left(line, 4) == "pms:") line.erase(0, 4);
  for (int at = Instr(Left(line, 8), "cmd:"); at > 0; at = Instr(Left(line, 8), "cmd:")) {
    line.erase(0, static_cast<std::size_t>(at) + 3);
  }
  p.line = line;
  p.labelShown = line.size() > kLabelShownAfter;
  switch (ClassifyLine(ctx, line)) {
    case LineKind::Terminal: p.body = TncText{line}; return p;
    case LineKind::TooLong: p.body = Dropped{DropReason::TooLong}; return p;
    case LineKind::NmeaContinuation: p.body = NmeaSentence{line, 0}; return p;
    case LineKind::Packet: break;
  }
  Work w;
  w.line = Left(line, 7) == "VELK DE" ? ConvertDeLine(line) : std::move(line);
  if (std::optional<PacketBody> body = AcceptHeader(w, ctx, p, {})) {
    p.body = std::move(*body);
  } else {
    HandlePacket(w, ctx, p, 0);
  }
  p.labelShown = w.line.size() > kLabelShownAfter;
  return p;
}

Packet DecodeNavReport(const Packet& block, std::string_view info, const DecodeContext& ctx) {
  Packet p = block;
  if (!p.frame) return p;
  Frame& frame = *p.frame;
  Work w;
  w.srcLen = frame.header.sourceLength;
  w.hdrEnd = frame.header.headerEnd;
  w.call10 = frame.call10;
  w.line = Left(frame.line, w.hdrEnd) + std::string(info);
  frame.line = w.line;
  ReadPacket(w, ctx, p, static_cast<int>(p.carriers.size()));
  p.labelShown = w.line.size() > kLabelShownAfter;
  return p;
}

}  // namespace velk
