// Exits and the restore hook on Windows.
//
// The C runtime's signal() is all Windows offers for SIGINT (Ctrl-C),
// SIGBREAK (Ctrl-Break) and SIGTERM; there is no SIGHUP. The runtime resets
// a handler to SIG_DFL before it runs it, so raising the signal again from
// the handler ends the process as the signal would have.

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
  for (int signal : {SIGINT, SIGBREAK, SIGTERM}) std::signal(signal, OnSignal);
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
