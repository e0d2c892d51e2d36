#!/usr/bin/env bash
# Installs what the station needs to build and run, then builds it.
# Usage: tools/setup.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${1:-build}"
shift || true

PACKAGES=(build-essential cmake pkg-config libgtest-dev libsdl2-dev libpng-dev zlib1g-dev
          console-setup-linux nlohmann-json3-dev nodejs npm xvfb clang libclang-rt-14-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# Optional data generation steps (maps and the like) hook in here.
for step in tools/setup.d/*.sh; do
  [ -e "$step" ] && bash "$step"
done

cmake -S . -B "$BUILD_DIR" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
