# The shell tests' helpers, sourced by every test script (POSIX sh where
# the script is; the scripts of the built quillo are bash).
#
# quillo_setup (for the runs of the built quillo): with QUILLO and CASE set,
# makes QUILLO an absolute path, sets BIN_DIR (the program's directory),
# WORK (a fresh directory, the current one, removed at exit) and PROGRAM
# (the program to run, with its built definitions beside it).

failures=0
# fail TEXT: one failed check, said; the test goes on.
fail() {
  echo "FAIL: ${CASE:+$CASE: }$*"
  failures=$((failures + 1))
}

# make_work NAME: work, a fresh temporary directory, removed at exit.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || exit 1
  trap 'rm -rf "$work"' EXIT
}

# require_tools TOOL...: ends the test as skipped (status 77) when one of
# the tools is not installed.
require_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
}

quillo_setup() {
  BIN_DIR=$(cd "$(dirname "$QUILLO")" && pwd)
  QUILLO=$BIN_DIR/$(basename "$QUILLO") # the runs happen elsewhere
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillo-test-XXXXXX")
  trap 'chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
  cd "$WORK" || exit 1

  # Generous: a sanitizer build on a slow machine; a hang still fails.
  TIME_LIMIT=240

  # The built definition files, beside the program. A build without them is
  # broken: the runs would test nothing, so the test fails at once.
  DEFINITION_FILES="EPSON.PRT IBMPRO.PRT HPLJSII.PRT"
  for name in $DEFINITION_FILES; do
    if [ ! -f "$BIN_DIR/$name" ]; then
      echo "FAIL: $CASE: the build has no $name beside $QUILLO"
      exit 1
    fi
  done
  PROGRAM=$QUILLO
}

# run ARGS...: runs the program with stdin from /dev/null and a time limit;
# sets status, and out and err (stdout and stderr as files).
run() {
  timeout "$TIME_LIMIT" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  [ "$status" -ne 124 ] || fail "no end within $TIME_LIMIT s: $*"
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "status $status, expected $1 (stderr: $(head -c 600 "$WORK/err"))"
}

# expect_file_bytes FILE TEXT: FILE holds exactly the bytes of printf TEXT.
expect_file_bytes() {
  printf "$2" >"$WORK/expected.bytes"
  cmp -s "$1" "$WORK/expected.bytes" ||
    fail "$1 holds $(od -c "$1" | head -4), expected $(od -c "$WORK/expected.bytes" | head -4)"
}

expect_absent() {
  for f in "$@"; do
    [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f exists"
  done
}

# expect_listing NAMES: the work directory holds exactly these names.
expect_listing() {
  local have want
  have=$(ls -A | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$have" = "$want" ] || fail "the directory holds [$have], expected [$want]"
}

# sums FILE...: the checksums of the files, one line each.
sums() { cksum "$@" 2>&1; }

# expect_message TEXT [WHY]: the documenter's message on stdout ("\n%s\n"
# around a text that has its own newlines); on stderr "quillo: WHY", or
# nothing.
expect_message() {
  expect_file_bytes out "\n\n$1\n\n"
  if [ $# -gt 1 ]; then
    printf 'quillo: %s\n' "$2" >expected.err
    cmp -s err expected.err || fail "stderr holds [$(head -c 300 err)], expected [quillo: $2]"
    rm -f expected.err
  else
    [ ! -s err ] || fail "stderr: $(head -c 300 err)"
  fi
}

# install_copy DIR [none]: a copy of the program in DIR with the built
# definition files beside it, or with none when the second argument is
# "none".
install_copy() {
  mkdir -p "$1"
  cp "$QUILLO" "$1/quillo"
  [ "${2:-}" != none ] || return 0
  for name in $DEFINITION_FILES; do
    cp "$BIN_DIR/$name" "$1/$name"
  done
}

# as_unprivileged CMD ARGS...: runs a command as a user that file
# permissions apply to: the caller itself when it is not root, else nobody.
# Returns 126 when there is no way to do so.
as_unprivileged() {
  if [ "$(id -u)" -ne 0 ]; then
    "$@"
  elif setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  elif su -s /bin/sh -c true nobody 2>/dev/null; then
    # "--": the command's own options are not su's.
    su -s /bin/sh -c '"$0" "$@"' nobody -- "$@"
  else
    return 126
  fi
}

# term_while_reading OPTION OUTPUT: runs the program with OPTION OUTPUT on
# slow.hlp, a help FIFO that gives one topic and stays open, and sends it
# SIGTERM once it has made its new file beside OUTPUT, or after 0.3 s for
# an output that is made only at the end. The run must end with status
# 143; slow.hlp, out and err stay in the directory.
term_while_reading() {
  local pid tries=0
  mkfifo slow.hlp
  "$PROGRAM" "$1" "$2" slow.hlp </dev/null >out 2>err &
  pid=$!
  exec 3>slow.hlp
  printf '*B1,Main Menu\r\ntext\r\n' >&3
  while [ "$tries" -lt 30 ] && ! ls -A | grep -q "^\.$2\."; do
    tries=$((tries + 1))
    sleep 0.01
  done
  kill -TERM $pid
  wait $pid
  status=$?
  exec 3>&-
  [ "$status" -eq $((128 + 15)) ] || fail "status $status after SIGTERM, not 143"
}

# expect_definitions_refused OPTION: the copy in $WORK/bin, given each of
# its printer definitions as the output of OPTION, refuses it and changes
# none of them.
expect_definitions_refused() {
  local saved definition
  saved=$(sums "$WORK"/bin/*.PRT)
  for definition in EPSON.PRT HPLJSII.PRT IBMPRO.PRT; do
    run "$WORK/bin/quillo" "$1" "$WORK/bin/$definition" cardwren.hlp
    expect_status 1
    expect_message 'Output file would overwrite the printer definition file' \
      "$WORK/bin/$definition is the printer definition $WORK/bin/$definition"
  done
  [ "$(sums "$WORK"/bin/*.PRT)" = "$saved" ] || fail "a definition changed"
}

# The end of a test script: 0 when every check passed, else 1.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$CASE: $failures failure(s)"
    exit 1
  fi
  echo "$CASE: ok"
  exit 0
}
