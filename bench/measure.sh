# Sourced by the benchmark scripts, which keep their outputs in $work as
# out.*. measure_once COMMAND...: removes the outputs (outside the timing),
# runs the command once with standard input from /dev/null and prints
# "seconds peak_kb": wall time taken around the command (nanoseconds), peak
# memory from /usr/bin/time. measure COMMAND...: a warm-up run, then $runs
# runs; prints "median_seconds largest_peak_kb". bench_start NAME FILE...:
# stops unless /usr/bin/time and every FILE are there, then makes $work, a
# fresh directory under BENCH_DIR (default /tmp) removed at exit, and sets
# SOURCE_DATE_EPOCH.
bench_start() {
  local name=$1 file
  shift
  [ -x /usr/bin/time ] || { echo "bench: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
  for file in "$@"; do
    [ -e "$file" ] || { echo "bench: missing $file" >&2; exit 1; }
  done
  work=$(mktemp -d "${BENCH_DIR:-/tmp}/quillo-bench-$name-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export SOURCE_DATE_EPOCH=699804429
}

measure_once() {
  local kb start end
  rm -f "$work"/out.*
  start=$(date +%s%N)
  kb=$(/usr/bin/time -f "%M" "$@" 2>&1 >/dev/null </dev/null | tail -n 1)
  end=$(date +%s%N)
  printf '%s %s\n' "$(echo "($end - $start) / 1000000000" | bc -l)" "$kb"
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"
}

measure() {
  local times=() peak=0 s kb
  measure_once "$@" >/dev/null
  for _ in $(seq "$runs"); do
    read -r s kb < <(measure_once "$@")
    times+=("$s")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  printf '%s %s\n' "$(median "${times[@]}")" "$peak"
}
