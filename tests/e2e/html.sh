#!/bin/bash
# quillo --html on the built binary: the page of a golden help file byte
# for byte, its structure checked by a parser, the output rules (the help
# file, a definition or a help source is never overwritten; a failed or
# killed run leaves nothing; the mode of a plain create; links, devices),
# the options, the example, and the page in a browser.
#
#   html.sh QUILLO CASE
set -u

QUILLO=$1
CASE=$2
. "$(dirname "$0")/../lib.sh"
quillo_setup
HERE=$(cd "$(dirname "$0")" && pwd)
CHECK="python3 $HERE/html_check.py"

printf '*B1,Main Menu\r\nThe ^main^ menu.\r\n*E\r\n*B2,Open Box\r\nOpening.\r\n*E\r\n' >cardwren.hlp

case $CASE in
golden)
  # A help file and its page worked out by hand: everything from <body> on
  # byte for byte, and a head that fetches nothing.
  cp "$HERE/html/golden.hlp" golden.hlp
  run "$PROGRAM" --html page.html golden.hlp My '"Guide"'
  expect_status 0
  [ ! -s out ] || fail "stdout: $(head -c 300 out)"
  cmp -s err "$HERE/html/golden.expected.err" || fail "warnings: $(cat err)"
  sed -n '/^<body>$/,/^<\/main>$/p' page.html >body.html
  cmp -s body.html "$HERE/html/golden.expected.html" ||
    fail "the page differs: $(diff body.html "$HERE/html/golden.expected.html" | head -20)"
  head -n 6 page.html >head.html
  printf '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>My &quot;Guide&quot;</title>\n' >expected.head
  cmp -s head.html expected.head || fail "the head: $(cat head.html)"
  # After the main part, the script, inside, and the end.
  sed -n '/^<\/main>$/,$p' page.html >tail.html
  [ "$(sed -n '2p' tail.html)" = '<script>' ] && [ "$(tail -n 3 tail.html | tr '\n' ' ')" = '</script> </body> </html> ' ] ||
    fail "the end of the page: $(head -3 tail.html) ... $(tail -3 tail.html)"
  grep -n -i -E '<script [^>]|<link|src=|url\(|@import|http|fetch\(' page.html &&
    fail "the page fetches something"
  $CHECK page.html sections=4 'ref=H_Keys:zebra>H_Zebra' 'ref=H_Keys:Menu "A" & <B>>H_Menu__A_____B_' \
    'refs=2' || fail "the structure"
  # Nothing else written: no include file, no manual.
  expect_listing cardwren.hlp golden.hlp page.html out err body.html head.html expected.head tail.html
  ;;

structure)
  # A larger help file, checked by a parser: sections and ids, contents and
  # index links, the index order of equal names, escaping, code page 437,
  # highlights and bold text, columns.
  {
    printf 'Intro & <notes> "quoted" \xC9\xCD\xBB\r\n'
    # Names that repeat, in an order where the exchange sort moves equal
    # names past each other.
    for name in Menu Zebra Menu Apple Menu 'a < b & "c"' Zebra Menu Box; do
      n=$((${n:-0} + 1))
      printf '*B%d,%s\r\n' "$n" "$name"
      printf 'Topic %d: ^high %d^ and \002bold%d\002.\r\n' "$n" "$n" "$n"
      printf 'tab\there \xB3 caf\x82 \xE1 <tag> & "x"\r\n'
      [ $((n % 3)) -eq 0 ] && printf '*P\r\nafter the mark\r\n'
      printf '*E\r\n'
    done
  } >big.hlp
  run "$PROGRAM" --quiet --html page.html big.hlp Structure
  expect_status 0
  $CHECK page.html sections=9 title=Structure \
    'intro=Intro & <notes> "quoted" \u2554\u2550\u2557' \
    'text=H_Menu:tab     here \u2502 caf\u00e9 \u00df <tag> & "x"' \
    'mark=H_Menu:high 1' 'bold=H_Menu:bold1' 'mark=H_Menu-4:high 8' 'bold=H_Box:bold9' \
    'text=H_Menu-2:after the mark' 'text=H_a___b____c_:Topic 6' || fail "the structure"
  grep -q -F '<h2>a &lt; b &amp; &quot;c&quot; (6)</h2>' page.html || fail "the escaped heading"
  # The browser's own reading of the page has the same structure.
  ;;

output_rules)
  # The help file, a printer definition (any of the three, beside the
  # program), an existing help source: refused before anything is written.
  before=$(sums cardwren.hlp)
  run "$PROGRAM" --html cardwren.hlp cardwren.hlp T
  expect_status 1
  expect_message 'Output file would overwrite the input file' 'cardwren.hlp is the help file cardwren.hlp'
  run "$PROGRAM" --html ./cardwren.hlp ../"$(basename "$WORK")"/cardwren.hlp
  expect_status 1
  expect_message 'Output file would overwrite the input file' \
    "./cardwren.hlp is the help file ../$(basename "$WORK")/cardwren.hlp"
  ln -s cardwren.hlp link.html
  run "$PROGRAM" --html link.html cardwren.hlp
  expect_status 1
  expect_message 'Output file would overwrite the input file' 'link.html is the help file cardwren.hlp'
  [ "$(sums cardwren.hlp)" = "$before" ] || fail "cardwren.hlp changed"
  install_copy "$WORK/bin"
  expect_definitions_refused --html
  cp cardwren.hlp other.hlp
  printf 'text\n*B3,Late\n' >late.html
  saved=$(sums other.hlp late.html)
  for page in other.hlp late.html; do
    run "$PROGRAM" --html "$page" cardwren.hlp
    expect_status 1
    expect_message "Output file $page holds help topics; it is not overwritten"
  done
  [ "$(sums other.hlp late.html)" = "$saved" ] || fail "a help source changed"
  # The help file first: a missing one costs nothing.
  printf 'old page' >old.html
  run "$PROGRAM" --html old.html missing.hlp
  expect_status 1
  expect_message 'Input help file not found' 'missing.hlp: No such file or directory'
  expect_file_bytes old.html 'old page'
  # Only a web page is replaced: a file that is neither empty nor begins as
  # one is refused.
  saved=$(sums old.html)
  run "$PROGRAM" --html old.html cardwren.hlp
  expect_status 1
  expect_message 'Output file old.html is not a web page; it is not overwritten'
  [ "$(sums old.html)" = "$saved" ] || fail "old.html changed"
  # A page begins so in any case, after a byte-order mark; an empty file
  # may be replaced too.
  for start in '<!DOCTYPE html>' '<!doctype HTML>\n<html>' '\357\273\277<!DocType html>' ''; do
    printf "$start" >old.html
    run "$PROGRAM" --html old.html cardwren.hlp
    expect_status 0
    grep -q 'id="H_Open_Box"' old.html || fail "old.html beginning [$start] was not replaced"
  done
  # The page takes the title words whole: the manual's cut at 101
  # characters is its header's.
  words=$(printf 'word%02d ' $(seq 30))
  # shellcheck disable=SC2086
  run "$PROGRAM" --html long.html cardwren.hlp $words
  expect_status 0
  grep -q "<title>${words% }</title>" long.html || fail "the long title was cut"
  # An earlier page is replaced: nothing quillo writes holds a topic line.
  : >old.html
  run "$PROGRAM" --html old.html cardwren.hlp
  expect_status 0
  run "$PROGRAM" --html old.html cardwren.hlp
  expect_status 0
  grep -q 'id="H_Open_Box"' old.html || fail "old.html was not replaced"
  ;;

failed_run)
  # A run that cannot write its page leaves nothing behind, not even the
  # file it wrote the page to; a run killed while it reads leaves nothing.
  mkdir readonly
  printf '<!DOCTYPE html>old page' >readonly/page.html
  chmod a-w readonly
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    chmod a+rx "$WORK"
    chmod a+r cardwren.hlp
    run setpriv --reuid=65534 --regid=65534 --clear-groups "$PROGRAM" --html readonly/page.html \
      cardwren.hlp
    expect_status 1
    grep -q '^Error writing readonly/page.html: Permission denied$' err || fail "stderr: $(cat err)"
    expect_file_bytes readonly/page.html '<!DOCTYPE html>old page'
    [ "$(ls -A readonly)" = page.html ] || fail "readonly holds $(ls -A readonly)"
  fi
  chmod u+w readonly
  # A page that does not fit: the device fills up.
  if [ -w /dev/full ]; then
    run "$PROGRAM" --html /dev/full cardwren.hlp
    expect_status 1
    grep -q '^Error writing /dev/full: No space left on device$' err || fail "stderr: $(cat err)"
  fi
  # The rename fails: a directory stands where the page should go.
  mkdir dir.html
  run "$PROGRAM" --html dir.html cardwren.hlp
  expect_status 1
  grep -q '^Error writing dir.html: ' err || fail "stderr: $(cat err)"
  # No directory for it.
  run "$PROGRAM" --html nowhere/page.html cardwren.hlp
  expect_status 1
  grep -q '^Error writing nowhere/page.html: No such file or directory$' err ||
    fail "stderr: $(cat err)"
  expect_listing cardwren.hlp readonly dir.html out err expected.bytes
  # Killed while it reads a help file that is still being written.
  term_while_reading --html slow.html
  expect_listing cardwren.hlp readonly dir.html out err expected.bytes slow.hlp
  ;;

files)
  # A new page has the mode of a plain create, a replaced one keeps its
  # own; a link written through, and kept; a device written as it is.
  (umask 027 && "$PROGRAM" --html new.html cardwren.hlp </dev/null >out 2>err)
  [ "$(stat -c %a new.html)" = 640 ] || fail "mode $(stat -c %a new.html) under umask 027"
  printf 'old' >old.html
  chmod 600 old.html
  (umask 022 && "$PROGRAM" --html old.html cardwren.hlp </dev/null >out 2>err)
  [ "$(stat -c %a old.html)" = 600 ] || fail "a replaced page has mode $(stat -c %a old.html), not its own 600"
  mkdir real
  ln -s real/target.html link.html
  run "$PROGRAM" --html link.html cardwren.hlp
  expect_status 0
  [ -L link.html ] && grep -q 'id="H_Main_Menu"' real/target.html || fail "not written through"
  [ "$(ls -A real)" = target.html ] || fail "real holds $(ls -A real)"
  run "$PROGRAM" --html /dev/stdout cardwren.hlp Out
  expect_status 0
  grep -q '<title>Out</title>' out && grep -q '^</html>$' out || fail "no page on stdout"
  # With no title words, the help file's name without its directory.
  mkdir sub
  cp cardwren.hlp sub/guide.hlp
  run "$PROGRAM" --html /dev/stdout sub/guide.hlp
  grep -q '<title>guide.hlp</title>' out || fail "title: $(grep '<title>' out)"
  ;;

options)
  # No definition file needed, SOURCE_DATE_EPOCH not read; --quiet before
  # it; too few names: the usage screen, status 2.
  install_copy "$WORK/bare" none
  printf '*B1,Main Menu\r\nPress *Enter* to go on\r\n*E\r\n*B2,Main Menu\r\n' >faulty.hlp
  SOURCE_DATE_EPOCH=invalid run "$WORK/bare/quillo" --html page.html faulty.hlp
  expect_status 0
  printf '%s\n' \
    'faulty.hlp:2: warning: "*E" inside the line ends the topic: the line is not printed' \
    'faulty.hlp:4: warning: identifier H_Main_Menu is already defined by the topic on line 1: the page identifies this one as H_Main_Menu-2' \
    'faulty.hlp:4: warning: topic is still open at the end of the file (no "*E"): it gets no closing rule' >expected.err
  cmp -s err expected.err || fail "warnings: $(cat err)"
  run "$WORK/bare/quillo" --quiet --html quiet.html faulty.hlp
  expect_status 0
  [ ! -s err ] && [ ! -s out ] || fail "--quiet: $(cat out err)"
  cmp -s page.html quiet.html || fail "--quiet changed the page"
  for args in "--html" "--html page.html" "--check --html page.html faulty.hlp"; do
    # shellcheck disable=SC2086
    run "$PROGRAM" $args
    expect_status 2
    grep -q '^USAGE:' out && grep -q '^   --html <page> \[--lang <code>\] <input file> <text>$' out ||
      fail "$args: no usage screen: $(head -3 out)"
  done
  run "$PROGRAM" --help
  grep -q '^   --html <page> \[--lang <code>\] <input file> <text>$' out || fail "--help has no --html"
  # --lang after the page: the language of its text reaches the page.
  run "$PROGRAM" --html lang.html --lang de-CH-1996 faulty.hlp
  expect_status 0
  [ "$(sed -n 2p lang.html)" = '<html lang="de-CH-1996">' ] || fail "--lang: $(sed -n 2p lang.html)"
  # "--" ends the options: a page named like an option.
  run "$PROGRAM" --html -- --page.html faulty.hlp
  expect_status 0
  [ -s --page.html ] || fail "no page --page.html"
  ;;

example)
  # The shipped example: its one warning, in the page's words, and a page
  # of all its topics.
  example=$(cd "$HERE/../../examples" && pwd)/cardwren.hlp
  run "$PROGRAM" --html page.html "$example" CARDWREN USER GUIDE
  expect_status 0
  printf '%s:45: warning: text between topics is left out of the page (3 lines)\n' "$example" >expected.err
  cmp -s err expected.err || fail "the example's warnings: $(cat err)"
  # The cross-references: the keys of the main menu that name a topic, and
  # the underlined name in the text of a new box.
  $CHECK page.html sections=15 'title=CARDWREN USER GUIDE' 'mark=H_Main_Menu:Enter' \
    'bold=H_Opening_a_Box:read only' 'mark=H_Find:Match\ncase' 'ref=H_Main_Menu:Find>H_Find' \
    'ref=H_Main_Menu:Setup>H_Setup' 'ref=H_Main_Menu:Quit>H_Quit' \
    'ref=H_New_Box:Directories>H_Directories' 'ref=H_Printing:Cards>H_Cards' \
    'ref=H_Printing:Setup>H_Setup' 'refs=6' ||
    fail "the structure"
  ;;

browser)
  # Headless Chromium opens the page: its DOM has the page's structure, and
  # a screenshot shows the highlighted words and the bold text in the rows
  # and columns of the help text.
  browser=$(command -v chromium || command -v chromium-browser) || {
    echo "SKIP: chromium is not installed"
    exit 77
  }
  printf '*B1,Screen\r\n0123456789^high^\r\nplain\r\n\002bold\002 first\r\nplain\r\n          \002bold\002 at ten\r\nplain\r\n^x^\r\n*E\r\n' >screen.hlp
  run "$PROGRAM" --html page.html screen.hlp Screen
  expect_status 0
  chrome() {
    HOME=$WORK timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
      --no-first-run --user-data-dir="$WORK/profile" --force-device-scale-factor=1 \
      --window-size=900,900 "$@" 2>>chrome.err
  }
  chrome --dump-dom "file://$WORK/page.html" >dom.html
  $CHECK dom.html sections=1 title=Screen 'mark=H_Screen:high' 'bold=H_Screen:bold' \
    'text=H_Screen:          bold at ten' || fail "the DOM: $(head -c 300 chrome.err)"
  chrome --screenshot="$WORK/page.png" "file://$WORK/page.html" >/dev/null
  [ -s page.png ] || fail "no screenshot: $(head -c 300 chrome.err)"
  # The page as it is: its highlight colour over the two highlighted runs.
  python3 "$HERE/html_screenshot.py" page.png ffd54f - mark=0:11:4 mark=6:1:1 ||
    fail "the highlights of the page"
  # The bold words given a colour of their own (and the highlights one that
  # hides their text), so that the picture tells where each one is.
  sed 's|</head>|<style>mark{background:#f0f!important;color:#f0f!important}b{color:#00c000!important}</style></head>|' \
    page.html >marked.html
  chrome --screenshot="$WORK/marked.png" "file://$WORK/marked.html" >/dev/null
  python3 "$HERE/html_screenshot.py" marked.png ff00ff 00c000 mark=0:11:4 mark=6:1:1 bold=2:0:4 \
    bold=4:10:4 || fail "the highlights and the bold words"
  ;;

phone | access | search | refs | dark | print)
  # The page in headless Chromium, measured in the page
  # (tests/e2e/html_browser.py); skipped where chromium is not installed.
  BROWSER="python3 $HERE/html_browser.py"
  example=$(cd "$HERE/../../examples" && pwd)/cardwren.hlp
  case $CASE in
  phone)
    # The example and a topic of every kind of text, at 390 and 1280
    # pixels: nothing scrolls sideways, the text is large enough, and
    # wrapped lines go on under their second column.
    run "$PROGRAM" --quiet --html example.html "$example" CARDWREN USER GUIDE
    run "$PROGRAM" --quiet --html screens.html "$HERE/html/screens.hlp" Screens
    for page in example.html screens.html; do
      $BROWSER layout $page
      status=$?
      [ $status -eq 77 ] && exit 77
      [ $status -eq 0 ] || fail "the layout of $page"
    done
    ;;
  access)
    run "$PROGRAM" --quiet --html page.html --lang de-CH "$example" CARDWREN USER GUIDE
    expect_status 0
    $BROWSER access page.html de-CH
    status=$?
    ;;
  search)
    run "$PROGRAM" --quiet --html page.html "$example" CARDWREN USER GUIDE
    $BROWSER search page.html
    status=$?
    ;;
  refs)
    # Some highlights and underlined words name topics (whatever their
    # case, or blanks), some do not, one names its own topic, one is not
    # within one line.
    run "$PROGRAM" --quiet --html page.html "$example" CARDWREN USER GUIDE
    $BROWSER refs page.html 'H_Main_Menu:Find>H_Find' 'H_Main_Menu:Setup>H_Setup' \
      'H_Main_Menu:Quit>H_Quit' 'H_New_Box:Directories>H_Directories' \
      'H_Printing:Cards>H_Cards' 'H_Printing:Setup>H_Setup'
    status=$?
    [ $status -eq 0 ] || fail "the example's cross-references"
    printf '*B1,Main Menu\r\nSee ^setup^, ^Other^, ^main menu^ and \025Printer   SETUP\025.\r\n' >refs.hlp
    printf 'Not ^Printer\r\nSetup^ over two lines.\r\n*E\r\n*B2,Setup\r\nBack to ^Main  Menu^.\r\n*E\r\n' >>refs.hlp
    printf '*B3,Printer Setup\r\nAs \002^Setup^\002 says.\r\n*E\r\n*B4,setup\r\n^SETUP^\r\n*E\r\n' >>refs.hlp
    run "$PROGRAM" --quiet --html refs.html refs.hlp
    $BROWSER refs refs.html 'H_Main_Menu:setup>H_Setup' 'H_Main_Menu:Printer   SETUP>H_Printer_Setup' \
      'H_Setup:Main  Menu>H_Main_Menu' 'H_Printer_Setup:Setup>H_Setup' 'H_setup:SETUP>H_Setup'
    [ $? -eq 0 ] || fail "the cross-references of refs.hlp"
    ;;
  dark)
    run "$PROGRAM" --quiet --html page.html "$example" CARDWREN USER GUIDE
    $BROWSER dark page.html
    status=$?
    ;;
  print)
    # Topics of 1 to 23 lines: printed as they come, some headings would
    # end a page.
    for i in $(seq 1 40); do
      printf '*B%d,Topic number %d\r\n' "$i" "$i"
      for j in $(seq 1 $(((i * 7) % 23 + 1))); do
        printf 'Line %d of topic %d, with words to fill it.\r\n' "$j" "$i"
      done
      printf '*E\r\n'
    done >print.hlp
    run "$PROGRAM" --quiet --html page.html print.hlp Print
    $BROWSER print page.html
    status=$?
    ;;
  esac
  [ $status -eq 77 ] && exit 77
  [ $status -eq 0 ] || fail "in the browser"
  ;;

validate)
  # The example's page, the golden one and one of every kind of text: no
  # error from tidy, nor from html5lib's parser in its strict mode.
  command -v tidy >/dev/null || {
    echo "SKIP: tidy is not installed"
    exit 77
  }
  python=
  for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import html5lib' 2>/dev/null; then
      python=$candidate
      break
    fi
  done
  [ -n "$python" ] || {
    echo "SKIP: html5lib is not installed"
    exit 77
  }
  example=$(cd "$HERE/../../examples" && pwd)/cardwren.hlp
  run "$PROGRAM" --quiet --html example.html "$example" CARDWREN USER GUIDE
  run "$PROGRAM" --quiet --html golden.html "$HERE/html/golden.hlp" Golden
  run "$PROGRAM" --quiet --html screens.html "$HERE/html/screens.hlp" Screens
  for page in example.html golden.html screens.html; do
    tidy -q -e "$page" >tidy.out 2>&1 || fail "tidy on $page: $(head -5 tidy.out)"
    "$python" -c '
import sys, html5lib
parser = html5lib.HTMLParser(strict=True)
try:
    parser.parse(open(sys.argv[1], "rb"))
except Exception as error:
    sys.exit("%s: %s" % (error, parser.errors[:3]))
' "$page" || fail "html5lib on $page"
  done
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac

finish
