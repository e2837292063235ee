// The signals that end a run on a POSIX system.

#include <csignal>

#include "platform/created_files.h"
#include "platform/exit.h"
#include "platform/exit_signals.h"

namespace {

// Signals whose default action ends the process: the interrupt, quit and
// hang-up keys, termination, a manual on a pipe whose reader has gone,
// timers, limits and user signals, and an abort (the C++ runtime's end of
// an error it cannot go on from). Each would end the run with the terminal
// still switched. The faults a program makes itself (SIGSEGV, SIGBUS, ...)
// are left to their default action and to the sanitizers.
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGABRT};

// Removes the files the run made, puts the terminal back, then lets the
// signal end the process as it would have (status 128 + n).
// Async-signal-safe calls only.
void OnSignal(int signal) {
  CreatedFilesUnlink();
  PlatformRunRestoreHook();
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);  // delivered when the handler returns
}

}  // namespace

void PlatformCatchEndingSignals() {
  for (int signal : ENDING_SIGNALS) {
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

namespace {
int holds = 0;
sigset_t heldBefore;
}  // namespace

void PlatformHoldEndingSignals() {
  if (holds++ != 0) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : ENDING_SIGNALS) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &heldBefore);
}

void PlatformReleaseEndingSignals() {
  if (holds == 0 || --holds != 0) return;
  sigprocmask(SIG_SETMASK, &heldBefore, nullptr);
}
