#!/bin/sh
# The include file quillo writes is compiled by the system's C compiler
# into a program that uses its identifiers.
#
#   include_compiles.sh QUILLO CC
set -u
QUILLO=$1
CC=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillo-include-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

# Names with blanks, a help number without digits, a negative one, and one
# of more than four characters (only its first four are written).
printf '%s\r\n' 'Intro text' '*B12,Main Menu' 'text' '*E' '*B,Overview' '*B-7,Back Out' \
  '*B345,File Open' '*B12345,Big Number' '*E' >help.asc
SOURCE_DATE_EPOCH=0 "$QUILLO" help.asc ids.h manual.doc I </dev/null >/dev/null || {
  echo "FAIL: quillo ended with status $?"
  exit 1
}

cat >use.c <<'C'
#include <stdio.h>
#include "ids.h"

static const int ids[] = {H_Main_Menu, H_Overview, H_Back_Out, H_File_Open, H_Big_Number};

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
if [ "$result" != "12 0 -7 345 1234 " ]; then
  echo "FAIL: the identifiers give \"$result\""
  exit 1
fi
echo "ok: $result"
