#!/bin/sh
# The include file quillo writes is compiled by the system's C compiler
# into a program that uses its identifiers.
#
#   include_compiles.sh QUILLO CC GOLDEN-DIR
set -u
QUILLO=$1
CC=$2
GOLDEN=$3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillo-include-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

# Names with blanks, a help number without digits, a negative one, one of
# more than four characters (written in full), names full of punctuation,
# one that would open a comment, an empty one, and a last line without its
# line end.
printf '%s\r\n' 'Intro text' '*B12,Main Menu' 'text' '*E' '*B,Overview' '*B-7,Back Out' \
  '*B345,File Open' '*B12345,Big Number' '*E' "*B5,What's new?" '*B9,Open/Close' \
  '*B10,a/*b*/c' '*B11,50% off! (#1) "q" <x>' '*B6,' >help.asc
printf '*B7,Exit' >>help.asc
SOURCE_DATE_EPOCH=0 "$QUILLO" help.asc ids.h manual.doc I </dev/null >/dev/null || {
  echo "FAIL: quillo ended with status $?"
  exit 1
}

cat >use.c <<'C'
#include <stdio.h>
#include "ids.h"

static const int ids[] = {H_Main_Menu, H_Overview,    H_Back_Out,  H_File_Open,
                          H_Big_Number, H_What_s_new_, H_Open_Close, H_a__b__c,
                          H_50__off____1___q___x_, H_, H_Exit};

int main(void) {
  size_t i;
  for (i = 0; i < sizeof ids / sizeof ids[0]; ++i) printf("%d ", ids[i]);
  printf("\n");
  return 0;
}
C
"$CC" -std=c89 -pedantic -Wall -Werror -o use use.c || {
  echo "FAIL: the include file does not compile:"
  od -c ids.h
  exit 1
}
result=$(./use)
if [ "$result" != "12 0 -7 345 12345 5 9 10 11 6 7 " ]; then
  echo "FAIL: the identifiers give \"$result\""
  exit 1
fi
# The include file of every golden case whose identifiers are distinct
# (a repeated one is defined twice, as the help file asks).
for expected in "$GOLDEN"/*/expected.h; do
  case_name=$(basename "$(dirname "$expected")")
  if [ -n "$(sed -n 's/^#define \([^ ]*\) .*/\1/p' "$expected" | sort | uniq -d)" ]; then
    continue
  fi
  cp "$expected" golden.h
  printf '#include "golden.h"\nint main(void) { return 0; }\n' >golden.c
  "$CC" -std=c89 -pedantic -Wall -Werror -o golden golden.c || {
    echo "FAIL: the include file of $case_name does not compile"
    exit 1
  }
done
echo "ok: $result"
