#!/bin/sh
# quillo-preview's outputs: never the manual itself, never a file that is
# not a PDF (or a PNG), replaced through a new file of its own with a plain
# create's mode, a device written directly, nothing left behind by a
# failure.
#   preview_outputs.sh QUILLO-PREVIEW
# Status 77 (skipped) when pdfinfo is missing.
set -u
. "$(dirname "$0")/../lib.sh"
preview=$1
require_tools pdfinfo
make_work preview-outputs
cd "$work" || exit 1

printf '\022\001\034     One page\r\n\014' >x.doc
sum=$(cksum <x.doc)
mkdir sub
ln -s . here
ln x.doc hard.doc
ln -s x.doc link.doc
ln -s missing.pdf dangling.pdf

# untouched CASE: the manual holds what it held, and the directory holds
# only what the test made.
untouched() {
  [ "$(cksum <x.doc)" = "$sum" ] || fail "$1: the manual was changed"
  extra=$(ls -A | grep -v -x -e x.doc -e sub -e here -e hard.doc -e link.doc -e dangling.pdf \
    -e out.txt -e err.txt -e text.pdf -e old.pdf -e fifo -e null -e missing.pdf -e pictures \
    -e big.doc -e six.doc -e two.doc -e png.PRT)
  [ -z "$extra" ] || fail "$1: left behind: $extra"
}

# The manual itself, under every name that reaches it: status 1, a
# message naming the output, the manual untouched.
for output in x.doc ./x.doc "$work/x.doc" here/x.doc sub/../x.doc hard.doc link.doc; do
  "$preview" x.doc "$output" >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 1 ] || fail "output $output: status $status, not 1"
  grep -qF "$output is the manual" err.txt || fail "output $output: message: $(cat err.txt)"
  untouched "output $output"
done

# An existing file that is not a PDF is left alone; so is a directory and a
# fifo.
printf 'Not a PDF\n' >text.pdf
text_sum=$(cksum <text.pdf)
mkfifo fifo
for output in text.pdf sub fifo; do
  "$preview" x.doc "$output" >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 1 ] || fail "existing $output: status $status, not 1"
  case $output in
  text.pdf) expected="$output exists and is not a PDF file" ;;
  *) expected="$output is not a regular file" ;;
  esac
  grep -qF "$expected" err.txt || fail "existing $output: message: $(cat err.txt)"
  untouched "existing $output"
done
[ "$(cksum <text.pdf)" = "$text_sum" ] || fail "the text file was changed"
[ -z "$(ls -A sub)" ] || fail "the directory sub got $(ls -A sub)"
[ -p fifo ] || fail "the fifo was replaced"

# An existing PDF is replaced, and the new file keeps the old one's mode,
# whatever the umask.
printf '%%PDF-1.4 old\n' >old.pdf
chmod 600 old.pdf
(umask 027 && "$preview" x.doc old.pdf) >out.txt 2>&1 || fail "replacing a PDF: $(cat out.txt)"
pages=$(pdfinfo old.pdf 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the replaced PDF has '$pages' pages"
mode=$(stat -c %a old.pdf)
[ "$mode" = 600 ] || fail "the new PDF has mode $mode under umask 027, not the old 600"
untouched "replacing a PDF"

# A dangling link: the PDF is made where it leads, and the link stays.
"$preview" x.doc dangling.pdf >out.txt 2>&1 || fail "through a dangling link: $(cat out.txt)"
[ -L dangling.pdf ] || fail "the dangling link was replaced"
[ -f missing.pdf ] || fail "no PDF where the dangling link leads"
untouched "through a dangling link"

# A directory that does not exist: status 1, nothing made.
"$preview" x.doc nowhere/out.pdf >out.txt 2>err.txt
[ $? -eq 1 ] || fail "an output in a missing directory: not status 1"
grep -qF "cannot write nowhere/out.pdf" err.txt || fail "missing directory: message: $(cat err.txt)"
untouched "an output in a missing directory"

# A character device is written directly, never replaced by a file. A
# null device of our own (root only), so that a fault cannot replace the
# system's.
if mknod null c 1 3 2>/dev/null; then
  "$preview" x.doc null >out.txt 2>&1 || fail "a device output: $(cat out.txt)"
  [ -c null ] || fail "the device was replaced by a file"
  untouched "a device output"
else
  echo "(no device case: mknod needs root)"
fi

# A write that fails (the full device): status 1 and a message naming
# the output.
if [ -w /dev/full ]; then
  "$preview" x.doc /dev/full >out.txt 2>err.txt
  [ $? -eq 1 ] || fail "writing to /dev/full: not status 1"
  grep -qF "cannot write /dev/full" err.txt || fail "/dev/full: message: $(cat err.txt)"
fi

# A run that the file size limit ends (SIGXFSZ) while it writes the PDF
# leaves neither a PDF nor its file in the making.
{
  printf '\022\001\034'
  page=1
  while [ "$page" -le 200 ]; do
    printf 'Page %d \002of\002 a long \025manual\025 \315\315\315\r\n\014' "$page"
    page=$((page + 1))
  done
} >big.doc
sh -c 'ulimit -f 8 && exec "$0" big.doc cut.pdf' "$preview" >out.txt 2>&1
status=$?
[ "$status" -gt 128 ] || fail "over the file size limit: status $status, not a signal's"
[ -e cut.pdf ] && fail "a PDF was left by a run that the size limit ended"
untouched "a run that the size limit ended"

# A definition is read only for a manual with printer sequences, and only
# its 1012 bytes: a missing one is no fault of a manual without sequences,
# and a file that never ends is not read to its end.
"$preview" --definition nowhere.prt x.doc new.pdf >out.txt 2>&1 ||
  fail "a manual without sequences and a missing definition: $(cat out.txt)"
rm -f new.pdf
printf '\033@ Text\r\n\014' >sequences.doc
timeout 20 "$preview" --definition /dev/zero sequences.doc new.pdf >out.txt 2>&1 ||
  fail "a definition read from /dev/zero: status $?: $(cat out.txt)"
rm -f new.pdf sequences.doc
untouched "definitions"

# Pictures: one per page, the same rules for each.
mkdir pictures
"$preview" --png pictures x.doc >out.txt 2>&1 || fail "--png: $(cat out.txt)"
[ -f pictures/page-001.png ] || fail "no pictures/page-001.png"
printf 'notes' >pictures/page-001.png
"$preview" --png pictures x.doc >out.txt 2>err.txt
[ $? -eq 1 ] || fail "a picture over a file that is not a PNG: not status 1"
grep -qF "pictures/page-001.png exists and is not a PNG file" err.txt ||
  fail "a picture over a text: message: $(cat err.txt)"
[ "$(cat pictures/page-001.png)" = notes ] || fail "the text under a picture's name was replaced"
ln -sf ../x.doc pictures/page-001.png
"$preview" --png pictures x.doc >out.txt 2>err.txt
[ $? -eq 1 ] || fail "a picture over the manual: not status 1"
grep -qF "pictures/page-001.png is the manual" err.txt ||
  fail "a picture over the manual: message: $(cat err.txt)"
"$preview" --png nowhere x.doc >out.txt 2>err.txt
[ $? -eq 1 ] || fail "pictures into a missing directory: not status 1"
grep -qF "cannot write nowhere/page-001.png" err.txt ||
  fail "a missing directory for pictures: message: $(cat err.txt)"
untouched "pictures"

# A preview of 2 pages where one of 6 lies: pages 3 to 6 of the old one
# go, and nothing else does: not what is no picture of a page, not a
# name that the pictures are not given, not a link, not the manual.
# pages N: a manual of N pages without printer sequences.
pages() {
  printf '\022\001\034'
  page=1
  while [ "$page" -le "$1" ]; do
    printf '     Page %d\r\n\014' "$page"
    page=$((page + 1))
  done
}
pages 6 >six.doc
pages 2 >two.doc
rm -rf pictures && mkdir pictures
"$preview" --png pictures six.doc >out.txt 2>&1 || fail "six pages: $(cat out.txt)"
cp pictures/page-001.png picture.png
printf 'notes' >pictures/page-007.png
mkdir pictures/page-008.png
ln -s ../picture.png pictures/page-009.png
for name in page-0010.png page-011.PNG page-12.png page-013.png~ notes.png; do
  cp picture.png pictures/$name
done
rm picture.png
"$preview" --png pictures two.doc >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "two pages over six: status $status: $(cat err.txt)"
[ -s err.txt ] && fail "two pages over six: messages: $(cat err.txt)"
expected='notes.png page-0010.png page-001.png page-002.png page-007.png page-008.png page-009.png page-011.PNG page-12.png page-013.png~'
got=$(cd pictures && LC_ALL=C ls -A | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
expected=$(printf '%s\n' $expected | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$expected" ] || fail "two pages over six leave: $got"
[ "$(cat pictures/page-007.png)" = notes ] || fail "the text under page-007.png changed"
[ -d pictures/page-008.png ] || fail "the directory page-008.png is gone"
[ -L pictures/page-009.png ] || fail "the link page-009.png is gone"
# A manual with printer sequences that begins as a PNG does (the
# definition's initialise sequence is the PNG signature), named like a
# picture beyond its own pages: its pictures replace those of two.doc, and
# it stays.
{
  head -c 60 /dev/zero
  printf '\010\000\211PNG\r\n\032\n'
  head -c 944 /dev/zero
} >png.PRT
{
  printf '\211PNG\r\n\032\n'
  printf 'Page %d\r\n\014' 1 2 3
} >pictures/page-014.png
"$preview" --definition png.PRT --png pictures pictures/page-014.png >out.txt 2>&1 ||
  fail "a manual named page-014.png: $(cat out.txt)"
[ -f pictures/page-014.png ] || fail "the manual page-014.png was removed"
[ -f pictures/page-003.png ] || fail "no picture of page 3 of page-014.png"
rm -rf pictures
mkdir pictures

# Pictures of a manual cut short: the same warning as for a PDF.
head -c -1 two.doc >cut.doc
"$preview" --png pictures cut.doc >out.txt 2>err.txt || fail "pictures of cut.doc: $(cat err.txt)"
[ "$(cat err.txt)" = "quillo-preview: warning: cut.doc ends inside page 2: it looks cut short" ] ||
  fail "pictures of cut.doc: $(cat err.txt)"
rm -f cut.doc
rm -rf pictures

[ "$failures" -eq 0 ]
