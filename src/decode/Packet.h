// A monitored line as a value: what the decoder made of it. DecodeLine (in
// decode/DecodeLine.h) returns a Packet; the station applies it to its tables
// and hands it on (app/ApplyPacket.h). Nothing here refers to the station.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/PositRecord.h"
#include "decode/Header.h"

namespace velk {

// The operator's settings that change how a line is read (the station's
// defaults to start with).
struct DecodeFilters {
  bool directOnly = false;    // only stations heard direct
  bool gateFilter = false;    // drop packets that came through a gateway
  bool gridInTo = true;       // a grid square may stand in the destination field
  bool aeaHops = false;       // the TNC writes headers "SRC>DIGI>DEST"
  bool ignoreMode = false;    // only special packets and acknowledgements
  bool altNetMode = false;    // only the alternate network ("AL...")
  bool acceptAll = true;      // every destination is taken (the other-destination filter off)
  bool hopFilter = true;      // a position over two or more digipeaters is not used
  bool navReceiver = false;   // a navigation receiver feeds its blocks through the TNC
};

// What the decoder needs of the station besides the line.
struct DecodeContext {
  std::string ownCall;               // the own call, "" while none is set
  std::string ownKey;                // the own station's 10-character key
  bool ownFramesEcho = true;         // the own call heard back is an echo (not in MASTER or SLAVE mode)
  bool fixAwaitsCourse = false;      // a GPS fix waits for the course line that completes it
  DecodeFilters filters;
  // The station time, as the records stamp it.
  std::string rxStamp;   // "DDHHMM " of a received record
  std::string ownStamp;  // "@DDHHMMz" of an own report
  std::string stampNow;  // "DDHHMM"
};

// Why a line was dropped. Each shows as its label on the bottom row.
enum class DropReason {
  TooLong,           // "Long": longer than any packet
  NoSource,          // "No>:": no source of 3 to 9 characters
  NotDirect,         // "Via?": digipeated, and only direct stations are taken
  BadHeader,         // "Hdr?": no header end, a short text, or a stray character in a call
  Gated,             // "GFL*": came through a gateway, and the gateway filter is on
  NotAccepted,       // "To?": a destination the filters do not take
  ShortCompressed,   // "Pos?": a compressed report whose destination is too short to carry its half
};
std::string_view DropLabel(DropReason reason);

// One frame of the line: the packet itself, or a packet that carried another
// (third-party traffic) before it.
struct Frame {
  PacketHeader header;
  std::string call10;         // the sender's key (call blank-padded to 10)
  std::string rawHeader;      // the header as the heard record keeps it ("via RELAY" after a relayed one)
  bool heardDirect = false;   // no digipeater repeated it before the first "*" ...
  bool pathTooLong = false;   // the hop filter is on and it came over two digipeaters or more
  bool idDestination = false; // the destination starts "ID": a station identification
  std::string line;           // the frame as a line: its header and information field
  // A message in the destination field (the own call there): sender (9) + text.
  std::optional<std::string> addressedText;
};

// --- What a packet is -------------------------------------------------------

struct Dropped {
  DropReason reason = DropReason::NotAccepted;
};
// Text of the TNC itself ("*** CONNECTED to ..."): the terminal takes it.
struct TncText {
  std::string text;
};
// The own frame heard back.
struct OwnEcho {};
// "?VELK?" (the station answers with its position) or "?WX?".
struct Query {
  enum class Kind { General, Weather };
  Kind kind = Kind::General;
  std::string line;    // the frame (a general query may name an area after its header)
  int headerEnd = 0;   // 1-based column of the ":" that ends the header
};
// "!VELK1<": the symbols of the SSIDs.
struct SsidSymbols {
  std::string symbols;
};
// "Ping! ": answered with a sound.
struct Ping {};
// A block of the navigation receiver opens a burst the station reads from the TNC.
struct NavBlock {
  std::string line;
  int headerEnd = 0;
};
// A message or an acknowledgement (or rejection) to an addressee: the line
// holds the 9-character addressee, ":" and the text after its header (a
// leading ":" of today's form is taken off).
struct Message {
  std::string line;
  int headerEnd = 0;
  bool ack = false;  // ":ack" or ":rej" after the addressee
};
// A satellite position report ("GPS_LOC" and its coordinates).
struct TelemetryFix {
  std::string info;
};
// A raw GPS sentence, or the bare course line that completes the last fix.
struct NmeaSentence {
  std::string line;             // the frame, or the bare course line
  int headerEnd = 0;            // 0 for the bare course line
};
// A station text and, when the report carries one, a position.
struct PositionPost {
  std::string record;           // the 80-column position record (key and stamp filled)
  std::string stampText;        // the packet's stamp and "/" (a new station's text starts with it)
  std::string comment;          // the comment after the position, as compared with the stored text
  bool emergency = false;       // a Mic-E emergency
  std::size_t symbolInRecord = 0;  // where the station's own symbol goes (see Report::stationSymbol)
  // Altitude, overlay, extra precision and weather as the packet carried
  // them (the record's columns may hold less).
  CarriedValues carried;
};
struct Report {
  std::string text;                     // the information field as the station's text
  std::optional<PositionPost> position; // none for a status, a beacon or a bad position
  bool telemetry = false;               // "T#" values or telemetry definitions ("SPRE_TE")
  // An older compressed report carries no symbol: the station's own one
  // takes the place of the "." in the text and the record.
  bool stationSymbol = false;
  std::size_t symbolInText = 0;
};

using PacketBody = std::variant<Dropped, TncText, OwnEcho, Query, SsidSymbols, Ping, NavBlock, Message, TelemetryFix,
                                NmeaSentence, Report>;

struct Packet {
  std::string line;            // the line as shown (mailbox and prompt prefixes removed)
  std::vector<Frame> carriers; // third-party frames that carried the packet, outermost first
  std::optional<Frame> frame;  // the packet's own frame, once its header was read
  // Whom the body is about: the last frame's sender, or the object or item
  // the report names.
  std::string subject;
  bool object = false;         // an object or item report
  bool killed = false;         // an object or item taken off the air
  PacketBody body;
  // The bottom row shows the label only after a line of some length (the
  // line as last read: unwrapped, relabelled or written out).
  bool labelShown = false;
};

}  // namespace velk
