// Keyboard services on the Windows console.
//
// The C runtime's _kbhit and _getch read the console's key events directly,
// one keystroke at a time and without echo, whatever the console's line
// mode is, so the console is never switched and there is nothing to put
// back. They are used only when standard input is the console itself: with
// input redirected from a file or a pipe no key is ever waiting, and
// nothing is read.

#include <conio.h>
#include <windows.h>

#include "platform/console.h"

namespace {

bool consoleActive = false;  // standard input is a console: keys are ours

// _getch gives an extended key (a function key, an arrow, Home ...) as two
// calls: a lead byte of 0 or 0xE0, then the key's scan code.
constexpr int EXTENDED_LEAD = 0x00;
constexpr int ENHANCED_LEAD = 0xE0;
constexpr int ESC_CHARACTER = 0x1B;

}  // namespace

void ConsoleStart() {
  DWORD mode;
  consoleActive = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool KeyWaiting() {
  return consoleActive && _kbhit() != 0;
}

uint16_t KeyRead() {
  if (!consoleActive) return 0;
  const int first = _getch();
  if (first == EXTENDED_LEAD || first == ENHANCED_LEAD) {
    // Both bytes are one key, in the BIOS form: scan code high, lead byte
    // low. Its low byte is never 0x1B, so it is never taken for Esc.
    const int scan = _getch();
    return static_cast<uint16_t>((scan & 0xFF) << 8 | first);
  }
  if (first == ESC_CHARACTER) return KEY_ESC;
  return static_cast<uint16_t>(first & 0xFF);
}

void ConsoleRestore() {
  consoleActive = false;
}

int ConsoleKeyDescriptor() {
  return -1;
}
