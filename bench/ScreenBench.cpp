// The screen side: text rows, the densest map, the station plot over full
// tables, and a simulated hour of the demo from start-up to quit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/Basic.h"
#include "app/RunStation.h"
#include "core/Script.h"
#include "app/Station.h"
#include "files/Demo.h"
#include "files/Home.h"
#include "map/MapDraw.h"
#include "core/MapFile.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "stations/Tables.h"
#include "tnc/SimTnc.h"
#include "app/TncInput.h"

namespace velk::bench {
namespace {

namespace fs = std::filesystem;

// One 80-column row of new text each time, the way the packet line and the
// prompt line are written: blanks across the row, then the text.
void BM_TextRow(benchmark::State& state) {
  Framebuffer fb;
  const std::vector<std::string> lines = LineStream(64, 16);
  std::size_t next = 0;
  for (auto _ : state) {
    fb.Print(25, 1, std::string(80, ' '), 15, 0);
    fb.Print(25, 6, lines[next].substr(0, 74), 15, 0);
    benchmark::DoNotOptimize(fb.PagePixels(0).data());
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextRow);

// The densest generated map (most points) at the view of its own list entry,
// the view at which all of it is on screen.
void BM_MapRedraw(benchmark::State& state) {
  const fs::path maps = GeneratedMapsDir();
  if (maps.empty()) {
    state.SkipWithError("no generated maps: run tools/setup.sh to make them");
    return;
  }
  const fs::path home = ScratchDir("maps");
  fs::copy(maps, home, fs::copy_options::recursive);
  Station s;
  PrepareStation(s);
  s.dir.SetHome(home);
  ReadMapList(s);
  MapView& v = s.map;
  const int densest = DensestMapEntry(s);
  if (densest == 0) {
    fs::remove_all(home);
    state.SkipWithError("the generated map list names no readable map");
    return;
  }
  const MapListEntry& entry = v.maps[static_cast<std::size_t>(densest)];
  v.mapCentreLat = v.cursorLat = entry.lat;
  v.mapCentreLon = v.cursorLon = entry.lon;
  v.viewRange = entry.range;
  UpdateCosLat(v);
  if (!LoadMap(s, densest)) {
    fs::remove_all(home);
    state.SkipWithError("the densest map did not load");
    return;
  }
  v.lockedSlot = v.slotShown;
  v.drawMode = 0;
  for (auto _ : state) {
    DrawMapLines(s);
    benchmark::DoNotOptimize(s.screen.PagePixels(s.screen.VisiblePage()).data());
  }
  state.SetLabel(RTrim(entry.name) + " " + std::to_string(v.slots[static_cast<std::size_t>(v.slotShown)].points.size()) +
                 " points");
  fs::remove_all(home);
}
BENCHMARK(BM_MapRedraw)->Unit(benchmark::kMillisecond);

// Every station of full tables plotted over the map, at the large table
// size the station offers.
constexpr int kBenchStations = 10000;

void BM_PlotFullTables(benchmark::State& state) {
  Station s;
  PrepareStation(s);
  UpdateCosLat(s.map);
  RecomputeScale(s.map, s.core);
  // Positions spread over the view, one station each, until the table is full.
  char line[128];
  SizeTables(s.tables, kBenchStations);
  for (int i = 0; i < s.tables.maxPosits + 20; ++i) {
    std::snprintf(line, sizeof line, "N%dP%c%c>VELK:!39%02d.%02dN/104%02d.%02dW>%03d/%03dPlot test %d", i % 10,
                  'A' + i / 10 % 26, 'A' + i / 260 % 26, 20 + i % 40, i % 100, 30 + i * 7 % 50, i * 3 % 100,
                  i * 37 % 360, i % 90, i);
    s.tnc.vtgMerged = 0;
    s.core.statusLabel = "Hrd:";
    ProcessTncLine(s, line);
  }
  for (auto _ : state) {
    MapPageScope page(s.screen, s.core);
    PlotAllStations(s);
    benchmark::DoNotOptimize(s.screen.PagePixels(s.screen.VisiblePage()).data());
  }
  state.SetLabel(std::to_string(s.tables.positCount) + " stations");
}
BENCHMARK(BM_PlotFullTables)->Unit(benchmark::kMillisecond);

// The demo as the operator starts it, headless on simulated time: start-up,
// an hour of the bundled traffic, quit.
void BM_DemoHour(benchmark::State& state) {
  const double seconds = QuickRun() ? 300 : 3600;
  long packets = 0;
  // The source tree's data folder, as a program run from the build tree finds it.
  const ShippedData shipped = FindShippedData((fs::path(VELK_SOURCE_DIR) / "data").string(), fs::path());
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path home = ScratchDir("demo");
    auto s = std::make_unique<Station>();
    std::string error = shipped.Found() ? PrepareHome(home, shipped.HomeSources()) : shipped.NotFoundText();
    s->dir.SetHome(home);
    s->manualClock.Set(1797357600);  // 12-15-2026 18:00:00, as the demo's own run
    if (error.empty()) error = PrepareDemoConfig(*s);
    std::unique_ptr<SerialPort> tnc;
    if (error.empty()) tnc = OpenSimTnc(shipped.DemoCapture().string(), &s->manualClock, &error);
    if (!tnc) {
      fs::remove_all(home);
      state.SkipWithError(("the demo cannot start: " + error).c_str());
      return;
    }
    s->radio.port = std::move(tnc);
    ScriptParse script = ParseScript("wait " + std::to_string(seconds) + "\nquit\n");
    ScriptWaiter waiter(*s, s->manualClock, std::move(script.commands), nullptr,
                        [](const std::string&) { return std::string(); });
    s->waiter = &waiter;
    state.ResumeTiming();
    RunStation(*s, "");
    state.PauseTiming();
    packets = s->tables.positCount;
    s.reset();
    fs::remove_all(home);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(static_cast<int>(seconds)) + " s of station time " + std::to_string(packets) + " stations heard");
}
BENCHMARK(BM_DemoHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velk::bench
