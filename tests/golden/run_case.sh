#!/usr/bin/env bash
# Runs one golden case: run_case.sh QUILLO CASEDIR
#
# CASEDIR holds input.hlp, args (the arguments after the help file's name:
# include file, manual, printer letter, title words), expected.h and
# expected.manual.  quillo runs in a fresh temporary directory with the
# clock pinned and no keys waiting; both outputs must match byte for byte.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 QUILLO CASEDIR" >&2
  exit 2
fi
quillo=$1
case_dir=$2
# The run happens in a temporary directory: make relative paths absolute.
case "$quillo" in /*) ;; *) quillo=$PWD/$quillo ;; esac
case "$case_dir" in /*) ;; *) case_dir=$PWD/$case_dir ;; esac
case_name=$(basename "$case_dir")

for f in input.hlp args expected.h expected.manual; do
  if [ ! -f "$case_dir/$f" ]; then
    echo "$case_name: missing $f" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-golden.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
cp "$case_dir/input.hlp" "$work/input.hlp"

read -r -a args < "$case_dir/args"
if [ ${#args[@]} -lt 3 ]; then
  echo "$case_name: args needs at least the include file, the manual and the printer" >&2
  exit 2
fi
include_name=${args[0]}
manual_name=${args[1]}

(cd "$work" && SOURCE_DATE_EPOCH=699804429 "$quillo" input.hlp "${args[@]}" \
  </dev/null >"$work/.stdout" 2>"$work/.stderr")
status=$?

failed=0
if [ $status -ne 0 ]; then
  echo "$case_name: quillo exited with status $status (expected 0)"
  echo "--- stdout:"; cat "$work/.stdout"
  echo "--- stderr:"; cat "$work/.stderr"
  failed=1
fi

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
  offset=$(cmp "$expected" "$actual" 2>/dev/null | sed -n 's/.* byte \([0-9]*\),.*/\1/p')
  if [ -z "$offset" ]; then
    # One file is a prefix of the other.
    offset=$(( exp_size < act_size ? exp_size : act_size ))
  else
    offset=$(( offset - 1 ))    # cmp counts from 1
  fi
  echo "  first difference at offset $offset (counted from 0)"
  start=$(( offset > 48 ? offset - 48 : 0 ))
  start=$(( start - start % 16 ))
  echo "--- expected, from offset $start:"
  od -A d -t x1z -j "$start" -N 128 -v "$expected"
  echo "--- actual, from offset $start:"
  od -A d -t x1z -j "$start" -N 128 -v "$actual"
  return 1
}

compare "include file" "$case_dir/expected.h" "$work/$include_name" || failed=1
compare "manual" "$case_dir/expected.manual" "$work/$manual_name" || failed=1

if [ $failed -ne 0 ]; then
  exit 1
fi
echo "$case_name: ok"
