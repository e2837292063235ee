# Shared by the shell tests in tests/prt and tests/windows. Sourced; POSIX sh.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# make_work NAME: work, a fresh temporary directory, removed at exit.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || exit 1
  trap 'rm -rf "$work"' EXIT
}

# require_tools TOOL...: ends the test as skipped (status 77) when one of
# the tools is not installed.
require_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
}
