// Full tables under a stream of new senders: every line comes from a station
// never heard before, so each one pushes the oldest station out of the
// positions and the beacon tables. The cost of a line is to be the same at
// any table size and at any hour of the day (the heard log's slot).
//   BM_EvictingTables: the table operations a new sender makes (its beacon
//     entry, its heard count, its position entry), nothing else.
//   BM_EvictingLines: the whole decoding of a position report from a new
//     sender into the tables, headless (no screen drawn).
// Arguments: the table size (78, the default; 10,000; 50,000) and the hour
// slot the heard log stands at (1, the first hour; 23, a day on).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/Station.h"
#include "stations/TableState.h"
#include "app/TncInput.h"
#include "stations/Tables.h"

namespace velk::bench {
namespace {

// A call sign no other station of the run has: "E" and the number in base 36.
std::string NewCall(std::uint64_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string call = "E";
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kDigits[n % 36];
    n /= 36;
  } while (n != 0);
  while (count > 0) call += digits[--count];
  return call;
}

std::string ReportFrom(std::uint64_t n) {
  return NewCall(n) + ">APRS,WIDE2-1:!3944.35N/10459.42W-Full tables";
}

// A station whose tables hold `stations` others, every one of them heard,
// the heard log at `hourSlot`. Headless: nothing is drawn.
std::unique_ptr<Station> FullStation(int stations, int hourSlot) {
  auto s = std::make_unique<Station>();
  SizeTables(s->tables, stations);
  PrepareStation(*s);
  s->core.screenMode = ScreenMode::Other;
  s->cfg.logOn = 0;
  StationTables& t = s->tables;
  for (int slot = 1; slot <= hourSlot; ++slot) t.slotHours[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(slot % 24);
  t.hourSlot = hourSlot;
  for (int i = 0; i < stations; ++i) {
    const std::string call10 = Call10(NewCall(static_cast<std::uint64_t>(i)));
    AddPosit(*s, call10);
    CountHeard(t, AddBeacon(*s, call10));
  }
  return s;
}

int StationsArg(const benchmark::State& state) {
  return QuickRun() ? std::min<int>(static_cast<int>(state.range(0)), 500) : static_cast<int>(state.range(0));
}

void BM_EvictingTables(benchmark::State& state) {
  const int stations = StationsArg(state);
  auto s = FullStation(stations, static_cast<int>(state.range(1)));
  std::uint64_t next = static_cast<std::uint64_t>(stations);
  for (auto _ : state) {
    const std::string call10 = Call10(NewCall(next++));
    CountHeard(s->tables, AddBeacon(*s, call10));
    benchmark::DoNotOptimize(AddPosit(*s, call10));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("new senders");
}
BENCHMARK(BM_EvictingTables)->ArgsProduct({{kDefaultStations, 10000, kMaxStations}, {1, kHourSlotTop}});

void BM_EvictingLines(benchmark::State& state) {
  const int stations = StationsArg(state);
  auto s = FullStation(stations, static_cast<int>(state.range(1)));
  std::uint64_t next = static_cast<std::uint64_t>(stations);
  // Making the line costs the same at every size, so it stays inside the timing.
  for (auto _ : state) ProcessTncLine(*s, ReportFrom(next++));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("lines");
}
BENCHMARK(BM_EvictingLines)->ArgsProduct({{kDefaultStations, 10000, kMaxStations}, {1, kHourSlotTop}});

}  // namespace
}  // namespace velk::bench
