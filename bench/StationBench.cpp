// The station as the operator runs it: the whole input path on the realistic
// mix of today's traffic, with the page read after every line as the window
// reads it (so no drawing is left pending and uncounted), at the default
// table size and at 10,000 stations; and a full redraw, map and 10,000
// stations, at the densest view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TrafficMix.h"
#include "app/TncInput.h"
#include "core/Basic.h"
#include "core/MapFile.h"
#include "app/Station.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "stations/Tables.h"

namespace velk::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kMixPathLines = 100000;

// Reads the visible page as the window does before it shows a picture:
// the text written since is drawn first. One pixel of every row is summed,
// so the reading itself costs next to nothing.
std::uint64_t ReadPage(const Framebuffer& fb) {
  const std::vector<std::uint8_t>& pixels = fb.PagePixels(fb.VisiblePage());
  std::uint64_t sum = 0;
  const std::size_t width = static_cast<std::size_t>(fb.Width());
  for (std::size_t i = 0; i < pixels.size(); i += width) sum += pixels[i];
  return sum;
}

// Argument: the tables' size. The mix comes from more senders than either
// size holds (20,000), so full tables evict on every new sender.
void BM_MixPath(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  mix::TrafficMix mix(7, QuickRun() ? 600 : 20000);
  const std::vector<std::string> lines = mix.Lines(QuickRun() ? 2000 : kMixPathLines);
  std::uint64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Station>();
    s->dir = StationDir(ScratchDir("mixpath"));
    SizeTables(s->tables, stations);
    PrepareStation(*s);
    s->cfg.logOn = 0;
    state.ResumeTiming();
    for (const std::string& line : lines) {
      ProcessTncLine(*s, line);
      read += ReadPage(s->screen);
    }
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(read);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
  state.SetLabel("lines");
}
BENCHMARK(BM_MixPath)->Arg(kDefaultStations)->Arg(10000)->Unit(benchmark::kMillisecond);

// The densest generated map at its own view with 10,000 distinct stations
// spread over it: the map lines and every station drawn again, as a key that
// changes the view does.
void BM_FullRedraw(benchmark::State& state) {
  const fs::path maps = GeneratedMapsDir();
  if (maps.empty()) {
    state.SkipWithError("no generated maps: run tools/setup.sh to make them");
    return;
  }
  const fs::path home = ScratchDir("fullredraw");
  fs::copy(maps, home, fs::copy_options::recursive);
  Station s;
  PrepareStation(s);
  s.dir.SetHome(home);
  s.cfg.logOn = 0;
  const int stations = QuickRun() ? 500 : 10000;
  SizeTables(s.tables, stations);
  ReadMapList(s);
  MapView& v = s.map;
  const int densest = DensestMapEntry(s);
  if (densest == 0 || !LoadMap(s, densest)) {
    fs::remove_all(home);
    state.SkipWithError("the generated map list names no readable map");
    return;
  }
  const MapListEntry& entry = v.maps[static_cast<std::size_t>(densest)];
  v.mapCentreLat = v.cursorLat = entry.lat;
  v.mapCentreLon = v.cursorLon = entry.lon;
  v.viewRange = entry.range;
  UpdateCosLat(v);
  RecomputeScale(s.map, s.core);
  v.lockedSlot = v.slotShown;
  v.drawMode = 0;
  // Distinct calls (N, a digit, three letters) on a grid over the view.
  const double spanLat = entry.range / 60.0;
  const double spanLon = spanLat / std::max(0.2, v.cosLat);
  char line[160];
  for (int i = 0; i < stations; ++i) {
    std::string call = "N";
    int n = i;
    call += static_cast<char>('0' + n % 10);
    n /= 10;
    for (int k = 0; k < 3; ++k) {
      call += static_cast<char>('A' + n % 26);
      n /= 26;
    }
    const double lat = entry.lat + spanLat * ((i % 100) / 50.0 - 1);
    const double lon = entry.lon + spanLon * ((i / 100 % 100) / 50.0 - 1);
    const double alat = std::abs(lat), alon = std::abs(lon);
    std::snprintf(line, sizeof line, "%s>APRS:!%02d%05.2f%c/%03d%05.2f%c-Redraw %d", call.c_str(),
                  static_cast<int>(alat), (alat - static_cast<int>(alat)) * 60, lat >= 0 ? 'N' : 'S',
                  static_cast<int>(alon), (alon - static_cast<int>(alon)) * 60, lon >= 0 ? 'W' : 'E', i);
    ProcessTncLine(s, line);
  }
  for (auto _ : state) {
    MapPageScope page(s.screen, s.core);
    DrawMapLines(s);
    PlotAllStations(s);
    benchmark::DoNotOptimize(ReadPage(s.screen));
  }
  state.SetLabel(RTrim(entry.name) + ", " + std::to_string(s.tables.positCount) + " stations");
  fs::remove_all(home);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk::bench
