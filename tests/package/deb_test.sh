#!/bin/sh
# The Debian package of this build: cpack writes quillo_VERSION-1_ARCH.deb,
# which holds exactly the programs (stripped), the printer definitions and
# their sources, the man pages and the Debian changelog compressed as Debian
# compresses them, the README, the copyright file and the completions; the
# programs, unpacked into another root, find their definitions through
# ../share/quillo/ and write the same bytes as the build's; every version
# in it is the project's; lintian finds no error and no warning but the one
# the README tells of.
#   deb_test.sh CPACK BUILD-DIR SOURCE-DIR VERSION
set -u
. "$(dirname "$0")/../lib.sh"
cpack=$1
build=$2
source=$3
version=$4
require_tools dpkg-deb dpkg dpkg-shlibdeps readelf
make_work quillo-deb
work=$(cd "$work" && pwd -P)

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
}
deb=$work/out/quillo_$version-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || {
  echo "FAIL: cpack wrote $(ls "$work/out"), not $(basename "$deb")"
  exit 1
}

# A build without cairo has no preview, and no page and completion for it.
programs="quillo quillo-prt"
[ -x "$build/quillo-preview" ] && programs="$programs quillo-preview"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version), not $version-1"
field Maintainer | grep -q '^[^<]* <[^@>]*@[^>]*>$' || fail "Maintainer: '$(field Maintainer)'"
depends=$(field Depends)
# libc6 comes from dpkg-shlibdeps, the fonts are the preview's.
needed=libc6
[ -x "$build/quillo-preview" ] && needed="$needed libcairo2 fonts-dejavu-core fonts-freefont-ttf fonts-urw-base35"
for package in $needed; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( (.*)\)\?$" ||
    fail "Depends: '$depends' lacks $package"
done

# The files, their modes and owners. Directories are left out.
expected=$(
  for program in $programs; do
    echo "-rwxr-xr-x root/root ./usr/bin/$program"
    echo "-rw-r--r-- root/root ./usr/share/bash-completion/completions/$program"
    echo "-rw-r--r-- root/root ./usr/share/man/man1/$program.1.gz"
  done
  for file in README.md changelog.Debian.gz copyright; do
    echo "-rw-r--r-- root/root ./usr/share/doc/quillo/$file"
  done
  for file in EPSON.PRT HPLJSII.PRT IBMPRO.PRT epson.def hpljsii.def ibmpro.def; do
    echo "-rw-r--r-- root/root ./usr/share/quillo/$file"
  done
  # The drawing of quillo --pdf, built with the preview.
  [ -f "$build/quillo-pdf.so" ] && echo "-rw-r--r-- root/root ./usr/libexec/quillo/quillo-pdf.so"
)
expected=$(echo "$expected" | LC_ALL=C sort -k3)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3)
[ "$actual" = "$expected" ] || fail "the package holds
$actual
instead of
$expected"

root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1

for program in $programs; do
  readelf -S --wide "$root/usr/bin/$program" | grep -q ' \.symtab \| \.debug_' &&
    fail "usr/bin/$program is not stripped"
  # One version everywhere: the program's, its man page's and the package's.
  shown=$("$root/usr/bin/$program" --version)
  [ "$shown" = "$program $version" ] || fail "$program --version shows '$shown'"
  page=$root/usr/share/man/man1/$program.1.gz
  zcat "$page" | head -n 1 | grep -q "\"quillo $version\"" ||
    fail "the man page of $program says $(zcat "$page" | head -n 1)"
done
# gzip -9n: no name, no time (and so the same bytes each time), the best
# compression.
for file in $root/usr/share/man/man1/*.gz $root/usr/share/doc/quillo/changelog.Debian.gz; do
  header=$(od -An -tx1 -N 9 "$file" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
  [ "$header" = "1f 8b 08 00 00 00 00 00 02" ] ||
    fail "${file#"$root"/} was not compressed with gzip -9n (header $header)"
done
top=$(zcat "$root/usr/share/doc/quillo/changelog.Debian.gz" | head -n 1)
[ "$top" = "quillo ($version-1) unstable; urgency=medium" ] ||
  fail "the changelog's top entry is '$top', not the package's version $version-1"
head -n 1 "$root/usr/share/doc/quillo/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
cmp -s "$source/README.md" "$root/usr/share/doc/quillo/README.md" || fail "README.md differs"

# The unpacked programs, run from another directory, find their definitions
# in ../share/quillo/: the golden cases, worked out by hand, and the
# example, as the build's quillo writes it.
for case_dir in "$source"/tests/golden/*/; do
  [ -f "$case_dir/input.hlp" ] || continue
  bash "$source/tests/golden/run_case.sh" "$root/usr/bin/quillo" "$case_dir" >"$work/case.log" 2>&1 ||
    fail "the unpacked quillo on $(basename "$case_dir"): $(cat "$work/case.log")"
done
mkdir "$work/elsewhere" "$work/built"
cp "$source/examples/cardwren.hlp" "$work/elsewhere/"
cp "$source/examples/cardwren.hlp" "$work/built/"
export SOURCE_DATE_EPOCH=699804429
(cd "$work/elsewhere" && "$root/usr/bin/quillo" cardwren.hlp cardwren.h cardwren.prn E CARDWREN \
  </dev/null >out.txt 2>&1) || fail "the unpacked quillo on the example: $(cat "$work/elsewhere/out.txt")"
(cd "$work/built" && "$build/quillo" cardwren.hlp cardwren.h cardwren.prn E CARDWREN \
  </dev/null >out.txt 2>&1) || fail "the build's quillo on the example: $(cat "$work/built/out.txt")"
for file in cardwren.h cardwren.prn out.txt; do
  cmp -s "$work/built/$file" "$work/elsewhere/$file" ||
    fail "the unpacked quillo's $file differs from the build's"
done
if [ -x "$build/quillo-preview" ]; then
  (cd "$work/elsewhere" && "$root/usr/bin/quillo-preview" --printer E cardwren.prn cardwren.pdf \
    </dev/null >preview.txt 2>&1) ||
    fail "the unpacked quillo-preview --printer E: $(cat "$work/elsewhere/preview.txt")"
fi
# The unpacked quillo finds its drawing in ../libexec/quillo/.
if [ -f "$build/quillo-pdf.so" ]; then
  (cd "$work/elsewhere" && "$root/usr/bin/quillo" --pdf manual.pdf --printer E cardwren.hlp \
    CARDWREN </dev/null >pdf.txt 2>&1) ||
    fail "the unpacked quillo --pdf --printer E: $(cat "$work/elsewhere/pdf.txt")"
  head -c 5 "$work/elsewhere/manual.pdf" | grep -q '^%PDF-' || fail "the unpacked quillo --pdf wrote no PDF"
fi

# lintian, as Debian checks its packages. It warns that this first package
# closes no bug of Debian's: it is not meant for Debian's archive.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" \
    >"$work/lintian.log" 2>&1 ||
    fail "lintian:
$(grep -v 'running with root privileges' "$work/lintian.log")"
else
  echo "lintian is not installed: the package was not checked with it"
fi

[ "$failures" -eq 0 ]
