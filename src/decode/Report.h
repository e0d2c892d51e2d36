// Position, status and weather reports of the station's own kind and the
// older forms: the information field of an accepted packet read as a station
// text and, where it carries one, a position record. Also the one formatter
// of position text. Nothing here touches the station.
#pragma once

#include <string>
#include <string_view>

#include "decode/Packet.h"

namespace velk {

// Position text of a latitude and a longitude (degrees, north and west
// positive): latText "DDMM.mmN" (8 characters), lonText "DDDMM.mmW" (9).
struct LatLonTexts {
  std::string latText;
  std::string lonText;
};
LatLonTexts LatLonText(double lat, double lon);

// The line of a report as the decoder holds it (after an object was
// relabelled or an older compressed report was written out).
struct ReportSource {
  std::string_view line;
  int headerEnd = 0;          // 1-based column of the ":" ending the header
  int sourceLength = 0;       // characters of the source field as received
  std::string_view call10;    // whom the report is about
  std::string_view destination;  // the header's destination (a Mic-E latitude, or the program)
  bool skipPath = false;      // the position came over too many digipeaters: text only
};

// Reads the line as a position, grid-square, status or beacon report.
Report DecodeReport(const ReportSource& in, const DecodeContext& ctx);

// The older compressed report (information field: character 28 and six
// characters): the time-stamped text it stands for, after `header` (the
// line up to and with its ":"). `destination6` is the destination field,
// which carries half of the position. The symbol is left as "." after the
// longitude, for the station's own symbol to take its place.
std::string ExpandCompressedReport(std::string_view header, std::string_view info, std::string_view destination6,
                                   std::string_view ownStamp);

}  // namespace velk
