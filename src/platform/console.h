#pragma once

#include <cstdint>

// Keyboard services for the Esc poll.
//
// On a POSIX system, when standard input is a terminal of the foreground
// process group, ConsoleStart switches it to non-canonical, no-echo input
// (signal keys and output processing stay) and registers the restore hook.
// A stop (Ctrl-Z) puts the terminal back; the run switches it again, and
// reads keys again, once it goes on in the foreground.
// On Windows, when standard input is a console, keys are read from it as
// they are typed and its mode is left alone. Otherwise no key is ever
// waiting and standard input is never read.

void ConsoleStart();

// True when a keystroke is waiting; never blocks.
bool KeyWaiting();

// Reads one keystroke as a 16-bit code in the BIOS form (scan code in the
// high byte, character in the low byte). A lone Esc is KEY_ESC; an
// escape sequence or extended key, such as an arrow key, is read whole and
// returned as one other code. On a terminal an ESC is the start of a
// sequence only when "[" or "O" follows it within 50 ms.
uint16_t KeyRead();

// The descriptor keys are read from while the keyboard services run (a
// reader that waits for its file may watch it too); -1 when none are read,
// and on Windows, where a pipe and the console cannot be waited on
// together.
int ConsoleKeyDescriptor();

// Puts the terminal back as ConsoleStart found it and ends the keyboard
// services: no key is waiting afterwards. Safe to call any number of times.
void ConsoleRestore();

// The Esc key: scan code 1, character 27.
constexpr uint16_t KEY_ESC = 0x011B;
