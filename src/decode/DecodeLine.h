// The one entry point of the packet decoder: a monitored line, with the
// little it needs of the station (own call, filters, the station time), is
// turned into a Packet value. The line is cleaned, its monitor header split
// from the information field and checked against the filters, third-party
// traffic unwrapped, and the information field read for its kind. Nothing
// here writes the tables, the screen or the speaker; app/ApplyPacket does
// what a packet calls for.
#pragma once

#include <string>
#include <string_view>

#include "decode/Packet.h"

namespace velk {

Packet DecodeLine(std::string_view line, const DecodeContext& ctx);
// A navigation receiver's block, once its burst was read: the report the
// station made of it (`info`, after the block's header) decoded in its place.
Packet DecodeNavReport(const Packet& block, std::string_view info, const DecodeContext& ctx);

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
// A "VELK DE" device beacon in its own notation, rewritten as a standard frame.
std::string ConvertDeLine(std::string_view line);

}  // namespace velk
