#!/bin/sh
# quillo-prt check: valid means what quillo loads (at least 1012 bytes,
# every sequence length 0 to 32); dump refuses what it cannot express.
#   check.sh QUILLO-PRT BUILD-DIR
set -u
. "$(dirname "$0")/../lib.sh"
prt=$1
build=$2
make_work prt-check

cd "$work" || exit 1
cp "$build/EPSON.PRT" epson.PRT

# expect STATUS STREAM TEXT FILE: check FILE and compare its one line of
# output on STREAM (stdout or stderr) with TEXT.
expect() {
  "$prt" check "$4" >stdout.txt 2>stderr.txt
  status=$?
  [ "$status" -eq "$1" ] || fail "check $4: status $status, not $1"
  if [ "$2" = stdout ]; then got=$(cat stdout.txt); else got=$(cat stderr.txt); fi
  [ "$got" = "$3" ] || fail "check $4: expected '$3', got '$got'"
}

for printer in EPSON IBMPRO HPLJSII; do
  "$prt" check "$build/$printer.PRT" >/dev/null || fail "the shipped $printer.PRT is not valid"
done
expect 0 stdout "epson.PRT: valid printer definition" epson.PRT

head -c 1011 epson.PRT >short.PRT
expect 1 stderr "short.PRT: invalid printer definition: 1011 bytes, fewer than 1012" short.PRT
: >empty.PRT
expect 1 stderr "empty.PRT: invalid printer definition: 0 bytes, fewer than 1012" empty.PRT

cp epson.PRT long.PRT
head -c 988 /dev/zero >>long.PRT
expect 0 stdout "long.PRT: valid printer definition (bytes after the first 1012 are ignored)" \
  long.PRT

# Entry 3's off-length (offset 196 + 34) set to 33.
cp epson.PRT bad.PRT
printf '\041' | dd of=bad.PRT bs=1 seek=230 conv=notrunc 2>/dev/null
expect 1 stderr "bad.PRT: invalid printer definition: entry 3 off-length 33 lies outside 0 to 32" \
  bad.PRT
"$prt" dump bad.PRT >stdout.txt 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "dump of a bad length: status $status"
[ "$(cat stderr.txt)" = "bad.PRT: cannot dump: entry 3 off-length 33 lies outside 0 to 32" ] ||
  fail "dump of a bad length: $(cat stderr.txt)"

# Entry 5's on-length (offset 332) set to -1; a length of 32 is fine.
cp epson.PRT negative.PRT
printf '\377\377' | dd of=negative.PRT bs=1 seek=332 conv=notrunc 2>/dev/null
expect 1 stderr "negative.PRT: invalid printer definition: entry 5 on-length -1 lies outside 0 to 32" \
  negative.PRT
cp epson.PRT full.PRT
printf '\040' | dd of=full.PRT bs=1 seek=332 conv=notrunc 2>/dev/null
expect 0 stdout "full.PRT: valid printer definition" full.PRT

# A definition source given to dump or check: told as one, whether it is
# shorter than a definition or long enough to be read as one (with a
# comment at its top longer than that), and nothing on stdout.
printf 'entry 1 init on ESC "@"\n' >short.def
{
  printf '\n  \t\r\n'
  n=1
  while [ $n -le 30 ]; do
    printf '# A comment line of the source, %d of thirty, long enough to fill.\n' $n
    n=$((n + 1))
  done
  printf 'preamble "long"\n'
  n=1
  while [ $n -le 14 ]; do
    printf 'entry %d x on ESC "%d"\n' $n $n
    n=$((n + 1))
  done
} >long.def
[ "$(wc -c <long.def)" -gt 2024 ] || fail "long.def is too short to test"
"$prt" compile long.def compiled.PRT || fail "long.def does not compile"
for file in short.def long.def; do
  for command in dump check; do
    "$prt" $command $file >stdout.txt 2>stderr.txt
    status=$?
    [ "$status" -eq 1 ] || fail "$command $file: status $status, not 1"
    [ "$(cat stderr.txt)" = "quillo-prt: $file is a definition source: compile it with quillo-prt compile" ] ||
      fail "$command $file: $(cat stderr.txt)"
    [ -s stdout.txt ] && fail "$command $file wrote to stdout"
  done
done
# Text whose first word is another one is just not a definition.
printf 'entries 1 on ESC\n' >other.def
expect 1 stderr "other.def: invalid printer definition: 17 bytes, fewer than 1012" other.def
printf '# entry 1 on ESC\n' >comment.def
expect 1 stderr "comment.def: invalid printer definition: 17 bytes, fewer than 1012" comment.def

# Files that cannot be read.
mkdir adir
"$prt" check adir 2>stderr.txt
[ $? -eq 1 ] || fail "check of a directory: not status 1"
grep -q '^adir: cannot read: ' stderr.txt || fail "check of a directory: $(cat stderr.txt)"
"$prt" check missing.PRT 2>stderr.txt
[ $? -eq 1 ] || fail "check of a missing file: not status 1"
[ "$(cat stderr.txt)" = "missing.PRT: cannot read: No such file or directory" ] ||
  fail "check of a missing file: $(cat stderr.txt)"

[ "$failures" -eq 0 ]
