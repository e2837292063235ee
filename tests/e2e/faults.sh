#!/bin/bash
# Fault tests of the built quillo: damaged and extreme input, outputs that
# cannot be written, files that cannot be read. Each case checks the status,
# the exact message, and that nothing else was lost: the help file intact,
# the other output as the rules give it, no stray files.
#
#   faults.sh QUILLO CASE
#
# QUILLO is the built program at the top of the build directory, beside its
# printer definitions. Cases that damage a definition run a copy of the
# program in a temporary directory. Exit 0: passed; 1: failed; 77: skipped.
#
# Expected manuals are built here by a small page model in awk (the run's
# header, 54 body rows, the footer), independent of the program's code.
set -u
export LC_ALL=C

QUILLO=$1
CASE=$2
. "$(dirname "$0")/../lib.sh"
quillo_setup
export SOURCE_DATE_EPOCH=699804429 # Thursday 5 March 1992, 14:07:09

# expect_same ACTUAL EXPECTED: byte for byte, else the first difference.
expect_same() {
  if [ ! -f "$1" ]; then
    fail "$1 was not written"
  elif ! cmp -s "$1" "$2"; then
    fail "$1 differs from the expected $2 ($(stat -c %s "$1") and $(stat -c %s "$2") bytes): $(cmp "$1" "$2" 2>&1 | head -1)"
    local at
    at=$(cmp "$1" "$2" 2>/dev/null | sed -n 's/.* \(byte\|char\) \([0-9]*\),.*/\2/p')
    if [ -n "$at" ]; then
      at=$((at > 64 ? at - 64 : 0))
      echo "--- actual from offset $at:"
      od -A d -c -j "$at" -N 128 "$1"
      echo "--- expected:"
      od -A d -c -j "$at" -N 128 "$2"
    fi
  fi
}

# expect_clean_run: status 0, nothing on stdout or stderr (a sanitizer
# report would be there).
expect_clean_run() {
  expect_status 0
  [ ! -s "$WORK/out" ] || fail "stdout: $(head -c 300 "$WORK/out")"
  [ ! -s "$WORK/err" ] || fail "stderr: $(head -c 600 "$WORK/err")"
}

# expect_files DIR NAMES: DIR holds exactly these names.
expect_files() {
  local dir=$1
  shift
  local have want
  have=$(cd "$dir" && ls -A | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')
  [ "$have" = "$want" ] || fail "$dir holds [$have], expected [$want]"
}

# The page model. A manual written to a plain file (not *.PRN, not a
# device) begins with the bare codes 0x12 0x01 0x1C. A text page: the date
# row (margin, 0x02, 0x1C, the date, 35 blanks, the time), a row of 6
# blanks, the title centred in 70 columns (its trailing blank counted), the
# margin with 0x02 and a blank, then 54 body rows, the footer row (29
# blanks, 0x1C, "Page: " and the number field " nnnn ", wider for a
# number of more digits), an empty row and
# the form feed. An index page: the index header, 54 body rows, two empty
# footer rows, the form feed. Body rows: a text line is the 5 margin blanks
# and at most 65 bytes; a blank line is the margin alone; padding and the
# empty current line are empty rows.
PAGE_MODEL='
function blanks(n,   s) { s = ""; while (n-- > 0) s = s " "; return s }
function field4(v) { return sprintf("%4d", v) }
function repeat(text, n,   s) { s = ""; while (n-- > 0) s = s text; return s }
function opening() { printf "\022\001\034" }
function text_head(title,   d) {
  d = 70 - length(title)
  printf "     \002\034March  5th, 1992%s14:07:09\r\n%s\r\n", blanks(35), blanks(6)
  printf "%s\r\n     \002 \r\n", title == "" ? "" : blanks(d - int(d / 2)) title
}
function text_foot(page) { printf "%s\034Page: %s\r\n\f", blanks(29), sprintf(" %4d ", page) }
function index_head() {
  printf "     \034 \r\n%s\r\n     INDEX%sPAGE  HELP NBR\r\n", blanks(6), blanks(35)
  printf "     %s  %s  %s\r\n", repeat("\304", 38), repeat("\304", 4), repeat("\304", 8)
}
function index_foot() { printf "\r\n\f" }
function index_row(name, page, help,   s) {
  s = name blanks(40 - length(name)) field4(page)
  return "     " s blanks(50 - length(s)) field4(help)
}
# Body rows written so far on the page in progress, and the end of a page:
# the rows up to 54 are empty.
function row(text) { printf "%s\r\n", text; rows++ }
function pad() { while (rows < 54) row(""); rows = 0 }
function rule() { return "     " repeat("\315", 58) }
function title_row(name, help) { return "     " name "  (" field4(help) ")" }
'

# model OUTPUT PROGRAM: runs an awk program after the page model.
model() {
  local output=$1
  shift
  awk "$PAGE_MODEL $*" >"$output" </dev/null
}

printf '*B1,Main Menu\r\nThe main menu.\r\n*E\r\n' >help.asc
cp help.asc help.saved

case $CASE in
manual_full)
  [ -w /dev/full ] || { echo "SKIP: no /dev/full"; exit 77; }
  # One page: the failure shows when the manual is closed, after the
  # include file was closed complete. Many pages: it shows after a page,
  # and the run stops there. Either way the failed run removes the include
  # file it made, and the device stays.
  awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "*B%d,Topic %d\r\n*E\r\n", i, i }' >many.asc
  for help in help.asc many.asc; do
    run "$PROGRAM" $help inc.h /dev/full I
    expect_status 1
    expect_file_bytes err 'Error writing /dev/full: No space left on device\n'
    [ ! -s out ] || fail "stdout: $(cat out)"
    expect_absent inc.h
    [ -c /dev/full ] || fail "/dev/full is no longer a device"
  done
  cmp -s help.asc help.saved || fail "help file changed"
  expect_files . help.asc help.saved many.asc out err expected.bytes
  ;;

help_unopenable)
  # Reasons other than absence: a loop of links, a file taken for a
  # directory, a name too long. As for a missing file, the outputs are
  # left as they were and nothing is created.
  ln -s loop2.asc loop1.asc
  ln -s loop1.asc loop2.asc
  long=$(printf 'h%.0s' $(seq 300)).asc
  # The second line names the file and the reason.
  for pair in "loop1.asc:Too many levels of symbolic links" "help.asc/inside:Not a directory" \
      "$long:File name too long"; do
    help=${pair%%:*}
    printf 'old' >inc.h
    printf 'old' >man.doc
    run "$PROGRAM" "$help" inc.h man.doc I
    expect_status 1
    expect_file_bytes out '\n\nInput help file not found\n\n'
    expect_file_bytes err "quillo: $help: ${pair#*:}\n"
    expect_file_bytes inc.h 'old'
    expect_file_bytes man.doc 'old'
  done
  cmp -s help.asc help.saved || fail "help file changed"
  expect_files . help.asc help.saved loop1.asc loop2.asc inc.h man.doc out err expected.bytes
  ;;

help_read_error)
  # A file that opens and then fails to read: the reason on stderr and
  # status 1; the failed run removes both outputs it made.
  [ -e /proc/self/mem ] || { echo "SKIP: no /proc/self/mem"; exit 77; }
  run "$PROGRAM" /proc/self/mem inc.h man.doc I
  expect_status 1
  expect_file_bytes err 'Error reading /proc/self/mem: Input/output error\n'
  [ ! -s out ] || fail "stdout: $(cat out)"
  expect_absent inc.h man.doc
  ;;

help_cut_while_read)
  # Another program cuts the help file short while it is read: the run is
  # held by a manual on a FIFO that is not read yet: the manual's first
  # byte says the help file is open, and the run cannot end before the FIFO
  # is drained, so the cut falls between the two wherever the reader is.
  # The run then reaches the end before the size the file had: the reason
  # on stderr, status 1, nothing of its own left.
  awk 'BEGIN { for (t = 1; t <= 2000; t++) { printf "*B%d,Topic %d\r\n", t, t;
               for (l = 0; l < 200; l++) printf "line %d of a topic\r\n", l } }' >big.hlp
  mkfifo man.prn
  timeout "$TIME_LIMIT" "$PROGRAM" big.hlp inc.h man.prn E </dev/null >out 2>err &
  pid=$!
  exec 3<man.prn
  head -c 1 <&3 >/dev/null
  truncate -s 100 big.hlp
  cat <&3 >/dev/null
  exec 3<&-
  wait $pid
  status=$?
  expect_status 1
  expect_file_bytes err 'Error reading big.hlp: the file was cut short while it was read\n'
  expect_absent inc.h
  ;;

no_permission)
  # As a user that permissions stop: a help file without read permission,
  # an include file or a manual in a directory without write permission,
  # a definition file without read permission.
  chmod 755 "$WORK"
  mkdir -m 777 rw
  mkdir -m 555 ro
  install_copy "$WORK/bin2"
  chmod 000 "$WORK/bin2/EPSON.PRT"
  cp help.asc rw/secret.asc
  chmod 000 rw/secret.asc
  cp help.asc rw/help.asc
  chmod 644 rw/help.asc
  as_unprivileged test -r rw/secret.asc
  case $? in
  126) echo "SKIP: cannot run as an unprivileged user"; exit 77 ;;
  0) echo "SKIP: permissions do not apply to the unprivileged user"; exit 77 ;;
  esac
  cd rw || exit 1
  unprivileged() {
    as_unprivileged timeout "$TIME_LIMIT" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
    status=$?
  }

  unprivileged "$WORK/bin2/quillo" secret.asc inc.h man.doc I
  expect_status 1
  expect_file_bytes "$WORK/out" '\n\nInput help file not found\n\n'
  expect_file_bytes "$WORK/err" 'quillo: secret.asc: Permission denied\n'
  expect_files . help.asc secret.asc

  # The include file cannot be created: the message, and nothing made.
  unprivileged "$WORK/bin2/quillo" help.asc ../ro/inc.h man.doc I
  expect_status 1
  expect_file_bytes "$WORK/out" '\n\nInput header file name not found\n\n'
  expect_file_bytes "$WORK/err" 'quillo: ../ro/inc.h: Permission denied\n'
  expect_files ../ro
  expect_files . help.asc secret.asc

  # The manual cannot be opened: printer control's message and 255. The
  # include file, made before the manual was opened, goes with the run.
  unprivileged "$WORK/bin2/quillo" help.asc inc.h ../ro/man.doc I
  expect_status 255
  expect_file_bytes "$WORK/err" "Can't open specified device or file -- ../ro/man.doc: Permission denied\n"
  [ ! -s "$WORK/out" ] || fail "stdout: $(cat "$WORK/out")"
  expect_files ../ro
  expect_absent inc.h

  # The definition file cannot be read: the manual is never opened.
  unprivileged "$WORK/bin2/quillo" help.asc inc.h man.doc E
  expect_status 255
  expect_file_bytes "$WORK/err" "Unable to open Printer Definition File $WORK/bin2/EPSON.PRT: Permission denied\n"
  expect_absent inc.h man.doc
  cmp -s help.asc ../help.saved || fail "help file changed"
  ;;

output_unopenable)
  # An include file that names a directory: the help file's message for
  # the include file, status 1; the directory and the old manual stay.
  mkdir incdir mandir
  printf 'old' >man.doc
  run "$PROGRAM" help.asc incdir man.doc I
  expect_status 1
  expect_file_bytes out '\n\nInput header file name not found\n\n'
  expect_file_bytes err 'quillo: incdir: Is a directory\n'
  [ -d incdir ] || fail "the include directory is gone"
  expect_file_bytes man.doc 'old'
  rm man.doc
  # A manual that cannot be opened: a directory, a missing directory, a
  # name too long. The message and 255; the new include file, made before
  # the manual was opened, goes with the run, and the old one stays.
  long=$(printf 'm%.0s' $(seq 300)).doc
  for pair in "mandir:Is a directory" "nodir/man.doc:No such file or directory" \
      "$long:File name too long"; do
    manual=${pair%%:*}
    reason=${pair#*:}
    printf 'old' >inc.h
    run "$PROGRAM" help.asc inc.h "$manual" I
    expect_status 255
    expect_file_bytes err "Can't open specified device or file -- $manual: $reason\n"
    [ ! -s out ] || fail "$manual: stdout: $(cat out)"
    expect_file_bytes inc.h 'old'
  done
  rm inc.h
  [ -d mandir ] && [ -z "$(ls -A mandir)" ] || fail "the manual directory changed"
  cmp -s help.asc help.saved || fail "help file changed"
  expect_files . help.asc help.saved incdir mandir out err expected.bytes
  ;;

definition_damaged)
  # The definition that the letter E selects, damaged in a copy of the
  # program. Entry n's lengths lie at 60 + 68 (n - 1) (on) and 34 bytes
  # further (off), little-endian.
  install_copy "$WORK/bin"
  def=$WORK/bin/EPSON.PRT
  cp "$def" epson.good
  # put_bytes FILE OFFSET OCTAL-ESCAPES
  put_bytes() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
  for kind in directory empty short on33 offminus1 onminus32768 all32 tail_ignored other_letter; do
    rm -rf "$def" "$WORK/bin/IBMPRO.PRT"
    cp epson.good "$def"
    cp epson.good "$WORK/bin/IBMPRO.PRT"
    expect="fail"
    case $kind in
    directory) rm "$def"; mkdir "$def"; message="Unable to read Printer Definition File $def: Is a directory" ;;
    # Too short: no system error lies behind it.
    empty) : >"$def"; message="Unable to read Printer Definition File $def: shorter than 1012 bytes" ;;
    short) head -c 1011 epson.good >"$def"; message="Unable to read Printer Definition File $def: shorter than 1012 bytes" ;;
    on33) put_bytes "$def" 332 '\041\000'; message="Invalid Printer Definition File $def" ;;   # entry 5
    offminus1) put_bytes "$def" 978 '\377\377'; message="Invalid Printer Definition File $def" ;; # entry 14
    onminus32768) put_bytes "$def" 60 '\000\200'; message="Invalid Printer Definition File $def" ;; # entry 1
    all32)
      # 32 is the longest sequence there is: every length 32 loads.
      for n in $(seq 0 13); do
        put_bytes "$def" $((60 + 68 * n)) '\040\000'
        put_bytes "$def" $((94 + 68 * n)) '\040\000'
      done
      expect="ok" ;;
    tail_ignored)
      # Bytes after the first 1012 are not read, whatever they hold.
      head -c 1012 epson.good >"$def"
      head -c 988 /dev/zero | tr '\0' '\377' >>"$def"
      expect="ok" ;;
    other_letter)
      # Only the selected file is read.
      : >"$WORK/bin/IBMPRO.PRT"
      expect="ok" ;;
    esac
    printf 'old' >man.doc
    run "$WORK/bin/quillo" help.asc inc.h man.doc E
    if [ "$expect" = ok ]; then
      expect_clean_run
      expect_file_bytes inc.h '#define H_Main_Menu    1\r\n'
      [ -s man.doc ] || fail "$kind: no manual"
    else
      expect_status 255
      printf '%s\n' "$message" >expected.err
      cmp -s err expected.err || fail "$kind: stderr holds '$(cat err)', expected '$message'"
      [ ! -s out ] || fail "$kind: stdout: $(cat out)"
      # The definition is read before any output is made: nothing is made,
      # and the old manual stays.
      expect_absent inc.h
      expect_file_bytes man.doc 'old'
      [ -z "$(ls -A | grep '^\.')" ] || fail "$kind: left behind: $(ls -A | grep '^\.')"
    fi
  done
  cmp -s help.asc help.saved || fail "help file changed"
  ;;

help_nul)
  # A topic line whose text ends at a NUL (the rest of it unseen; the name
  # keeps its last character, as on a line without its line end),
  # then a million NUL bytes and a line end: 7575 pieces of 132 NULs and
  # one of 100 NULs with the LF, each an empty line, each one more body
  # line. Page 1 holds the title, its blank line and 52 empty rows (the
  # 52nd piece prints it), pages 2-140 54 pieces each, page 141 the last
  # 19 and the gap with its rule; then the index page.
  {
    printf '*B1,Alpha\0junk *E\n'
    head -c 1000000 /dev/zero
    printf '\n*E\n'
  } >nul.asc
  run "$PROGRAM" --quiet nul.asc inc.h man.doc I FAULTS
  expect_clean_run
  expect_file_bytes inc.h '#define H_Alpha    1\r\n'
  model expected.manual 'BEGIN {
    opening()
    text_head("FAULTS "); row(title_row("Alpha", 1)); row("     "); pad(); text_foot(1)
    for (p = 2; p <= 140; p++) { text_head("FAULTS "); pad(); text_foot(p) }
    text_head("FAULTS ")
    for (i = 0; i < 18; i++) row("")
    row("     "); row("     "); row(rule()); row("     "); row("     "); pad(); text_foot(141)
    index_head(); row(index_row("Alpha", 1, 1)); pad(); index_foot()
  }'
  expect_same man.doc expected.manual
  ;;

help_long_line)
  # One line of a million x without a line end: 7575 pieces of 132 and one
  # of 100. Each is longer than the line, so it is cut to 69 bytes and "^"
  # (the margin then leaves 65 x) on a line of its own behind the empty
  # current line: two rows per piece, 27 pieces a page, 281 pages.
  head -c 1000000 /dev/zero | tr '\0' x >long.asc
  run "$PROGRAM" --quiet long.asc inc.h man.doc I FAULTS
  expect_clean_run
  expect_file_bytes inc.h ''
  model expected.manual 'BEGIN {
    x = "     " repeat("x", 65)
    opening()
    for (p = 1; p <= 281; p++) {
      text_head("FAULTS ")
      for (i = 0; i < (p < 281 ? 27 : 7576 - 280 * 27); i++) { row(x); row("") }
      pad(); text_foot(p)
    }
  }'
  expect_same man.doc expected.manual
  ;;

help_ctrl_z)
  # 0x1A ends the input wherever it stands: a file of it alone, of many, in
  # front of topics, and in the middle of a topic's last line (the text
  # before it is that topic's last line, without a line end).
  for input in '\032' "$(printf '\\032%.0s' $(seq 1000))" '\032*B1,Hidden\r\ntext\r\n*E\r\n'; do
    printf "$input" >z.asc
    run "$PROGRAM" --quiet z.asc inc.h man.doc I FAULTS
    expect_clean_run
    expect_file_bytes inc.h ''
    expect_file_bytes man.doc '\022\001\034'
  done
  printf '*B1,One\r\ntext\032*E\r\n*B2,Two\r\n' >z.asc
  run "$PROGRAM" --quiet z.asc inc.h man.doc I FAULTS
  expect_clean_run
  expect_file_bytes inc.h '#define H_One    1\r\n'
  model expected.manual 'BEGIN {
    opening()
    text_head("FAULTS "); row(title_row("One", 1)); row("     "); row("     text"); pad(); text_foot(1)
    index_head(); row(index_row("One", 1, 1)); pad(); index_foot()
  }'
  expect_same man.doc expected.manual
  ;;

help_empty_lines)
  # A million empty lines in front of any topic, the first ended by LF, the
  # others by CR LF (so that pairs fall across every block boundary of a
  # reader): each is a blank body line, 53 a page (the 54th prints the page
  # with the empty current line), 18868 pages, the last with 49. Page
  # numbers of five digits are written in full.
  {
    printf '\n'
    yes "$(printf '\r')" | head -n 999999
  } >empty.asc
  [ "$(stat -c %s empty.asc)" -eq 1999999 ] || fail "the input was not made"
  run "$PROGRAM" empty.asc inc.h man.doc I FAULTS
  expect_clean_run
  expect_file_bytes inc.h ''
  model expected.manual 'BEGIN {
    opening()
    for (p = 1; p <= 18868; p++) {
      text_head("FAULTS ")
      for (i = 0; i < (p < 18868 ? 53 : 1000000 - 18867 * 53); i++) row("     ")
      pad(); text_foot(p)
    }
  }'
  expect_same man.doc expected.manual
  ;;

help_many_topics)
  # 100,000 topics, each a "*B" line and an "*E" line: 7 a page (the 7th's
  # end finds 9 lines left and prints the page), so topic i is on page
  # ceil(i / 7); 14286 text pages, the last with 5 topics; then the index,
  # 53 entries a page, 1887 pages. Page numbers of five digits are written
  # in full, in the index as in the footer.
  # Help numbers are i mod 10000.
  #
  # The names make the sorted order plain to work out: three topics in
  # front that sort first among themselves (two named "B Menu", then
  # "A Exit": the exchange puts A Exit first and leaves the two B Menu in
  # the opposite order), then distinct names K<key> in a scrambled order,
  # then names Z<n> in ascending order, each three times: no entry of them
  # is ever exchanged, so they keep the help file's order.
  N=100000
  awk -v n=$N 'BEGIN {
    for (i = 1; i <= n; i++) {
      if (i == 1 || i == 2) name = "B Menu"
      else if (i == 3) name = "A Exit"
      else if (i <= 60000) name = sprintf("K%06d", (i * 7919) % 100003)
      else name = sprintf("Z%06d", int((i - 60001) / 3))
      print name "\t" int((i + 6) / 7) "\t" (i % 10000)
    }
  }' >topics.tsv
  awk -F '\t' '{ printf "*B%d,%s\r\n*E\r\n", $3, $1 }' topics.tsv >many.asc
  awk -F '\t' '{ name = $1; gsub(/ /, "_", name); printf "#define H_%s %4d\r\n", name, $3 }' \
    topics.tsv >expected.h
  {
    printf 'A Exit\t1\t3\nB Menu\t1\t2\nB Menu\t1\t1\n'
    grep '^K' topics.tsv | sort -t "$(printf '\t')" -k1,1
    grep '^Z' topics.tsv
  } >sorted.tsv
  run "$PROGRAM" --quiet many.asc inc.h man.doc I FAULTS
  expect_clean_run
  expect_same inc.h expected.h
  awk -F '\t' "$PAGE_MODEL"'
    FNR == 1 { file++ }
    file == 1 { name[FNR] = $1; help[FNR] = $3; n = FNR; next }
    file == 2 { sname[FNR] = $1; spage[FNR] = $2; shelp[FNR] = $3; next }
    END {
      opening()
      pages = int((n + 6) / 7)
      for (p = 1; p <= pages; p++) {
        text_head("FAULTS ")
        for (k = 1; k <= 7 && 7 * (p - 1) + k <= n; k++) {
          i = 7 * (p - 1) + k
          row(title_row(name[i], help[i])); row("     ")
          if (k < 7) { row("     "); row("     "); row(rule()); row("     "); row("     ") }
        }
        pad(); text_foot(p)
      }
      for (i = 1; i <= n; i++) {
        if (i % 53 == 1) index_head()
        row(index_row(sname[i], spage[i], shelp[i]))
        if (i % 53 == 0 || i == n) { pad(); index_foot() }
      }
    }' topics.tsv sorted.tsv >expected.manual
  expect_same man.doc expected.manual
  ;;

title_long)
  # A title of 10,000 characters, as one word and as 5,000 words: it is cut
  # to 101 characters, which is still longer than the line, so the header
  # line 4 empties the header as for any title of 70 or more: every text
  # page begins with header line 4 and three empty rows, the body on the
  # fourth; the index header loses its first line the same way.
  word=$(head -c 10000 /dev/zero | tr '\0' T)
  read -r -a words <<<"$(printf 'ab %.0s' $(seq 5000))"
  model expected.manual 'BEGIN {
    opening()
    printf "     \002 \r\n\r\n\r\n"
    row(title_row("Main Menu", 1)); row("     "); row("     The main menu.")
    row("     "); row("     "); row(rule()); row("     "); row("     "); pad(); text_foot(1)
    printf "%s\r\n     INDEX%sPAGE  HELP NBR\r\n", blanks(6), blanks(35)
    printf "     %s  %s  %s\r\n", repeat("\304", 38), repeat("\304", 4), repeat("\304", 8)
    row(index_row("Main Menu", 1, 1)); pad(); index_foot()
  }'
  for form in word words; do
    if [ $form = word ]; then
      run "$PROGRAM" --quiet help.asc inc.h man.doc I "$word"
    else
      run "$PROGRAM" --quiet help.asc inc.h man.doc I "${words[@]}"
    fi
    expect_clean_run
    expect_file_bytes inc.h '#define H_Main_Menu    1\r\n'
    expect_same man.doc expected.manual
  done
  ;;

title_tildes)
  # Fields in the title that no tilde closes end at the end of the line;
  # the expansion never reads past it. Each title gets its trailing blank
  # and is centred by its unexpanded length; the third row of page 1 shows
  # the expansion (14:07:09 on Thursday 5 March 1992, page 1).
  while IFS='|' read -r title centred expanded; do
    run "$PROGRAM" help.asc inc.h man.doc I "$title"
    expect_clean_run
    expected=$(printf '%*s%s' "$centred" '' "$expanded")
    actual=$(tail -c +4 man.doc | awk 'BEGIN { RS = "\r\n" } NR == 3 { print; exit }')
    [ "$actual" = "$expected" ] || fail "title '$title': row 3 is '$actual', expected '$expected'"
  done <<'EOF'
ABC ~hh|31|ABC 14 
ABC ~####|30|ABC      1 
Page ~@#|31|Page  001 
~hh:mm a|31|02:07 p 
X ~MMMM DDDD|29|X March  5th 
~Wk WWW|31|ThursdayThursday
~|34|  
~~|34|   
EOF
  expect_file_bytes inc.h '#define H_Main_Menu    1\r\n'
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac

finish
