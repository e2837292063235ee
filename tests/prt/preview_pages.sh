#!/bin/sh
# quillo-preview: one PDF page per manual page, the sheet, and what is
# refused as a manual or as a command line.
#   preview_pages.sh QUILLO-PREVIEW
# Status 77 (skipped) when pdfinfo is missing.
set -u
. "$(dirname "$0")/../lib.sh"
preview=$1
require_tools pdfinfo
make_work preview-pages
cd "$work" || exit 1

pages_of() {
  pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'
}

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
[ "$(pages_of manual.pdf)" = 3 ] || fail "the PDF has '$(pages_of manual.pdf)' pages, not 3"
[ -s out.txt ] && fail "a manual that fits its sheets gave messages: $(cat out.txt)"
size=$(pdfinfo manual.pdf | sed -n 's/^Page size: *//p')
case $size in "612 x 792 pts"*) ;; *) fail "the default sheet is '$size', not letter" ;; esac
"$preview" --paper a4 manual.doc a4.pdf >out.txt 2>&1 || fail "--paper a4: $(cat out.txt)"
size=$(pdfinfo a4.pdf | sed -n 's/^Page size: *//p')
case $size in "595.2"*" x 841.8"*) ;; *) fail "--paper a4 gives '$size'" ;; esac

# The document information: the title line of the first page's header,
# the program and its version, and with SOURCE_DATE_EPOCH that time, so
# that two PDFs of one manual are the same bytes.
info_of() {
  pdfinfo -isodates "$1" 2>/dev/null | sed -n "s/^$2: *//p"
}
[ "$(info_of manual.pdf Title)" = "Preview test" ] ||
  fail "the title is '$(info_of manual.pdf Title)', not the page header's"
version=$("$preview" --version)
[ "$(info_of manual.pdf Creator)" = "$version" ] ||
  fail "the creator is '$(info_of manual.pdf Creator)', not '$version'"
# The second a second later, so that the clock would show.
for pdf in one.pdf two.pdf; do
  [ $pdf = two.pdf ] && sleep 1
  SOURCE_DATE_EPOCH=699804429 "$preview" manual.doc $pdf >out.txt 2>&1 ||
    fail "with SOURCE_DATE_EPOCH: $(cat out.txt)"
  for date in CreationDate ModDate; do
    [ "$(info_of $pdf $date)" = 1992-03-05T14:07:09Z ] ||
      fail "$pdf: $date '$(info_of $pdf $date)', not SOURCE_DATE_EPOCH's"
  done
done
cmp one.pdf two.pdf >/dev/null || fail "two PDFs of one manual with SOURCE_DATE_EPOCH differ"
# Without a title line, the manual's file name.
mkdir w
printf '\022\001\034     One\r\n\r\n\r\n     page\r\n\014' >w/cE.doc
"$preview" w/cE.doc untitled.pdf >out.txt 2>&1 || fail "w/cE.doc: $(cat out.txt)"
[ "$(info_of untitled.pdf Title)" = cE.doc ] ||
  fail "a manual without a title line is titled '$(info_of untitled.pdf Title)'"
# A SOURCE_DATE_EPOCH that is no time stops the PDF (not the pictures,
# which have no date).
SOURCE_DATE_EPOCH=12x "$preview" manual.doc bad.pdf >out.txt 2>err.txt
[ $? -eq 1 ] || fail "an invalid SOURCE_DATE_EPOCH: not status 1"
grep -qxF 'quillo-preview: SOURCE_DATE_EPOCH "12x" is not a whole number of seconds from 0 to 253402300799' err.txt ||
  fail "an invalid SOURCE_DATE_EPOCH: $(cat err.txt)"
[ -e bad.pdf ] && fail "a PDF was written with an invalid SOURCE_DATE_EPOCH"
# Its bytes outside printable ASCII are shown as \xNN.
SOURCE_DATE_EPOCH="$(printf '1\0332')" "$preview" manual.doc bad.pdf >out.txt 2>err.txt
grep -qxF 'quillo-preview: SOURCE_DATE_EPOCH "1\x1B2" is not a whole number of seconds from 0 to 253402300799' err.txt ||
  fail "an invalid SOURCE_DATE_EPOCH with an ESC: $(cat err.txt)"
mkdir pictures
SOURCE_DATE_EPOCH=12x "$preview" --png pictures manual.doc >out.txt 2>&1 ||
  fail "pictures with an invalid SOURCE_DATE_EPOCH: $(cat out.txt)"

# Text after the last form feed is a last page; a form feed after an empty
# page gives an empty page. Such a manual was cut short: every page of a
# manual ends in a form feed. The warning names the page that the last
# bytes belong to, even when they print nothing.
printf '\022\001\034One\014\014Three' >tail.doc
"$preview" tail.doc tail.pdf >out.txt 2>err.txt || fail "tail.doc: $(cat err.txt)"
[ "$(pages_of tail.pdf)" = 3 ] || fail "tail.doc: '$(pages_of tail.pdf)' pages, not 3"
head -c -100 manual.doc >cut.doc
printf '\022\001\034One\r\n\014\r\n' >line.doc
for case in "tail.doc 3 3" "cut.doc 3 3" "line.doc 1 2"; do
  set -- $case
  "$preview" $1 cut.pdf >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 0 ] || fail "$1: status $status, not 0"
  [ "$(pages_of cut.pdf)" = $2 ] || fail "$1: '$(pages_of cut.pdf)' pages, not $2"
  [ "$(cat err.txt)" = "quillo-preview: warning: $1 ends inside page $3: it looks cut short" ] ||
    fail "$1: messages: $(cat err.txt)"
done

# The openings for 8 lines per inch and 12 or 17 characters per inch are
# bare codes too.
printf '\022\013\006Text\r\n\014' >eight.doc
"$preview" eight.doc eight.pdf >/dev/null 2>&1 || fail "the opening 12 0B 06 was refused"
printf '\022\001\003Text\r\n\014' >twelve.doc
"$preview" twelve.doc twelve.pdf >/dev/null 2>&1 || fail "the opening 12 01 03 was refused"

# A page of 70 rows passes the letter sheet's end by 7: cut, and said.
{
  printf '\022\001\034'
  row=1
  while [ "$row" -le 70 ]; do
    printf 'Row %d\r\n' "$row"
    row=$((row + 1))
  done
  printf '\014'
} >long.doc
"$preview" long.doc long.pdf >out.txt 2>err.txt || fail "long.doc: $(cat err.txt)"
grep -qx 'quillo-preview: 7 rows past the end of the sheet cut off' err.txt ||
  fail "no warning for the rows past the sheet: $(cat err.txt)"
"$preview" --paper a4 long.doc long.pdf >out.txt 2>err.txt
grep -qx 'quillo-preview: 3 rows past the end of the sheet cut off' err.txt ||
  fail "A4 holds 67 rows: $(cat err.txt)"

# refused EXPECTED-MESSAGE ARGUMENT...: status 1, the message, no PDF.
refused() {
  expected=$1
  shift
  rm -f refused.pdf
  "$preview" "$@" refused.pdf >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 1 ] || fail "$*: status $status, not 1"
  grep -qF -- "$expected" err.txt || fail "$*: expected '$expected', got: $(cat err.txt)"
  [ -e refused.pdf ] && fail "$*: a PDF was written"
}

# Not manuals.
: >empty.doc
refused "empty.doc is empty: not a manual" empty.doc
refused "manual.pdf is a PDF file, not a manual" manual.pdf
printf '\022\001\034Te\000xt\r\n\014' >nul.doc
refused "nul.doc holds a NUL byte at offset 5 outside any printer sequence" nul.doc
refused "missing.doc: No such file or directory" missing.doc
mkdir directory.doc
refused "directory.doc: Is a directory" directory.doc

# A manual with printer sequences needs its printer named.
printf '\033@\033t1' >printer.PRN
tail -c +4 manual.doc >>printer.PRN
refused "--printer" printer.PRN
printf '\022\001\033Text\r\n\014' >other.doc
refused "--printer" other.doc
# The definition must be one, and the manual must begin with its
# initialise sequence.
head -c 1011 /dev/zero >short.PRT
refused "short.PRT is not a printer definition: shorter than 1012 bytes" --definition short.PRT printer.PRN
{
  head -c 60 /dev/zero
  printf '\041\000'
  head -c 1010 /dev/zero
} >long.PRT
refused "long.PRT is not a printer definition: a sequence length lies outside 0 to 32" --definition long.PRT printer.PRN
{
  head -c 60 /dev/zero
  printf '\002\000\033E'
  head -c 948 /dev/zero
} >pcl.PRT
refused "printer.PRN does not begin with the initialise sequence of pcl.PRT" --definition pcl.PRT printer.PRN
refused "missing.PRT: No such file or directory" --definition missing.PRT printer.PRN

# Wrong command lines: status 2 and the usage.
usage_error() {
  "$preview" "$@" >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "command line '$*': status $status, not 2"
  grep -q '^usage: quillo-preview' err.txt || fail "command line '$*': no usage: $(cat err.txt)"
}
usage_error manual.doc
usage_error manual.doc a.pdf b.pdf
usage_error --printer E --definition x.PRT manual.doc a.pdf
usage_error --paper legal manual.doc a.pdf
usage_error --dpi 100 manual.doc a.pdf
usage_error --png . --dpi 5 manual.doc
usage_error --png . manual.doc a.pdf
usage_error --colour manual.doc a.pdf
usage_error manual.doc --printer

"$preview" --help >out.txt 2>&1 && grep -q '^usage: quillo-preview' out.txt || fail "--help"
"$preview" --version >out.txt 2>&1 && grep -q '^quillo-preview [0-9]' out.txt || fail "--version"

[ "$failures" -eq 0 ]
