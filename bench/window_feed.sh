#!/usr/bin/env bash
# Measures what the station costs under a network feed, headless and in the
# window (Xvfb) side by side: processor time a received line, and for the
# window the pictures it shows a second. The feed is velk_simtnc's feed
# server replaying generated traffic at RATE lines a second (500 by default)
# for SECONDS (20) to the demo's station.
# Needs Xvfb (apt-get install xvfb); for measuring only.
# Usage: bench/window_feed.sh [BUILD_DIR]   (RATE=N SECONDS=N to change the load)
set -euo pipefail
BUILD="${1:-build-release}"
VELK="$BUILD/velk"
SIMTNC="$BUILD/velk_simtnc"
MIX="$BUILD/velk_mix"
RATE="${RATE:-500}"
SECONDS_RUN="${SECONDS:-20}"
command -v Xvfb >/dev/null || { echo "window_feed.sh: needs Xvfb" >&2; exit 1; }

WORK="$(mktemp -d)"
XVFB=""
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for _ in $(seq 50); do
  n=$((90 + RANDOM % 400))
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  DISPLAY_NUMBER=":$n"
  break
done
[ -n "${DISPLAY_NUMBER:-}" ] || { echo "window_feed.sh: no free display number" >&2; exit 1; }
Xvfb "$DISPLAY_NUMBER" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
sleep 1

# The capture: a line every 1/RATE s, from the realistic mix when it is built,
# else plain positions of many senders around the demo's area.
LINES=$((RATE * (SECONDS_RUN + 10)))
DELAY=$(awk -v r="$RATE" 'BEGIN { printf "%.6f", 1 / r }')
if [ -x "$MIX" ]; then
  "$MIX" -n "$LINES" | awk -v d="$DELAY" '{ print "+" d " " $0 }' >"$WORK/feed.cap"
else
  awk -v n="$LINES" -v d="$DELAY" 'BEGIN {
    srand(7)
    for (i = 0; i < n; i++) {
      c = int(rand() * 9000)
      lat = 3900 + rand() * 100; lon = 10400 + rand() * 150
      printf "+%s K%dX%c>APRS,TCPIP*,qAC,T2TEST:!%07.2fN/%08.2fW-Feed station %d\n", d, c, 65 + c % 26, lat, lon, i
    }
  }' >"$WORK/feed.cap"
fi

# Runs one station on a fresh feed; prints "cpu-ns lines pictures".
run_station() {
  local mode="$1" port_line port velk_pid sim_pid cpu0 cpu1 lines
  "$SIMTNC" --feed 0 --linger 1 "$WORK/feed.cap" >"$WORK/sim.txt" 2>"$WORK/sim.err" &
  sim_pid=$!
  PIDS+=("$sim_pid")
  for _ in $(seq 50); do port_line=$(head -n 1 "$WORK/sim.txt" 2>/dev/null || true); [ -n "$port_line" ] && break; sleep 0.1; done
  rm -rf "$WORK/home"
  local args=(--demo --home "$WORK/home" --tnc "$port_line")
  [ "$mode" = headless ] && args+=(--headless)
  DISPLAY="$DISPLAY_NUMBER" SDL_AUDIODRIVER=dummy VELK_WINDOW_STATS="$WORK/stats-$mode" \
    "$VELK" "${args[@]}" >"$WORK/out-$mode.txt" 2>&1 &
  velk_pid=$!
  PIDS+=("$velk_pid")
  sleep 5  # start-up and the first lines
  read -r _ _ _ _ _ _ _ _ _ _ _ _ _ u0 s0 _ </proc/"$velk_pid"/stat
  local l0 l1
  l0=$(grep -c . "$WORK/home/BAKS/ALL.LOG" 2>/dev/null || echo 0)
  local t0; t0=$(date +%s.%N)
  sleep "$SECONDS_RUN"
  read -r _ _ _ _ _ _ _ _ _ _ _ _ _ u1 s1 _ </proc/"$velk_pid"/stat
  local t1; t1=$(date +%s.%N)
  kill "$velk_pid" 2>/dev/null || true
  wait "$velk_pid" 2>/dev/null || true
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  local tick; tick=$(getconf CLK_TCK)
  awk -v u=$((u1 + s1 - u0 - s0)) -v tick="$tick" -v r="$RATE" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.0f %.0f\n", u / tick * 1e9, r * (t1 - t0) }'
}

read -r h_cpu h_lines < <(run_station headless)
read -r w_cpu w_lines < <(run_station window)
awk -v hc="$h_cpu" -v hl="$h_lines" -v wc="$w_cpu" -v wl="$w_lines" -v r="$RATE" -v s="$SECONDS_RUN" 'BEGIN {
  printf "feed of %d lines a second for %d s   %10s %10s\n", r, s, "headless", "window"
  printf "  us of processor a line            %10.1f %10.1f\n", hc / hl / 1e3, wc / wl / 1e3
  printf "  percent of a core                 %10.1f %10.1f\n", hc / s / 1e7, wc / s / 1e7
  printf "  window / headless                 %21.2f\n", (wc / wl) / (hc / hl)
}'
