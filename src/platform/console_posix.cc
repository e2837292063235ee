// Keyboard services on a POSIX terminal.
//
// The terminal is switched to non-canonical input without echo so that a
// single keystroke can be seen while the run goes on; signal keys (Ctrl-C)
// and output processing stay as they were. This only happens when standard
// input is a terminal and the process belongs to its foreground process
// group: a run started in the background never touches the terminal, so it
// is never stopped by SIGTTOU or SIGTTIN, and it never sees a key.

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/exit.h"

namespace {

bool consoleActive = false;  // the terminal is ours to read and restore
struct termios savedSettings;

// One byte read ahead after an Esc, handed out by the next read.
int pendingByte = -1;

// How long the rest of an escape sequence may take to arrive, in ms.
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

bool InForeground() {
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Blocks SIGTTIN and SIGTTOU for the life of the object, so that a
// terminal call made just after the job was sent to the background fails
// instead of stopping the process.
class JobSignalsBlocked {
 public:
  JobSignalsBlocked() {
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGTTIN);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &previous_);
  }
  ~JobSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  JobSignalsBlocked(const JobSignalsBlocked&) = delete;
  JobSignalsBlocked& operator=(const JobSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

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
  if (!isatty(STDIN_FILENO) || !InForeground()) return;
  JobSignalsBlocked blocked;
  if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
  struct termios settings = savedSettings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) return;
  consoleActive = true;
  PlatformSetRestoreHook(ConsoleRestore);
}

bool KeyWaiting() {
  if (!consoleActive) return false;
  if (pendingByte >= 0) return true;
  return InputReady(0) && InForeground();
}

uint16_t KeyRead() {
  if (!consoleActive) return 0;
  int byte = ReadByte(-1);
  if (byte < 0) return 0;
  if (byte != 0x1B) return static_cast<uint16_t>(byte);
  // ESC: an escape sequence only when its introducer is already there;
  // anything else after it is a key of its own, left for the next read.
  int next = ReadByte(0);
  if (next == '[' || next == 'O') return ReadEscapeSequence();
  if (next >= 0) pendingByte = next;
  return KEY_CODE_ESC;
}

// Runs from the exit path and from signal handlers: only async-signal-safe
// calls (sigprocmask, tcsetattr).
void ConsoleRestore() {
  if (!consoleActive) return;
  JobSignalsBlocked blocked;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}
