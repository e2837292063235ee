// Keyboard services on a POSIX terminal.
//
// The terminal is switched to non-canonical input without echo so that a
// single keystroke can be seen while the run goes on; signal keys (Ctrl-C)
// and output processing stay as they were. This only happens when standard
// input is a terminal and the process belongs to its foreground process
// group: a run started in the background never touches the terminal, so it
// is never stopped by SIGTTOU or SIGTTIN, and it never sees a key.
//
// Job control: a stop (Ctrl-Z, SIGTSTP; SIGTTIN, SIGTTOU) puts the
// terminal back before the process stops. When the run continues in the
// foreground, the terminal is switched again; continued in the background,
// the run leaves the terminal alone and reads no key until it is in the
// foreground once more.

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/exit.h"

namespace {

// Read by the signal handlers.
volatile sig_atomic_t consoleActive = 0;  // started in the foreground: ours to switch
// quillo's settings may be in force: set before they are applied, cleared
// once the saved ones are back, so that a signal in between restores.
volatile sig_atomic_t consoleSwitched = 0;
struct termios savedSettings;  // as ConsoleStart found the terminal
struct termios keySettings;    // single keys, no echo

// One byte read ahead after an Esc, handed out by the next read.
int pendingByte = -1;

// How long each further byte of an escape sequence, its introducer
// included, may take to arrive, in ms.
constexpr int SEQUENCE_BYTE_WAIT = 50;
// An escape sequence longer than this is not a key: stop reading it.
constexpr int SEQUENCE_LIMIT = 32;

// Key codes for escape sequences. Arrow keys get their BIOS scan codes;
// every other sequence is an extended key without a known scan code.
constexpr uint16_t KEY_CODE_UP = 0x4800;
constexpr uint16_t KEY_CODE_DOWN = 0x5000;
constexpr uint16_t KEY_CODE_RIGHT = 0x4D00;
constexpr uint16_t KEY_CODE_LEFT = 0x4B00;
constexpr uint16_t KEY_CODE_OTHER = 0x0000;

// The signals whose default action stops the process: the suspend key, and
// a terminal read or write from the background.
constexpr int STOP_SIGNALS[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool InForeground() {
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void AddJobSignals(sigset_t* set) {
  for (int signal : STOP_SIGNALS) sigaddset(set, signal);
  sigaddset(set, SIGCONT);
}

// Blocks the job-control signals for the life of the object. A terminal
// call made just after the job was sent to the background then fails (a
// read) or goes through (a settings change) instead of stopping the
// process, and the stop and continue handlers never run in the middle of
// a terminal call of the program's own.
class JobSignalsBlocked {
 public:
  JobSignalsBlocked() {
    sigset_t block;
    sigemptyset(&block);
    AddJobSignals(&block);
    sigprocmask(SIG_BLOCK, &block, &previous_);
  }
  ~JobSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  JobSignalsBlocked(const JobSignalsBlocked&) = delete;
  JobSignalsBlocked& operator=(const JobSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Switches the terminal to single keys when the run is in its foreground
// process group; a run in the background leaves it alone. Called from the
// program and from the signal handlers: async-signal-safe calls only.
void SwitchTerminal() {
  if (!consoleActive) return;
  JobSignalsBlocked blocked;
  if (!InForeground()) return;
  consoleSwitched = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keySettings) != 0) consoleSwitched = 0;
}

// Puts the saved settings back, if quillo's may be in force.
// Async-signal-safe.
void PutTerminalBack() {
  if (!consoleSwitched) return;
  JobSignalsBlocked blocked;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
  consoleSwitched = 0;
}

// A stop signal: the terminal goes back, then the process stops as the
// signal's default action would have it (so the shell sees which signal
// stopped the job). When the run continues, it switches the terminal again
// if it is in the foreground. The kernel discards a stop signal sent to an
// orphaned process group; the run then simply goes on.
void OnStopSignal(int signal) {
  const int error = errno;
  PutTerminalBack();
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours;
  sigaction(signal, &stop, &ours);
  raise(signal);  // pending: a signal is blocked while its handler runs
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &just, &before);  // the process stops here
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(signal, &ours, nullptr);
  // The terminal is switched again by OnContinue, which runs next (or, when
  // SIGCONT is not caught, by the next look for a key).
  errno = error;
}

// The run goes on after a stop (this one's or another's, such as SIGSTOP):
// in the foreground the terminal is switched again; in the background it
// is the shell's, and the run no longer counts it as switched.
void OnContinue(int) {
  const int error = errno;
  if (consoleActive) {
    if (InForeground()) {
      SwitchTerminal();
    } else {
      consoleSwitched = 0;
    }
  }
  errno = error;
}

void CatchIfDefault(int signal, const struct sigaction& action) {
  struct sigaction current;
  if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    sigaction(signal, &action, nullptr);
  }
}

// Catches the stop signals and SIGCONT, each only while it has its default
// action: one the parent ignores stays ignored. The handlers never run
// inside one another, and a system call they interrupt goes on.
void CatchJobSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  AddJobSignals(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnStopSignal;
  for (int signal : STOP_SIGNALS) CatchIfDefault(signal, action);
  action.sa_handler = OnContinue;
  CatchIfDefault(SIGCONT, action);
}

// True when a byte can be read from the terminal within timeoutMs
// (0: now; -1: wait as long as it takes).
bool InputReady(int timeoutMs) {
  struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int ready = poll(&fd, 1, timeoutMs);
    if (ready > 0) return (fd.revents & POLLIN) != 0;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

// The next byte of input, or -1 when none arrives within timeoutMs.
int ReadByte(int timeoutMs) {
  if (pendingByte >= 0) {
    int byte = pendingByte;
    pendingByte = -1;
    return byte;
  }
  if (!InputReady(timeoutMs)) return -1;
  if (!InForeground()) return -1;
  JobSignalsBlocked blocked;
  unsigned char byte;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// Reads the rest of an escape sequence after ESC and its introducer ("[" or
// "O"): parameter and intermediate bytes up to the final byte 0x40-0x7E.
uint16_t ReadEscapeSequence() {
  for (int count = 0; count < SEQUENCE_LIMIT; ++count) {
    int byte = ReadByte(SEQUENCE_BYTE_WAIT);
    if (byte < 0) break;
    if (byte >= 0x40 && byte <= 0x7E) {
      switch (byte) {
        case 'A':
          return KEY_CODE_UP;
        case 'B':
          return KEY_CODE_DOWN;
        case 'C':
          return KEY_CODE_RIGHT;
        case 'D':
          return KEY_CODE_LEFT;
        default:
          return KEY_CODE_OTHER;
      }
    }
  }
  return KEY_CODE_OTHER;
}

}  // namespace

void ConsoleStart() {
  if (consoleActive) return;  // started before in this process
  if (!isatty(STDIN_FILENO)) return;
  JobSignalsBlocked blocked;
  if (!InForeground() || tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
  keySettings = savedSettings;
  keySettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keySettings.c_cc[VMIN] = 0;
  keySettings.c_cc[VTIME] = 0;
  // The handlers come before the switch, so that no signal can end or stop
  // the process with the terminal switched.
  consoleActive = 1;
  PlatformSetRestoreHook(ConsoleRestore);
  CatchJobSignals();
  SwitchTerminal();
  if (!consoleSwitched) consoleActive = 0;  // the terminal refused: no key is read
}

bool KeyWaiting() {
  if (!consoleActive) return false;
  if (!consoleSwitched) {
    // Stopped and then continued in the background; a shell that brings a
    // running job to the foreground sends it no SIGCONT, so the poll
    // switches the terminal again once the run is in the foreground.
    if (!InForeground()) return false;
    SwitchTerminal();
    if (!consoleSwitched) return false;
  }
  if (pendingByte >= 0) return true;
  return InputReady(0) && InForeground();
}

uint16_t KeyRead() {
  if (!consoleActive || !consoleSwitched) return 0;
  int byte = ReadByte(-1);
  if (byte < 0) return 0;
  if (byte != 0x1B) return static_cast<uint16_t>(byte);
  // ESC: an escape sequence when its introducer follows within the wait (a
  // slow link may split a key); anything else after it is a key of its
  // own, left for the next read, and nothing at all makes it Esc.
  int next = ReadByte(SEQUENCE_BYTE_WAIT);
  if (next == '[' || next == 'O') return ReadEscapeSequence();
  if (next >= 0) pendingByte = next;
  return KEY_ESC;
}

int ConsoleKeyDescriptor() {
  return consoleActive ? STDIN_FILENO : -1;
}

// Runs from the exit path and from signal handlers: only async-signal-safe
// calls (sigprocmask, tcsetattr). The console ends first, so that a stop
// or continue after it leaves the terminal as it was found.
void ConsoleRestore() {
  consoleActive = 0;
  PutTerminalBack();
}
