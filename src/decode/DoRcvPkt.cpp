#include "decode/DoRcvPkt.h"

#include <cmath>

#include "core/Basic.h"
#include "core/Station.h"
#include "core/StationTime.h"
#include "tnc/TncControl.h"
#include "decode/OwnEcho.h"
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

void Ping(Station& s) {
  const double now = s.Now();
  if (ElapsedSeconds(s.decode.lastPingTime, now) <= kPingQuietSeconds || s.cfg.soundOff != 0) return;
  s.decode.lastPingTime = now;
  s.speaker->Tone(1000, 0.5);
  s.speaker->Tone(2500, 0.5);
  s.speaker->Tone(1500, 0.5);
  s.speaker->Tone(3000, 1);
}

// Records the station and its path: Beacons entry, header record, heard count.
void RecordHeard(Station& s, char u) {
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
  header = NewHeaderRecord(Col(header, 1), Left(line, d.hdrEnd));
  const int star = FirstHeaderStar(line);
  if (star == 0 || star < d.srcLen) SetMid(header, 1, "*");
  if (b > 0) CountHeard(t, b);
}

// A packet over more than one digipeater (or with a second ">" in its
// header) gives no usable position.
void PathLengthTest(Station& s) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  const std::string& line = s.core.key;
  const int dash = Instr(d.srcLen + 3, line, "-");
  const int off = (dash > 0 && dash < d.srcLen + 9) ? 12 : 9;
  const int comma = Instr(d.srcLen + off, line, ",");
  const int gt = Instr(d.srcLen + off, line, ">");
  const bool tooLong = (comma > 0 && comma < d.hdrEnd) || (gt > 0 && gt < d.hdrEnd);
  const int b = t.curBeacon;
  std::string* header = (b >= 0 && b < static_cast<int>(t.Headers.size())) ? &t.Headers[static_cast<std::size_t>(b)]
                                                                            : nullptr;
  if (tooLong) {
    s.tnc.statusLabel = "SKP:";
    d.skipPath = -1;
    if (header) SetMid(*header, 1, ".");
  } else {
    d.skipPath = 0;
    if (header && Col(*header, 1) != '*') SetMid(*header, 1, " ");
  }
}

void Classify(Station& s) {
  DecodeState& d = s.decode;
  StationTables& t = s.tables;
  std::string& line = s.core.key;

  if (Left(line, 7) == "*** CON") {
    Terminal(s, "", line);
    return;
  }
  if (static_cast<int>(line.size()) > kMaxLineLength) {
    s.tnc.statusLabel = "Long";
    return;
  }
  const int fix = t.pendingFixStation;
  if (fix != -1 && Mid(line, 4, 4) == "VTG,") {
    s.tnc.statusLabel = "LN2:";
    t.curPosit = fix;
    if (fix >= 0 && fix < static_cast<int>(t.Posits.size())) d.call10 = Left(t.Posits[static_cast<std::size_t>(fix)], 10);
    Call(s.handlers.doNmea, s, 0);
    return;
  }
  if (Left(line, 7) == "VELK DE") line = ConvertDeLine(line);

  ParseHeader(s);
  if (d.acceptCode == 0) return;
  FindPosit(s, d.call10);

  if (Col(line, d.hdrEnd + 1) == kNavBlockMark && s.cfg.arnavMode != 0) Call(s.handlers.arnavBurst, s);
  if (d.acceptCode == 99) DecodeCompressedReport(s, Mid(line, d.srcLen + 2, 6));

  if (Upper(Info(s, 1, 6)) == "?VELK?") {
    Call(s.handlers.answerQuery, s);
    return;
  }
  if (Info(s, 1, 4) == "?WX?") {
    // Weather stations answer a weather query with their position report.
    if (Col(t.Posits[0], 44) == '_') s.traffic.positNext = s.Now() + Rnd(s.core.random) * 30;
    return;
  }
  if (Info(s, 1, 7) == "!VELK1<" && static_cast<int>(line.size()) - d.hdrEnd == 24) {
    s.map.ssidSymbols = Info(s, 8, 17);
    return;
  }
  if (Info(s, 1, 6) == "Ping! ") {
    Ping(s);
    return;
  }
  if (s.cfg.spaceMode != 0) {
    // The sender is the space station the own path goes through.
    int n = static_cast<int>(s.cfg.tncPath.size()) - 5;
    if (n < 2) n = 4;
    if (Left(d.call10, n) == Mid(s.cfg.tncPath, 6, n) && static_cast<int>(Left(d.call10, n).size()) == n) {
      d.spaceHeardTime = s.Now();
    }
  }

  const char u = Col(line, d.hdrEnd + 10);
  if (u == '_' && d.hdrEnd + 10 <= static_cast<int>(line.size())) {
    line[static_cast<std::size_t>(d.hdrEnd + 9)] = '-';
  }
  RecordHeard(s, u);
  PathLengthTest(s);

  const bool addresseeLike = Instr(Info(s, 1, 7), "-") > 0 || Info(s, 7, 3) == "   ";
  if (d.toPrefix == "ID" && t.curBeacon >= 0) {
    const std::string text = RTrim(Mid(t.Beacons[static_cast<std::size_t>(t.curBeacon)], 18));
    if (Right(text, 3) != "NEW") {
      s.tnc.statusLabel = "ID: ";
      return;
    }
  }
  if (u == ':' && addresseeLike) {
    Call(s.handlers.receiveMessage, s);
    return;
  }
  if (u == '*' || u == '_') {
    RelabelObject(s);
    if (u == '_' && t.curPosit == -1) {
      s.tnc.statusLabel = "Kld:";
      return;
    }
  }
  if (Info(s, 1, 7) == "GPS_LOC") {
    Call(s.handlers.telemetryFix, s);
    return;
  }
  if (Col(line, d.hdrEnd + 1) == '$') {
    Call(s.handlers.doNmea, s, d.hdrEnd);
    return;
  }
  DecodeReport(s);
}

}  // namespace

void ParseHeader(Station& s) {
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
  if (s.cfg.gateFilter != 0 && Instr(d.srcLen, line, "GATE") > 0) {
    s.tnc.statusLabel = "GFL*";
    if (s.core.screenMode == "VIEW") ViewFrame(s, kGateFilterColour, ViewFrameWidth::Left);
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
  if (s.cfg.ignoreMode != 0) {
    d.acceptCode = (Left(destination, 4) == "SPCL" || Upper(Mid(info, 10, 4)) == ":ACK") ? 1 : 0;
  }
  if (s.cfg.altNetMode != 0) d.acceptCode = d.toPrefix == "AL" ? 1 : 0;
  if (s.cfg.otherFilter == 0) d.acceptCode = 1;
  if (Col(info, 1) == kCompressedMark && (info.size() == 7 || Col(info, 8) == '*')) d.acceptCode = 99;
  if (d.acceptCode != 0) s.tnc.statusLabel = "VLK";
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
  if (s.core.screenMode == "VIEW") ViewPrint(s, " " + Left(line, 78));
  if (line.size() > 12) ShowPacketLine(s, 6, line);

  Classify(s);

  // Whatever became of the packet, the bottom row tells.
  if (s.core.key.size() > 12) ShowPacketLine(s, 2, s.tnc.statusLabel);
}

}  // namespace velk
