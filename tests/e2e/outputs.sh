#!/bin/bash
# How the built quillo puts its outputs in place: each is written beside
# its name and takes it only once the run is complete, so that a failed or
# killed run never costs a file. Runs are held in the middle of their help
# file by reading it from a FIFO that the test writes: a run that has made
# its new files (.inc.h.XXXXXX beside inc.h) waits there until the test
# goes on, whatever the machine's speed. Each case compares checksums of
# what stood at the names before and after.
#
#   outputs.sh QUILLO CASE
set -u

QUILLO=$1
CASE=$2
. "$(dirname "$0")/../lib.sh"
quillo_setup
export SOURCE_DATE_EPOCH=699804429

printf '*B1,Main Menu\r\nThe main menu.\r\n*E\r\n*B2,Open Box\r\nOpening.\r\n*E\r\n' >help.hlp

sums() { cksum "$@" 2>&1; }

# leftovers: the names in the work directory that begin with a dot.
leftovers() { ls -A | grep '^\.' | tr '\n' ' '; }

# held_run FIFO ARGS...: starts quillo on the help FIFO with ARGS after it,
# writes its first topic, and returns once the run has made both its new
# files (pid in held). The FIFO stays open for writing on descriptor 3.
held_run() {
  local fifo=$1
  shift
  mkfifo "$fifo"
  "$PROGRAM" "$fifo" "$@" </dev/null >held.out 2>held.err &
  held=$!
  exec 3>"$fifo"
  printf '*B1,Held\r\ntext\r\n' >&3
  local tries
  for tries in $(seq 400); do
    [ -n "$(ls -A | grep '^\.inc\.h\.')" ] && [ -n "$(ls -A | grep '^\.man\.doc\.')" ] && return 0
    sleep 0.05
  done
  fail "the held run made no new files: $(ls -A)"
}

# held_kill: ends the held run with SIGTERM; status 143.
held_kill() {
  kill -TERM "$held"
  wait "$held"
  local got=$?
  exec 3>&-
  [ "$got" -eq 143 ] || fail "the held run ended with $got, not 143"
}

case $CASE in
two_runs)
  # A run on a slow pipe is killed after a second run on the same outputs
  # has finished: the second run's outputs stay as it wrote them.
  held_run slow.hlp inc.h man.doc E T
  run "$PROGRAM" help.hlp inc.h man.doc E T
  expect_status 0
  after=$(sums inc.h man.doc)
  held_kill
  [ "$(sums inc.h man.doc)" = "$after" ] || fail "the killed run changed the other run's outputs"
  expect_file_bytes inc.h '#define H_Main_Menu    1\r\n#define H_Open_Box    2\r\n'
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
  ;;

copied_during_run)
  # A file copied to an output's name while a run goes on, then the run is
  # killed: the copied file stays. The old include file stays too.
  printf 'old include\r\n' >inc.h
  before=$(sums inc.h)
  held_run slow.hlp inc.h man.doc E T
  cp help.hlp man.doc
  copied=$(sums man.doc)
  held_kill
  [ "$(sums man.doc)" = "$copied" ] || fail "the copied file changed"
  [ "$(sums inc.h)" = "$before" ] || fail "the old include file changed"
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
  ;;

failed_run)
  # The manual's directory is full (a run on /dev/full as the include
  # file): nothing at the names changes, and the run says why.
  printf 'old manual' >man.doc
  before=$(sums man.doc)
  run "$PROGRAM" help.hlp /dev/full man.doc E T
  expect_status 1
  expect_file_bytes err 'Error writing /dev/full: No space left on device\n'
  [ "$(sums man.doc)" = "$before" ] || fail "the old manual changed"
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
  ;;

replaced)
  # A replaced file keeps its permission bits; a new one gets a plain
  # create's mode. A link is written through and stays. A hard link to the
  # old file keeps the old content. A directory is refused before anything
  # is made.
  printf 'old' >man.doc
  chmod 640 man.doc
  ln man.doc hard.doc
  mkdir real
  printf 'old h' >real/inc.h
  ln -s real/inc.h inc.h
  (umask 077 && exec "$PROGRAM" help.hlp inc.h man.doc E T) </dev/null >out 2>err
  status=$?
  expect_status 0
  [ "$(stat -c %a man.doc)" = 640 ] || fail "the replaced manual has mode $(stat -c %a man.doc)"
  [ "$(stat -c %a real/inc.h)" = 644 ] || fail "the replaced include file has mode $(stat -c %a real/inc.h)"
  [ -L inc.h ] || fail "the link inc.h was replaced"
  expect_file_bytes real/inc.h '#define H_Main_Menu    1\r\n#define H_Open_Box    2\r\n'
  expect_file_bytes hard.doc 'old'
  (umask 077 && exec "$PROGRAM" help.hlp new.h new.doc E T) </dev/null >out 2>err
  [ "$(stat -c %a new.h) $(stat -c %a new.doc)" = "600 600" ] ||
    fail "new outputs have modes $(stat -c %a new.h) $(stat -c %a new.doc) under umask 077"
  mkdir dir.doc
  before=$(sums inc.h real/inc.h)
  run "$PROGRAM" help.hlp inc.h dir.doc E T
  expect_status 255
  expect_file_bytes err "Can't open specified device or file -- dir.doc: Is a directory\n"
  [ "$(sums inc.h real/inc.h)" = "$before" ] || fail "the include file changed"
  [ -z "$(ls -A dir.doc)" ] || fail "dir.doc got $(ls -A dir.doc)"
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
  [ -z "$(ls -A real | grep '^\.')" ] || fail "left behind in real: $(ls -A real)"
  ;;

descriptors)
  # The names of the process's own descriptors are written through them:
  # /dev/stdout appends to a log opened for appending, neither truncated
  # nor replaced; /dev/fd/N likewise.
  "$PROGRAM" help.hlp want.h want.doc E T </dev/null >/dev/null 2>&1
  printf 'first line\n' >log
  "$PROGRAM" help.hlp /dev/stdout man.doc E T </dev/null >>log 2>err
  status=$?
  expect_status 0
  "$PROGRAM" help.hlp inc.h /dev/fd/5 E T </dev/null 5>>log 2>err
  status=$?
  expect_status 0
  { printf 'first line\n'; cat want.h want.doc; } >want.log
  cmp -s log want.log || fail "the log is not its first line, the include file and the manual"
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
  ;;

long_name)
  # An output whose name is as long as a name may be, so that no dot and
  # six characters fit beside it: the new file takes a name of the
  # program's own, and the output its name.
  long=$(printf 'n%.0s' $(seq 251)).doc
  printf 'old' >"$long"
  run "$PROGRAM" help.hlp inc.h "$long" E T
  expect_status 0
  grep -a -q 'Main Menu' "$long" || fail "the long-named manual was not replaced"
  [ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
  ;;

closed_streams)
  # Standard output and error closed: no output takes their place, so the
  # warnings go nowhere and the outputs are what a run with them open
  # writes.
  printf '*B1,Main Menu\r\n%s\r\n*E\r\n' "$(printf 'x%.0s' $(seq 100))" >wide.hlp
  "$PROGRAM" wide.hlp want.h want.doc E T </dev/null >/dev/null 2>&1
  "$PROGRAM" wide.hlp inc.h man.doc E T </dev/null 1>&- 2>&-
  status=$?
  expect_status 0
  cmp -s inc.h want.h && cmp -s man.doc want.doc || fail "the outputs differ with the streams closed"
  grep -q warning inc.h man.doc && fail "a warning went into an output"
  ;;

in_place)
  # A directory that takes no new file, with an existing manual that may
  # be written: the manual is written in place, as the last resort.
  chmod 755 "$WORK"
  mkdir -m 777 rw
  cp help.hlp rw/help.hlp
  mkdir ro
  printf 'old' >ro/man.doc
  chmod 666 ro/man.doc
  chmod 555 ro
  as_unprivileged test -w ro/man.doc
  case $? in
  126) echo "SKIP: cannot run as an unprivileged user"; exit 77 ;;
  esac
  as_unprivileged touch ro/probe 2>/dev/null && { echo "SKIP: permissions do not apply"; exit 77; }
  (cd rw && as_unprivileged "$PROGRAM" help.hlp inc.h ../ro/man.doc E T </dev/null >../out 2>../err)
  status=$?
  expect_status 0
  grep -a -q 'Main Menu' ro/man.doc || fail "the manual was not written in place"
  [ "$(ls -A ro)" = man.doc ] || fail "ro holds $(ls -A ro)"
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac
finish
