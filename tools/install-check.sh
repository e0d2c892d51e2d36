#!/usr/bin/env bash
# The install as an operator meets it, away from any source tree:
#   a copy of the source is built out of tree, installed into a
#   scratch prefix and packed as a .deb; the .deb's dependencies are listed and
#   it is unpacked into a scratch root; then the source copy and its build are
#   deleted, and both installed copies run a fresh station headless to a
#   screenshot (the world map drawn, a received line decoded).
# Usage: tools/install-check.sh TEST_BUILD_DIR
#   TEST_BUILD_DIR holds the velk_tests whose InstallE2e test checks a copy.
# The world maps set-up made (data/generated) are reused; without them set-up
# runs on the copy and makes them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -ne 1 ] || [ ! -x "$1/velk_tests" ]; then
  echo "usage: install-check.sh TEST_BUILD_DIR (a build with velk_tests)" >&2
  exit 2
fi
TESTS="$(cd "$1" && pwd)/velk_tests"
JOBS=$(nproc)
[ "$JOBS" -gt 8 ] && JOBS=8

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/velk-install.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
SRC="$SCRATCH/src" BUILD="$SCRATCH/build" PREFIX="$SCRATCH/prefix" ROOT="$SCRATCH/root"
say() { echo "install-check: $*"; }
fail() { echo "install-check: $*" >&2; exit 1; }

# The source as it stands: tracked and new files, nothing the ignore list keeps out.
mkdir -p "$SRC"
git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$SRC"
[ -f "$SRC/CMakeLists.txt" ] || fail "could not copy the source tree"

# The project's default build type, as a packager builds it (-O2 -g, the
# installed files stripped). The world maps set-up made are reused; without
# them set-up runs on the copy, which installs what making them needs and
# makes them after the build.
# The targets the install needs are built here; packing must not build all the rest again.
CONFIGURE=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELK_WERROR=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
if [ -f data/generated/MAPLIST.TRK ]; then
  cp -a data/generated "$SRC/data/"
  say "building out of tree in $BUILD"
  cmake -S "$SRC" -B "$BUILD" "${CONFIGURE[@]}" >/dev/null
  cmake --build "$BUILD" -j "$JOBS" --target velk velk_simtnc velk_mapgen velk_install_files >/dev/null
else
  say "no world maps here yet: set-up on the copy builds out of tree in $BUILD and makes them"
  [ -d data/npm-cache ] && cp -a data/npm-cache "$SRC/data/"
  if ! bash "$SRC/tools/setup.sh" "$BUILD" "${CONFIGURE[@]}" >"$SCRATCH/setup.log" 2>&1; then
    tail -n 40 "$SCRATCH/setup.log"
    fail "set-up on the copy failed"
  fi
  tail -n 1 "$SCRATCH/setup.log"
  [ -f "$SRC/data/generated/MAPLIST.TRK" ] || fail "set-up made no world maps"
fi

say "installing into $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" --strip >/dev/null

say "packing the .deb"
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/velk_*.deb)
dpkg-deb -I "$DEB"
depends=$(dpkg-deb -f "$DEB" Depends)
for needed in libsdl2 libpng zlib1g libstdc++6 console-setup-linux; do
  case "$depends" in *"$needed"*) ;; *) fail "the .deb does not depend on $needed: $depends" ;; esac
done
dpkg-deb -x "$DEB" "$ROOT"

# Out of reach: neither the source copy nor its build is left, and the
# installed program holds no path into them.
rm -rf "$SRC" "$BUILD"
for copy in "$PREFIX/bin/velk" "$ROOT/usr/bin/velk"; do
  if grep -qF "$SRC" "$copy"; then fail "$copy holds the path of its source tree"; fi
done

if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -ww -z "$PREFIX/share/man/man1/velk.1" 2>&1)
  [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$PREFIX/share/applications/velk.desktop"
fi

for copy in "$PREFIX/bin/velk" "$ROOT/usr/bin/velk"; do
  say "running $copy on a fresh station directory"
  out=$(VELK_INSTALLED_VELK="$copy" "$TESTS" --gtest_filter='InstallE2e.TheInstalledProgram*' 2>&1) ||
    { echo "$out"; fail "the installed program failed"; }
  case "$out" in *"[  SKIPPED ]"*|*"0 tests"*) echo "$out"; fail "the check of $copy did not run" ;; esac
done

# Without its data the installed program says where it looked and stops.
mv "$PREFIX/share/velk" "$PREFIX/share/velk.away"
set +e
out=$(env -u VELK_DATA "$PREFIX/bin/velk" --headless --home "$SCRATCH/none" --tnc none 2>&1)
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "the program ran without its data"
case "$out" in *"$PREFIX/share/velk"*) ;; *) fail "the message does not name $PREFIX/share/velk: $out" ;; esac
[ ! -e "$SCRATCH/none" ] || fail "an empty station directory was made"

say "the installed program and the .deb work away from the source tree"
