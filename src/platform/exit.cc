#include "platform/exit.h"

#include <cstdlib>

#include "platform/created_files.h"
#include "platform/exit_signals.h"
#include "platform/write_behind.h"

namespace {

void (*volatile restoreHook)() = nullptr;  // read by the signal handlers
bool handlersInstalled = false;

void RunHookAtExit() {
  PlatformRunRestoreHook();
}

}  // namespace

void PlatformSetRestoreHook(void (*hook)()) {
  restoreHook = hook;
  if (hook != nullptr) PlatformCatchExits();
}

void PlatformCatchExits() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  std::atexit(RunHookAtExit);
  PlatformCatchEndingSignals();
}

void PlatformRunRestoreHook() {
  void (*hook)() = restoreHook;
  if (hook != nullptr) hook();
}

void PlatformExit(int status) {
  // Nothing is written behind any more: what was handed over is out before
  // a file is removed or the streams are closed.
  WriteBehindStop();
  // A failed run leaves none of the files it made.
  if (status != 0) CreatedFilesRemove();
#ifdef QUILLO_EXIT_THROWS
  throw PlatformExitSignal{status};
#else
  std::exit(status);
#endif
}
