#!/bin/bash
# quillo --pdf on the built binary: the PDF's pages are the manual's, page
# for page and row for row; its bookmarks and index links (checked with
# qpdf against the manual's rows, pdf_check.py); its information; the
# printers and paper; the output rules; the options; and a build without
# cairo.
#
#   pdf.sh QUILLO CASE [QUILLO-WITHOUT-PDF]
#
# Needs the drawing module, quillo-pdf.so, beside QUILLO; skipped (status
# 77) where pdfinfo, pdftotext, pdffonts, qpdf or python3 is missing.
set -u

QUILLO=$1
CASE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../lib.sh"
quillo_setup
MARKS="python3 $HERE/pdf_check.py marks"
TEXT="python3 $HERE/../prt/preview_check.py text"
MODULE=$BIN_DIR/quillo-pdf.so
export SOURCE_DATE_EPOCH=699804429
require_tools pdfinfo pdftotext pdffonts qpdf python3

# manual HELP MANUAL [LETTER] TITLE...: the manual of HELP, with the bare
# codes unless the manual's name ends in .PRN.
manual() {
  local help=$1 doc=$2 letter=$3
  shift 3
  "$PROGRAM" --quiet "$help" manual.h "$doc" "$letter" "$@" </dev/null >/dev/null 2>&1 ||
    fail "the manual of $help"
  rm -f manual.h
}
feeds_of() {
  tr -cd '\014' <"$1" | wc -c | tr -d ' '
}
pages_of() {
  pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'
}
info_of() {
  pdfinfo "$1" 2>/dev/null | sed -n "s/^$2: *//p"
}

printf '*B1,Main Menu\r\nThe ^main^ menu.\r\n*E\r\n*B2,Open Box\r\nOpening.\r\n*E\r\n' >cardwren.hlp

case $CASE in
example)
  # The example: one page per manual page, each page's text the manual's,
  # a bookmark per topic and one for the index, a link per index row; the
  # document's information; the same bytes again; nothing else written.
  cp "$HERE/../../examples/cardwren.hlp" example.hlp
  run "$PROGRAM" --pdf example.pdf example.hlp CARDWREN USER GUIDE
  expect_status 0
  [ ! -s out ] || fail "stdout: $(head -c 300 out)"
  [ "$(cat err)" = "example.hlp:45: warning: text between topics is left out of the manual (3 lines)" ] ||
    fail "warnings: $(cat err)"
  manual example.hlp example.doc E CARDWREN USER GUIDE
  [ "$(pages_of example.pdf)" = "$(feeds_of example.doc)" ] ||
    fail "$(pages_of example.pdf) pages for the manual's $(feeds_of example.doc)"
  $TEXT example.doc example.pdf || fail "the text of the pages"
  $MARKS example.hlp example.doc example.pdf || fail "the bookmarks and links"
  qpdf --check example.pdf >check.txt 2>&1 || fail "qpdf --check: $(cat check.txt)"
  [ "$(info_of example.pdf Title)" = "CARDWREN USER GUIDE" ] || fail "Title: $(info_of example.pdf Title)"
  [ "$(info_of example.pdf Creator)" = "quillo 1.01" ] || fail "Creator: $(info_of example.pdf Creator)"
  [ "$(info_of example.pdf CreationDate)" = "Thu Mar  5 14:07:09 1992 UTC" ] ||
    fail "CreationDate: $(info_of example.pdf CreationDate)"
  [ "$(info_of example.pdf ModDate)" = "Thu Mar  5 14:07:09 1992 UTC" ] ||
    fail "ModDate: $(info_of example.pdf ModDate)"
  [ "$(info_of example.pdf 'Page size')" = "612 x 792 pts (letter)" ] ||
    fail "Page size: $(info_of example.pdf 'Page size')"
  # The faces of the preview, embedded.
  pdffonts example.pdf >fonts.txt 2>&1
  grep -q '+DejaVuSansMono-Bold ' fonts.txt || fail "fonts: $(cat fonts.txt)"
  tail -n +3 fonts.txt | awk '$(NF-4) != "yes" { bad = 1 } END { exit bad }' ||
    fail "a font is not embedded: $(cat fonts.txt)"
  # A second run gives the same bytes.
  cp example.pdf first.pdf
  run "$PROGRAM" --quiet --pdf example.pdf example.hlp CARDWREN USER GUIDE
  expect_status 0
  cmp -s first.pdf example.pdf || fail "two runs with SOURCE_DATE_EPOCH differ"
  expect_listing cardwren.hlp example.hlp example.pdf example.doc first.pdf out err check.txt fonts.txt
  ;;

topics)
  # Titles of every kind: code page 437, carets, blanks around a name, a
  # help number of five digits, a "*B" line that names no topic, page marks
  # and topics long enough that titles fall on many rows and the index
  # takes two pages; pages that use no function that changes the width or
  # the place of the characters.
  {
    printf 'The text in front of the topics.\r\n'
    printf '*B7,Caf\202 \315\315 Menu\r\nA box rule: \311\315\315\273\r\n*E\r\n'
    printf '*B12345,^Hot^ Keys\r\nThe ^hot^ keys, \002bold\002 and \025underlined\025.\r\n*E\r\n'
    printf '*B3,  Spaced  \r\n*P\r\nAfter the mark.\r\n*E\r\n'
    printf '*B\r\nNames no topic.\r\n*E\r\n'
    for n in $(seq 1 70); do
      printf '*B%d,Topic %d\r\n' $((100 + n)) "$n"
      for line in $(seq 1 $((n % 23))); do printf 'Line %d of topic %d.\r\n' "$line" "$n"; done
      printf '*E\r\n'
    done
  } >topics.hlp
  run "$PROGRAM" --quiet --pdf topics.pdf topics.hlp Topics
  expect_status 0
  manual topics.hlp topics.doc E Topics
  [ "$(pages_of topics.pdf)" = "$(feeds_of topics.doc)" ] ||
    fail "$(pages_of topics.pdf) pages for the manual's $(feeds_of topics.doc)"
  $TEXT topics.doc topics.pdf || fail "the text of the pages"
  $MARKS topics.hlp topics.doc topics.pdf || fail "the bookmarks and links"
  # The names as the bookmarks show them, worked out by hand.
  qpdf --json=2 --json-key=outlines topics.pdf |
    python3 -c 'import json, sys; print("\n".join(o["title"] for o in json.load(sys.stdin)["outlines"]))' |
    head -n 3 >names.txt
  printf 'Caf\303\251 \342\225\220\342\225\220 Menu (7)\n^Hot^ Keys (12345)\nSpaced (3)\n' >expected.txt
  cmp -s names.txt expected.txt || fail "bookmark names: $(cat names.txt)"
  [ "$(grep -c . names.txt)" = 3 ] || fail "names: $(cat names.txt)"
  # No topic: pages, but no index page, bookmark or link.
  printf 'Only the text in front.\r\n' >none.hlp
  run "$PROGRAM" --pdf none.pdf none.hlp
  expect_status 0
  manual none.hlp none.doc E
  [ "$(pages_of none.pdf)" = "$(feeds_of none.doc)" ] && [ "$(pages_of none.pdf)" = 1 ] ||
    fail "$(pages_of none.pdf) pages for the manual's $(feeds_of none.doc)"
  $MARKS none.hlp none.doc none.pdf || fail "bookmarks or links without topics"
  # Without title words, the help file's name.
  [ "$(info_of none.pdf Title)" = "none.hlp" ] || fail "Title: $(info_of none.pdf Title)"
  # A title too long for the page header costs each header rows, and the
  # titles and index rows move up with the body.
  words=$(printf 'LONGWORD%02d ' $(seq 1 9))
  # shellcheck disable=SC2086
  run "$PROGRAM" --quiet --pdf long.pdf topics.hlp $words
  expect_status 0
  # shellcheck disable=SC2086
  manual topics.hlp long.doc E $words
  $TEXT long.doc long.pdf || fail "the text of the pages under a long title"
  $MARKS topics.hlp long.doc long.pdf || fail "the bookmarks and links under a long title"
  [ "$(info_of long.pdf Title)" = "${words% }" ] || fail "Title: $(info_of long.pdf Title)"
  ;;

printers)
  # --printer: the pages as that printer prints them, from its definition;
  # the dot-matrix printers show the same text as the bare codes, the
  # LaserJet in its Courier; --paper a4.
  # (The pages are the bare manual's: a printer's sequences may hold the
  # byte of a form feed.)
  cp "$HERE/../../examples/cardwren.hlp" example.hlp
  manual example.hlp example.doc E GUIDE
  run "$PROGRAM" --quiet --pdf bare.pdf example.hlp GUIDE
  pdftotext -layout -fixed 7.2 bare.pdf bare.txt
  for letter in E I H; do
    run "$PROGRAM" --quiet --pdf $letter.pdf --printer $letter example.hlp GUIDE
    expect_status 0
    [ "$(pages_of $letter.pdf)" = "$(feeds_of example.doc)" ] ||
      fail "$letter: $(pages_of $letter.pdf) pages"
    pdftotext -layout -fixed 7.2 $letter.pdf $letter.txt
    cmp -s $letter.txt bare.txt || fail "$letter: the text differs from the bare codes'"
  done
  pdffonts H.pdf >fonts.txt 2>&1
  grep -q '+NimbusMonoPS-Regular ' fonts.txt || fail "H: no Courier: $(cat fonts.txt)"
  pdffonts E.pdf >fonts.txt 2>&1
  grep -q 'NimbusMono' fonts.txt && fail "E: the LaserJet's Courier"
  run "$PROGRAM" --quiet --pdf a4.pdf --paper a4 --printer E example.hlp GUIDE
  expect_status 0
  [ "$(info_of a4.pdf 'Page size')" = "595.276 x 841.89 pts (A4)" ] ||
    fail "A4: $(info_of a4.pdf 'Page size')"
  $MARKS example.hlp example.doc a4.pdf || fail "A4: the bookmarks and links"
  # A definition only with --printer, read before anything is made.
  install_copy "$WORK/bare" none
  cp "$MODULE" "$WORK/bare/"
  run "$WORK/bare/quillo" --pdf plain.pdf cardwren.hlp
  expect_status 0
  [ "$(pages_of plain.pdf)" = 2 ] || fail "without a definition: $(pages_of plain.pdf) pages"
  run "$WORK/bare/quillo" --pdf none.pdf --printer H cardwren.hlp
  expect_status 255
  expect_file_bytes err "Unable to open Printer Definition File $WORK/bare/HPLJSII.PRT: No such file or directory\nquillo: also looked in $WORK/bare/../share/quillo/HPLJSII.PRT\n"
  expect_absent none.pdf
  ;;

outputs)
  # The help file, a printer definition or a help source is never
  # overwritten, nor a file that is not a PDF; a PDF is replaced; a run
  # that fails leaves nothing; a device is written as it is.
  before=$(sums cardwren.hlp)
  run "$PROGRAM" --pdf cardwren.hlp cardwren.hlp
  expect_status 1
  expect_message 'Output file would overwrite the input file' 'cardwren.hlp is the help file cardwren.hlp'
  [ "$(sums cardwren.hlp)" = "$before" ] || fail "cardwren.hlp changed"
  install_copy "$WORK/bin"
  cp "$MODULE" "$WORK/bin/"
  expect_definitions_refused --pdf
  printf '%%PDF-1.5\n*B3,Late\n' >late.pdf
  saved=$(sums late.pdf)
  run "$PROGRAM" --pdf late.pdf cardwren.hlp
  expect_status 1
  expect_message "Output file late.pdf holds help topics; it is not overwritten"
  [ "$(sums late.pdf)" = "$saved" ] || fail "late.pdf changed"
  # Only a PDF is replaced: an empty file or any other is refused.
  for old in 'notes' '' '%PDF'; do
    printf '%s' "$old" >old.pdf
    saved=$(sums old.pdf)
    run "$PROGRAM" --pdf old.pdf cardwren.hlp
    expect_status 1
    expect_message 'Output file old.pdf is not a PDF; it is not overwritten'
    [ "$(sums old.pdf)" = "$saved" ] || fail "old.pdf [$old] changed"
  done
  printf '%%PDF-1.4 an older one' >old.pdf
  chmod 600 old.pdf
  run "$PROGRAM" --pdf old.pdf cardwren.hlp
  expect_status 0
  [ "$(pages_of old.pdf)" = 2 ] || fail "old.pdf was not replaced"
  [ "$(stat -c %a old.pdf)" = 600 ] || fail "a replaced PDF has mode $(stat -c %a old.pdf), not its own 600"
  # The help file first: a missing one costs nothing.
  run "$PROGRAM" --pdf old.pdf missing.hlp
  expect_status 1
  expect_message 'Input help file not found' 'missing.hlp: No such file or directory'
  # Writes that fail: a full device, no directory; nothing is left.
  if [ -w /dev/full ]; then
    run "$PROGRAM" --pdf /dev/full cardwren.hlp
    expect_status 1
    grep -q '^Error writing /dev/full: No space left on device$' err || fail "stderr: $(cat err)"
  fi
  run "$PROGRAM" --pdf nowhere/page.pdf cardwren.hlp
  expect_status 1
  grep -q '^Error writing nowhere/page.pdf: No such file or directory$' err || fail "stderr: $(cat err)"
  run "$PROGRAM" --pdf /dev/stdout cardwren.hlp Out
  expect_status 0
  [ "$(head -c 5 out)" = "%PDF-" ] && [ "$(pages_of out)" = 2 ] || fail "no PDF on stdout"
  rm -f out err expected.bytes
  expect_listing cardwren.hlp bin late.pdf old.pdf
  # Killed while it reads a help file that is still being written: no PDF
  # and no file of its own.
  term_while_reading --pdf slow.pdf
  expect_listing cardwren.hlp bin late.pdf old.pdf slow.hlp out err
  ;;

options)
  # --pdf is a run of its own; --printer and --paper are its options; its
  # place on the usage screen.
  while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    run "$PROGRAM" $args
    expect_status 2
    expect_file_bytes err "quillo: $message\n"
    grep -q '^USAGE:' out || fail "[$args] no usage screen"
  done <<'CASES'
--pdf|--pdf needs a PDF file and a help file
--pdf out.pdf|--pdf needs a PDF file and a help file
--html page.html --pdf out.pdf cardwren.hlp|--html and --pdf are two runs: give one of them
--pdf out.pdf --check cardwren.hlp|--check and --pdf are two runs: give one of them
--printer E cardwren.hlp inc.h man.doc E|--printer is an option of --pdf
--html page.html --paper a4 cardwren.hlp|--paper is an option of --pdf
--pdf out.pdf --printer|--printer needs a printer letter
--pdf out.pdf --paper b5 cardwren.hlp|--paper is letter or a4, not "b5"
--pdf out.pdf --lang de cardwren.hlp|--lang is an option of --html
cardwren.hlp --pdf out.pdf|--pdf stands first, before the files
cardwren.hlp --printer E inc.h man.doc E|--printer is an option of --pdf
CASES
  expect_listing cardwren.hlp out err expected.bytes
  run "$PROGRAM" --help
  grep -q '^   --pdf <pdf> \[--printer <printer>\] \[--paper letter|a4\] <input file> <text>$' out ||
    fail "--help has no --pdf"
  # "--" ends the options: a PDF named like an option.
  run "$PROGRAM" --pdf -- --out.pdf cardwren.hlp
  expect_status 0
  [ "$(pages_of ./--out.pdf)" = 2 ] || fail "no PDF --out.pdf"
  ;;

module)
  # The drawing beside the program, or in ../libexec/quillo/ from it; with
  # neither, the run says so before anything is made.
  install_copy "$WORK/alone"
  run "$WORK/alone/quillo" --pdf alone.pdf cardwren.hlp
  expect_status 2
  expect_file_bytes err "quillo: --pdf cannot load its drawing: neither $WORK/alone/quillo-pdf.so nor $WORK/alone/../libexec/quillo/quillo-pdf.so exists\n"
  expect_absent alone.pdf
  install_copy "$WORK/prefix/bin"
  mkdir -p "$WORK/prefix/libexec/quillo"
  cp "$MODULE" "$WORK/prefix/libexec/quillo/"
  run "$WORK/prefix/bin/quillo" --pdf installed.pdf cardwren.hlp
  expect_status 0
  [ "$(pages_of installed.pdf)" = 2 ] || fail "the installed layout wrote no PDF"
  ;;

without_cairo)
  # A build without cairo: --pdf says so, status 2, and --help leaves it
  # out.
  nopdf=$3
  run "$nopdf" --pdf out.pdf cardwren.hlp
  expect_status 2
  expect_file_bytes err 'quillo: --pdf is not in this build (it needs cairo)\n'
  [ ! -s out ] || fail "stdout: $(head -c 300 out)"
  expect_absent out.pdf
  run "$nopdf" --help
  expect_status 0
  grep -q -- '--pdf' out && fail "--help shows --pdf"
  grep -q -- '--html <page>' out || fail "--help: $(cat out)"
  ;;

*)
  fail "no case $CASE"
  ;;
esac
finish
