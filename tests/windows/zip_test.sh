#!/usr/bin/env bash
# The zip for Windows users: exactly the programs, the definitions and the
# three texts, the same bytes packed twice, and its quillo.exe, unpacked
# elsewhere, finds its definitions and writes the hand-worked manual.
#   zip_test.sh RUNNER BUILD-DIR SOURCE-DIR
set -u
. "$(dirname "$0")/../lib.sh"
runner=$1
build=$2
source=$3
require_tools zip unzip
make_work quillo-win-zip

export SOURCE_DATE_EPOCH=699804429
sh "$source/packaging/windows/make_zip.sh" "$build" "$source" "$work/a.zip" >/dev/null || exit 1
sleep 1
sh "$source/packaging/windows/make_zip.sh" "$build" "$source" "$work/b.zip" >/dev/null || exit 1
cmp -s "$work/a.zip" "$work/b.zip" || fail "two packings differ"

version=$(sed -n 's/^project(quillo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
folder=quillo-$version-windows-x86_64
expected=$(printf "$folder/%s\n" EPSON.PRT HPLJSII.PRT IBMPRO.PRT LICENSE README-WINDOWS.txt \
  README.md quillo-prt.exe quillo.exe)
actual=$(unzip -Z1 "$work/a.zip" | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the zip holds
$actual
instead of
$expected"

mkdir "$work/unpacked" && (cd "$work/unpacked" && unzip -q "$work/a.zip") || exit 1
unpacked=$work/unpacked/$folder
# The programs may be stripped; they are run below.
for file in EPSON.PRT IBMPRO.PRT HPLJSII.PRT; do
  cmp -s "$build/$file" "$unpacked/$file" || fail "$file differs from the build's"
done
for file in README.md LICENSE README-WINDOWS.txt; do
  [ -s "$unpacked/$file" ] || fail "$file is empty"
  # Every line ends in CR LF.
  [ "$(grep -c $'\r$' "$unpacked/$file")" -eq "$(wc -l <"$unpacked/$file")" ] ||
    fail "$file does not end every line in CR LF"
done

# The unpacked programs, run from another directory.
mkdir "$work/run"
cp "$source/tests/golden/codes_prn/input.hlp" "$work/run/"
(cd "$work/run" && "$runner" "$unpacked/quillo.exe" input.hlp codes.h manual.prn E CODES TEST \
  </dev/null >out.txt 2>&1) || fail "the unpacked quillo.exe: $(cat "$work/run/out.txt")"
cmp -s "$source/tests/golden/codes_prn/expected.manual" "$work/run/manual.prn" ||
  fail "the unpacked quillo.exe did not write the expected manual"
"$runner" "$unpacked/quillo-prt.exe" check "$unpacked/HPLJSII.PRT" </dev/null >/dev/null 2>&1 ||
  fail "the unpacked quillo-prt.exe does not accept HPLJSII.PRT"

[ "$failures" -eq 0 ]
