#!/usr/bin/env bash
# Runs one golden case: run_case.sh [--crlf-streams] QUILLO CASEDIR
#
# CASEDIR holds input.hlp, args (the arguments after the help file's name:
# include file, manual, printer letter, title words), expected.h,
# expected.manual, expected.stderr and expected.status, and expected.stdout
# when the run writes to standard output (without it, standard output must
# stay empty). quillo runs in a fresh temporary directory with the clock
# pinned and no keys waiting; everything it gives must match byte for byte:
# both outputs, standard output, standard error and the exit status.
#
# --crlf-streams: quillo writes standard output and standard error as text
# streams that end each line in CR LF (the Windows C runtime does); each LF
# of the expected streams is then compared as CR LF.
set -u

crlf_streams=0
if [ "${1-}" = --crlf-streams ]; then
  crlf_streams=1
  shift
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--crlf-streams] QUILLO CASEDIR" >&2
  exit 2
fi
quillo=$1
case_dir=$2
# The run happens in a temporary directory: make relative paths absolute.
case "$quillo" in /*) ;; *) quillo=$PWD/$quillo ;; esac
case "$case_dir" in /*) ;; *) case_dir=$PWD/$case_dir ;; esac
case_name=$(basename "$case_dir")

for f in input.hlp args expected.h expected.manual expected.stderr expected.status; do
  if [ ! -f "$case_dir/$f" ]; then
    echo "$case_name: missing $f" >&2
    exit 2
  fi
done
read -r expected_status <"$case_dir/expected.status"
case "$expected_status" in
  '' | *[!0-9]*)
    echo "$case_name: expected.status holds no status" >&2
    exit 2
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-golden.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cp "$case_dir/input.hlp" "$work/run/input.hlp"

read -r -a args <"$case_dir/args"
if [ ${#args[@]} -lt 3 ]; then
  echo "$case_name: args needs at least the include file, the manual and the printer" >&2
  exit 2
fi
include_name=${args[0]}
manual_name=${args[1]}

(cd "$work/run" && SOURCE_DATE_EPOCH=699804429 "$quillo" input.hlp "${args[@]}" \
  </dev/null >"$work/stdout" 2>"$work/stderr")
status=$?

# The expected form of a stream: as written, or with CR LF line ends.
expected_stream() {
  local from=$1 to=$2
  if [ ! -f "$from" ]; then
    : >"$to"
  elif [ $crlf_streams -eq 1 ]; then
    perl -pe 's/\n/\r\n/g' "$from" >"$to"
  else
    cp "$from" "$to"
  fi
}
expected_stream "$case_dir/expected.stdout" "$work/expected.stdout"
expected_stream "$case_dir/expected.stderr" "$work/expected.stderr"

# Prints the first differing offset and a window of both files around it.
compare() {
  local what=$1 expected=$2 actual=$3
  if [ ! -f "$actual" ]; then
    echo "$case_name: $what was not written ($(basename "$actual"))"
    return 1
  fi
  if cmp -s "$expected" "$actual"; then
    return 0
  fi
  local exp_size act_size line offset start
  exp_size=$(stat -c %s "$expected")
  act_size=$(stat -c %s "$actual")
  line=$(cmp "$expected" "$actual" 2>&1 | head -n 1)
  echo "$case_name: $what differs: $line"
  echo "  expected $exp_size bytes, got $act_size bytes"
  offset=$(cmp "$expected" "$actual" 2>/dev/null | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p')
  if [ -z "$offset" ]; then
    # One file is a prefix of the other.
    offset=$((exp_size < act_size ? exp_size : act_size))
  else
    offset=$((offset - 1)) # cmp counts from 1
  fi
  echo "  first difference at offset $offset (counted from 0)"
  start=$((offset > 48 ? offset - 48 : 0))
  start=$((start - start % 16))
  echo "--- expected, from offset $start:"
  od -A d -t x1z -j "$start" -N 128 -v "$expected"
  echo "--- actual, from offset $start:"
  od -A d -t x1z -j "$start" -N 128 -v "$actual"
  return 1
}

failed=0
if [ "$status" -ne "$expected_status" ]; then
  echo "$case_name: quillo exited with status $status (expected $expected_status)"
  failed=1
fi
compare "standard output" "$work/expected.stdout" "$work/stdout" || failed=1
compare "standard error" "$work/expected.stderr" "$work/stderr" || failed=1
compare "include file" "$case_dir/expected.h" "$work/run/$include_name" || failed=1
compare "manual" "$case_dir/expected.manual" "$work/run/$manual_name" || failed=1

if [ $failed -ne 0 ]; then
  exit 1
fi
echo "$case_name: ok"
