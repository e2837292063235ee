#!/usr/bin/env bash
# The bash completions of the three programs, through bash-completion as an
# interactive shell loads them: each file registers its function, and the
# function offers the options, their values and the right kind of file for
# each place on the command line.
#   completion_test.bash COMPLETIONS-DIR [BASH-COMPLETION-SCRIPT]
set -u
. "$(dirname "$0")/../lib.sh"
completions=$1
library=${2:-/usr/share/bash-completion/bash_completion}
[ -f "$library" ] || {
  echo "SKIP: bash-completion is not installed ($library)"
  exit 77
}
make_work quillo-completion
# The library looks for completions in the user's directory too.
export BASH_COMPLETION_USER_DIR=$work/none XDG_DATA_DIRS=$work/none
. "$library"
for program in quillo quillo-prt quillo-preview; do
  . "$completions/$program"
done

# A directory to complete in: help files in both cases, the other kinds of
# file, and a directory, which every file completion offers.
cd "$work" || exit 1
touch a.hlp B.HLP c.asc notes.txt out.h page.html m.doc m.pdf x.def X.PRT
mkdir sub

# complete LINE: the completions of LINE's last word (empty when LINE ends
# in a blank), sorted and joined by blanks. The words are split as bash
# splits them, "=" a word of its own.
complete_line() {
  local line=$1
  local split=${line//=/ = }
  local -a words
  read -ra words <<<"$split"
  [[ $split == *' ' ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  local registration
  registration=$(complete -p "${words[0]}") || return
  local function=${registration#*-F }
  function=${function%% *}
  "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

for program in quillo quillo-prt quillo-preview; do
  expected="complete -F _${program//-/_} $program"
  actual=$(complete -p "$program" 2>&1)
  [ "$actual" = "$expected" ] || fail "complete -p $program: '$actual', not '$expected'"
done

files='B.HLP X.PRT a.hlp c.asc m.doc m.pdf notes.txt out.h page.html sub x.def'
help='B.HLP a.hlp c.asc sub'
# A line, a tab and what it offers.
cases=(
  'quillo --|--check --help --html --lang --paper --pdf --printer --quiet --version'
  'quillo --h|--help --html'
  "quillo |$help"
  "quillo --quiet |$help"
  'quillo a.hlp |out.h sub'
  "quillo a.hlp out.h |$files"
  'quillo a.hlp out.h m.doc |E H I'
  'quillo --quiet -- a.hlp out.h m.doc |E H I'
  'quillo a.hlp out.h m.doc E |'
  'quillo a.hlp out.h m.doc E TITLE |'
  'quillo a.hlp --|'
  "quillo -- |$help"
  "quillo --check |$help"
  "quillo --check a.hlp B.HLP |$help"
  "quillo --quiet --check --q|--quiet"
  'quillo --html |page.html sub'
  "quillo --html page.html |$help"
  "quillo --html page.html --lang de |$help"
  'quillo --html page.html a.hlp |'
  'quillo --pdf |m.pdf sub'
  "quillo --pdf m.pdf |$help"
  'quillo --pdf m.pdf --printer |E H I'
  'quillo --pdf m.pdf --paper |a4 letter'
  "quillo --pdf m.pdf --paper a4 --printer H |$help"
  'quillo --pdf m.pdf a.hlp |'
  'quillo --version |'
  'quillo --help |'
  'quillo-prt |check compile dump'
  'quillo-prt c|check compile'
  'quillo-prt --|--help --version'
  'quillo-prt compile |sub x.def'
  'quillo-prt compile x.def |X.PRT sub'
  'quillo-prt compile x.def X.PRT |'
  'quillo-prt dump |X.PRT sub'
  'quillo-prt check |X.PRT sub'
  'quillo-prt check X.PRT |'
  'quillo-prt frobnicate |'
  'quillo-preview --|--definition --dpi --help --paper --png --printer --version'
  'quillo-preview --printer |E H I'
  'quillo-preview --printer=|E H I'
  'quillo-preview --printer=H|H'
  'quillo-preview --paper |a4 letter'
  'quillo-preview --paper=l|letter'
  'quillo-preview --definition |X.PRT sub'
  'quillo-preview --png |sub'
  'quillo-preview --dpi |'
  "quillo-preview |$files"
  'quillo-preview m.doc |m.pdf sub'
  'quillo-preview --printer E m.doc |m.pdf sub'
  'quillo-preview m.doc --paper a4 |m.pdf sub'
  'quillo-preview --png sub m.doc |'
  'quillo-preview --png=sub --dpi 200 m.doc |'
  'quillo-preview m.doc m.pdf |'
  'quillo-preview -- --|'
)
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=${case#*|}
  actual=$(complete_line "$line")
  [ "$actual" = "$expected" ] || fail "'$line<TAB>' offers '$actual', not '$expected'"
done

[ "$failures" -eq 0 ]
