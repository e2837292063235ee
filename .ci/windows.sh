#!/usr/bin/env bash
# CI, the Windows pass: cross-builds quillo.exe and quillo-prt.exe with
# mingw-w64, runs the unit tests, the golden cases and the Windows tests
# under Wine, and packs the zip for Windows users. Installs what a fresh
# Debian 12 machine lacks (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
export CI="${CI:-true}"

packages=(cmake g++ make libgtest-dev googletest g++-mingw-w64-x86-64-posix mingw-w64
          wine wine64 zip unzip python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine in a prefix of its own, without debugging output or a display; its
# server and system processes end with this script.
wine_dir=$(mktemp -d "${TMPDIR:-/tmp}/quillo-ci-wine.XXXXXX")
export WINEPREFIX=$wine_dir/prefix
export WINEDEBUG=-all
export DISPLAY=
finish() {
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
  rm -rf "$wine_dir"
}
trap finish EXIT

echo "== host quillo-prt (compiles the definitions) and quillo (the outputs to match)"
cmake -S . -B build-host
cmake --build build-host -j8 --target quillo quillo-prt quillo_definitions

echo "== Windows build"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQUILLO_PRT_EXECUTABLE="$PWD/build-host/quillo-prt" -DQUILLO_HOST_QUILLO="$PWD/build-host/quillo"
cmake --build build-win -j8

echo "== Windows tests under Wine"
# Now and then Wine fails to start one of the many programs run at once: the
# test ends at once, having printed nothing, before any of our code ran.
# The tests that failed run once more, one at a time; a test of ours that
# fails fails again there.
if ! ctest --test-dir build-win --output-on-failure -j8; then
  echo "== the Windows tests that failed, once more one at a time"
  ctest --test-dir build-win --output-on-failure --rerun-failed
fi

echo "== zip for Windows users"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0) \
  sh packaging/windows/make_zip.sh build-win .
