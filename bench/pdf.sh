#!/usr/bin/env bash
# Benchmark of the manual as a PDF: quillo --pdf on a help source whose
# manual has about 1,000 pages, beside the manual's run on the same input
# and quillo-preview drawing that manual.
#   bench/pdf.sh [BUILD_DIR]
# BUILD_DIR defaults to build (it needs quillo with its drawing,
# quillo-pdf.so, quillo-preview and quillo-bench-gen). Each command runs
# RUNS times (default 5); the table shows the median wall time and the
# largest peak memory, and the PDF's time against its target of 1 second.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
. "$(dirname "$0")/measure.sh"
[ -e "$build/quillo-pdf.so" ] || { echo "bench: missing $build/quillo-pdf.so (a build with cairo)" >&2; exit 1; }
bench_start pdf "$build/quillo" "$build/quillo-preview" "$build/quillo-bench-gen"

# 2.25 MB of text in 250 topics: 1,005 pages and their index.
input=$work/in.hlp
"$build/quillo-bench-gen" 2250000 250 10 1 >"$input"
"$build/quillo" --quiet "$input" "$work/manual.h" "$work/manual.doc" E BENCHMARK </dev/null
pages=$(tr -cd '\014' <"$work/manual.doc" | wc -c | tr -d ' ')
printf '%-8s %9s %9s %9s\n' "output" "pages" "median s" "peak MB"
for output in pdf manual preview; do
  case $output in
    pdf) set -- "$build/quillo" --quiet --pdf "$work/out.pdf" "$input" BENCHMARK ;;
    manual) set -- "$build/quillo" --quiet "$input" "$work/out.h" "$work/out.doc" E BENCHMARK ;;
    preview) set -- "$build/quillo-preview" "$work/manual.doc" "$work/out.pdf" ;;
  esac
  read -r s kb < <(measure "$@")
  [ "$output" = pdf ] && pdf_seconds=$s
  printf '%-8s %9s %9.3f %9.1f\n' "$output" "$pages" "$s" "$(echo "$kb / 1024" | bc -l)"
done
printf 'PDF of %s pages; target under 1 s: %s\n' "$pages" \
  "$(echo "$pdf_seconds < 1" | bc -l | sed 's/1/met/; s/0/MISSED/')"
