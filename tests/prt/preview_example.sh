#!/bin/sh
# The preview of the example's manual has as many PDF pages as the manual
# has form feeds.
#   preview_example.sh QUILLO QUILLO-PREVIEW SOURCE-DIR
set -u
quillo=$1
preview=$2
source=$3
for tool in a2ps ps2pdf pdfinfo; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "SKIP: $tool is not installed"
    exit 77
  }
done
[ -x "$quillo" ] || {
  echo "FAIL: $quillo has not been built"
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/preview-example.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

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
