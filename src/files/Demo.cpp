/*
 * Fills the settings, the first posit and beacon records and the map view in memory, then makes
 * the configuration text from that same context, so what the file should hold must be set before
 * the write.
 */
#include "files/Demo.h"

#include "core/Basic.h"
#include "core/Station.h"
#include "files/Config.h"
#include "stations/Tables.h"

namespace velk {

std::string PrepareDemoConfig(FilesContext s) {
  LoadConfigDefaults(s, "");
  // The existing file is not read here; the demo values below are simply not applied.
  if (s.dir.Exists(s.cfg.configFileName)) return "";
  // An operator in downtown Denver, where the bundled traffic is.
  const std::string call = "KD0OPR";
  s.cfg.ownCall = Pad(call, 9);
  s.tables.Posits[0].record = ReadPositRecord(
      Call10(call) + s.tables.rxStamp + s.tables.ownStamp + "3944.50N/10459.00W-000/000VELK demo station");
  s.tables.Beacons[0].record =
      NewBeacon(Call10(call), s.tables.rxStamp, s.tables.ownStamp + "VELK " + std::string(kVersionText) + " on line.");
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM1:";
  // The posit record's place in decimal degrees, west positive: 39 + 44.50/60 = 39.741667 and 104
  // + 59.00/60 = 104.983333. Change both together.
  s.cfg.ownLat = 39.741667;
  s.cfg.ownLon = 104.983333;
  s.map.mapCentreLat = 39.74;
  s.map.mapCentreLon = 104.99;
  s.map.viewRange = 32;
  if (!s.dir.WriteFile(s.cfg.configFileName, ConfigFileText(s))) {
    return "cannot write the demo configuration into " + s.dir.Home().string();
  }
  return "";
}

}  // namespace velk
