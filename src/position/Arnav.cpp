#include "position/Arnav.h"

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "decode/Report.h"
#include "position/Nmea.h"
#include "tnc/LineReader.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kParsingColour = Colour::LightCyan;
constexpr double kSettleSeconds = 0.2;
constexpr double kBurstEndSeconds = 0.3;
// A burst goes on while this many characters wait.
constexpr std::size_t kRecordMinimum = 4;
// A receiver that never stops talking still lets the station go on.
constexpr int kMaxBurstRecords = 64;
constexpr int kMaxDiscardReads = 64;
constexpr int kReportTailWidth = 14;

// The latitude DDMM.mmH from the columns of degrees, minutes, hundredths and hemisphere.
std::string Latitude(std::string_view r, int deg, int min, int hund, int hemi) {
  return Pad(Mid(r, deg, 2), 2) + Pad(Mid(r, min, 2), 2) + "." + Pad(Mid(r, hund, 2), 2) + Pad(Mid(r, hemi, 1), 1);
}
std::string Longitude(std::string_view r, int deg, int min, int hund, int hemi) {
  return Pad(Mid(r, deg, 3), 3) + Pad(Mid(r, min, 2), 2) + "." + Pad(Mid(r, hund, 2), 2) + Pad(Mid(r, hemi, 1), 1);
}

// Course and speed records: three characters, "000" while the receiver has none.
std::string Motion(std::string_view r) {
  const std::string v = Mid(r, 2, 3);
  return Instr(v, "-") > 0 ? "000" : v;
}

std::size_t CharactersWaiting(PositionContext s) {
  const std::size_t held = s.radio.rxBuffer.Size();
  return held + (s.radio.port ? s.radio.port->BytesWaiting() : 0);
}

void DiscardRest(PositionContext s) {
  s.radio.rxBuffer.Clear();
  for (int n = 0; n < kMaxDiscardReads && s.radio.port && s.radio.port->BytesWaiting() > 0; ++n) s.radio.port->ReadAll();
}

}  // namespace

void ArnavRecord(PositionContext s, std::string_view record, std::string& altitude, std::string& waypoint) {
  PositionState& p = s.position;
  const int length = static_cast<int>(record.size());
  // A record too short for its columns is line noise and changes nothing.
  switch (Col(record, 1)) {
    case 'A':
      if (length >= 10) p.arnavLat = Latitude(record, 4, 7, 9, 2);
      break;
    case 'B':
      if (length >= 11) p.arnavLon = Longitude(record, 4, 8, 10, 2);
      break;
    case 'C':
      if (length >= 4) p.arnavCourse = Motion(record);
      break;
    case 'D':
      if (length >= 4) p.arnavSpeed = Motion(record);
      break;
    case 'W':
      if (length > 25) {
        waypoint = Pad(Mid(record, 2, 5), 5) + ">VELK:!" + Latitude(record, 10, 13, 15, 8) + "/" +
                   Longitude(record, 20, 24, 26, 18) + "oWayPoint";
      }
      break;
    case '@':
      // The altitude in feet after "@b": every digit of it goes out.
      if (Col(record, 2) == 'b' && length >= 4) altitude = AltitudeText(Val(Mid(record, 3)));
      break;
    default:
      break;
  }
}

std::string ArnavReport(PositionContext s, char symbol, std::string_view altitude) {
  const PositionState& p = s.position;
  // The altitude field is written whole: the tail's width holds only the
  // course and speed and the short "/ARNAV" that stands in without it.
  const std::string motion = std::string(1, symbol) + Pad(p.arnavCourse, 3) + "/" + Pad(p.arnavSpeed, 3);
  const std::string tail = altitude.empty() ? Pad(motion + "/ARNAV", kReportTailWidth) : motion + std::string(altitude);
  return Pad(s.tables.ownStamp, 8) + Pad(p.arnavLat, 8) + "/" + Pad(p.arnavLon, 9) + tail +
         "/ARNAV data";
}

ArnavBurstResult ArnavBurst(PositionContext s, std::string_view packet, int headerEnd) {
  const int c = headerEnd;
  StatusBox(s, " PARSING ARNAV DATA", kParsingColour);
  s.core.traceText = "Parsing these ARNAV ID's: ";

  char symbol = NmeaSymbol(s);
  if (symbol == '/') symbol = '\'';
  Pause(s, kSettleSeconds);
  // The first record may ride in the packet itself, right after the STX.
  if (Col(packet, c + 2) == 'A' && static_cast<int>(packet.size()) >= c + 11) {
    s.position.arnavLat = Latitude(packet, c + 5, c + 8, c + 10, c + 3);
  }

  std::string altitude;
  std::string waypoint;
  for (int n = 0; n < kMaxBurstRecords && CharactersWaiting(s) >= kRecordMinimum; ++n) {
    const std::string record = ReadLine(s, kLineTimeoutSeconds);
    if (!record.empty()) s.core.traceText += record.substr(0, 1);
    ArnavRecord(s, record, altitude, waypoint);
  }
  Pause(s, kBurstEndSeconds);
  DiscardRest(s);

  return {ArnavReport(s, symbol, altitude), waypoint};
}

}  // namespace velk
