// The packet input path: the decoder alone (as values, no screen), the whole
// path from the serial port with drawing over tables of 10,000 stations, and
// a backlog of lines waiting at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Station.h"
#include "core/Basic.h"
#include "core/PositRecord.h"
#include "stations/TableState.h"
#include "decode/DecodeLine.h"
#include "decode/Header.h"
#include "decode/ReportForms.h"
#include "app/TncInput.h"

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

// The busy channel of the full-size runs: the tables sized for 10,000 other
// stations and 100,000 lines, every line from the next of 9,000 senders
// (the tables near full; the objects and relayed stations come on top).
constexpr int kBusyStations = 10000;
constexpr int kBusySenders = 9000;
constexpr int kBusyLines = 100000;

int BusyLines() { return QuickRun() ? 2000 : kBusyLines; }
int BusyStations() { return QuickRun() ? 500 : kBusyStations; }
int BusySenders() { return QuickRun() ? 450 : kBusySenders; }

// The station as the program runs it: every upward call wired (the map
// drawing, the history and log saves), in a scratch directory of its own,
// the packet log off so that no log file is written while timing.
void PrepareWiredStation(Station& s, int stations) {
  s.dir = StationDir(ScratchDir("input"));
  SizeTables(s.tables, stations);
  PrepareStation(s);
  s.cfg.logOn = 0;
}

// The decoder alone, as values: the header, the packet kind and the report
// decoded into a position record (written to its 80-column form, as the
// tables keep it); no station, no tables, no screen.
std::size_t DecodeAlone(const std::string& line) {
  const PacketHeader header = ParseHeader(line, false);
  if (!header.valid || !header.wellFormed) return 0;
  const PacketKind kind = ClassifyPacket(line, header.headerEnd);
  if (kind != PacketKind::Report && kind != PacketKind::Object && kind != PacketKind::ThirdParty) return 1;
  std::string_view info(line);
  info.remove_prefix(static_cast<std::size_t>(header.headerEnd));
  DecodedReport report = DecodeReportForm(header.destination, info);
  if (report.form == ReportForm::None && !info.empty()) {
    // The specified forms: "!" and the time-stamped "@" and "/".
    std::string_view body = info.substr(1);
    if (info[0] == '@' || info[0] == '/') body = body.substr(std::min<std::size_t>(7, body.size()));
    if (info[0] == '!' || info[0] == '@' || info[0] == '/') {
      if (std::optional<PositRecord> r = DecodePositionBody(body)) {
        report.form = ReportForm::Position;
        report.position = std::move(*r);
      }
    }
  }
  if (report.form != ReportForm::Position && report.form != ReportForm::Object) return 2;
  report.position.call10 = Pad(header.source, 10);
  report.position.rxStamp = "221107 ";
  return WritePositRecord(report.position).size();
}

void BM_DecoderAlone(benchmark::State& state) {
  const std::vector<std::string> lines = LineStream(BusyLines(), BusySenders(), true);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeAlone(lines[next]));
    next = next + 1 == lines.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("lines");
}
BENCHMARK(BM_DecoderAlone);

// The whole path with drawing: 100,000 lines of every form, one line per read
// from the port as a TNC delivers them, through the line reader, the decoder,
// the tables of 10,000 stations and the screen. Argument: the senders heard,
// 9,000 (the tables near full) or 12,000 (more stations than the tables hold:
// every new one pushes the oldest out).
void BM_InputPath(benchmark::State& state) {
  const int senders = QuickRun() ? BusySenders() : static_cast<int>(state.range(0));
  std::vector<std::string> lines = LineStream(BusyLines(), senders, true);
  for (std::string& line : lines) line += "\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Station>();
    PrepareWiredStation(*s, BusyStations());
    auto owned = std::make_unique<LinePort>();
    LinePort& port = *owned;
    s->radio.port = std::move(owned);
    state.ResumeTiming();
    for (const std::string& line : lines) {
      port.pending = line;
      TncInput(*s);
    }
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
  state.SetLabel("lines");
}
BENCHMARK(BM_InputPath)->Arg(kBusySenders)->Arg(12000)->Unit(benchmark::kMillisecond);

// A backlog: the same 100,000 lines over the same tables as the whole path,
// all waiting at once (a TCP bridge or a network feed after a long prompt),
// taken in by one input call. Its rate is to match the line-by-line one.
void BM_Backlog(benchmark::State& state) {
  std::string bytes;
  for (const std::string& line : LineStream(BusyLines(), BusySenders(), true)) bytes += line + "\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Station>();
    PrepareWiredStation(*s, BusyStations());
    auto owned = std::make_unique<LinePort>();
    owned->pending = bytes;
    s->radio.port = std::move(owned);
    state.ResumeTiming();
    TncInput(*s);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(BusyLines()));
  state.SetLabel("lines");
}
BENCHMARK(BM_Backlog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk::bench
