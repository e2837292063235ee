#!/bin/sh
# A faulty source: every fault reported as FILE:LINE: message, status 1,
# and no output file (nor a temporary one) left behind.
#   source_errors.sh QUILLO-PRT FIXTURE-DIR
set -u
. "$(dirname "$0")/../lib.sh"
prt=$1
fixtures=$2
make_work prt-errors

cp "$fixtures/bad.def" "$work/bad.def"
cd "$work" || exit 1

"$prt" compile bad.def OUT.PRT 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "status $status for a faulty source, not 1"
cat >expected.txt <<'END'
bad.def:3: unknown token 'FOO'
bad.def:4: on-sequence of entry 2 is longer than 32 bytes (33)
bad.def:6: entry 3 repeated (first given on line 5)
bad.def:16: missing entry 14
END
cmp -s expected.txt stderr.txt || fail "messages: expected
$(cat expected.txt)
got
$(cat stderr.txt)"
[ -e OUT.PRT ] && fail "OUT.PRT was left behind"
ls -A | grep -q "^\.[^.]" && fail "a temporary file was left behind: $(ls -A)"

# A file of one line of 50 MB: its one word is quoted by its first 40
# bytes, then the missing entries.
head -c 50000000 /dev/zero | tr '\000' x >long.def
"$prt" compile long.def OUT.PRT 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "status $status for a 50 MB line, not 1"
{
  echo "long.def:1: unknown keyword '$(printf '%040d' 0 | tr 0 x)...' (a line begins with preamble or entry)"
  n=1
  while [ $n -le 14 ]; do
    echo "long.def:1: missing entry $n"
    n=$((n + 1))
  done
} >expected.txt
cmp -s expected.txt stderr.txt || fail "messages for a 50 MB line: $(head -c 2000 stderr.txt)"
rm -f long.def

# A binary: its bytes outside printable ASCII shown as \xNN, at most 40
# of a token, and after 20 errors their number. Entry 1 is named (line
# 2), so 13 entries are missing: 4 + 30 + 13 errors.
{
  printf '\177ELF\002\001\001\000\n'
  printf 'entry 1 on \233\000 ESC\n'
  printf '"\\\303"\n'
  head -c 100 /dev/zero | tr '\000' '\377'
  printf '\n'
  n=1
  while [ $n -le 30 ]; do
    printf '\001\002\n'
    n=$((n + 1))
  done
} >binary.def
"$prt" compile binary.def OUT.PRT 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "status $status for a binary, not 1"
ff='\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF'
keyword=' (a line begins with preamble or entry)'
{
  # printf '%s\n', not echo, which may read backslashes.
  printf '%s\n' "binary.def:1: unknown keyword '\x7FELF\x02\x01\x01\x00'$keyword" \
    "binary.def:2: unknown token '\x9B\x00'" \
    "binary.def:3: unknown escape '\\\xC3' in quoted text (only \\\" and \\\\)" \
    "binary.def:4: unknown keyword '$ff$ff$ff$ff...'$keyword"
  n=5
  while [ $n -le 20 ]; do
    printf '%s\n' "binary.def:$n: unknown keyword '\x01\x02'$keyword"
    n=$((n + 1))
  done
  printf '%s\n' "binary.def: 27 more errors not shown"
} >expected.txt
cmp -s expected.txt stderr.txt || fail "messages for a binary: expected
$(cat expected.txt)
got
$(cat stderr.txt)"
[ -e OUT.PRT ] && fail "OUT.PRT was made from a binary"

# One error over the twenty.
printf 'a\nb\nc\nd\ne\nf\ng\n' >seven.def
"$prt" compile seven.def OUT.PRT 2>stderr.txt
[ "$(sed -n '21,$p' stderr.txt)" = "seven.def: 1 more error not shown" ] ||
  fail "21 errors: $(cat stderr.txt)"

# A failure leaves an existing output as it was.
printf 'previous' >OUT.PRT
"$prt" compile bad.def OUT.PRT 2>/dev/null
[ "$(cat OUT.PRT)" = previous ] || fail "a failed compile changed the existing OUT.PRT"

# A source that cannot be read.
mkdir adir
"$prt" compile adir OUT2.PRT 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "status $status for a directory as the source"
grep -q '^adir: cannot read: ' stderr.txt || fail "message for a directory: $(cat stderr.txt)"
[ -e OUT2.PRT ] && fail "OUT2.PRT was left behind"

# An output that cannot be written: its directory does not exist.
"$prt" compile "$fixtures/all_tokens.def" nodir/OUT.PRT 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "status $status for an output in a missing directory"
grep -q '^nodir/OUT.PRT: cannot write: ' stderr.txt || fail "message: $(cat stderr.txt)"

# An output that is not a regular file is left alone.
"$prt" compile "$fixtures/all_tokens.def" adir 2>stderr.txt
status=$?
[ "$status" -eq 1 ] || fail "status $status for a directory as the output"
[ -d adir ] || fail "the directory adir was replaced"

# The output names the source, under any spelling, even a link to it: the
# source stays as it was and nothing is written.
cp "$fixtures/all_tokens.def" my.def
before=$(cksum <my.def)
ln -s my.def link.def
for out in my.def ./my.def "../$(basename "$work")/my.def" link.def; do
  "$prt" compile my.def "$out" 2>stderr.txt
  status=$?
  [ "$status" -eq 1 ] || fail "compile my.def $out: status $status, not 1"
  [ "$(cat stderr.txt)" = "$out: is the source file itself; nothing written" ] ||
    fail "compile my.def $out: message $(cat stderr.txt)"
  [ "$(cksum <my.def)" = "$before" ] || fail "compile my.def $out changed the source"
done
ls -A | grep -q "^\.[^.]" && fail "a temporary file was left behind: $(ls -A)"

# An output behind a symbolic link is written where the link leads; the
# link stays a link.
mkdir real
ln -s real/E.PRT link.PRT
"$prt" compile "$fixtures/all_tokens.def" link.PRT 2>stderr.txt || fail "through a link: $(cat stderr.txt)"
[ -L link.PRT ] || fail "the link link.PRT was replaced by a file"
[ "$(stat -c %s real/E.PRT)" = 1012 ] || fail "no definition where link.PRT leads"
ls -A real | grep -q "^\." && fail "a temporary file was left behind in real: $(ls -A real)"

# A new output gets the mode a plain create gives, though it was written
# through a temporary file; a replaced one keeps its own.
for mask in 022 002 077; do
  rm -f MODE.PRT
  (umask $mask && "$prt" compile "$fixtures/all_tokens.def" MODE.PRT) || fail "compile with umask $mask"
  want=$(printf '%o' $((0666 & ~0$mask)))
  [ "$(stat -c %a MODE.PRT)" = "$want" ] || fail "umask $mask: mode $(stat -c %a MODE.PRT), not $want"
done
chmod 640 MODE.PRT
(umask 000 && "$prt" compile "$fixtures/all_tokens.def" MODE.PRT) || fail "compile over MODE.PRT"
[ "$(stat -c %a MODE.PRT)" = 640 ] || fail "a replaced definition has mode $(stat -c %a MODE.PRT), not 640"

# Wrong command lines: the usage text on stderr, status 2.
for args in "" "compile" "compile bad.def" "dump" "check a b" "convert a b"; do
  # shellcheck disable=SC2086
  "$prt" $args >stdout.txt 2>stderr.txt
  status=$?
  [ "$status" -eq 2 ] || fail "status $status for the command line '$args', not 2"
  grep -q '^usage: quillo-prt compile SOURCE OUT' stderr.txt || fail "no usage text for '$args'"
  [ -s stdout.txt ] && fail "output on stdout for '$args'"
done
"$prt" --help >stdout.txt
status=$?
[ "$status" -eq 0 ] || fail "--help: status $status"
grep -q '^usage: ' stdout.txt || fail "--help writes no usage text"

[ "$failures" -eq 0 ]
