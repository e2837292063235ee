#!/bin/bash
# The mistakes people make at a shell, on the built quillo: arguments
# shifted or swapped, two spellings of one new file, an output that is a
# help source, a run that fails or is killed after making its outputs,
# numbers too wide for their fields. Each case checks the status, the
# message, and by checksum that every input is as it was.
#
#   safety.sh QUILLO CASE
set -u

QUILLO=$1
CASE=$2
. "$(dirname "$0")/../lib.sh"
quillo_setup
export SOURCE_DATE_EPOCH=699804429 # Thursday 5 March 1992, 14:07:09

printf '*B1,Main Menu\r\nThe main menu.\r\n*E\r\n*B2,Open Box\r\nOpening.\r\n*E\r\n' >cardwren.hlp

case $CASE in
shifted_arguments)
  # The help file named third: when the first name does not exist, nothing
  # is deleted; when it does (an earlier run's include file), the help
  # source is refused as an output.
  before=$(sums cardwren.hlp)
  run "$PROGRAM" out.h out.doc cardwren.hlp E T
  expect_status 1
  expect_message 'Input help file not found' 'out.h: No such file or directory'
  [ "$(sums cardwren.hlp)" = "$before" ] || fail "cardwren.hlp changed"
  expect_absent out.h out.doc
  run "$PROGRAM" cardbx.hlp out.h out.doc E T
  expect_status 1
  expect_message 'Input help file not found' 'cardbx.hlp: No such file or directory'
  run "$PROGRAM" cardwren.hlp out.h out.doc E T
  expect_status 0
  saved=$(sums cardwren.hlp out.h out.doc)
  run "$PROGRAM" out.h out.doc cardwren.hlp E T
  expect_status 1
  expect_message 'Output file cardwren.hlp holds help topics; it is not overwritten'
  [ "$(sums cardwren.hlp out.h out.doc)" = "$saved" ] || fail "a file changed"
  ;;

swapped_arguments)
  # The help file named as the include file after an earlier run: refused,
  # and not one file changes.
  run "$PROGRAM" cardwren.hlp cardwren.h cardwren.doc E T
  expect_status 0
  saved=$(sums cardwren.hlp cardwren.h cardwren.doc)
  run "$PROGRAM" cardwren.h cardwren.hlp cardwren.doc E T
  expect_status 1
  expect_message 'Output file cardwren.hlp holds help topics; it is not overwritten'
  [ "$(sums cardwren.hlp cardwren.h cardwren.doc)" = "$saved" ] || fail "a file changed"
  # Regenerating the outputs is never refused: nothing quillo writes holds
  # a topic line.
  run "$PROGRAM" cardwren.hlp cardwren.h cardwren.doc E T
  expect_status 0
  [ "$(sums cardwren.hlp cardwren.h cardwren.doc)" = "$saved" ] || fail "the outputs came out different"
  ;;

new_file_spellings)
  # Two spellings of one file that does not exist yet: through ".", "..",
  # a link to the directory, a link that leads nowhere. The manual
  # would have replaced the include file.
  mkdir dir
  ln -s dir linkdir
  ln -s dir/target.h dangling.h
  before=$(sums cardwren.hlp)
  for pair in "out.h ./out.h" "out.h ../$(basename "$WORK")/out.h" "dir/out.h linkdir/out.h" \
      "dir/./out.h dir/../dir/out.h" "dangling.h dir/target.h" "dir/target.h dangling.h"; do
    # shellcheck disable=SC2086
    run "$PROGRAM" cardwren.hlp $pair E T
    expect_status 1
    expect_message 'Both output files name the same file' "${pair% *} and ${pair#* } are one file"
    expect_absent out.h dir/out.h dir/target.h
  done
  # The help file and an output under two spellings: the same message as
  # for an existing file, nothing lost.
  run "$PROGRAM" ./cardwren.hlp inc.h ../"$(basename "$WORK")"/cardwren.hlp E T
  expect_status 1
  expect_message 'Output file would overwrite the input file' \
    "../$(basename "$WORK")/cardwren.hlp is the help file ./cardwren.hlp"
  [ "$(sums cardwren.hlp)" = "$before" ] || fail "cardwren.hlp changed"
  # Different names in one directory, or one name in two directories, are
  # two files.
  run "$PROGRAM" cardwren.hlp out.h out.doc E T
  expect_status 0
  run "$PROGRAM" cardwren.hlp out.h dir/out.h E T
  expect_status 0
  [ -s out.h ] && [ -s dir/out.h ] || fail "the two outputs were not written"
  # One device under two spellings is no conflict.
  run "$PROGRAM" cardwren.hlp /dev/null /dev/./null E T
  expect_status 0
  ;;

topics_refused)
  # An existing output that holds a topic line ("*B" at the start of the
  # file or of a line, in its first 64 KiB, links followed) is refused,
  # the include file first; anything else is replaced.
  cp cardwren.hlp other.hlp
  ln -s other.hlp link.h
  printf 'text\n*B3,Late\n' >late.doc
  before=$(sums cardwren.hlp other.hlp late.doc)
  for args in "other.hlp out.doc:other.hlp" "out.h other.hlp:other.hlp" \
      "other.hlp late.doc:other.hlp" "out.h late.doc:late.doc" "link.h out.doc:link.h"; do
    names=${args%%:*}
    # shellcheck disable=SC2086
    run "$PROGRAM" cardwren.hlp $names E T
    expect_status 1
    expect_message "Output file ${args#*:} holds help topics; it is not overwritten"
    [ "$(sums cardwren.hlp other.hlp late.doc)" = "$before" ] || fail "$names: a file changed"
    expect_absent out.h out.doc
  done
  # Not a topic line: "*B" inside a line, "*b", a topic line after the
  # first 64 KiB.
  printf 'say *B1,x here\n*b2,y\n' >inline.h
  { head -c 65536 /dev/zero | tr '\0' x; printf '\n*B1,Far\n'; } >far.doc
  run "$PROGRAM" cardwren.hlp inline.h far.doc E T
  expect_status 0
  grep -q 'define H_Main_Menu' inline.h || fail "inline.h was not replaced"
  ;;

failed_run_cleanup)
  # A run that fails, or is ended by a signal, removes the files it made
  # (the new include file and manual beside their names); what stood at
  # the names stays as it was.
  install_copy "$WORK/bin" none
  printf 'old h' >inc.h
  run "$WORK/bin/quillo" cardwren.hlp inc.h man.doc E T
  expect_status 255
  expect_file_bytes inc.h 'old h'
  expect_absent man.doc
  # An include file that is a link: written through, never removed; its
  # target stays as well.
  printf 'old' >real.h
  ln -s real.h link.h
  run "$WORK/bin/quillo" cardwren.hlp link.h man.doc E T
  expect_status 255
  [ -L link.h ] && [ -f real.h ] || fail "the link or its target was removed"
  expect_file_bytes real.h 'old'
  # Killed while it reads a help file that is still being written: the
  # files it made are gone, the old outputs stay.
  mkfifo slow.hlp
  printf 'old doc' >man.doc
  "$PROGRAM" slow.hlp inc.h man.doc E T </dev/null >out 2>err &
  pid=$!
  exec 3>slow.hlp
  printf '*B1,Main Menu\r\ntext\r\n' >&3
  for _ in $(seq 100); do [ -n "$(ls -A | grep '^\.man\.doc\.')" ] && break; sleep 0.05; done
  [ -n "$(ls -A | grep '^\.inc\.h\.')" ] && [ -n "$(ls -A | grep '^\.man\.doc\.')" ] ||
    fail "the run made no outputs beside their names: $(ls -A)"
  kill -TERM $pid
  wait $pid
  status=$?
  exec 3>&-
  [ "$status" -eq $((128 + 15)) ] || fail "status $status after SIGTERM, not 143"
  expect_file_bytes inc.h 'old h'
  expect_file_bytes man.doc 'old doc'
  [ -z "$(ls -A | grep '^\.')" ] || fail "left behind: $(ls -A | grep '^\.')"
  ;;

wide_numbers)
  # Page numbers count on past 32767; numbers of five or more digits are
  # written in full in the footer, the title, the index and the include
  # file. 53 empty lines fill a page, so 32767 pages of them put the topic,
  # which prints the last of them, on page 32768.
  { yes '' | head -n $((32767 * 53)); printf '*B12345,Far\r\ntext\r\n*E\r\n'; } >wide.hlp
  run "$PROGRAM" wide.hlp inc.h man.doc I
  expect_status 0
  expect_file_bytes inc.h '#define H_Far 12345\r\n'
  footer=$(printf '%29s\034Page:  ' '')
  grep -c -a -F "${footer}32767 " man.doc | grep -qx 1 || fail "no footer of page 32767"
  # Page 32768: the title, its blank line, the text, the gap with its rule.
  last=$(printf '     Far  (12345)\r\n     \r\n     text\r\n     \r\n     \r\n')
  grep -a -q -F "$last" man.doc || fail "the title of page 32768 is not in full"
  grep -c -a -F "${footer}32768 " man.doc | grep -qx 1 || fail "no footer of page 32768"
  grep -a -q -F -e "-3276" man.doc && fail "a page number went negative"
  index=$(printf '     Far%37s32768     12345\r\n' '')
  grep -a -q -F "$index" man.doc || fail "the index row is not in full"
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac

finish
