#!/bin/bash
# The built quillo under limits on its address space (ulimit -v), as a
# careful user or a build server runs it.
#
#   memory.sh QUILLO BENCH_GEN CASE [PREVIEW]
#
# fits: the smallest limit at which the example and a 100,000-topic help
# file succeed on one processor is found by bisection; on all processors
# both succeed at every limit from 1.5 to 2 times that, in steps of 2 MB,
# with the same outputs as without a limit: the threads the program starts
# with more processors cost it hardly any memory.
# ends_cleanly: below that smallest limit, a run, a --check and an --html
# run either succeed or end with the out-of-memory message of the place
# that ran out (the topic index and its sort: "Failed to allocate memory
# for index name" on standard output, status 1; anywhere else "Out of
# memory" on standard error, status 255; --check: status 2), never by an
# abort, and leave no file of their own.
# preview: quillo-preview (PREVIEW) of the example's manual under limits
# below what it needs: success, or "Out of memory" and status 255 (or, when
# the fonts cannot be had, the font's message and status 1), never an
# abort, and no file of its own left.
# Needs three processors or more for fits (skipped, 77, with fewer).
set -u
export LC_ALL=C

QUILLO=$1
GEN=$2
CASE=$3
PREVIEW=${4:-}
. "$(dirname "$0")/../lib.sh"
quillo_setup
export SOURCE_DATE_EPOCH=699804429
EXAMPLE=$(cd "$(dirname "$0")/../../examples" && pwd)/cardwren.hlp
cp "$EXAMPLE" example.hlp
"$GEN" 10000000 100000 10 1 >many.hlp

# limited KB CMD...: the command under a limit of KB kilobytes; sets
# status, out and err.
limited() {
  local kb=$1
  shift
  (ulimit -v "$kb" && exec "$@") </dev/null >out 2>err
  status=$?
}

# smallest HELP: the smallest limit (KB, within 64) at which a run on one
# processor succeeds.
smallest() {
  local lo=1000 hi=400000 mid
  while [ $((hi - lo)) -gt 64 ]; do
    mid=$(((lo + hi) / 2))
    limited "$mid" taskset -c 0 "$PROGRAM" --quiet "$1" o.h o.doc E TITLE
    rm -f o.h o.doc
    if [ "$status" -eq 0 ]; then hi=$mid; else lo=$mid; fi
  done
  echo "$hi"
}

case $CASE in
fits)
  [ "$(nproc)" -ge 3 ] || { echo "SKIP: fewer than 3 processors"; exit 77; }
  for help in example.hlp many.hlp; do
    "$PROGRAM" --quiet "$help" want.h want.doc E TITLE </dev/null || fail "$help: no unlimited run"
    least=$(smallest "$help")
    echo "$help: $least KB on one processor"
    for ((kb = least * 3 / 2; kb <= least * 2; kb += 2048)); do
      limited "$kb" "$PROGRAM" --quiet "$help" o.h o.doc E TITLE
      if [ "$status" -ne 0 ]; then
        fail "$help: status $status at $kb KB on all processors ($least KB on one): $(head -c 300 out err)"
      elif ! cmp -s o.h want.h || ! cmp -s o.doc want.doc; then
        fail "$help: other outputs at $kb KB"
      fi
      rm -f o.h o.doc
    done
    rm -f want.h want.doc
  done
  ;;

ends_cleanly)
  # One outcome of a run under a limit: success, or the message and status
  # of the place that ran out; then the directory holds the inputs alone.
  # what: run, check or html.
  expect_clean_end() {
    local what=$1 kb=$2 index_status=1 other_status=255
    [ "$what" = check ] && index_status=2 && other_status=2
    if [ "$status" -eq 0 ]; then
      :
    elif [ "$status" -eq "$index_status" ] &&
      [ "$(cat out)" = "$(printf '\nFailed to allocate memory for index name\n')" ]; then
      :
    elif [ "$status" -eq "$other_status" ] && [ "$(tail -n 1 err)" = "Out of memory" ]; then
      :
    else
      fail "$what at $kb KB: status $status, stdout [$(head -c 200 out)], stderr [$(tail -c 300 err)]"
    fi
    rm -f o.h o.doc o.html out err
    expect_listing example.hlp many.hlp
  }
  # From the least the program needs to start at all (the loader's own
  # failure is not the program's).
  start=1000
  while limited "$start" "$PROGRAM" --version && [ "$status" -ne 0 ]; do start=$((start + 100)); done
  least=$(smallest many.hlp)
  for ((kb = start; kb < least; kb += (least - start) / 40 + 1)); do
    limited "$kb" "$PROGRAM" many.hlp o.h o.doc E TITLE
    expect_clean_end run "$kb"
    limited "$kb" "$PROGRAM" --check many.hlp
    [ "$status" -ne 1 ] || status=0 # warnings found: the check went through
    expect_clean_end check "$kb"
    limited "$((kb * 2))" "$PROGRAM" --html o.html many.hlp TITLE
    expect_clean_end html "$((kb * 2))"
  done
  ;;

preview)
  "$PROGRAM" example.hlp ex.h ex.doc E TITLE </dev/null >/dev/null 2>&1 || fail "no manual"
  start=1000
  while limited "$start" "$PREVIEW" --help && [ "$status" -ne 0 ]; do start=$((start + 250)); done
  least=$start
  while limited "$least" "$PREVIEW" ex.doc ex.pdf && [ "$status" -ne 0 ]; do
    least=$((least + 250))
    rm -f ex.pdf
  done
  [ -s ex.pdf ] || fail "no PDF at $least KB"
  rm -f ex.pdf
  for ((kb = start; kb < least; kb += 250)); do
    limited "$kb" "$PREVIEW" ex.doc ex.pdf
    # The drawing library's needs vary a little from run to run, so a run
    # just below the least limit found above may still succeed.
    if [ "$status" -eq 0 ] && [ -s ex.pdf ]; then
      rm -f ex.pdf
    elif [ "$status" -eq 255 ] && [ "$(cat err)" = "Out of memory" ]; then
      :
    elif [ "$status" -eq 1 ] && grep -q "^quillo-preview: the font" err; then
      :
    else
      fail "preview at $kb KB: status $status, stderr [$(tail -c 300 err)]"
    fi
    expect_listing example.hlp many.hlp ex.h ex.doc out err
  done
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac
finish
