#!/bin/sh
# quillo-preview on manuals that quillo wrote: the example's and one that
# uses every printer function. One PDF page per manual page, the text of
# every page, the functions where the help text switches them, the fonts
# embedded, pictures of the pages; and the manual written for each of the
# three printers (a .PRN name) previewed with its definition gives the
# same text and, page by page, the same picture as the manual with bare
# codes, apart from the functions that the definition leaves empty.
#   preview_manual.sh QUILLO QUILLO-PREVIEW QUILLO-PRT BUILD-DIR SOURCE-DIR
# Status 77 (skipped) when a tool it needs is missing.
set -u
. "$(dirname "$0")/../lib.sh"
quillo=$1
preview=$2
prt=$3
build=$4
source=$5
check="python3 $(cd "$(dirname "$0")" && pwd)/preview_check.py"
require_tools pdfinfo pdftotext pdftoppm pdffonts python3
make_work preview-manual
cd "$work" || exit 1

# make_manual HELP MANUAL PRINTER: quillo's manual of HELP, dates fixed.
make_manual() {
  SOURCE_DATE_EPOCH=699804429 "$quillo" "$1" manual.h "$2" "$3" PREVIEW TEST \
    </dev/null >quillo.txt 2>&1 || fail "quillo on $1 for $2: $(cat quillo.txt)"
}
pages_of() {
  pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'
}
feeds_of() {
  tr -cd '\014' <"$1" | wc -c | tr -d ' '
}
# preview ARGUMENT...: a run that must succeed.
preview() {
  "$preview" "$@" >preview.txt 2>&1 || fail "quillo-preview $*: $(cat preview.txt)"
}

# Each function on a row of its own, between blank rows, its word after
# the same word plain; the double-width word ends its row, so that the
# text of the row is the same as without it; a TAB. Then rules and box
# characters of code page 437 and accented letters.
{
  printf '*B1,Functions\r\n\r\n'
  for row in 'Plain:   Whole Whole end' 'Bold:    Whole \002Whole\002 end' \
    'Under:   Whole \025Whole word\025 end' 'Wide:    Whole \027Whole\027' \
    'Raised:  Whole \024Whole\024 end' 'Lowered: Whole \020Whole\020 end' \
    'Cross:   Whole \030Whole\030 end' 'Slant:   Whole \031Whole\031 end' \
    'Letter:  Whole \016Whole\016 end' 'Tab:\tafter tab'; do
    printf "$row\\r\\n\\r\\n"
  done
  printf 'Box: \311\315\315\273 \332\304\304\277 caf\202 \341 \253\r\n'
  printf '     \310\315\315\274 \300\304\304\331\r\n'
  printf '*E\r\n*B2,More\r\nThe \002bold\002 and \025underlined\025 words of a second topic.\r\n*E\r\n'
} >functions.hlp

# Pitch and line spacing: 17 characters per inch (the LaserJet's 16.66)
# for a row, 8 lines per inch switched on in the middle of a row.
{
  printf '*B1,Spacing\r\n\r\n'
  printf 'Pitch:   \006X%40sX\006\r\n\r\n' ''
  printf 'Six:     Whole Whole end\r\n\r\n'
  printf 'Eight:   Whole \013Whole end\r\n\r\n'
  printf 'Next:    Whole Whole end\r\n*E\r\n'
} >spacing.hlp

make_manual functions.hlp functions.doc E
make_manual "$source/examples/cardwren.hlp" cardwren.doc E
for name in functions cardwren; do
  preview $name.doc $name.pdf
  [ -s preview.txt ] && fail "$name: messages for quillo's own manual: $(cat preview.txt)"
  [ "$(pages_of $name.pdf)" = "$(feeds_of $name.doc)" ] ||
    fail "$name: $(pages_of $name.pdf) PDF pages for $(feeds_of $name.doc) manual pages"
  $check text $name.doc $name.pdf || fail "$name: the text of the PDF"
done
$check functions functions.doc functions.pdf || fail "the functions in the PDF"
make_manual spacing.hlp spacing.doc E
preview spacing.doc spacing.pdf
$check spacing spacing.doc spacing.pdf 17 || fail "the pitch and line spacing in the PDF"

# Every font is embedded; the draft faces and the letter-quality face are
# there.
pdffonts functions.pdf >fonts.txt 2>&1 || fail "pdffonts: $(cat fonts.txt)"
tail -n +3 fonts.txt | awk '$(NF-4) != "yes" { print "FAIL: not embedded: " $1; bad = 1 }
  END { exit bad }' || failures=$((failures + 1))
for face in DejaVuSansMono DejaVuSansMono-Bold DejaVuSansMono-Oblique FreeMono; do
  grep -q "+$face " fonts.txt || fail "no font $face in the PDF: $(cat fonts.txt)"
done

# Pictures: one PNG per page, 612 by 792 points at 50 dots per inch.
mkdir pictures
preview --png pictures --dpi 50 functions.doc
count=$(ls pictures | wc -l | tr -d ' ')
[ "$count" = "$(feeds_of functions.doc)" ] || fail "$count pictures for $(feeds_of functions.doc) pages"
size=$(od -An -tu1 -j16 -N8 pictures/page-001.png | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
[ "$size" = "0 0 1 169 0 0 2 38" ] || fail "page-001.png is not 425 by 550 pixels: $size"
# Letter quality is darker than draft on the pictures too (at the default
# 100 dots per inch).
mkdir pictures-100
preview --png pictures-100 functions.doc
$check quality functions.doc pictures-100 || fail "letter quality in the pictures"

# same_pictures A.pdf B.pdf: the same pixels on every page; the pages that
# differ are named.
same_pictures() {
  rm -rf a b && mkdir a b
  pdftoppm -r 72 -gray "$1" a/page && pdftoppm -r 72 -gray "$2" b/page || return 1
  [ "$(ls a)" = "$(ls b)" ] || {
    echo "pages $(ls a | tr '\n' ' ')against $(ls b | tr '\n' ' ')"
    return 1
  }
  differ=
  for page in a/*; do
    cmp -s "$page" "b/${page#a/}" || differ="$differ ${page#a/}"
  done
  [ -z "$differ" ] || echo "differ:$differ"
  [ -z "$differ" ]
}

# The same manual for each printer. A dot-matrix printer prints what the
# bare manual shows less the functions that its definition leaves empty
# (no sequence either way, as quillo-prt dump shows): their codes are
# taken out of the bare manual to compare. The LaserJet prints its own
# way, in Courier.
for letter in E I H; do
  case $letter in
    E) definition=EPSON.PRT ;;
    I) definition=IBMPRO.PRT ;;
    H) definition=HPLJSII.PRT ;;
  esac
  make_manual functions.hlp printer.PRN $letter
  preview --printer $letter printer.PRN printer.pdf
  [ -s preview.txt ] && fail "$letter: messages for quillo's own manual: $(cat preview.txt)"
  pdftotext -layout -fixed 7.2 printer.pdf printer.txt
  pdftotext -layout -fixed 7.2 functions.pdf functions.txt
  if [ $letter = H ]; then
    # Its half-line moves put the raised and the lowered word on rows of
    # their own in pdftotext's layout, with other blank rows around them.
    for text in printer functions; do
      grep -v -e 'Raised:' -e 'Lowered:' -e '^ *Whole$' -e '^ *$' $text.txt >$text-rest.txt
    done
    cmp -s printer-rest.txt functions-rest.txt || fail "H: the text differs from the bare manual's"
    $check laserjet functions.doc printer.pdf || fail "H: the functions in the PDF"
    pdffonts printer.pdf >fonts.txt 2>&1 || fail "pdffonts: $(cat fonts.txt)"
    for face in NimbusMonoPS-Regular NimbusMonoPS-Bold; do
      grep -q "+$face " fonts.txt || fail "H: no font $face in the PDF: $(cat fonts.txt)"
    done
  else
    empty=$("$prt" dump "$build/$definition" |
      sed -n 's/^entry *[0-9]* .*\^\(.\) *on *off *$/\1/p' |
      while read -r key; do
        printf '\\%03o' $(($(printf '%d' "'$key") - 64))
      done)
    LC_ALL=C tr -d "$empty" <functions.doc >shown.doc
    preview shown.doc shown.pdf
    cmp -s printer.txt functions.txt || fail "$letter: the text differs from the bare manual's"
    same_pictures printer.pdf shown.pdf >same.txt ||
      fail "$letter: the pictures differ from the bare manual's less the empty functions: $(cat same.txt)"
    # Every printer lacks one function at least (strikeout), and it is
    # missing indeed.
    same_pictures printer.pdf functions.pdf >/dev/null &&
      fail "$letter: the functions without sequences show"
  fi
  pitch=17
  [ $letter = H ] && pitch=16.66
  make_manual spacing.hlp spacing.PRN $letter
  preview --printer $letter spacing.PRN spacing-$letter.pdf
  $check spacing spacing.doc spacing-$letter.pdf $pitch ||
    fail "$letter: the pitch and line spacing in the PDF"
done

# A manual with printer sequences cut short: the warning counts the form
# feeds of the pages, not the 0x0C inside the Proprinter's 6-lpi sequence
# (ESC A 0x0C ESC 2), which opens the manual.
make_manual "$source/examples/cardwren.hlp" cardwren.PRN I
head -c 5000 cardwren.PRN >cut.PRN
feeds=$(feeds_of cut.PRN)
[ "$feeds" -ge 2 ] || fail "the cut manual holds $feeds bytes 0x0C, fewer than 2"
"$preview" --printer I cut.PRN cut.pdf >out.txt 2>err.txt || fail "cut.PRN: $(cat err.txt)"
[ "$(cat err.txt)" = "quillo-preview: warning: cut.PRN ends inside page $feeds: it looks cut short" ] ||
  fail "cut.PRN: $(cat err.txt)"

[ "$failures" -eq 0 ]
