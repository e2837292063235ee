#!/usr/bin/env bash
# A run ended by SIGTERM at any moment leaves nothing of its own: no new
# file beside an output, no output that was not there. Starts quillo
# COUNT times (default 1000) on a small help file and sends each SIGTERM
# after a delay of 0 to 2 ms, so that the signals fall all through the
# start of the run, where the files are made; then looks for what was left.
#   bench/signal_stress.sh BUILD_DIR [COUNT]
# A stress run, not a test: timing decides where each signal falls.
set -u
build=$(cd "$1" && pwd)
count=${2:-1000}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-signals-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf '*B1,Main Menu\r\nThe main menu.\r\n*E\r\n' >help.hlp
left=0
ended=0
for i in $(seq "$count"); do
  "$build/quillo" help.hlp inc.h man.doc E T </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep "0.000$((RANDOM % 3))"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  [ $? -eq 143 ] && ended=$((ended + 1))
  # A run that ended by the signal leaves nothing; one that finished first
  # leaves its two outputs, which go before the next run.
  extra=$(ls -A | grep -v '^help\.hlp$' | tr '\n' ' ')
  if [ $? -eq 0 ] && [ "$extra" != "" ] && [ "$extra" != "inc.h man.doc " ]; then
    echo "run $i left: $extra"
    left=$((left + 1))
  fi
  rm -f inc.h man.doc .inc.h.* .man.doc.*
done
echo "$count runs, $ended ended by SIGTERM, $left left files of their own"
[ "$left" -eq 0 ]
