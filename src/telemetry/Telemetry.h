// Telemetry: the page (Alt-T) that lists the newest telemetry packets of
// AllLog with their channels scaled by the definition messages heard, and the
// space experiment's position packets, whose earth-centred coordinates come
// as hexadecimal IEEE numbers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "telemetry/TelemetryContext.h"

namespace velk {

struct StationTables;
struct TelemetryState;

// Draws the telemetry page; `clearFlag` non-zero clears the screen first
// (the key does that; a packet arriving while the page is shown does not).
// `ownLines` are the station's own outgoing message lines: an own definition
// among them wins.
void TelemetryPage(TelemetryContext s, std::span<const std::string> ownLines, int clearFlag);
// A "GPS_LOC" packet (`info`, the information field) of `call10`: returns
// the position record to post, with s.tables.curPosit on the sender (added
// when new). A packet whose coordinates are not 48 hexadecimal digits, or
// that give no finite position, stores nothing and is labelled "Spr?".
std::optional<std::string> SpreFix(TelemetryContext s, std::string_view info, std::string_view call10);

// Builds the definition set of the page into `telemetry`: the defaults (the
// experiment's set when Beacons[1].record is XZ9QQ), then every definition message
// of the traffic monitor and of the own outgoing lines.
void LoadTelemetryDefinitions(TelemetryState& telemetry, const StationTables& tables,
                              std::span<const std::string> ownLines);

// The comma-separated field of text starting at the 1-based `pos`; pos moves
// past its comma. A one-digit message number suffix ("{" + digit) at the end
// of text is not part of the last field. "" once pos lies beyond the end.
std::string NextCsvField(std::string_view text, int& pos);
// Value of a two-digit hexadecimal number (upper or lower case); a character
// that is not a hexadecimal digit counts as 0.
int HexByte(std::string_view twoChars);
// The bits of up to 16 hexadecimal digits: 64 characters, "0"/"1" for each
// digit's four bits, blanks where a character is not a hexadecimal digit.
std::string HexToBits(std::string_view hex);
// An IEEE 754 number written in hexadecimal: single when 8 digits, double
// otherwise. Exponent and fraction are read as written, with no special case
// for zero, infinities or denormals.
double HexIeee(std::string_view hex);

}  // namespace velk
