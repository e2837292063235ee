#!/bin/bash
# quillo's options on the built binary: --check on clean, faulty and
# unreadable help files, --quiet, --help, --version and "--", and the
# warnings of a normal run.
#
#   check.sh QUILLO CASE
set -u

QUILLO=$1
CASE=$2
. "$(dirname "$0")/../lib.sh"
quillo_setup

printf '*B1,Main Menu\r\nThe ^main^ menu.\r\n*E\r\n*B2,Open Box\r\nOpening.\r\n*E\r\n' >clean.hlp
printf '*B1,Main Menu\r\nPress *Enter* to go on\r\n*E\r\n*B2,Main Menu\r\n' >faulty.hlp

case $CASE in
check_files)
  # Nothing written, no definition file needed, SOURCE_DATE_EPOCH ignored.
  install_copy "$WORK/bare" none
  export SOURCE_DATE_EPOCH=invalid
  run "$WORK/bare/quillo" --check clean.hlp
  expect_status 0
  [ ! -s out ] && [ ! -s err ] || fail "a clean file gave output: $(cat out err)"
  run "$WORK/bare/quillo" --check faulty.hlp clean.hlp
  expect_status 1
  [ ! -s out ] || fail "stdout: $(cat out)"
  printf '%s\n' \
    'faulty.hlp:2: warning: "*E" inside the line ends the topic: the line is not printed' \
    'faulty.hlp:4: warning: identifier H_Main_Menu is already defined by the topic on line 1: the include file defines it twice' \
    'faulty.hlp:4: warning: topic is still open at the end of the file (no "*E"): it gets no closing rule' >expected.err
  cmp -s err expected.err || fail "warnings: $(cat err)"
  # A file that cannot be read: its reason, status 2 whatever the others.
  run "$WORK/bare/quillo" --check faulty.hlp nothere.hlp clean.hlp
  expect_status 2
  grep -qx 'quillo: nothere.hlp: No such file or directory' err || fail "no reason: $(cat err)"
  mkdir adir.hlp
  run "$WORK/bare/quillo" --check adir.hlp
  expect_status 2
  grep -qx 'quillo: adir.hlp: Is a directory' err || fail "no reason for a directory: $(cat err)"
  # A name's control bytes are shown as \xNN.
  run "$WORK/bare/quillo" --check "$(printf 'no\033here.hlp')"
  expect_status 2
  grep -qxF 'quillo: no\x1Bhere.hlp: No such file or directory' err ||
    fail "a name with an ESC: $(cat err)"
  # --quiet: the status alone.
  run "$WORK/bare/quillo" --quiet --check faulty.hlp
  expect_status 1
  [ ! -s out ] && [ ! -s err ] || fail "--quiet --check printed: $(cat out err)"
  # No file: the usage screen, status 2.
  run "$WORK/bare/quillo" --check
  expect_status 2
  grep -q '^USAGE:' out || fail "no usage screen"
  expect_listing clean.hlp faulty.hlp adir.hlp bare out err expected.err
  ;;

run_warnings)
  # A run says the same as --check and writes what it would write without
  # a word; --quiet says nothing.
  export SOURCE_DATE_EPOCH=699804429
  run "$PROGRAM" faulty.hlp a.h a.doc E T
  expect_status 0
  grep -c ': warning: ' err | grep -qx 3 || fail "not three warnings: $(cat err)"
  run "$PROGRAM" --quiet faulty.hlp b.h b.doc E T
  expect_status 0
  [ ! -s err ] || fail "--quiet: $(cat err)"
  cmp -s a.h b.h && cmp -s a.doc b.doc || fail "warnings changed the outputs"
  # A title too long for its header line, and the longest that fits.
  title69=$(printf 'T%.0s' $(seq 69))
  run "$PROGRAM" clean.hlp c.h c.doc E "$title69"
  expect_status 0
  expect_file_bytes err 'quillo: warning: the title has 69 characters: every page header loses its date, time and title lines (a title of 68 characters keeps them)\n'
  run "$PROGRAM" clean.hlp c.h c.doc E "${title69%T}"
  expect_status 0
  [ ! -s err ] || fail "a title of 68 characters: $(cat err)"
  # The length as typed, though the header keeps only 101 characters.
  run "$PROGRAM" clean.hlp c.h c.doc E "$title69" "$title69"
  expect_status 0
  grep -q '^quillo: warning: the title has 139 characters:' err || fail "typed length: $(cat err)"
  # UTF-8 where code page 437 is printed: the title, with its first such
  # character and what the manual shows for it, and the first help line of
  # UTF-8 text only (a plain line deep in a large file too); box and line
  # characters, which pair up as two-byte sequences by chance, are no UTF-8
  # text. --check counts them.
  {
    printf '*B1,Main Menu\r\n\304\304\304 box \315\315\r\n'
    i=0
    while [ $i -lt 60000 ]; do printf 'a plain line of the help text\r\n'; i=$((i + 1)); done
    printf 'Gr\303\274\303\237e aus M\303\274nchen\r\nmore \342\202\254\r\n*E\r\n'
  } >utf8.hlp
  run "$PROGRAM" utf8.hlp u.h u.doc E "$(printf 'Gr\303\274\303\237e')"
  expect_status 0
  printf '%s\n' "quillo: warning: the title is UTF-8 text; the manual prints it in code page 437, where \"$(printf '\303\274')\" is \"$(printf '\342\224\234\342\225\235')\"" \
    'utf8.hlp:60003: warning: the line is UTF-8 text; the manual and the DOS program show it in code page 437' >expected.err
  cmp -s err expected.err || fail "UTF-8 warnings: $(cat err)"
  run "$PROGRAM" --check utf8.hlp
  expect_status 1
  run "$PROGRAM" utf8.hlp u.h u.doc E "$(printf '\304\304 \315')"
  grep -q 'title is UTF-8' err && fail "box characters taken for UTF-8"
  ;;

example)
  # The shipped example has one warning, on purpose: its notes between
  # topics.
  example=$(cd "$(dirname "$0")/../../examples" && pwd)/cardwren.hlp
  run "$PROGRAM" --check "$example"
  expect_status 1
  printf '%s:45: warning: text between topics is left out of the manual (3 lines)\n' "$example" >expected.err
  cmp -s err expected.err || fail "the example's warnings: $(cat err)"
  ;;

options)
  run "$PROGRAM" --version
  expect_status 0
  expect_file_bytes out 'quillo 1.01\n'
  run "$PROGRAM" --help
  expect_status 0
  grep -q '^USAGE:' out && grep -q '^   --check <help file>' out || fail "--help: $(head -3 out)"
  # "--" ends the options: then "--check" is the help file's name.
  printf '*B1,Dash\r\n*E\r\n' >--check
  run "$PROGRAM" -- --check d.h d.doc E
  expect_status 0
  expect_file_bytes d.h '#define H_Dash    1\r\n'
  # An argument that looks like an option and is none is refused; after
  # "--" it is a help file's name.
  run "$PROGRAM" --nothing d.h d.doc E
  expect_status 2
  expect_file_bytes err "quillo: unknown option '--nothing'\n"
  run "$PROGRAM" -- --nothing d.h d.doc E
  expect_status 1
  expect_file_bytes out '\n\nInput help file not found\n\n'
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac

finish
