#!/usr/bin/env bash
# Builds the packet decoder's fuzz target with clang and runs it for a bounded
# time on the seed corpus. Crashing inputs land in tests/fuzz/regressions/,
# which the normal test run replays (FuzzRegressionTest).
# Usage: tools/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELK_SANITIZE=ON -DVELK_FUZZ=ON >/dev/null
cmake --build "$build" -j 8 --target velk_fuzz_dorcvpkt velk_fuzz_readers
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
