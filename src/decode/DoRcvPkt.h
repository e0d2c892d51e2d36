// The one routine every line from the TNC goes through: it cleans the line,
// shows it, splits the monitor header from the information field, applies the
// operator's filters, records who was heard over which path, and hands the
// information field to the decoder for its kind. The line is s.core.key; what
// the decoders make of it is in s.decode, s.tnc.statusLabel and the tables.
#pragma once

#include <string>
#include <string_view>

#include "decode/Header.h"

namespace velk {

struct Station;

void DoRcvPkt(Station& s);

// What an accepted packet's information field is, from the line and the
// column of the ":" that ends its header.
enum class PacketKind {
  Query,         // "?VELK?": the station answers with its position
  WeatherQuery,  // "?WX?"
  SsidSymbols,   // "!VELK1<": the symbols of the SSIDs
  Ping,          // "Ping! "
  ThirdParty,    // "}": a packet relayed for another station
  Message,       // a 9-character addressee and ":"
  Object,        // an object ("*" live, "_" killed after its name)
  TelemetryFix,  // "GPS_LOC"
  Nmea,          // a raw GPS sentence
  Report,        // a position, status or beacon report
};
PacketKind ClassifyPacket(std::string_view line, int headerEnd);
// Splits the monitor header of s.core.key into s.decode.srcLen, hdrEnd,
// call10 and toPrefix and decides s.decode.acceptCode (0 dropped, 1 accepted,
// 99 a compressed report); recognises the station's own frames. An accepted
// line's header, as read, goes to `parsed` when it is given.
void AcceptHeader(Station& s, PacketHeader* parsed = nullptr);
// A "VELK DE" device beacon in its own notation, rewritten as a standard frame.
std::string ConvertDeLine(std::string_view line);

}  // namespace velk
