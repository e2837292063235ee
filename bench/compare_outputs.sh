#!/usr/bin/env bash
# Two builds of quillo on the same random help files: the include file, the
# manual, standard output, standard error and the exit status must be the
# same byte for byte. The files hold markers (at the start of a line and
# inside it), carets, printer control codes, NUL, lone CR, Ctrl-Z, long
# lines, topic lines of every shape and repeated names, and some are longer
# than two mebibytes; the runs use all three printer letters, .doc and .PRN
# manuals and long titles with fields.
#   bench/compare_outputs.sh OLD_BUILD NEW_BUILD [COUNT] [SEED]
# COUNT help files (default 300) from SEED (default 1). Exit 0 when every
# run agrees; otherwise the first differing case is named and kept.
# WARNINGS=ignore leaves standard error out (for builds whose warnings'
# words differ on purpose).
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
count=${3:-300}
seed=${4:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/quillo-outputs-XXXXXX")
export SOURCE_DATE_EPOCH=699804429

python3 - "$work" "$count" "$seed" <<'PY'
import os, random, sys
work, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
words = [b"menu", b"box", b"card", b"Open", b"^Hot^", b"key", b"\x02bold\x02", b"\x15u\x15",
         b"*B", b"*P", b"*E", b"*b", b"~hh~", b"\xc4\xcd", b"\t", b"\x1b", b"^", b"a,b", b"  "]
def text_line():
    n = rng.choice([0, 1, 5, 20, 60, 64, 65, 66, 68, 69, 70, 71, 120, 131, 132, 133, 200, 300])
    out = b""
    while len(out) < n:
        out += rng.choice(words) + b" "
    return out[:n]
def topic_line():
    number = rng.choice([b"1", b"12", b"-7", b"", b" 5", b"x", b"12345", b"99999", b"0000000012"])
    name = rng.choice([b"Main Menu", b"Menu", b"What's new?", b"", b"^Keys^", b"N" * 50, b"a/*b*/"])
    return rng.choice([b"*B" + number + b"," + name, b"*B" + number, b"*B", b"x *B1," + name])
for i in range(count):
    lines = []
    for _ in range(rng.choice([0, 1, 5, 40, 200, 600])):
        r = rng.random()
        if r < 0.08: lines.append(topic_line())
        elif r < 0.13: lines.append(b"*E")
        elif r < 0.16: lines.append(b"*P")
        else: lines.append(text_line())
    ends = [rng.choice([b"\r\n", b"\n", b"\r\n", b"\r"]) for _ in lines]
    data = b"".join(l + e for l, e in zip(lines, ends))
    if rng.random() < 0.2 and data:
        at = rng.randrange(len(data)); data = data[:at] + rng.choice([b"\x00", b"\x1a", b"\r"]) + data[at:]
    if rng.random() < 0.2 and data and data.endswith(b"\n"):
        data = data.rstrip(b"\r\n")
    # Every 25th file is longer than two mebibytes, so that it is read
    # through windows on it; some hold a Ctrl-Z at a 64 KiB block's end or
    # just behind it.
    if i % 25 == 24 and data:
        data = (data + b"\r\n") * (2500000 // (len(data) + 2) + 1)
        if rng.random() < 0.5:
            at = rng.choice([1, 2, 17, 20]) * 65536 - rng.choice([0, 1])
            data = data[:at] + b"\x1a" + data[at + 1:]
    letter = rng.choice(["E", "I", "H"])
    manual = rng.choice(["man.doc", "man.PRN", "man.prn"])
    title = rng.choice(["", "T", "MY PROGRAM ~MMMM DDDD~ ~hh:mm~", "Page ~###~ of it", "X" * 75,
                        " ".join(["w"] * 40)])
    with open(os.path.join(work, "case%03d.hlp" % i), "wb") as f: f.write(data)
    with open(os.path.join(work, "case%03d.args" % i), "w") as f: f.write("%s\n%s\n%s\n" % (letter, manual, title))
PY

failed=0
for help in "$work"/case*.hlp; do
  case_name=$(basename "$help" .hlp)
  { read -r letter; read -r manual; read -r title; } <"$work/$case_name.args"
  for b in old new; do
    dir=${!b}
    mkdir -p "$work/$b"
    rm -f "$work/$b"/*
    set +e
    (cd "$work/$b" && "$dir/quillo" "$help" ids.h "$manual" "$letter" $title </dev/null >stdout 2>stderr)
    echo $? >"$work/$b/status"
    set -e
  done
  if [ "${WARNINGS:-}" = ignore ]; then rm -f "$work/old/stderr" "$work/new/stderr"; fi
  if ! diff -r "$work/old" "$work/new" >/dev/null; then
    echo "differ: $case_name (letter $letter, manual $manual, title '$title'); kept in $work"
    diff -r "$work/old" "$work/new" | head -5
    failed=1
    break
  fi
done
if [ $failed = 0 ]; then
  echo "$count help files: the same bytes from both builds"
  rm -rf "$work"
fi
exit $failed
