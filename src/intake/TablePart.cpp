#include "intake/TablePart.h"

#include "core/Basic.h"
#include "stations/Tables.h"

namespace velk {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The position of a report: the record waits for the line loop, and the
// station's text is kept in step.
void PostPosition(IntakeContext s, const Packet& p, const PositionPost& post, std::string& text, Applying& a) {
  StationTables& t = s.tables;
  a.textPending = false;
  t.curPosit = FindPosit(t, p.subject).value_or(-1);
  a.positionPending = true;
  SetLabel(s, "Pos:");
  // The stored text is compared without its trailing blanks, so the comment
  // is too: a comment ending in a blank would otherwise never match.
  const std::string_view trimmed = WithoutTrailingBlanks(post.comment);
  if (t.curPosit == -1) t.curPosit = AddPosit(s, p.subject);
  const int b = t.curBeacon;
  if (b > 0 && b < static_cast<int>(t.Beacons.size())) {
    BeaconRecord& beacon = t.Beacons[static_cast<std::size_t>(b)].record;
    if (BeaconEndsWith(beacon, "NEW")) {
      // A station that has sent nothing else yet: its stamp and comment
      // become its text.
      text = post.stampText + post.comment;
      a.textPending = true;
    }
    // The same comment as the station's last text: only its time is new.
    if (trimmed.empty() || BeaconEndsWith(beacon, trimmed)) {
      beacon.rxStamp = Left(t.stampNow, 6) + beacon.rxStamp.substr(std::min<std::size_t>(6, t.stampNow.size()));
    }
  }
  a.showPositionLine = s.core.screenMode == ScreenMode::View;
  // A Mic-E emergency raises the alarm the operator sets on a station: it
  // sounds on every pass and the station is brought to the centre.
  if (post.emergency && t.curPosit > 0) {
    t.alarmPosit = t.curPosit;
    t.alarmDue = -1;
  }
}

// Whatever the report was, a station's text is kept (a position report of a
// known station leaves its text alone).
void StoreStationText(IntakeContext s, const std::string& text, Applying& a) {
  StationTables& t = s.tables;
  const int b = t.curBeacon;
  if (!a.textPending || b <= 0 || b >= static_cast<int>(t.Beacons.size())) return;
  BeaconRecord& beacon = t.Beacons[static_cast<std::size_t>(b)].record;
  // Trailing blanks do not count on either side: the stored record keeps
  // none, so a text ending in a blank would be new on every repeat.
  const bool sameText = BeaconEndsWith(beacon, WithoutTrailingBlanks(text));
  SetLabel(s, "BCN:");
  // The slot keeps its own key: after an object was relabelled, the subject
  // is the object's name, but the text belongs to the station that sent it.
  beacon = NewBeacon(beacon.call10, t.rxStamp, text);
  if (!sameText) {
    // The log line and the screen take the record's text.
    const std::string line = WriteBeaconRecord(beacon);
    AppendAll(s, line);
    SetLabel(s, "New:");
    a.newText = true;
    if (a.positionPending && s.core.screenMode != ScreenMode::View) {
      a.out.beaconLine = line;
    } else {
      a.showTextNow = true;
      a.textLine = line;
    }
  }
  const std::string& stored = beacon.text;
  a.telemetryText = Left(stored, 2) == "T#" || Left(stored, 7) == "SPRE_TE";
}

}  // namespace

void SetLabel(IntakeContext s, std::string_view label) { s.core.statusLabel = std::string(label); }

void NoteSpaceStation(IntakeContext s, const std::string& call10) {
  if (s.cfg.spaceMode == 0) return;
  int n = static_cast<int>(s.cfg.tncPath.size()) - 5;
  if (n < 2) n = 4;
  if (Left(call10, n) == Mid(s.cfg.tncPath, 6, n) && static_cast<int>(Left(call10, n).size()) == n) {
    s.decode.spaceHeardTime = s.Mono();
  }
}

void RecordHeard(IntakeContext s, const Frame& frame, bool killedObject) {
  StationTables& t = s.tables;
  const std::optional<int> found = FindBeacon(t, frame.call10);
  if (killedObject && !found) {
    t.curBeacon = -1;
    return;
  }
  const int b = found ? *found : AddBeacon(s, frame.call10);
  t.curBeacon = b;
  if (b < 0 || b >= static_cast<int>(t.Beacons.size())) return;
  HeaderRecord& header = t.Beacons[static_cast<std::size_t>(b)].header;
  header = NewHeader(header.pathMark, frame.rawHeader);
  if (frame.heardDirect) header.pathMark = '*';
  if (b > 0) CountHeard(t, b);
}

void MarkPathLength(IntakeContext s, const Frame& frame) {
  StationTables& t = s.tables;
  const int b = t.curBeacon;
  HeaderRecord* header =
      (b >= 0 && b < static_cast<int>(t.Beacons.size())) ? &t.Beacons[static_cast<std::size_t>(b)].header : nullptr;
  if (frame.pathTooLong) {
    SetLabel(s, "SKP:");
    if (header) header->pathMark = '.';
  } else if (header && header->pathMark != '*') {
    header->pathMark = ' ';
  }
}

void ApplyReport(IntakeContext s, const Packet& p, const Report& report, char stationSymbol, Applying& a) {
  SetLabel(s, "VLK:");
  std::string text = report.text;
  if (report.stationSymbol && report.symbolInText < text.size()) text[report.symbolInText] = stationSymbol;
  a.textPending = true;
  if (report.position) {
    std::string record = report.position->record;
    if (report.stationSymbol && report.position->symbolInRecord < record.size()) {
      record[report.position->symbolInRecord] = stationSymbol;
    }
    a.out.positRecord = record;
    a.out.positCarried = report.position->carried;
    PostPosition(s, p, *report.position, text, a);
  }
  StoreStationText(s, text, a);
}

DecodeContext StationDecodeContext(const StationTables& t, const Settings& c) {
  DecodeContext ctx;
  ctx.ownCall = OwnCall(t);
  ctx.ownKey = t.Posits[0].record.call10;
  ctx.ownFramesEcho = t.stationMode == 0;
  ctx.fixAwaitsCourse = t.pendingFixStation != -1;
  ctx.filters.directOnly = c.directOnly != 0;
  ctx.filters.gateFilter = c.gateFilter != 0;
  ctx.filters.gridInTo = c.gridInToFilter != 0;
  ctx.filters.aeaHops = c.aeaTnc != 0;
  ctx.filters.ignoreMode = c.ignoreMode != 0;
  ctx.filters.altNetMode = c.altNetMode != 0;
  ctx.filters.acceptAll = c.otherFilter == 0;
  ctx.filters.hopFilter = c.hopFilter;
  ctx.filters.navReceiver = c.arnavMode != 0;
  ctx.rxStamp = t.rxStamp;
  ctx.ownStamp = t.ownStamp;
  ctx.stampNow = t.stampNow;
  return ctx;
}

}  // namespace velk
