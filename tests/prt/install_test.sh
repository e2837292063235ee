#!/bin/sh
# An install into a temporary prefix, and the installed quillo run from
# another directory: it finds its definitions under share/quillo/.
#   install_test.sh CMAKE BUILD-DIR SOURCE-DIR
set -u
. "$(dirname "$0")/../lib.sh"
cmake=$1
build=$2
source=$3
make_work install-test
work=$(cd "$work" && pwd -P)

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
}

# A build without cairo leaves the preview out.
programs="quillo quillo-prt"
[ -x "$build/quillo-preview" ] && programs="$programs quillo-preview"
for file in share/quillo/EPSON.PRT share/quillo/IBMPRO.PRT share/quillo/HPLJSII.PRT \
  share/doc/quillo/README.md share/doc/quillo/LICENSE; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
  [ -f "$prefix/share/bash-completion/completions/$program" ] ||
    fail "the completion of $program was not installed"
  [ -f "$prefix/share/man/man1/$program.1" ] || fail "the man page of $program was not installed"
done
for printer in EPSON IBMPRO HPLJSII; do
  cmp -s "$build/$printer.PRT" "$prefix/share/quillo/$printer.PRT" ||
    fail "share/quillo/$printer.PRT differs from the build's"
  [ -e "$prefix/bin/$printer.PRT" ] && fail "$printer.PRT was installed beside the program"
  "$prefix/bin/quillo-prt" check "$prefix/share/quillo/$printer.PRT" >/dev/null ||
    fail "the installed quillo-prt does not accept $printer.PRT"
done

help=
for candidate in "$source"/examples/*.hlp; do
  [ -f "$candidate" ] && help=$candidate && break
done
[ -n "$help" ] || {
  echo "FAIL: no example help file in $source/examples"
  exit 1
}
mkdir "$work/elsewhere"
cd "$work/elsewhere" || exit 1
cp "$help" example.hlp

# run LETTER MANUAL: the installed quillo on the example, from here.
run() {
  rm -f example.h "$2"
  SOURCE_DATE_EPOCH=0 "$prefix/bin/quillo" example.hlp example.h "$2" "$1" Example \
    </dev/null >stdout.txt 2>stderr.txt
}
starts_with() {
  actual=$(od -An -tx1 -v -N "$(echo $2 | wc -w)" "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
  [ "$actual" = "$(echo $2)" ]
}

run E example.PRN
status=$?
[ "$status" -eq 0 ] || fail "the installed quillo: status $status: $(cat stdout.txt stderr.txt)"
starts_with example.PRN "1b 40 1b 74 31 1b 32 12 1b 50" ||
  fail "the manual does not begin with the Epson sequences from share/quillo/EPSON.PRT"
[ -s example.h ] || fail "no include file"

run H example.PRN
starts_with example.PRN "1b 45 1b 28 31 30 55 1b 26 6b 32 47 1b 26 6c 36 44" ||
  fail "the manual does not begin with the LaserJet sequences"

# The drawing of --pdf, in libexec/quillo/, not beside the program.
if [ -f "$build/quillo-pdf.so" ]; then
  [ -f "$prefix/libexec/quillo/quillo-pdf.so" ] || fail "libexec/quillo/quillo-pdf.so was not installed"
  [ -e "$prefix/bin/quillo-pdf.so" ] && fail "quillo-pdf.so was installed beside the program"
  "$prefix/bin/quillo" --pdf example.pdf example.hlp Example </dev/null >stdout.txt 2>stderr.txt ||
    fail "the installed quillo --pdf: $(cat stdout.txt stderr.txt)"
  head -c 5 example.pdf | grep -q '^%PDF-' || fail "the installed quillo --pdf wrote no PDF"
fi

# A definition in the program's own directory comes first.
cp "$prefix/share/quillo/IBMPRO.PRT" "$prefix/bin/EPSON.PRT"
run E example.PRN
starts_with example.PRN "12 1b 46 1b 48" ||
  fail "bin/EPSON.PRT (a copy of IBMPRO.PRT) was not preferred to share/quillo/EPSON.PRT"
rm -f "$prefix/bin/EPSON.PRT"

# Neither place has it: the message names the path in the program's own
# directory, status 255.
rm -f "$prefix/share/quillo/IBMPRO.PRT"
run I example.PRN
status=$?
[ "$status" -eq 255 ] || fail "a missing definition: status $status, not 255"
expected="Unable to open Printer Definition File $prefix/bin/IBMPRO.PRT: No such file or directory"
grep -qxF "$expected" stderr.txt || fail "a missing definition: expected
  $expected
got
  $(cat stderr.txt)"

[ "$failures" -eq 0 ]
