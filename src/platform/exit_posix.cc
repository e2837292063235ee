#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/exit.h"

namespace {

void (*restoreHook)() = nullptr;
bool handlersInstalled = false;

void RunHookAtExit() { PlatformRunRestoreHook(); }

// Puts the terminal back, then lets the signal end the process as it
// would have (status 128 + n).
void OnSignal(int signal) {
  PlatformRunRestoreHook();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  std::atexit(RunHookAtExit);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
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
