#!/usr/bin/env bash
# Benchmark of the web page's search field: quillo --html on a help source
# of 10,000 topics (bench/run.sh's generator), opened in headless Chromium
# (Debian's chromium); prints the page's size, its first paint and each
# keystroke's time, against the target of 50 ms a keystroke.
#   bench/html_search.sh [BUILD_DIR]
# BUILD_DIR defaults to build (it needs quillo and quillo-bench-gen). RUNS
# (default 5) pages are opened, each typed into once.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
for tool in "$build/quillo" "$build/quillo-bench-gen"; do
  [ -x "$tool" ] || { echo "bench: missing $tool" >&2; exit 1; }
done
work=$(mktemp -d "${BENCH_DIR:-/tmp}/quillo-bench-search-XXXXXX")
trap 'rm -rf "$work"' EXIT

# 11,200 asked for: the generator fits 10,059 topics into 6.6 MB.
"$build/quillo-bench-gen" 6600000 11200 10 1 >"$work/in.hlp"
"$build/quillo" --quiet --html "$work/page.html" "$work/in.hlp" BENCHMARK
printf 'page: %s topics, %s MB of HTML\n' "$(grep -c '^<section class="topic"' "$work/page.html")" \
  "$(echo "$(stat -c %s "$work/page.html") / 1000000" | bc -l | xargs printf '%.1f')"
python3 "$(dirname "$0")/html_search.py" "$work/page.html" "$runs"
