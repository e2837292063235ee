#!/usr/bin/env bash
# Two builds of quillo side by side on the benchmark inputs: the same bytes
# out (include file, manual, status), interleaved wall times and, on the
# 10 MB input, the instructions valgrind counts (a figure that does not move
# with the machine's load).
#   bench/compare_builds.sh OLD_BUILD NEW_BUILD
# RUNS (default 7) runs of each after a warm-up; files in BENCH_DIR (default
# a fresh directory under /tmp), removed at the end.
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
runs=${RUNS:-7}
work=$(mktemp -d "${BENCH_DIR:-/tmp}/quillo-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=699804429

# Median wall time of one run of the given build on the input, over the
# runs; the two builds take turns.
seconds() {
  printf '%s\n' "$@" | sort -g | sed -n "$(((${#@} + 1) / 2))p"
}
run_once() {
  rm -f "$work/out.h" "$work/out.doc"
  local start end
  start=$(date +%s%N)
  "$1/quillo" "$2" "$work/out.h" "$work/out.doc" E BENCHMARK </dev/null >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "($end - $start) / 1000000000" | bc -l
}

printf '%-8s %9s %10s %10s %8s\n' input topics "old s" "new s" "new/old"
for c in "10 1000" "100 1000" "100 1000000"; do
  read -r mb topics <<<"$c"
  input=$work/in.hlp
  "$new/quillo-bench-gen" $((mb * 1000000)) "$topics" 10 1 >"$input"
  # The same bytes from both builds.
  for b in old new; do
    dir=${!b}
    "$dir/quillo" "$input" "$work/$b.h" "$work/$b.doc" E BENCHMARK </dev/null >/dev/null 2>&1 || true
  done
  cmp -s "$work/old.h" "$work/new.h" && cmp -s "$work/old.doc" "$work/new.doc" ||
    echo "outputs differ on $mb MB, $topics topics"
  rm -f "$work"/old.* "$work"/new.*
  run_once "$old" "$input" >/dev/null
  run_once "$new" "$input" >/dev/null
  old_times=() new_times=()
  for _ in $(seq "$runs"); do
    old_times+=("$(run_once "$old" "$input")")
    new_times+=("$(run_once "$new" "$input")")
  done
  o=$(seconds "${old_times[@]}")
  n=$(seconds "${new_times[@]}")
  printf '%-8s %9s %10.3f %10.3f %8.3f\n' "$mb MB" "$topics" "$o" "$n" "$(echo "$n / $o" | bc -l)"
  if [ "$mb" = 10 ] && command -v valgrind >/dev/null; then
    for b in old new; do
      dir=${!b}
      count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/quillo" "$input" \
        "$work/out.h" "$work/out.doc" E BENCHMARK </dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
      printf '         %s: %s instructions, %.2f per input byte\n' "$b" "$count" \
        "$(echo "$count / $(stat -c %s "$input")" | bc -l)"
    done
  fi
done
