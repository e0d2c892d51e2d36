// A station for the decoder tests: own call N0OWN, fixed stamps, the filters
// that change what a plain line means switched off, and a helper that feeds a
// line the way the TNC input loop does (so positions are posted too).
#pragma once

#include <string>

#include "core/Basic.h"
#include "core/Station.h"
#include "stations/Tables.h"
#include "app/ApplyPacket.h"
#include "app/TncInput.h"
#include "decode/Packet.h"

namespace velk::testing {

inline void PrepareDecodeStation(Station& s) {
  // 22 January 1970, 11:06:40, the day and time of the stamps below.
  s.manualClock.Set(21 * 86400 + 40000);
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0OWN"), "221100 "));
  s.tables.stampNow = "221107";
  s.tables.rxStamp = "221107 ";
  s.tables.ownStamp = "@221107z";
  s.tables.hourSlot = 1;
  s.cfg.gridInToFilter = 0;
  s.cfg.otherFilter = 0;
  s.core.screenMode = ScreenMode::Map;
}

// The decoder's view of that station: own call N0OWN, the same stamps, every
// destination accepted.
inline DecodeContext TestContext() {
  Station s;
  PrepareDecodeStation(s);
  return StationDecodeContext(s);
}

inline void Feed(Station& s, const std::string& line) {
  s.tnc.vtgMerged = 0;
  s.core.statusLabel = "Hrd:";
  ProcessTncLine(s, line);
}

// The beacon text (from column 18) of a station, trailing blanks removed; "" when unknown.
inline std::string BeaconText(Station& s, const std::string& call) {
  s.tables.curBeacon = FindBeacon(s.tables, Call10(call)).value_or(-1);
  if (s.tables.curBeacon < 0) return "";
  return RTrim(Mid(WriteBeaconRecord(s.tables.Beacons[static_cast<std::size_t>(s.tables.curBeacon)].record), 18));
}

// The stored position record of a station, "" when unknown.
inline std::string PositOf(Station& s, const std::string& call) {
  s.tables.curPosit = FindPosit(s.tables, Call10(call)).value_or(-1);
  if (s.tables.curPosit < 0) return "";
  return WritePositRecord(s.tables.Posits[static_cast<std::size_t>(s.tables.curPosit)].record);
}

}  // namespace velk::testing
