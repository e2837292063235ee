#!/usr/bin/env bash
# Benchmark: quillo beside cat and pr on synthetic help sources.
#   bench/run.sh [BUILD_DIR] [--quick]
# BUILD_DIR defaults to build (it needs quillo and quillo-bench-gen);
# --quick leaves out the 1 GB input. quillo, cat and pr take turns, RUNS
# times each (default 5) after a warm-up run; the outputs are removed before
# each run, outside the timing. The table shows the median wall time and the
# largest peak memory.
# Large files live in BENCH_DIR (default: a fresh directory under /tmp) and
# are removed at the end.
set -euo pipefail
build=build
quick=0
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    *) build=$arg ;;
  esac
done
build=$(cd "$build" && pwd)
runs=${RUNS:-5}
. "$(dirname "$0")/measure.sh"
bench_start run "$build/quillo" "$build/quillo-bench-gen" "$(command -v pr)" "$(command -v cat)"

# size in MB, topics, percent of names that repeat an earlier one; "dense":
# a help file of a million topics with little text (quillo-bench-gen
# --dense), whose peak memory beyond the 10 MB, 1,000-topic input's is
# shown per topic.
cases=("10 100 10" "10 1000 10" "100 1000 10" "100 100000 10" "100 1000000 10" "dense 1000000 0")
[ $quick = 1 ] || cases+=("1000 1000 10")
base_kb=0

printf '%-8s %9s %-8s %9s %9s %9s\n' "input" "topics" "tool" "median s" "MB/s" "peak MB"
for c in "${cases[@]}"; do
  read -r mb topics dup <<<"$c"
  input="$work/in.hlp"
  if [ "$mb" = dense ]; then
    "$build/quillo-bench-gen" --dense "$topics" 1 >"$input"
    mb=$(($(stat -c %s "$input") / 1000000))
    label="dense"
  else
    "$build/quillo-bench-gen" $((mb * 1000000)) "$topics" "$dup" 1 >"$input"
    label="${mb} MB"
  fi
  bytes=$(stat -c %s "$input")
  # The three tools take turns, after a warm-up run of each.
  declare -A times=() peak=() seconds=()
  for round in $(seq 0 "$runs"); do
    for tool in quillo cat pr; do
      case $tool in
        quillo) set -- "$build/quillo" "$input" "$work/out.h" "$work/out.doc" E BENCHMARK ;;
        cat) set -- sh -c 'cat "$1" > "$2"' sh "$input" "$work/out.cat" ;;
        pr) set -- sh -c 'pr -l 60 -w 75 -o 5 -h TITLE "$1" > "$2"' sh "$input" "$work/out.pr" ;;
      esac
      read -r s kb < <(measure_once "$@")
      # On a large input the run right after pr's long one is slower,
      # whichever tool it is (twice as slow on 1 GB here), and quillo would
      # always be that one; an untimed copy of the input takes that turn.
      if [ $tool = pr ]; then
        cat "$input" >"$work/out.settle"
        rm -f "$work/out.settle"
      fi
      [ "$round" = 0 ] && continue
      times[$tool]+=" $s"
      [ "$kb" -gt "${peak[$tool]:-0}" ] && peak[$tool]=$kb
    done
  done
  for tool in quillo cat pr; do
    # shellcheck disable=SC2086 # the times are a list of numbers
    s=$(median ${times[$tool]})
    seconds[$tool]=$s
    printf '%-8s %9s %-8s %9.3f %9.0f %9.1f\n' "$label" "$topics" "$tool" "$s" \
      "$(echo "$bytes / 1000000 / ($s + 0.0001)" | bc -l)" "$(echo "${peak[$tool]} / 1024" | bc -l)"
  done
  printf '%-8s %9s %-8s quillo/cat %.1f   pr/quillo %.1f\n' "" "" "ratios" \
    "$(echo "${seconds[quillo]} / (${seconds[cat]} + 0.0001)" | bc -l)" \
    "$(echo "${seconds[pr]} / (${seconds[quillo]} + 0.0001)" | bc -l)"
  [ "$label" = "10 MB" ] && [ "$topics" = 1000 ] && base_kb=${peak[quillo]}
  if [ "$label" = dense ] && [ "$base_kb" -gt 0 ]; then
    printf '%-8s %9s %-8s %.0f bytes a topic beyond the 10 MB, 1000-topic input\n' "" "" "memory" \
      "$(echo "(${peak[quillo]} - $base_kb) * 1024 / $topics" | bc -l)"
  fi
  # Instructions, as valgrind counts them for the whole process: a figure
  # that does not move with the machine's load.
  if [ "$label" = "10 MB" ] && [ "$topics" = 1000 ] && command -v valgrind >/dev/null; then
    rm -f "$work"/out.*
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/quillo" "$input" \
      "$work/out.h" "$work/out.doc" E BENCHMARK </dev/null 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    printf '%-8s %9s %-8s %s instructions, %.1f per input byte\n' "" "" "callgrind" "$count" \
      "$(echo "$count / $bytes" | bc -l)"
  fi
  rm -f "$work"/out.* "$input"
done
