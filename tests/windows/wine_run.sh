#!/bin/sh
# Runs a Windows program under Wine, for the tests of the Windows build:
#   wine_run.sh PROGRAM.exe [ARGUMENT...]
#
# Wine works in the prefix WINEPREFIX (by default one under the temporary
# directory), which is made on first use; debugging output is off and no
# display is used: console programs need none.
set -u
: "${WINEPREFIX:=${TMPDIR:-/tmp}/quillo-wine-$(id -u)}"
export WINEPREFIX
export WINEDEBUG=-all
export DISPLAY=
unset WAYLAND_DISPLAY

ready=$WINEPREFIX/.quillo-ready
if [ ! -f "$ready" ]; then
  # Tests start in parallel: one of them makes the prefix, the others wait.
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      # Without Wine's .NET and HTML engines, which a console program
      # never needs and which would ask to be downloaded.
      WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot --init >/dev/null 2>&1
      wineserver --wait
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Wine's server and its system processes start with the first program of a
# session and outlive it by a few seconds. Started by the program run here
# they would hold its output pipe open, and keep a test waiting, for as
# long: a program of no output starts them first (at once when they run).
wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
