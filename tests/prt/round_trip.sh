#!/bin/sh
# Compile, dump and compile again: every definition comes back byte for
# byte, unused sequence bytes included.
#   round_trip.sh QUILLO-PRT BUILD-DIR FIXTURE-DIR
set -u
. "$(dirname "$0")/../lib.sh"
prt=$1
build=$2
fixtures=$3
make_work prt-round-trip

# dump FILE, compile the text, and compare with the first 1012 bytes of FILE.
round_trip() {
  name=$2
  if ! "$prt" dump "$1" >"$work/$name.def"; then
    fail "dump $1"
    return
  fi
  if ! "$prt" compile "$work/$name.def" "$work/$name.again"; then
    fail "compile the dump of $1"
    return
  fi
  head -c 1012 "$1" >"$work/$name.first"
  cmp "$work/$name.first" "$work/$name.again" || fail "$1 changed in dump and compile"
}

for printer in EPSON IBMPRO HPLJSII; do
  round_trip "$build/$printer.PRT" "$printer"
  # The dump of a shipped definition compiles to the file the build made
  # from its source.
  grep -q unused "$work/$printer.def" && fail "$printer's dump shows unused bytes, which are zero"
done

"$prt" compile "$fixtures/all_tokens.def" "$work/all.PRT" || fail "compile all_tokens.def"
round_trip "$work/all.PRT" all
grep -q on-unused "$work/all.def" || fail "the dump of all_tokens.def lost its on-unused bytes"

# Entry 1 of all_tokens.def, worked out by hand: on-length 19, the 19
# sequence bytes, the on-unused bytes 41 00 42 and zeros to 32; off-length
# 1, the byte 00, the off-unused bytes "tail" and zeros.
expected="13 00
00 1b 20 7f 00 7f c4 00 1b ff 61 20 22 62 22 20 5c 20 23 41 00 42
00 00 00 00 00 00 00 00 00 00
01 00
00 74 61 69 6c
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
expected=$(echo $expected)
actual=$(od -An -tx1 -v -j 60 -N 68 "$work/all.PRT" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
[ "$expected" = "$actual" ] || fail "entry 1 of all_tokens.def: expected
  $expected
got
  $actual"

# A longer file: dump shows its first 1012 bytes, the rest is dropped.
cat "$work/all.PRT" "$work/all.PRT" >"$work/long.PRT"
round_trip "$work/long.PRT" long
cmp "$work/all.PRT" "$work/long.again" || fail "the first 1012 bytes of a 2024-byte file"

[ "$failures" -eq 0 ]
