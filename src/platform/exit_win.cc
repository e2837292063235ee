// Exits and the restore hook on Windows.
//
// Of the signals that end a process, the C runtime's signal() has SIGINT
// (Ctrl-C), SIGBREAK (Ctrl-Break, the console's other interrupt key) and
// SIGTERM; there is no hang-up, quit, pipe, timer or user signal. The
// runtime resets a handler to SIG_DFL before it runs it, so raising the
// signal again from the handler ends the process as the signal would have.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/exit.h"

namespace {

void (*restoreHook)() = nullptr;
bool handlersInstalled = false;

void RunHookAtExit() {
  PlatformRunRestoreHook();
}

void OnSignal(int signal) {
  PlatformRunRestoreHook();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  std::atexit(RunHookAtExit);
  // Only a signal that still has its default action is caught; one that is
  // ignored stays ignored.
  for (int signal : {SIGINT, SIGBREAK, SIGTERM}) {
    const auto previous = std::signal(signal, OnSignal);
    if (previous != SIG_DFL && previous != SIG_ERR) std::signal(signal, previous);
  }
}

}  // namespace

void PlatformSetRestoreHook(void (*hook)()) {
  restoreHook = hook;
  if (hook != nullptr) InstallHandlers();
}

void PlatformRunRestoreHook() {
  if (restoreHook != nullptr) restoreHook();
}

void PlatformExit(int status) {
#ifdef QUILLO_EXIT_THROWS
  throw PlatformExitSignal{status};
#else
  std::exit(status);
#endif
}
