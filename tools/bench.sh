#!/usr/bin/env bash
# Builds the station in Release and runs its benchmarks, then prints a table
# of the figures that matter. Extra arguments go to the benchmark program
# (e.g. --benchmark_filter=Map). Each benchmark runs VELK_BENCH_RUNS times
# (5 by default) and the table shows the median run, so one run disturbed by
# the rest of the machine does not make the figure.
# Usage: tools/bench.sh [benchmark arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${VELK_BENCH_BUILD:-build-release}"

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" --target velk_bench -j "$(nproc)" >/dev/null
[ -f data/generated/MAPLIST.TRK ] ||
  echo "bench.sh: no generated maps (run tools/setup.sh); the map row is skipped" >&2

CSV="$(mktemp)"
trap 'rm -f "$CSV"' EXIT
RUNS="${VELK_BENCH_RUNS:-5}"
"$BUILD_DIR/velk_bench" --benchmark_format=csv --benchmark_repetitions="$RUNS" "$@" >"$CSV" 2>/dev/null

# CSV columns: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,
# items_per_second,label,error_occurred,error_message
awk -F, '
  function ms(t, unit) {
    if (unit == "ns") return t / 1e6
    if (unit == "us") return t / 1e3
    if (unit == "s") return t * 1e3
    return t
  }
  function strip(v) { gsub(/"/, "", v); return v }
  NR == 1 || $1 !~ /^"?BM_/ { next }
  {
    name = strip($1)
    # The aggregates of the repetitions: the median is taken here, with the label.
    if (name ~ /_(mean|median|stddev|cv)$/) next
    # The input path runs at two sizes of channel, the full tables at three sizes
    # and two hour slots: their arguments stay in the name.
    if (name !~ /^BM_(InputPath|MixPath|EvictingLines)\//) sub(/\/.*/, "", name)
    n = ++runs[name]
    cpus[name, n] = ms($4, strip($5)); rates[name, n] = $7; label[name] = strip($8)
    err[name] = strip($10)
  }
  # The median of a benchmark'"'"'s runs (the lower middle one of an even count).
  function median(values, name, count,    i, j, t, sorted) {
    for (i = 1; i <= count; ++i) sorted[i] = values[name, i] + 0
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
    return sorted[int((count + 1) / 2)]
  }
  function row(title, name, kind) {
    if (!(name in cpu)) return
    if (err[name] != "") { printf "%-48s %s\n", title, "skipped: " err[name]; return }
    if (kind == "rate")
      printf "%-48s %14.0f lines/s  (%.2f us a line)\n", title, rate[name], 1e6 / rate[name]
    else if (kind == "us")
      printf "%-48s %14.2f us       %s\n", title, cpu[name] * 1e3, label[name]
    else
      printf "%-48s %14.3f ms       %s\n", title, cpu[name], label[name]
  }
  END {
    for (name in runs) { cpu[name] = median(cpus, name, runs[name]); rate[name] = median(rates, name, runs[name]) }
    printf "%-48s %14s\n", "benchmark (Release, one core, median of runs)", "figure"
    row("Decoder alone (mix of every report form)", "BM_DecoderAlone", "rate")
    row("Decoder alone (realistic mix as a feed carries it)", "BM_DecoderMix", "rate")
    row("Whole input path with drawing (9,000 stations)", "BM_InputPath/9000", "rate")
    row("  with 12,000 stations (tables of 10,000 full)", "BM_InputPath/12000", "rate")
    row("  the same 100,000 lines waiting at once", "BM_Backlog", "rate")
    if (("BM_Backlog" in rate) && ("BM_InputPath/9000" in rate) && rate["BM_InputPath/9000"] > 0 && err["BM_Backlog"] == "")
      printf "%-48s %13.0f%%\n", "  backlog rate / whole path rate", 100 * rate["BM_Backlog"] / rate["BM_InputPath/9000"]
    row("Realistic mix, whole path, page read each line", "BM_MixPath/78", "rate")
    row("  the same at tables of 10,000 stations", "BM_MixPath/10000", "rate")
    row("One text row (blanks, then the text)", "BM_TextRow", "us")
    row("Densest map redraw", "BM_MapRedraw", "ms")
    row("Full redraw at the densest view, map and stations", "BM_FullRedraw", "ms")
    row("Plotting full tables", "BM_PlotFullTables", "ms")
    row("One simulated hour of the demo", "BM_DemoHour", "ms")
    row("Full tables, a new sender a line (78, 1st hour)", "BM_EvictingLines/78/1", "us")
    row("  10,000 stations, a day on", "BM_EvictingLines/10000/23", "us")
    row("  50,000 stations, a day on", "BM_EvictingLines/50000/23", "us")
  }' "$CSV"

# The real program, fed over a TCP link by the simulated feed: headless at
# full speed and at 500 lines a second, and the window under Xvfb at 500 lines
# a second beside the headless station. VELK_BENCH_PROGRAM=0 skips them.
if [ "${VELK_BENCH_PROGRAM:-1}" != 0 ]; then
  cmake --build "$BUILD_DIR" --target velk velk_simtnc -j "$(nproc)" >/dev/null
  cmake --build "$BUILD_DIR" --target velk_mix -j "$(nproc)" >/dev/null 2>&1 || true
  echo
  printf '%-48s %14s\n' "the real program (headless, over a TCP feed)" "figure"
  bash bench/program_feed.sh "$BUILD_DIR" | while read -r name value unit; do
    case "$name" in
      program_full_default) title="full speed, default tables (78 stations)" ;;
      program_full_10000) title="full speed, tables of 10,000" ;;
      program_500) title="500 lines a second: processor a line" ;;
      *) title="$name" ;;
    esac
    printf '%-48s %14s %s\n' "$title" "$value" "$unit"
  done
  if command -v Xvfb >/dev/null; then
    echo
    bash bench/window_feed.sh "$BUILD_DIR"
  else
    echo "bench.sh: no Xvfb (apt-get install xvfb); the window row is skipped" >&2
  fi
fi
