#!/bin/sh
# A manual written to a .PRN name begins with the chosen printer's
# initialisation, 6 lines per inch and 10 characters per inch sequences
# (in that order), then the first header line: the margin and the bold
# sequence. A manual with another name begins with the bare codes.
#   manual_opening.sh QUILLO FIXTURE-DIR
set -u
. "$(dirname "$0")/../lib.sh"
quillo=$1
fixtures=$2
make_work prt-opening

[ -x "$quillo" ] || {
  echo "FAIL: $quillo has not been built"
  exit 1
}
cd "$work" || exit 1
cp "$fixtures/sample.hlp" sample.hlp

# The first 16 bytes of the header's date: "January  1st, 19" at the epoch.
date_hex="4a 61 6e 75 61 72 79 20 20 31 73 74 2c 20 31 39"
margin_hex="20 20 20 20 20"

# opening LETTER MANUAL EXPECTED-HEX
opening() {
  rm -f sample.h "$2"
  SOURCE_DATE_EPOCH=0 "$quillo" sample.hlp sample.h "$2" "$1" Opening test </dev/null >out.txt 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "quillo with printer $1 to $2: status $status: $(cat out.txt)"
  expected=$(echo $3)
  count=$(echo "$expected" | wc -w)
  actual=$(od -An -tx1 -v -N "$count" "$2" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
  [ "$expected" = "$actual" ] || fail "printer $1, $2 begins
  $actual
instead of
  $expected"
}

# Epson: ESC @ ESC t 1 | ESC 2 | DC2 ESC P | margin | bold ESC E ESC G;
# 0x1C then switches 10 cpi off, which sends nothing.
opening E epson.PRN "1b 40 1b 74 31  1b 32  12 1b 50  $margin_hex  1b 45 1b 47  $date_hex"
# IBM Proprinter: the mode cancels | ESC A 12 ESC 2 | DC2 | margin | ESC G.
opening I ibmpro.prn "12 1b 46 1b 48 1b 2d 30 1b 5f 30 1b 57 30 14 1b 54  1b 41 0c 1b 32  12
  $margin_hex  1b 47  $date_hex"
# HP LaserJet: ESC E ESC (10U ESC &k2G | ESC &l6D | ESC (s10H | margin |
# ESC (s3B.
opening H hpljsii.Prn "1b 45 1b 28 31 30 55 1b 26 6b 32 47  1b 26 6c 36 44  1b 28 73 31 30 48
  $margin_hex  1b 28 73 33 42  $date_hex"
# A plain file: the bare codes 0x12, 0x01 and 0x1C, then 0x02 and 0x1C.
opening E plain.doc "12 01 1c  $margin_hex  02 1c  $date_hex"

[ "$failures" -eq 0 ]
