#include "app/run_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/exit.h"

RunContext runContext;

void PollAbort() {
  if (!KeyWaiting()) return;
  if (KeyRead() != KEY_ESC) return;
  // The abort checks nothing: what was written so far stays as it is.
  runContext.helpFile.Close();
  runContext.includeFile.Close();
  ExitRun();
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
  PlatformExit(1);
}

void FileErrorExit(const char* what, const std::string& name, int error) {
  if (error == 0) error = EIO;  // a failure that did not say why
  std::fflush(stdout);
  std::fprintf(stderr, "%s %s: %s\n", what, name.c_str(), std::strerror(error));
  ExitRunStatus(1);
}
