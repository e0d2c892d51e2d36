/*
 * Derives all three stamps from a single StampFromClock result, so they agree, and asks for UTC
 * only in HF mode on a non-Zulu clock.
 */
#include "stations/Stamps.h"

#include "core/StampText.h"

namespace velk {

int MakeStamps(TablesContext s) {
  const bool toUtc = !s.cfg.pcClockZulu && s.cfg.hfMode;
  const StampParts p = StampFromClock(s.clock.DateText(), s.clock.TimeText(), toUtc, s.cfg.timeZone);
  StationTables& t = s.tables;
  t.stampNow = p.stampNow;
  t.rxStamp = p.stampNow + " ";
  t.ownStamp = "@" + p.stampNow + ((s.cfg.pcClockZulu || s.cfg.hfMode) ? "z" : "/");
  return p.hour;
}

}  // namespace velk
