#include "platform/exit.h"

#include <cstdlib>

#include "platform/exit_signals.h"

namespace {

void (*restoreHook)() = nullptr;
bool handlersInstalled = false;

void RunHookAtExit() {
  PlatformRunRestoreHook();
}

}  // namespace

void PlatformSetRestoreHook(void (*hook)()) {
  restoreHook = hook;
  if (hook == nullptr || handlersInstalled) return;
  handlersInstalled = true;
  std::atexit(RunHookAtExit);
  PlatformCatchEndingSignals();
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
