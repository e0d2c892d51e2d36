// The one routine every line from the TNC goes through: it cleans the line,
// shows it, splits the monitor header from the information field, applies the
// operator's filters, records who was heard over which path, and hands the
// information field to the decoder for its kind. The line is s.core.key; what
// the decoders make of it is in s.decode, s.tnc.statusLabel and the tables.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

void DoRcvPkt(Station& s);
// Splits the monitor header of s.core.key into s.decode.srcLen, hdrEnd,
// call10 and toPrefix and decides s.decode.acceptCode (0 dropped, 1 accepted,
// 99 a compressed report); recognises the station's own frames.
void AcceptHeader(Station& s);
// A "VELK DE" device beacon in its own notation, rewritten as a standard frame.
std::string ConvertDeLine(std::string_view line);

}  // namespace velk
