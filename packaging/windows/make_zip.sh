#!/bin/sh
# Packs the Windows build for Windows users:
#   make_zip.sh BUILD-DIR SOURCE-DIR [ZIP]
# The zip (by default BUILD-DIR/quillo-VERSION-windows-x86_64.zip) holds one
# folder with quillo.exe and quillo-prt.exe (stripped), the three printer
# definitions, README.md, LICENSE and README-WINDOWS.txt, the text files with
# CR LF line ends. SOURCE_DATE_EPOCH, when set, gives every entry its time, so the
# same build packs to the same bytes.
set -eu
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD-DIR SOURCE-DIR [ZIP]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
# The version the build was configured with: the CMake project's.
version=
[ -f "$build/CMakeCache.txt" ] &&
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || {
  echo "$0: $build/CMakeCache.txt names no project version: configure the build first" >&2
  exit 1
}
folder=quillo-$version-windows-x86_64
zip=${3:-$build/$folder.zip}
case $zip in /*) ;; *) zip=$PWD/$zip ;; esac

for file in quillo.exe quillo-prt.exe EPSON.PRT IBMPRO.PRT HPLJSII.PRT; do
  [ -f "$build/$file" ] || {
    echo "$0: $build/$file is missing: build the Windows programs first" >&2
    exit 1
  }
done

stage=$(mktemp -d "${TMPDIR:-/tmp}/quillo-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$folder"
# The programs without their debugging information, when the tool for it
# is there.
strip=${STRIP:-x86_64-w64-mingw32-strip}
for file in quillo.exe quillo-prt.exe; do
  if command -v "$strip" >/dev/null; then
    "$strip" -o "$stage/$folder/$file" "$build/$file"
  else
    cp "$build/$file" "$stage/$folder/"
  fi
done
for file in EPSON.PRT IBMPRO.PRT HPLJSII.PRT; do
  cp "$build/$file" "$stage/$folder/"
done
# CR LF for Notepad; the files keep their contents otherwise.
for file in README.md LICENSE packaging/windows/README-WINDOWS.txt; do
  sed 's/\r$//; s/$/\r/' "$source/$file" >"$stage/$folder/$(basename "$file")"
done
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  find "$stage/$folder" -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
fi

rm -f "$zip"
# -X: no Unix extra fields; -D: no directory entries besides the paths.
# Zip keeps local times: UTC, so that the entries' times do not depend on
# the machine's time zone.
(cd "$stage" && find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D "$zip" -@)
echo "$zip"
