#!/usr/bin/env bash
# The Windows build writes the same bytes as the Linux build:
#   same_as_host.sh WINDOWS-QUILLO LINUX-QUILLO SOURCE-DIR
# Both run on the example help file and on a large generated one (CR LF
# lines, long lines, carets, page marks, names that repeat), with every
# printer, to a plain file and to a .PRN file; include files and manuals
# must be identical, and so must the web pages (--html).
set -u
. "$(dirname "$0")/../lib.sh"
windows=$1
linux=$2
source=$3
make_work quillo-win-same
[ -x "$linux" ] || {
  echo "FAIL: no Linux quillo at $linux"
  exit 1
}

cp "$source/examples/cardwren.hlp" "$work/example.hlp"
# 3,000 topics, a fifth of them under a name used before.
awk 'BEGIN {
  srand(7)
  words[0] = "record"; words[1] = "^Enter^"; words[2] = "index"; words[3] = "card"
  words[4] = "F1"; words[5] = "menu"; words[6] = "box"; words[7] = "help"
  for (t = 1; t <= 3000; t++) {
    name = (t % 5 == 0) ? "Topic " int(t / 7) : "Topic " t
    printf "*B%d,%s\r\n", t, name
    lines = int(rand() * 40)
    for (l = 0; l < lines; l++) {
      text = ""
      length_wanted = int(rand() * 140)
      while (length(text) < length_wanted) text = text words[int(rand() * 8)] " "
      printf "%s\r\n", substr(text, 1, length_wanted)
      if (rand() < 0.02) printf "*P\r\n"
    }
    printf "*E\r\n"
  }
}' >"$work/large.hlp"

for input in example large; do
  for printer in E I H; do
    for manual in manual.doc manual.PRN; do
      for side in windows linux; do
        mkdir -p "$work/$side"
        rm -f "$work/$side/out.h" "$work/$side/$manual"
        program=${!side}
        (cd "$work/$side" && SOURCE_DATE_EPOCH=699804429 "$program" "../$input.hlp" out.h "$manual" \
          "$printer" Same bytes on both </dev/null >/dev/null 2>&1) ||
          fail "$side quillo on $input.hlp, printer $printer, $manual: status $?"
      done
      for file in out.h "$manual"; do
        cmp "$work/linux/$file" "$work/windows/$file" ||
          fail "$input.hlp, printer $printer: $file differs between Linux and Windows"
      done
    done
  done
  # The web page.
  for side in windows linux; do
    program=${!side}
    (cd "$work/$side" && "$program" --html page.html "../$input.hlp" Same bytes on both \
      </dev/null >/dev/null 2>&1) || fail "$side quillo --html on $input.hlp: status $?"
  done
  cmp "$work/linux/page.html" "$work/windows/page.html" ||
    fail "$input.hlp: the web page differs between Linux and Windows"
done
[ "$failures" -eq 0 ]
