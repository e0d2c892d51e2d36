// The table part of applying a decoded packet: the sender and its path go
// into the heard tables, a position and a station text into the station
// tables, a new text into the packet log. What it leaves for the screen and
// the speaker comes back as values, for the caller to do at once (the line
// loop, app/ApplyPacket.h) or once a prompt that waits for the operator has
// closed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "decode/Packet.h"
#include "intake/IntakeContext.h"

namespace velk {

// What applying a packet leaves for the line loop to post once the packet
// is done with (app/TncInput.h).
struct AppliedPacket {
  std::optional<std::string> positRecord;  // the packet's own position record
  CarriedValues positCarried;              // what the report carried besides (altitude, overlay, ...)
  std::string beaconLine;  // a new station text, shown once the position is posted
  std::string nextLine;    // a line the packet brought along (a navigation receiver's waypoint), handled next
};

// What a packet under way has done so far: the label it shows, what the
// line loop posts afterwards, and what the screen and the speaker are to do.
struct Applying {
  AppliedPacket out;
  bool textPending = false;      // the station's text still has to be stored
  bool positionPending = false;  // a position record waits for the line loop
  bool labelShown = false;
  // For the caller, in this order: the VIEW screen frames the position's
  // line; a new station text sounds and is shown now (or, with a position,
  // once it is posted: out.beaconLine); the telemetry page is drawn again.
  bool showPositionLine = false;
  bool newText = false;
  bool showTextNow = false;
  std::string textLine;
  bool telemetryText = false;
};

// What the decoder needs of the station for its next line: from its tables
// and settings, or from anything that holds them by those names.
DecodeContext StationDecodeContext(const StationTables& t, const Settings& c);
template <class Holder>
DecodeContext StationDecodeContext(const Holder& h) {
  return StationDecodeContext(h.tables, h.cfg);
}

// The label the bottom row shows for the line under way.
void SetLabel(IntakeContext s, std::string_view label);
// The sender is the space station the own path goes through.
void NoteSpaceStation(IntakeContext s, const std::string& call10);
// Records the station and its path: Beacons entry, header record, heard
// count. The report of a killed object from a station never heard creates
// no entry.
void RecordHeard(IntakeContext s, const Frame& frame, bool killedObject);
// A position that came over two or more digipeaters tells little about where
// the station is: its header record is marked. The FILTERS toggle turns the
// test off.
void MarkPathLength(IntakeContext s, const Frame& frame);
// A report: its position waits in `a` for the line loop, its text is stored.
void ApplyReport(IntakeContext s, const Packet& p, const Report& report, char stationSymbol, Applying& a);

}  // namespace velk
