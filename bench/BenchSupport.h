// Shared pieces of the station's benchmarks: a mix of monitored lines of
// every report form the station decodes, a station set up like the decoder
// tests' one, and the switch that makes CI's one-shot run quick.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Station.h"

namespace velk::bench {

// One line of each form, as a TNC in monitor mode prints them: plain,
// time-stamped and messaging positions, course and speed, PHG, weather,
// objects and their kill, status, beacon text, ID, messages, bulletins and
// acknowledgements, GPS sentences, compressed and grid-square reports, the
// device's own "DE" notation, and the noise a channel also carries.
std::vector<std::string> LineMix();

// The same mix heard from `stations` different senders (call signs made up),
// so the tables fill as on a busy channel; `count` lines in all. Each pass
// of the mix comes from one sender, or (`everyLineNewSender`) every line
// from the next one (without an SSID), so that all `stations` are soon in
// the tables.
std::vector<std::string> LineStream(int count, int stations, bool everyLineNewSender = false);

// A station on the map screen with the decoder tests' settings: own call
// N0OWN near Denver, fixed stamps, filters off.
void PrepareStation(Station& s);

// True when the benchmarks run once each to prove they still work (CI): the
// large sizes shrink so the sanitizer build finishes quickly.
inline bool QuickRun() {
  const char* quick = std::getenv("VELK_BENCH_QUICK");
  return quick != nullptr && *quick != '\0' && *quick != '0';
}

// The generated maps (data/generated of the source tree), empty when set-up
// has not made them.
std::filesystem::path GeneratedMapsDir();

// The entry of the station's map list (read already) whose map file has the
// most points; 0 when no listed map can be read.
int DensestMapEntry(Station& s);

// A fresh scratch directory under the system's temporary directory.
std::filesystem::path ScratchDir(const std::string& name);

}  // namespace velk::bench
