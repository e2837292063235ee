#!/bin/sh
# The preview of the example's manual has as many PDF pages as the manual
# has form feeds.
#   preview_example.sh QUILLO QUILLO-PREVIEW SOURCE-DIR
set -u
. "$(dirname "$0")/../script_lib.sh"
quillo=$1
preview=$2
source=$3
require_tools a2ps ps2pdf pdfinfo
[ -x "$quillo" ] || {
  echo "FAIL: $quillo has not been built"
  exit 1
}
make_work preview-example

found=0
for help in "$source"/examples/*.hlp; do
  [ -f "$help" ] || continue
  found=1
  name=$(basename "$help" .hlp)
  SOURCE_DATE_EPOCH=0 "$quillo" "$help" "$work/$name.h" "$work/$name.doc" E "$name" \
    </dev/null >"$work/out.txt" 2>&1 || fail "quillo on $help: $(cat "$work/out.txt")"
  feeds=$(tr -cd '\014' <"$work/$name.doc" | wc -c | tr -d ' ')
  "$preview" "$work/$name.doc" "$work/$name.pdf" >"$work/out.txt" 2>&1 ||
    fail "preview of $name: $(cat "$work/out.txt")"
  pages=$(pdfinfo "$work/$name.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "$feeds" -gt 0 ] || fail "the manual of $name has no pages"
  [ "$pages" = "$feeds" ] || fail "$name: $pages PDF pages for $feeds manual pages"
done
[ "$found" -eq 1 ] || fail "no example help file in $source/examples"

[ "$failures" -eq 0 ]
