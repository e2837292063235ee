#pragma once

#include <cstddef>

// Work behind: blocks of records handed to a thread of the program's own,
// which runs one function on each block, in the order they are handed over,
// while the main thread goes on. One piece of work behind at a time. Where
// no thread can be had (fewer than three processors: the main thread, the
// manual's writer and this one; Windows, which runs the program on its main
// thread alone), WorkBehindBegin gives no block and the caller does the work
// itself. The function must not end the process: the exit waits for it
// (PlatformExit calls WorkBehindEnd). One implementation per system
// (work_behind_posix.cc, work_behind_win.cc).

constexpr size_t WORK_BEHIND_BLOCK_SIZE = size_t{64} << 10;

// Begins the work: each block handed over goes to work(block, count) on the
// thread. Returns the first block to fill, of WORK_BEHIND_BLOCK_SIZE bytes
// aligned for any record; null when no thread can be had.
unsigned char* WorkBehindBegin(void (*work)(const unsigned char* block, size_t count));

// Hands over the first count bytes of block, the block the last call (or
// WorkBehindBegin) gave; returns the block to fill next, as soon as one is
// free.
unsigned char* WorkBehindHand(unsigned char* block, size_t count);

// Waits until the work on every block handed over is done, and ends the
// thread. Nothing where no work has begun.
void WorkBehindEnd();
