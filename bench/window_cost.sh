#!/usr/bin/env bash
# Measures the window's cost on a real X display (Xvfb): wake-ups a second
# of an idle station, and the processor time of a key that redraws nothing
# (Tab on the map: the settings row is written again as it is). Reads the
# scheduler's counters of every thread in /proc/PID/task/*/schedstat.
# Needs Xvfb and xdotool (apt-get install xvfb xdotool); for measuring only.
# Usage: bench/window_cost.sh [VELK_BINARY]
set -euo pipefail
VELK="${1:-build-release/velk}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "window_cost.sh: needs Xvfb and xdotool" >&2; exit 1; }

DISPLAY_NUMBER=":$((90 + RANDOM % 100))"
WORK="$(mktemp -d)"
Xvfb "$DISPLAY_NUMBER" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
VELK_PID=""
cleanup() {
  [ -n "$VELK_PID" ] && kill "$VELK_PID" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY="$DISPLAY_NUMBER"
sleep 1

# The demo's station with no TNC: a configured station on its map, and idle.
SDL_AUDIODRIVER=dummy "$VELK" --demo --tnc none --home "$WORK/home" >"$WORK/out.txt" 2>&1 &
VELK_PID=$!
sleep 6  # start-up and the first housekeeping turns

# Sums over the threads: nanoseconds on the processor, times run (wake-ups).
counters() {
  local cpu=0 runs=0 a b c
  for f in /proc/"$VELK_PID"/task/*/schedstat; do
    read -r a b c <"$f" || continue
    cpu=$((cpu + a)); runs=$((runs + c))
  done
  echo "$cpu $runs"
}

# The station's own thread alone (the rest are the renderer's and the
# sound system's, which wake for each picture shown).
main_runs() { local a b c; read -r a b c </proc/"$VELK_PID"/task/"$VELK_PID"/schedstat; echo "$c"; }

IDLE_SECONDS=10
read -r cpu0 runs0 < <(counters)
main0=$(main_runs)
sleep "$IDLE_SECONDS"
read -r cpu1 runs1 < <(counters)
main1=$(main_runs)
idle_cpu_per_s=$(( (cpu1 - cpu0) / IDLE_SECONDS ))
awk -v r=$((runs1 - runs0)) -v s=$IDLE_SECONDS -v c=$((cpu1 - cpu0)) \
  'BEGIN { printf "idle: %.1f wake-ups a second, %.3f ms of processor a second\n", r / s, c / s / 1e6 }'
awk -v r=$((main1 - main0)) -v s=$IDLE_SECONDS 'BEGIN { printf "idle: %.1f wake-ups a second of the station thread\n", r / s }'

WINDOW=$(xdotool search --sync --name '^VELK$' | head -n 1)
KEYS=200
read -r cpu0 runs0 < <(counters)
start=$(date +%s.%N)
for _ in $(seq "$KEYS"); do xdotool key --window "$WINDOW" Tab; sleep 0.02; done
sleep 0.5
end=$(date +%s.%N)
read -r cpu1 runs1 < <(counters)
awk -v c=$((cpu1 - cpu0)) -v k=$KEYS -v idle="$idle_cpu_per_s" -v t0="$start" -v t1="$end" \
  'BEGIN { cost = (c - idle * (t1 - t0)) / k; printf "key that redraws nothing: %.3f ms of processor a key\n", cost / 1e6 }'
