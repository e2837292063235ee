#!/bin/sh
# quillo-preview: one PDF page per manual page, and a manual with printer
# sequences refused.
#   preview_pages.sh QUILLO-PREVIEW
# Status 77 (skipped) when a2ps, ps2pdf or pdfinfo is missing.
set -u
. "$(dirname "$0")/../script_lib.sh"
preview=$1
require_tools a2ps ps2pdf pdfinfo
make_work preview-pages

cd "$work" || exit 1

# A manual of three pages of 60 rows as quillo writes them without printer
# sequences: the opening codes, rows ending in CR LF but the last one of
# each page, a form feed after each page, bare control codes in the text
# and rules of code page 437.
{
  printf '\022\001\034'
  for page in 1 2 3; do
    printf '     \002\034January  1st, 1970                                   00:00:00\r\n'
    printf ' \r\n                              Preview test \r\n     \002 \r\n'
    row=5
    while [ "$row" -le 58 ]; do
      case $row in
        10) printf '     \315\315\315\315\315\315\315\315\315\315\315\315\315\315\315\315\r\n' ;;
        *) printf '     Row %d of page %d with \025underlined\025 text\r\n' "$row" "$page" ;;
      esac
      row=$((row + 1))
    done
    printf '                            \034Page:     %d \r\n' "$page"
    printf '\014'
  done
} >manual.doc

"$preview" manual.doc manual.pdf >out.txt 2>&1 || fail "preview failed: $(cat out.txt)"
pages=$(pdfinfo manual.pdf 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 3 ] || fail "the PDF has '$pages' pages, not 3"

# Written for a printer: refused, no PDF.
printf '\033@\033t1' >printer.PRN
cat manual.doc >>printer.PRN
"$preview" printer.PRN printer.pdf 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "a manual with printer sequences: status $status, not 1"
grep -q 'holds printer sequences' err.txt || fail "no message for printer sequences: $(cat err.txt)"
[ -e printer.pdf ] && fail "a PDF was written for a manual with printer sequences"

# A manual opened for 8 lines per inch and 17 cpi is plain too; one that
# starts with 0x12 but not the rest is not.
printf '\022\013\006Text\r\n\014' >eight.doc
"$preview" eight.doc eight.pdf >/dev/null 2>&1 || fail "the opening 12 0B 06 was refused"
printf '\022\001\033Text\r\n\014' >other.doc
"$preview" other.doc other.pdf 2>/dev/null && fail "the opening 12 01 1B was accepted"

# Wrong command lines.
"$preview" manual.doc >/dev/null 2>&1
[ $? -eq 2 ] || fail "one argument: not status 2"
"$preview" missing.doc x.pdf 2>/dev/null
[ $? -eq 1 ] || fail "a missing manual: not status 1"

[ "$failures" -eq 0 ]
