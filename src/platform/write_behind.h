#pragma once

#include <cstddef>
#include <cstdio>

// Writing behind: blocks of bytes for one stream, written in the order they
// are handed over by a second thread while the program goes on, so that the
// system's copying of them costs the work no time. Where no thread can be
// started, with one processor, and on Windows, a block is written when it
// is handed over; so is the first block of each output, before the thread
// starts (a manual of one block needs no thread).
//
// The caller fills blocks of WRITE_BEHIND_BLOCK_SIZE bytes that this layer
// owns: WriteBehindBlock gives the first, and each WriteBehindHand the
// next. A write that fails is remembered (WriteBehindError), and nothing
// more is written to the stream until WriteBehindReset. The stream is the
// writer's from the first hand-over until WriteBehindDrain returns: touch
// it only then.

constexpr size_t WRITE_BEHIND_BLOCK_SIZE = 1 << 20;

// The block to fill first (after a reset, the first hand-over goes from it).
unsigned char* WriteBehindBlock();

// Hands over the first count bytes of block, the block to fill that the
// last call gave, to be written to stream; returns the block to fill next,
// as soon as one is free.
unsigned char* WriteBehindHand(std::FILE* stream, unsigned char* block, size_t count);

// Waits until every block handed over is written (or its write has
// failed).
void WriteBehindDrain();

// The reason (an errno value) the first failed write failed; 0 while none
// has.
int WriteBehindError();

// Drains, ends the thread, and writes every later block when it is handed
// over: for the way out of the process (PlatformExit calls it before the
// files the run made are removed, so that nothing writes to them then).
void WriteBehindStop();

// Drains, ends the thread and forgets the error, as at program start: for a
// new output and for the state reset of tests.
void WriteBehindReset();
