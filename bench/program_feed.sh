#!/usr/bin/env bash
# The real program, headless, fed over a TCP link by velk_simtnc's feed
# server: how many lines a second of processor time it takes at full speed
# (default tables, and tables of 10,000 stations), and what a line costs at
# 500 lines a second. Prints one "name value unit" line each, for tools/bench.sh.
# Usage: bench/program_feed.sh [BUILD_DIR]   (LINES=N for the full-speed runs)
set -euo pipefail
BUILD="${1:-build-release}"
VELK="$BUILD/velk"
SIMTNC="$BUILD/velk_simtnc"
MIX="$BUILD/velk_mix"
LINES="${LINES:-100000}"

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Lines of traffic: the realistic mix when it is built, else plain positions
# of 9,000 senders around the demo's area. $1 lines, $2 the wait before each.
make_capture() {
  if [ -x "$MIX" ]; then
    "$MIX" -n "$1" --senders 20000 | awk -v d="$2" '{ print "+" d " " $0 }'
  else
    awk -v n="$1" -v d="$2" 'BEGIN {
      srand(7)
      for (i = 0; i < n; i++) {
        c = int(rand() * 9000)
        lat = 3900 + rand() * 100; lon = 10400 + rand() * 150
        printf "+%s K%dX%c>APRS,TCPIP*,qAC,T2TEST:!%07.2fN/%08.2fW-Feed station %d\n", d, c, 65 + c % 26, lat, lon, i
      }
    }'
  fi
}

# Processor ticks of a process (user + system).
ticks() { local f; read -r -a f </proc/"$1"/stat; echo $((f[13] + f[14])); }

# Starts the feed on capture $1 and the station with the extra arguments;
# sets SIM_PID and VELK_PID.
start_pair() {
  local cap="$1" port_line=""
  shift
  "$SIMTNC" --feed 0 --linger 3600 "$cap" >"$WORK/sim.txt" 2>"$WORK/sim.err" &
  SIM_PID=$!
  PIDS+=("$SIM_PID")
  for _ in $(seq 50); do port_line=$(head -n 1 "$WORK/sim.txt" 2>/dev/null || true); [ -n "$port_line" ] && break; sleep 0.1; done
  rm -rf "$WORK/home"
  SDL_AUDIODRIVER=dummy "$VELK" --demo --headless --home "$WORK/home" --tnc "$port_line" "$@" >"$WORK/out.txt" 2>&1 &
  VELK_PID=$!
  PIDS+=("$VELK_PID")
}

stop_pair() {
  kill "$VELK_PID" "$SIM_PID" 2>/dev/null || true
  wait "$VELK_PID" 2>/dev/null || true
  wait "$SIM_PID" 2>/dev/null || true
}

# Processor ticks the station takes from its start until it has been idle
# for 1.5 s, on a capture of $1 lines all waiting at once.
ticks_until_idle() {
  local n="$1" t prev idle
  shift
  make_capture "$n" 0 >"$WORK/full.cap"
  start_pair "$WORK/full.cap" "$@"
  sleep 2
  prev=$(ticks "$VELK_PID"); idle=0
  while [ "$idle" -lt 3 ]; do
    sleep 0.5
    t=$(ticks "$VELK_PID")
    if [ "$((t - prev))" -le 1 ]; then idle=$((idle + 1)); else idle=0; fi
    prev=$t
  done
  stop_pair
  echo "$prev"
}

# Full speed: the processor time of LINES lines waiting at once, less that
# of the start-up (a run with ten lines), a line.
full_speed() {
  local name="$1" base full
  shift
  base=$(ticks_until_idle 10 "$@")
  full=$(ticks_until_idle "$LINES" "$@")
  awk -v n="$LINES" -v t=$((full - base)) -v hz="$(getconf CLK_TCK)" -v name="$name" \
    'BEGIN { if (t <= 0) printf "%s - lines/s\n", name; else printf "%s %.0f lines/s\n", name, (n - 10) / (t / hz) }'
}

full_speed program_full_default
full_speed program_full_10000 --stations 10000

# 500 lines a second for 20 s: processor time a line.
make_capture 15000 0.002 >"$WORK/rate.cap"
start_pair "$WORK/rate.cap"
sleep 5
t0=$(ticks "$VELK_PID")
sleep 20
t1=$(ticks "$VELK_PID")
stop_pair
awk -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "program_500 %.1f us/line\n", t / hz / (500 * 20) * 1e6 }'
