// Helpers shared by the end-to-end runs of the real program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Station.h"
#include "files/Config.h"
#include "stations/Tables.h"

namespace velk::e2e {

// A station directory with the small test map and a configured station
// looking at (lat, lon) at `range`, so no new-user dialogue runs.
inline void MakeConfiguredHome(const std::filesystem::path& home, double lat, double lon, double range) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(VELK_SOURCE_DIR) / "tests/e2e/fixtures/home", home, fs::copy_options::recursive);
  Station s;
  s.dir.SetHome(home);
  LoadConfigDefaults(s, "");
  s.cfg.ownCall = "N0TEST   ";
  s.tables.Posits[0].record = NewPositRecord(Call10("N0TEST"), s.tables.rxStamp);
  s.tables.Beacons[0].record = NewBeaconRecord(Call10("N0TEST"), s.tables.rxStamp, "Test station");
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM1:";
  s.map.mapCentreLat = lat;
  s.map.mapCentreLon = lon;
  s.map.viewRange = range;
  std::ofstream(home / "CFIGTK.VLK", std::ios::binary) << ConfigFileText(s);
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace velk::e2e
