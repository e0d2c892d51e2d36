#!/usr/bin/env bash
# Measures the window's cost on a real X display (Xvfb) beside the same
# station run headless: wake-ups a second of an idle station (all threads of
# the process, and the station's own thread), and the processor time of a key
# that redraws nothing in the window (Tab on the map: the settings row is
# written again as it is). Reads the scheduler's counters of every thread in
# /proc/PID/task/*/schedstat, often enough to count threads that come and go.
# Needs Xvfb and xdotool (apt-get install xvfb xdotool); for measuring only.
# Usage: bench/window_cost.sh [VELK_BINARY]   (IDLE_SECONDS=N for longer runs)
# VELK_VIEW=LAT,LON,RANGE starts the station at that map view instead of the
# demo's: the densest generated map at its own view is
# VELK_VIEW=56,96.5,1494 (CANADA.MAP). The home is then made by a short demo
# run and the station started on it with no TNC.
set -euo pipefail
VELK="${1:-build-release/velk}"
IDLE_SECONDS="${IDLE_SECONDS:-20}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "window_cost.sh: needs Xvfb and xdotool" >&2; exit 1; }

WORK="$(mktemp -d)"
XVFB=""
VELK_PID=""
cleanup() {
  [ -n "$VELK_PID" ] && kill "$VELK_PID" 2>/dev/null || true
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody else's server holds (several builders share the machine).
for _ in $(seq 50); do
  n=$((90 + RANDOM % 400))
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  DISPLAY_NUMBER=":$n"
  break
done
[ -n "${DISPLAY_NUMBER:-}" ] || { echo "window_cost.sh: no free display number" >&2; exit 1; }
Xvfb "$DISPLAY_NUMBER" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
sleep 1

# Scheduler counters of every thread over a number of seconds: nanoseconds
# on the processor and times run (wake-ups), summed. The threads are read
# every 20 ms, so one that starts and ends in between (the sound device's,
# open only while a tone plays) is counted up to its last reading. With a
# process id as well, it reads on until that process has ended.
# Prints "cpu runs".
watch_threads() {
  local seconds="$1" until_gone="${2:-}" end f tid a b c
  local -A first_cpu=() first_runs=() last_cpu=() last_runs=()
  end=$(( $(date +%s%N) + seconds * 1000000000 ))
  local started=1
  while :; do
    for f in /proc/"$VELK_PID"/task/*/schedstat; do
      tid=${f%/schedstat}; tid=${tid##*/}
      read -r a b c <"$f" 2>/dev/null || continue
      if [ -z "${first_runs[$tid]:-}" ]; then
        # Threads there at the start count from then; later ones from their birth.
        if [ "$started" = 1 ]; then first_cpu[$tid]=$a; first_runs[$tid]=$c; else first_cpu[$tid]=0; first_runs[$tid]=0; fi
      fi
      last_cpu[$tid]=$a; last_runs[$tid]=$c
    done
    started=0
    if [ -n "$until_gone" ] && kill -0 "$until_gone" 2>/dev/null; then
      end=$(( $(date +%s%N) + seconds * 1000000000 ))
    fi
    [ "$(date +%s%N)" -ge "$end" ] && break
    sleep 0.02
  done
  local cpu=0 runs=0
  for tid in "${!last_runs[@]}"; do
    cpu=$((cpu + last_cpu[$tid] - first_cpu[$tid])); runs=$((runs + last_runs[$tid] - first_runs[$tid]))
  done
  echo "$cpu $runs"
}

# The station's own thread alone (the rest are the renderer's, the serial
# watcher's and the sound system's).
main_runs() { local a b c; read -r a b c </proc/"$VELK_PID"/task/"$VELK_PID"/schedstat; echo "$c"; }

# The demo's station with no TNC: a configured station on its map, and idle.
start_station() {
  rm -rf "$WORK/home"
  local demo=(--demo)
  if [ -n "${VELK_VIEW:-}" ]; then
    SDL_AUDIODRIVER=dummy timeout 4 "$VELK" --demo --headless --tnc none --home "$WORK/home" >/dev/null 2>&1 || true
    # The seventh line of the configuration holds the map centre and range.
    sed -i "7s/.*/$VELK_VIEW\r/" "$WORK/home/CFIGTK.VLK"
    demo=()
  fi
  SDL_AUDIODRIVER=dummy "$VELK" "${demo[@]}" --tnc none --home "$WORK/home" "$@" >"$WORK/out.txt" 2>&1 &
  VELK_PID=$!
  sleep 6  # start-up and the first housekeeping turns
  kill -0 "$VELK_PID" 2>/dev/null || { echo "window_cost.sh: the station ended:" >&2; cat "$WORK/out.txt" >&2; exit 1; }
}

stop_station() {
  kill "$VELK_PID" 2>/dev/null || true
  wait "$VELK_PID" 2>/dev/null || true
  VELK_PID=""
}

# Prints "wake-ups/s of the process, ms of processor/s, wake-ups/s of the
# station thread" over IDLE_SECONDS of idle.
measure_idle() {
  local main0 main1 cpu runs
  main0=$(main_runs)
  read -r cpu runs < <(watch_threads "$IDLE_SECONDS")
  main1=$(main_runs)
  awk -v r="$runs" -v c="$cpu" -v m=$((main1 - main0)) -v s="$IDLE_SECONDS" \
    'BEGIN { printf "%.1f %.3f %.1f\n", r / s, c / s / 1e6, m / s }'
}

export DISPLAY="$DISPLAY_NUMBER"
start_station --headless
read -r h_runs h_cpu h_main < <(measure_idle)
stop_station

start_station
read -r w_runs w_cpu w_main < <(measure_idle)
idle_cpu_ns=$(awk -v c="$w_cpu" 'BEGIN { printf "%d", c * 1e6 }')

printf 'idle over %s s            %10s %10s\n' "$IDLE_SECONDS" headless window
printf '  wake-ups a second, all threads  %10s %10s\n' "$h_runs" "$w_runs"
printf '  wake-ups a second, station      %10s %10s\n' "$h_main" "$w_main"
printf '  ms of processor a second        %10s %10s\n' "$h_cpu" "$w_cpu"

WINDOW=$(xdotool search --sync --name '^VELK$' | head -n 1)
KEYS=200
(for _ in $(seq "$KEYS"); do xdotool key --window "$WINDOW" Tab; sleep 0.02; done) &
TYPIST=$!
start=$(date +%s.%N)
read -r cpu runs < <(watch_threads 1 "$TYPIST")
end=$(date +%s.%N)
wait "$TYPIST"
awk -v c="$cpu" -v k=$KEYS -v idle="$idle_cpu_ns" -v t0="$start" -v t1="$end" \
  'BEGIN { cost = (c - idle * (t1 - t0)) / k; printf "key that redraws nothing: %.3f ms of processor a key\n", cost / 1e6 }'

# Keys that redraw the whole map: zoom out and back in, in turn (each draws
# the map, the stations and the status line again, and the window shows it).
ZOOMS=100
(for _ in $(seq $((ZOOMS / 2))); do
   xdotool key --window "$WINDOW" Next; sleep 0.05
   xdotool key --window "$WINDOW" Prior; sleep 0.05
 done) &
TYPIST=$!
start=$(date +%s.%N)
read -r cpu runs < <(watch_threads 1 "$TYPIST")
end=$(date +%s.%N)
wait "$TYPIST"
awk -v c="$cpu" -v k=$ZOOMS -v idle="$idle_cpu_ns" -v t0="$start" -v t1="$end" \
  'BEGIN { cost = (c - idle * (t1 - t0)) / k; printf "key that redraws the map: %.3f ms of processor a key\n", cost / 1e6 }'
stop_station
