#!/bin/bash
# The ways a run of quillo ends, checked on the built binary: status,
# message, and which files exist afterwards.
#
#   exits.sh QUILLO CASE
#
# QUILLO is the built program at the top of the build directory; its printer
# definitions lie beside it. Cases that must control the definitions run a
# copy of the program in a temporary directory.
set -u

QUILLO=$1
CASE=$2
. "$(dirname "$0")/../lib.sh"
quillo_setup
export SOURCE_DATE_EPOCH=700000000

printf '*B1,Main Menu\r\nThe main menu.\r\n*E\r\n' >help.asc

case $CASE in
usage)
  # No argument at all: the usage screen, status 0. Arguments too few for
  # the run they ask for, an unknown option or an option where it does not
  # belong: one line on stderr saying what is missing, the usage screen,
  # status 2. No file is made or changed.
  printf 'keep' >inc.h
  printf 'keep' >man.doc
  while IFS='|' read -r args status message; do
    # shellcheck disable=SC2086
    run "$PROGRAM" $args
    expect_status "$status"
    head -n 10 out >usage.head
    expect_file_bytes usage.head '\nUSAGE:\n   QUILLO <input file> <output file 1> <output file 2> <printer> <text>\n      <input file>..... TCXL ASCII help file\n      <output file 1>.. include file for program with help identifiers\n      <output file 2>.. program documentation manual\n      <printer>........ (E)pson (I)BM PRO (H)ewlet Packerd Laser Jet\n      <text>........... Page header text\n\n   QUILLO myprog.asc myprog.h myprog.doc E MY PROGRAM DOCUMENTATION Ver 2.1\n'
    grep -qx 'AUTHOR:' out || fail "[$args] no AUTHOR: line"
    grep -qx 'NOTICE: (Version 1.01)' out || fail "[$args] no NOTICE line"
    [ "$(sed -n '/^AUTHOR:$/,/^NOTICE/p' out | grep -c '^   [^ ]')" -eq 3 ] || fail "not three contact lines"
    [ "$(sed -n '/^NOTICE/,/^$/p' out | grep -c '^   [^ ]')" -eq 6 ] || fail "not six notice lines"
    grep -q '^   --check <help file>\.\.\.' out || fail "[$args] no options after the usage screen"
    if [ -z "$message" ]; then
      [ ! -s err ] || fail "[$args] wrote to stderr: $(cat err)"
    else
      expect_file_bytes err "quillo: $message\n"
    fi
    expect_file_bytes inc.h 'keep'
    expect_file_bytes man.doc 'keep'
    rm -f out err usage.head expected.bytes
    [ "$(ls | sort | tr '\n' ' ')" = "help.asc inc.h man.doc " ] || fail "[$args] files created: $(ls)"
  done <<'CASES'
|0|
help.asc|2|no output files given
help.asc inc.h|2|no manual given
help.asc inc.h man.doc|2|no printer letter given
--quiet|2|no help file given
--|2|no help file given
--quiet help.asc inc.h --quiet man.doc|2|no printer letter given
--check|2|--check needs a help file
--quiet --check|2|--check needs a help file
--html|2|--html needs a page and a help file
--html page.html|2|--html needs a page and a help file
--chek help.asc|2|unknown option '--chek'
--versoin|2|unknown option '--versoin'
-x help.asc inc.h man.doc E|2|unknown option '-x'
help.asc -q inc.h man.doc E|2|unknown option '-q'
help.asc inc.h man.doc --check E|2|--check stands first, before the files
help.asc --lang de inc.h man.doc E|2|--lang is an option of --html
--lang de help.asc inc.h man.doc E|2|--lang is an option of --html
--check --html page.html help.asc|2|--check and --html are two runs: give one of them
CASES
  # --quiet among the run's files, before the printer letter; after it,
  # and after "--", a word is a title word or a file.
  run "$PROGRAM" help.asc --quiet inc.h man.doc E T
  expect_status 0
  [ -s inc.h ] && [ -s man.doc ] && [ ! -e ./--quiet ] || fail "--quiet among the files"
  run "$PROGRAM" help.asc inc.h man.doc E --quiet -x
  expect_status 0
  grep -a -q -- '--quiet -x' man.doc || fail "title words after the letter are not taken as they stand"
  printf 'keep' >inc.h
  printf 'keep' >man.doc
  # The usage screen, --help and --version that cannot be written: status
  # 1 and the reason.
  if [ -w /dev/full ]; then
    for args in "" "--help" "--version" "help.asc"; do
      # shellcheck disable=SC2086
      "$PROGRAM" $args </dev/null >/dev/full 2>err
      status=$?
      expect_status 1
      expect_file_bytes err "$( [ "$args" = help.asc ] && printf 'quillo: no output files given\\n')quillo: write error: No space left on device\n"
    done
  fi
  rm -f err expected.bytes
  ;;
missing_help)
  # The help file is opened before anything is deleted: a help file that
  # does not open costs no file.
  printf 'old' >inc.h
  printf 'old' >man.doc
  run "$PROGRAM" nothere.asc inc.h man.doc E
  expect_status 1
  expect_file_bytes out '\n\nInput help file not found\n\n'
  expect_file_bytes inc.h 'old'
  expect_file_bytes man.doc 'old'
  ;;
include_uncreatable)
  printf 'old' >man.doc
  run "$PROGRAM" help.asc nodir/inc.h man.doc E
  expect_status 1
  expect_file_bytes out '\n\nInput header file name not found\n\n'
  # Nothing at an output's name is touched before the run is complete.
  expect_file_bytes man.doc 'old'
  expect_absent nodir
  ;;
missing_definition)
  # The printer argument's first character picks the file, case-sensitive;
  # the message names the path in the program's own directory.
  install_copy "$WORK/nodefs" none
  for pair in "E:EPSON.PRT" "Epson:EPSON.PRT" "H:HPLJSII.PRT" "HP:HPLJSII.PRT" "e:IBMPRO.PRT" \
      "h:IBMPRO.PRT" "I:IBMPRO.PRT" "X:IBMPRO.PRT" ":IBMPRO.PRT"; do
    letter=${pair%%:*}
    name=${pair#*:}
    printf 'old' >man.doc
    run "$WORK/nodefs/quillo" help.asc inc.h man.doc "$letter"
    expect_status 255
    # The second place it looked in follows.
    expect_file_bytes err "Unable to open Printer Definition File $WORK/nodefs/$name: No such file or directory\nquillo: also looked in $WORK/nodefs/../share/quillo/$name\n"
    # The definition is read before any output is made: the old manual
    # stays, and nothing else is left.
    expect_file_bytes man.doc 'old'
    expect_absent inc.h
  done
  ;;
share_fallback)
  # Not beside the program: ../share/quillo/ beside its directory.
  install_copy "$WORK/prefix/bin" none
  mkdir -p "$WORK/prefix/share/quillo"
  head -c 1012 /dev/zero >"$WORK/prefix/share/quillo/IBMPRO.PRT"
  run "$WORK/prefix/bin/quillo" help.asc inc.h man.doc I
  expect_status 0
  expect_file_bytes inc.h '#define H_Main_Menu    1\r\n'
  [ -s man.doc ] || fail "no manual"
  # The program's own directory comes first.
  head -c 1011 /dev/zero >"$WORK/prefix/bin/IBMPRO.PRT"
  run "$WORK/prefix/bin/quillo" help.asc inc.h man.doc I
  expect_status 255
  grep -qF "Unable to read Printer Definition File $WORK/prefix/bin/IBMPRO.PRT" err ||
    fail "$(cat err)"
  ;;
manual_unopenable)
  run "$PROGRAM" help.asc inc.h nodir/man.doc E
  expect_status 255
  expect_file_bytes err "Can't open specified device or file -- nodir/man.doc: No such file or directory\n"
  expect_absent nodir
  [ ! -s out ] || fail "wrote to stdout"
  ;;
output_is_input)
  # Nothing is deleted when an output names the help file, by its own
  # name, another path or a link.
  cp help.asc original.asc
  ln -s help.asc link.asc
  ln help.asc hard.asc
  printf 'old' >man.doc
  for args in "help.asc help.asc man.doc" "help.asc inc.h help.asc" "help.asc ./help.asc man.doc" \
      "help.asc link.asc man.doc" "help.asc inc.h hard.asc" "link.asc help.asc man.doc"; do
    # shellcheck disable=SC2086
    run "$PROGRAM" $args E
    expect_status 1
    expect_file_bytes out '\n\nOutput file would overwrite the input file\n\n'
    cmp -s help.asc original.asc || fail "output_is_input ($args): help file changed"
    expect_file_bytes man.doc 'old'
  done
  ;;
output_is_definition)
  install_copy "$WORK/bin2"
  head -c 2000 /dev/urandom >"$WORK/bin2/EPSON.PRT"
  cp "$WORK/bin2/EPSON.PRT" epson.saved
  for args in "help.asc inc.h $WORK/bin2/EPSON.PRT" "help.asc $WORK/bin2/EPSON.PRT man.doc"; do
    # shellcheck disable=SC2086
    run "$WORK/bin2/quillo" $args E
    expect_status 1
    expect_file_bytes out '\n\nOutput file would overwrite the printer definition file\n\n'
    cmp -s "$WORK/bin2/EPSON.PRT" epson.saved || fail "definition changed"
  done
  # A definition that another letter selects is still needed: refused as
  # well, beside the program and in ../share/quillo/.
  for def in IBMPRO.PRT HPLJSII.PRT; do
    cp "$WORK/bin2/$def" saved.prt
    run "$WORK/bin2/quillo" help.asc inc.h "$WORK/bin2/$def" E
    expect_status 1
    expect_file_bytes out '\n\nOutput file would overwrite the printer definition file\n\n'
    cmp -s "$WORK/bin2/$def" saved.prt || fail "$def changed"
  done
  mkdir -p "$WORK/share/quillo"
  printf 'keep' >"$WORK/share/quillo/EPSON.PRT"
  run "$WORK/bin2/quillo" help.asc "$WORK/share/quillo/EPSON.PRT" man.doc I
  expect_status 1
  expect_file_bytes "$WORK/share/quillo/EPSON.PRT" 'keep'
  ;;
outputs_same)
  printf 'old' >inc.h
  ln inc.h hard.h
  for args in "help.asc inc.h inc.h" "help.asc inc.h hard.h" "help.asc new.h new.h"; do
    # shellcheck disable=SC2086
    run "$PROGRAM" $args E
    expect_status 1
    expect_file_bytes out '\n\nBoth output files name the same file\n\n'
    expect_file_bytes inc.h 'old'
  done
  # Two different names of one device are no conflict.
  run "$PROGRAM" help.asc /dev/null /dev/../dev/null E
  expect_status 0
  [ -c /dev/null ] || fail "/dev/null is no longer a device"
  ;;
source_date_epoch)
  printf 'old' >inc.h
  for value in "" "abc" "-1" "+5" " 5" "5 " "1e5" "0x10" "253402300800" "99999999999999999999999"; do
    SOURCE_DATE_EPOCH=$value run "$PROGRAM" help.asc inc.h man.doc E
    expect_status 1
    if [ -z "$value" ]; then
      expect_file_bytes err 'Invalid SOURCE_DATE_EPOCH\nquillo: SOURCE_DATE_EPOCH is empty\n'
    else
      expect_file_bytes err "Invalid SOURCE_DATE_EPOCH\nquillo: SOURCE_DATE_EPOCH \"$(printf '%.60s' "$value")\" is not a whole number of seconds from 0 to 253402300799\n"
    fi
    expect_file_bytes inc.h 'old'
  done
  # Bytes outside printable ASCII are shown as \xNN.
  SOURCE_DATE_EPOCH=$(printf '1\0332\303\274') run "$PROGRAM" help.asc inc.h man.doc E
  expect_status 1
  expect_file_bytes err 'Invalid SOURCE_DATE_EPOCH\nquillo: SOURCE_DATE_EPOCH "1\\x1B2\\xC3\\xBC" is not a whole number of seconds from 0 to 253402300799\n'
  for value in 0 0000700000000 253402300799; do
    SOURCE_DATE_EPOCH=$value run "$PROGRAM" help.asc inc.h man.doc E
    expect_status 0
  done
  # Checked after the argument count: the usage screen wins.
  SOURCE_DATE_EPOCH=abc run "$PROGRAM" help.asc
  expect_status 2
  ;;
help_is_directory)
  mkdir helpdir
  run "$PROGRAM" helpdir inc.h man.doc I
  expect_status 1
  expect_file_bytes err 'Error reading helpdir: Is a directory\n'
  # The failed run leaves neither output.
  expect_absent inc.h man.doc
  ;;
include_write_error)
  [ -w /dev/full ] || { echo "SKIP: no /dev/full"; exit 77; }
  # A failure found when the file is closed, and one found while it is
  # written (more than a buffer of identifiers) both give the reason.
  i=0
  while [ $i -lt 2000 ]; do
    printf '*B%d,Topic number %d\r\n' $i $i
    i=$((i + 1))
  done >many.asc
  printf '*E\r\n' >>many.asc
  for help in help.asc many.asc; do
    run "$PROGRAM" $help /dev/full man.doc I
    expect_status 1
    expect_file_bytes err 'Error writing /dev/full: No space left on device\n'
    # The manual without its index is removed with the failed run.
    expect_absent man.doc
    [ -c /dev/full ] || fail "/dev/full is no longer a device"
  done
  ;;
device_kept)
  # A device is never deleted, and a manual on one is written.
  run "$PROGRAM" help.asc inc.h /dev/null I
  expect_status 0
  [ -c /dev/null ] || fail "/dev/null is no longer a device"
  expect_file_bytes inc.h '#define H_Main_Menu    1\r\n'
  ;;
*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac

finish
