#!/bin/sh
# quillo-prt check: valid means what quillo loads (at least 1012 bytes,
# every sequence length 0 to 32); dump refuses what it cannot express.
#   check.sh QUILLO-PRT BUILD-DIR
set -u
. "$(dirname "$0")/../script_lib.sh"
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
