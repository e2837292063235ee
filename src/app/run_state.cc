#include "app/run_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/exit.h"
#include "print/printer.h"

RunContext runContext;

namespace {

// Lines between two looks at the terminal while the help file's bytes come
// from what was read before: a look is a system call, which before each
// line made a run on a terminal twenty times as long (2.3 s against 0.1 s
// on 100 MB). It looks before the first line, before each line while keys
// are waiting (they are taken one a line), and after the reader went to its
// file (it may have waited there, for a key's time: PollAbortSoon); in
// between, a key is found within this many lines (well under a
// millisecond).
constexpr unsigned LINES_BETWEEN_LOOKS = 4096;
unsigned linesToLook = 0;

// The look itself, kept out of the way of the lines that skip it.
[[gnu::noinline]] void PollAbortLook() {
  linesToLook = LINES_BETWEEN_LOOKS;
  if (!KeyWaiting()) return;
  linesToLook = 0;  // the next key, if any, with the next line
  if (KeyRead() != KEY_ESC) return;
  AbortRun();
}

}  // namespace

bool KeysWhileWaiting() {
  bool took = false;
  while (KeyWaiting()) {
    took = true;
    if (KeyRead() == KEY_ESC) AbortRun();
  }
  return took;
}

void PollAbortSoon() {
  linesToLook = 0;
}

size_t PollAbortLinesFree() {
  return linesToLook;
}

void PollAbortPassed(size_t n) {
  if (n == 0) return;
  if (n <= linesToLook) {
    linesToLook -= static_cast<unsigned>(n);
    return;
  }
  linesToLook = 0;
  PollAbort();
}

// Out of line: inlined into the plain lines' loop, the countdown cost it
// more than the call (the loop's values were kept in memory around it).
[[gnu::noinline]] void PollAbort() {
  if (linesToLook != 0) {
    --linesToLook;
    return;
  }
  PollAbortLook();
}

namespace {
void (*abortHook)() = nullptr;
}  // namespace

void AbortRunHookSet(void (*hook)()) {
  abortHook = hook;
}

void AbortRun() {
  // The include file keeps the topics begun and the manual the pages
  // printed: both are closed as they are, checked, and put in place.
  if (abortHook != nullptr) abortHook();
  runContext.helpFile.Close();
  if (!runContext.includeFile.Close()) {
    FileErrorExit("Error writing", runContext.includeName, errno);
  }
  PrinterCloseAsItIs();
  OutputsPlace();
  ExitRun();
}

void OutputsPlace() {
  // A signal finds both in place or neither.
  PlatformHoldEndingSignals();
  if (!runContext.includeFile.Place()) {
    FileErrorExit("Error writing", runContext.includeName, errno);
  }
  PrinterPlace();
  PlatformReleaseEndingSignals();
}

void ExitRun() {
  ExitRunStatus(0);
}

void ExitRunStatus(int status) {
  if (runContext.helpFile.IsOpen()) runContext.helpFile.Close();
  // The streams still open (the include file, the manual) are flushed and
  // closed by the process exit.
  PlatformExit(status);
}

void FatalExit(const char* message) {
  if (runContext.helpFile.IsOpen()) runContext.helpFile.Close();
  std::printf("\n%s\n", message);
  // A check that cannot go on has not found warnings: it failed.
  PlatformExit(runContext.checkOnly ? 2 : 1);
}

void FatalExitWhy(const char* message, const std::string& why) {
  if (runContext.helpFile.IsOpen()) runContext.helpFile.Close();
  std::printf("\n%s\n", message);
  std::fflush(stdout);
  std::fprintf(stderr, "quillo: %s\n", why.c_str());
  PlatformExit(runContext.checkOnly ? 2 : 1);
}

void RunOutOfMemory() {
  std::fflush(stdout);
  std::fputs("Out of memory\n", stderr);
  ExitRunStatus(runContext.checkOnly ? 2 : 255);
}

void FileErrorExit(const char* what, const std::string& name, int error) {
  if (error == 0) error = EIO;  // a failure that did not say why
  FileFailExit(what, name, std::strerror(error));
}

void FileFailExit(const char* what, const std::string& name, const std::string& reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s %s: %s\n", what, name.c_str(), reason.c_str());
  ExitRunStatus(1);
}
