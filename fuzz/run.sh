#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of runs from a fixed seed, so a
# run is repeatable. Usage: fuzz/run.sh BUILD_DIR [SCALE]
# BUILD_DIR is a build configured with CC=clang CXX=clang++ -DQUILLO_FUZZ=ON.
# SCALE multiplies the run counts (default 1: about a minute per target).
set -euo pipefail
build=$(cd "$1" && pwd)
scale=${2:-1}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seed corpora: the example, the golden help files (the web page's too),
# the template seeds, the shipped definitions and their sources.
mkdir -p "$work"/{run,template,definition,source}
cp "$src"/examples/*.hlp "$work/run/"
for input in "$src"/tests/golden/*/input.hlp; do
  cp "$input" "$work/run/$(basename "$(dirname "$input")").hlp"
done
# The web page's golden help file, behind a first byte that picks --html.
{ printf 'P'; cat "$src/tests/e2e/html/golden.hlp"; } >"$work/run/html.hlp"
cp "$src"/fuzz/seeds/template/* "$work/template/"
cp "$build"/*.PRT "$work/definition/"
cp "$src"/printers/*.def "$work/source/"

status=0
run() {
  local target=$1 corpus=$2 runs=$3
  echo "== $target: $((runs * scale)) runs"
  if ! (cd "$work" && "$build/$target" -seed=1 -runs=$((runs * scale)) -max_len=8192 \
         -print_final_stats=0 "$work/$corpus" >"$work/$target.log" 2>&1); then
    echo "$target FAILED:"
    tail -n 60 "$work/$target.log"
    status=1
  else
    grep -E "^Done" "$work/$target.log" || true
  fi
}
run fuzz_run run 20000
run fuzz_template template 1000000
run fuzz_definition definition 120000
run fuzz_prt_source source 300000
exit $status
