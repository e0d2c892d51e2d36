#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# No map data is generated, but GMT and GSHHG's full resolution are installed:
# the tests of the own area's maps run the generator on them.
VELK_SKIP_DATA=1 VELK_SHORE_DATA=1 bash tools/setup.sh build-asan -DVELK_SANITIZE=ON -DVELK_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
# Every test runs once: a flaky test shows as a failure, to be fixed.
ctest --output-on-failure -j "$(nproc)" --timeout 600
cd ..
# The installed program and the .deb, away from the source tree.
bash tools/install-check.sh build-asan
