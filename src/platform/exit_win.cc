// The signals that end a run on Windows.
//
// Of the signals that end a process, the C runtime's signal() has SIGINT
// (Ctrl-C), SIGBREAK (Ctrl-Break, the console's other interrupt key) and
// SIGTERM; there is no hang-up, quit, pipe, timer or user signal. The
// runtime resets a handler to SIG_DFL before it runs it, so raising the
// signal again from the handler ends the process as the signal would have.

#include <csignal>
#include <initializer_list>

#include "platform/created_files.h"
#include "platform/exit.h"
#include "platform/exit_signals.h"

namespace {

void OnSignal(int signal) {
  // Windows removes no file that is still open: a file the run is writing
  // stays behind here.
  CreatedFilesUnlink();
  PlatformRunRestoreHook();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void PlatformCatchEndingSignals() {
  // Only a signal that still has its default action is caught; one that is
  // ignored stays ignored.
  for (int signal : {SIGINT, SIGBREAK, SIGTERM}) {
    const auto previous = std::signal(signal, OnSignal);
    if (previous != SIG_DFL && previous != SIG_ERR) std::signal(signal, previous);
  }
}

// The C runtime has no way to hold a signal back.
void PlatformHoldEndingSignals() {}
void PlatformReleaseEndingSignals() {}
