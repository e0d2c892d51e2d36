// The decoder alone on the realistic mix of today's traffic (the generator
// of tests/support): DecodeLine turning each monitored line into its packet
// value, as the station runs it for every line, with no tables and no screen.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "BenchSupport.h"
#include "TrafficMix.h"
#include "app/ApplyPacket.h"
#include "app/Station.h"
#include "decode/DecodeLine.h"

namespace velk::bench {
namespace {

constexpr int kMixLines = 100000;
constexpr int kMixSenders = 5000;

void BM_DecoderMix(benchmark::State& state) {
  mix::TrafficMix mix(1, kMixSenders);
  const std::vector<std::string> lines = mix.Lines(QuickRun() ? 2000 : kMixLines);
  Station s;
  PrepareStation(s);
  s.cfg.otherFilter = -1;
  const DecodeContext ctx = StationDecodeContext(s);
  std::size_t next = 0;
  std::size_t positions = 0;
  for (auto _ : state) {
    const Packet p = DecodeLine(lines[next], ctx);
    if (const auto* report = std::get_if<Report>(&p.body); report != nullptr && report->position) ++positions;
    benchmark::DoNotOptimize(positions);
    next = next + 1 == lines.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("lines");
}
BENCHMARK(BM_DecoderMix);

}  // namespace
}  // namespace velk::bench
