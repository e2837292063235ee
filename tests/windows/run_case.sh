#!/usr/bin/env bash
# One end-to-end case of the Windows build, run under the emulator:
#   run_case.sh RUNNER BUILD-DIR SOURCE-DIR CASE
#
# quillo.exe and the three definitions are copied into a fresh directory
# bin/ and run from a sibling directory run/, so the program must find its
# definitions through its own module path. The expected outputs are the
# hand-worked golden files of tests/golden/, standard error and status
# among them.
set -u
. "$(dirname "$0")/../lib.sh"
if [ $# -ne 4 ]; then
  echo "usage: $0 RUNNER BUILD-DIR SOURCE-DIR CASE" >&2
  exit 2
fi
runner=$1
build=$2
source=$3
case_name=$4
golden=$source/tests/golden

make_work quillo-win-case
work=$(cd "$work" && pwd -P)
mkdir "$work/bin" "$work/run"
cp "$build/quillo.exe" "$build/EPSON.PRT" "$build/IBMPRO.PRT" "$build/HPLJSII.PRT" "$work/bin/"
cp "$golden/codes_prn/input.hlp" "$work/run/input.hlp"
cd "$work/run" || exit 2

# quillo ARGUMENT...: runs bin/quillo.exe in run/ with the clock pinned and
# no keys; sets status, and leaves its output in ../stdout and ../stderr.
program=$work/bin/quillo.exe
quillo() {
  SOURCE_DATE_EPOCH=699804429 "$runner" "$program" "$@" \
    </dev/null >"$work/stdout" 2>"$work/stderr"
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] ||
    fail "status $status, expected $1; stdout: $(cat "$work/stdout"); stderr: $(cat "$work/stderr")"
}

# expect_golden_run: the run gave the status, the standard output and the
# standard error of the golden case codes_prn, whose help file it read;
# the C runtime writes the streams in text mode, each LF as CR LF. (The
# warnings name the help file as it was typed, input.hlp: no Windows path.)
expect_golden_run() {
  local stream
  expect_status "$(cat "$golden/codes_prn/expected.status")"
  for stream in stdout stderr; do
    if [ -f "$golden/codes_prn/expected.$stream" ]; then
      perl -pe 's/\n/\r\n/g' "$golden/codes_prn/expected.$stream"
    fi | cmp -s - "$work/$stream" ||
      fail "$stream is not the golden case's: $(od -c "$work/$stream" | head -5)"
  done
}

# same EXPECTED ACTUAL: byte for byte.
same() {
  if [ ! -f "$2" ]; then
    fail "$2 was not written"
  elif ! cmp "$1" "$2"; then
    fail "$2 differs from $1"
  fi
}

# Only these names are in run/ (sorted, one per line).
only_files() {
  local actual expected
  actual=$(ls -A | sort)
  expected=$(printf '%s\n' "$@" | sort)
  [ "$actual" = "$expected" ] || fail "run/ holds: $(echo $actual), expected: $(echo $expected)"
}

# The driver's messages go to standard output in text mode: CR LF.
expect_message() {
  printf '\r\n\r\n%s\r\n\r\n' "$1" | cmp -s - "$work/stdout" ||
    fail "stdout is not the message \"$1\": $(od -c "$work/stdout" | head -5)"
}

case $case_name in
  nul_device)
    # The manual goes to the null device: printer sequences, status 0, and
    # no file of that name appears.
    quillo input.hlp codes.h NUL E CODES TEST
    expect_golden_run
    same "$golden/codes_prn/expected.h" codes.h
    only_files input.hlp codes.h
    ;;
  nul_with_extension)
    # Windows maps NUL with any extension to the device too.
    quillo input.hlp codes.h nul.doc E CODES TEST
    expect_golden_run
    same "$golden/codes_prn/expected.h" codes.h
    only_files input.hlp codes.h
    ;;
  prn_file_in_directory)
    # A .PRN file named with a backslash path gets printer sequences.
    mkdir out
    quillo input.hlp 'out\codes.h' 'out\manual.prn' E CODES TEST
    expect_golden_run
    same "$golden/codes_prn/expected.h" out/codes.h
    same "$golden/codes_prn/expected.manual" out/manual.prn
    ;;
  doc_in_prn_directory)
    # Only the name after the last backslash counts for the .PRN rule.
    mkdir dir.prn
    quillo input.hlp codes.h 'dir.prn\manual.doc' E CODES TEST
    expect_golden_run
    same "$golden/codes_doc/expected.manual" dir.prn/manual.doc
    ;;
  outputs_same_file)
    # Two spellings of one existing file: refused before anything is
    # deleted or written.
    printf 'keep\r\n' >codes.h
    quillo input.hlp codes.h 'CODES.H' E CODES TEST
    expect_status 1
    expect_message "Both output files name the same file"
    [ "$(cat codes.h)" = "$(printf 'keep\r')" ] || fail "codes.h was changed"
    only_files input.hlp codes.h
    ;;
  output_is_input)
    quillo input.hlp codes.h '.\INPUT.HLP' E CODES TEST
    expect_status 1
    expect_message "Output file would overwrite the input file"
    same "$golden/codes_prn/input.hlp" input.hlp
    only_files input.hlp
    ;;
  output_is_definition)
    quillo input.hlp codes.h '..\BIN\epson.prt' E CODES TEST
    expect_status 1
    expect_message "Output file would overwrite the printer definition file"
    same "$build/EPSON.PRT" "$work/bin/EPSON.PRT"
    ;;
  include_is_directory)
    # A directory is never deleted; it cannot be created as the include file.
    mkdir codes.h
    quillo input.hlp codes.h manual.doc E CODES TEST
    expect_status 1
    expect_message "Input header file name not found"
    [ -d codes.h ] || fail "the directory codes.h is gone"
    ;;
  missing_definition)
    # The definition is looked for beside the program, by its Windows path.
    rm "$work/bin/HPLJSII.PRT"
    quillo input.hlp codes.h manual.doc H CODES TEST
    expect_status 255
    bin_windows="Z:$(printf '%s' "$work/bin" | tr / '\\')"
    expected="Unable to open Printer Definition File $bin_windows\\HPLJSII.PRT: No such file or directory"
    # The second place it looked in follows.
    printf '%s\r\nquillo: also looked in %s\r\n' "$expected" "$bin_windows\\../share/quillo/HPLJSII.PRT" |
      cmp -s - "$work/stderr" || fail "stderr: $(cat "$work/stderr"), expected: $expected"
    ;;
  program_directory_outside_code_page)
    # A directory name that the ANSI code page cannot spell: the program
    # still finds its definitions (by the short form of its path).
    mkdir "$work/bin-Ω"
    cp "$work/bin/"* "$work/bin-Ω/"
    program=$work/bin-Ω/quillo.exe
    rm "$work/bin/EPSON.PRT"
    quillo input.hlp codes.h manual.prn E CODES TEST
    expect_golden_run
    same "$golden/codes_prn/expected.manual" manual.prn
    ;;
  usage)
    # Too few arguments: what is missing, the usage screen, status 2.
    quillo input.hlp codes.h manual.doc
    expect_status 2
    head -n 2 "$work/stdout" | cmp -s - <(printf '\r\nUSAGE:\r\n') ||
      fail "no usage screen: $(head -n 3 "$work/stdout")"
    printf 'quillo: no printer letter given\r\n' | cmp -s - "$work/stderr" ||
      fail "stderr: $(cat "$work/stderr")"
    only_files input.hlp
    ;;
  html_page)
    # The web page through a file of its own, put in place over an earlier
    # page (which the C runtime's rename would refuse); to NUL, no file.
    quillo --html page.html input.hlp CODES
    expect_status 0
    grep -q '<title>CODES</title>' page.html || fail "no page"
    printf '<!DOCTYPE html>old' >page.html
    quillo --html page.html input.hlp CODES
    expect_status 0
    grep -q '^</html>' page.html || fail "the old page was not replaced"
    quillo --html NUL input.hlp
    expect_status 0
    quillo --html INPUT.HLP input.hlp
    expect_status 1
    expect_message 'Output file would overwrite the input file'
    only_files input.hlp page.html
    ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$case_name: ok"
[ "$failures" -eq 0 ]
