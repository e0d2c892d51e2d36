// Position, status and weather reports: turns the information field of an
// accepted packet into the station's 80-column position record and keeps its
// latest text in Beacons and AllLog. Also the compressed-report reader, the
// object relabelling, and the one formatter of position text.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Position text of a latitude and a longitude (degrees, north and west
// positive): latText "DDMM.mmN" (8 characters), lonText "DDDMM.mmW" (9).
struct LatLonTexts {
  std::string latText;
  std::string lonText;
};
LatLonTexts LatLonText(double lat, double lon);

// Reads the line (s.core.key) as a position, grid-square, status or beacon
// report of s.decode.call10; leaves the position record in s.decode.positRecord
// with positPending set, and stores the text in Beacons and AllLog.
// `destination`: the header's destination (a Mic-E latitude, or the program).
void DecodeReport(Station& s, std::string_view destination);
// Keeps the station's text (the information field as received) in Beacons and
// AllLog unless a position report of a known station already stored it.
void StoreStationText(Station& s, const std::string& infoText);
struct DecodedReport;
// Posts the position of a report of the newer forms for s.decode.call10.
void PostNewerPosition(Station& s, const DecodedReport& report, std::string& infoText);
// Prepares the position record for UpdatePosit and keeps the station's beacon
// text in step. `infoText` may be replaced by the stamp and comment.
void PostPosit(Station& s, std::string_view line, std::string_view stampText, std::string_view call10,
               std::string& infoText, int start, int commentOffset);
// An object (info[10] "*" or "_"): the line becomes a report of the object's
// name; s.core.key, s.decode.hdrEnd and s.decode.call10 change. An object
// of the specified layout is relabelled only on the primary table (one on
// the alternate table stays the sender's text); one of today's layout
// (";NAME", ")NAME") on any table.
enum class ObjectTables { PrimaryOnly, Any };
void RelabelObject(Station& s, ObjectTables tables);
// A compressed report (info[1] is character 28): rewrites s.core.key into the
// time-stamped text form. `destination6` is the destination field.
void DecodeCompressedReport(Station& s, std::string_view destination6);
// The symbol code of s.tables.curPosit for a report that carries none.
char NmeaSymbol(Station& s);
// Shows a record just stored: on its list line when the list is shown, on the
// prompt line otherwise, and as a coloured mark in the view mode. The label is
// " Bcn" or " Pos".
void ShowStationLine(Station& s, std::string_view record, std::string_view label);

}  // namespace velk
