#!/bin/sh
# Every man page formats without a warning from groff.
#   man_pages.sh GROFF MAN-DIR
set -u
groff=$1
dir=$2
failures=0
for page in "$dir"/*.1; do
  warnings=$("$groff" -man -ww -z -Tutf8 "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAIL: $page:"
    echo "$warnings"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
