#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its
# seed corpus: the packet decoder, the file readers, and the readers of other
# outside data (backup, map list and files, DX file, history replay, capture,
# TNC command files, KISS frames and parameters, network-feed lines,
# telemetry fields). Crashing inputs land in tests/fuzz/regressions/, which
# the normal test run replays. clang is installed here when missing (the CI
# set-up does not need it).
# Usage: tools/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
if ! command -v clang++ >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang
  else
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang
  fi
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELK_SANITIZE=ON -DVELK_FUZZ=ON >/dev/null
cmake --build "$build" -j 8 --target velk_fuzz_dorcvpkt velk_fuzz_readers velk_fuzz_outside
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work"/
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/velk_fuzz_dorcvpkt" "$work" -max_total_time="$seconds" -max_len=512 \
  -artifact_prefix=tests/fuzz/regressions/ -print_final_stats=1
# The file readers (configuration, element sets, scripts), same time bound.
rm -rf "$work"/*
cp tests/fuzz/corpus-readers/* "$work"/
"$build/velk_fuzz_readers" "$work" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix=tests/fuzz/regressions/readers/ -print_final_stats=1
# The other readers of outside data, same time bound.
rm -rf "$work"/*
cp tests/fuzz/corpus-outside/* "$work"/
mkdir -p tests/fuzz/regressions/outside
"$build/velk_fuzz_outside" "$work" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix=tests/fuzz/regressions/outside/ -print_final_stats=1
