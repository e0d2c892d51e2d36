// The report forms stations send today, decoded as values: positions with
// and without a time stamp ("!", "=", "@", "/"), compressed positions,
// Mic-E, objects and items. Each decoder reads the information field (and
// the destination for Mic-E) and returns what it found; nothing here touches
// the station.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/PositRecord.h"

namespace velk {

enum class ReportForm {
  None,      // not one of these forms: the older decoders read it
  Invalid,   // one of these forms, but its position is not valid: text only
  Position,  // a position report
  Object,    // an object or an item, `objectName` set
};

struct DecodedReport {
  ReportForm form = ReportForm::None;
  PositRecord position;   // call10 and rxStamp are the caller's to fill
  std::string objectName; // 9 characters, blank-padded
  bool killed = false;    // an object or item taken off the air
  bool emergency = false; // a Mic-E emergency
};

// The position body after the type character (and a time stamp): an
// uncompressed "DDMM.mmN/DDDMM.mmW>" with its extensions, or a compressed
// one. Nullopt when it is not a valid position.
std::optional<PositRecord> DecodePositionBody(std::string_view body);
// A 13-byte compressed position and its comment.
std::optional<PositRecord> DecodeCompressedBody(std::string_view body);
// A Mic-E report: the destination call (SSID ignored) and the information field.
std::optional<PositRecord> DecodeMicE(std::string_view destination, std::string_view info, bool& emergency);
// Applies a "!DAO!" precision extension found in `comment` to r.lat and
// r.lon, and removes it from the comment.
void ApplyDao(PositRecord& r, std::string& comment);

// The newer forms: "=", "!" compressed, "@"/"/" with an "h" stamp or a
// compressed position, Mic-E, objects ";" and items ")". Every other
// information field gives ReportForm::None.
DecodedReport DecodeReportForm(std::string_view destination, std::string_view info);

}  // namespace velk
