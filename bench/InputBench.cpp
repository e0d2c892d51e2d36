// The packet input path: the decoder alone, the whole path from the serial
// port with drawing, and a backlog of lines waiting at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/Station.h"
#include "decode/TncInput.h"

namespace velk::bench {
namespace {

// A TNC link that hands over one monitored line per read, as a TNC at the
// end of a serial line does; or everything at once, as a backlog.
class LinePort : public SerialPort {
 public:
  std::size_t BytesWaiting() override { return pending.size(); }
  std::string ReadAll() override {
    std::string out;
    out.swap(pending);
    return out;
  }
  bool Write(std::string_view) override { return true; }
  std::string Describe() const override { return "bench"; }

  std::string pending;
};

constexpr int kStations = 60;

// Every line goes through the packet decoder as the input loop hands it
// over (header, classification, report into the tables), on a headless
// screen.
// FIXME: the decoder still draws the packet and prompt lines as it goes; once
// the decoder fills a value that the screen shows in one place, this calls
// that pure entry point and leaves the screen out.
void BM_DecoderAlone(benchmark::State& state) {
  Station s;
  PrepareStation(s);
  const std::vector<std::string> lines = LineStream(4096, kStations);
  std::size_t next = 0;
  for (auto _ : state) {
    s.decode.positPending = 0;
    s.decode.bcnPending = 0;
    s.tnc.vtgMerged = 0;
    s.tnc.statusLabel = "Hrd:";
    ProcessTncLine(s, lines[next]);
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("lines");
}
BENCHMARK(BM_DecoderAlone);

// The whole path with drawing: one line per read from the port, the line
// reader, the decoder, the tables and the screen.
void BM_InputPath(benchmark::State& state) {
  Station s;
  PrepareStation(s);
  auto owned = std::make_unique<LinePort>();
  LinePort& port = *owned;
  s.tncPort = std::move(owned);
  std::vector<std::string> lines = LineStream(4096, kStations);
  for (std::string& line : lines) line += "\r\n";
  std::size_t next = 0;
  for (auto _ : state) {
    port.pending = lines[next];
    TncInput(s);
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("lines");
}
BENCHMARK(BM_InputPath);

// A backlog: many lines waiting at once (a TCP bridge after a long prompt),
// taken in by one input call.
void BM_Backlog(benchmark::State& state) {
  const int count = QuickRun() ? 2000 : static_cast<int>(state.range(0));
  std::string bytes;
  for (const std::string& line : LineStream(count, kStations)) bytes += line + "\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Station>();
    PrepareStation(*s);
    auto owned = std::make_unique<LinePort>();
    owned->pending = bytes;
    s->tncPort = std::move(owned);
    state.ResumeTiming();
    TncInput(*s);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel("lines");
}
BENCHMARK(BM_Backlog)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace velk::bench
