#!/usr/bin/env bash
# Benchmark of the web page: quillo --html on the 10 MB, 1,000-topic help
# source of bench/run.sh, beside the manual's run on the same input.
#   bench/html.sh [BUILD_DIR]
# BUILD_DIR defaults to build (it needs quillo and quillo-bench-gen). Each
# command runs RUNS times (default 5); the table shows the median wall time
# and the largest peak memory, and the page's time against its target of
# 1 second.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
. "$(dirname "$0")/measure.sh"
bench_start html "$build/quillo" "$build/quillo-bench-gen"

input=$work/in.hlp
"$build/quillo-bench-gen" 10000000 1000 10 1 >"$input"
bytes=$(stat -c %s "$input")
printf '%-8s %9s %-8s %9s %9s %9s\n' "input" "topics" "output" "median s" "MB/s" "peak MB"
for output in page manual; do
  case $output in
    page) set -- "$build/quillo" --quiet --html "$work/out.html" "$input" BENCHMARK ;;
    manual) set -- "$build/quillo" --quiet "$input" "$work/out.h" "$work/out.doc" E BENCHMARK ;;
  esac
  read -r s kb < <(measure "$@")
  # The outputs go before each run: the page's size is taken now.
  [ "$output" = page ] && page_seconds=$s && page_bytes=$(stat -c %s "$work/out.html")
  printf '%-8s %9s %-8s %9.3f %9.0f %9.1f\n' "10 MB" 1000 "$output" "$s" \
    "$(echo "$bytes / 1000000 / ($s + 0.0001)" | bc -l)" "$(echo "$kb / 1024" | bc -l)"
done
printf 'page: %s MB of HTML; target under 1 s: %s\n' \
  "$(echo "$page_bytes / 1000000" | bc -l | xargs printf '%.1f')" \
  "$(echo "$page_seconds < 1" | bc -l | sed 's/1/met/; s/0/MISSED/')"
