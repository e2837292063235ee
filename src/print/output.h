#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Bytes on their way to printer control's output stream, which has no
// buffer of its own. They collect in one block; a full block goes to the
// stream through the stream writer (platform/stream_writer.h), which
// writes it on a thread of its own while the next block fills. Everything
// collected is written before a raw write, at PrinterClose and when the
// process exits (an Esc abort or a fatal exit keeps every page printed so
// far). Write results are checked after each page and at close
// (PrinterCheckOutput), not here.

constexpr size_t OUTPUT_BLOCK_SIZE = 1 << 16;
// The block being filled (one of two, in turn).
extern unsigned char* outputBlock;
extern size_t outputFill;

// Hands the full block to the stream writer and goes on in the other one.
void OutputHandOff();

// Hands the collected bytes to the output stream and waits until they are
// written (also registered with atexit when an output is first opened).
void OutputFlush();

// Forgets the collected bytes (a new output, or the state reset), once
// the stream writer has written what it was given.
void OutputDiscard();

// Writes a run longer than the block, after the bytes collected before it.
void OutputDirect(const void* bytes, size_t count);

// The output's name, for the write-error message.
extern std::string outputName;

// Registers OutputFlush with atexit, once.
void OutputFlushAtExit();

// Checks the output after a page: a write failure ends the process with
// "Error writing <name>: <reason>" and status 1.
void PrinterCheckOutput();

// Ends the process after a failed write to the output: "Error writing
// <name>: <reason>" and status 1. Nothing more is tried on the output at
// exit.
[[noreturn]] void OutputFailWriting();

// Forgets the collected bytes, a write failure, the output's name and the
// registration of the flush at exit, as at program start (for the state
// reset). Registering again after it is harmless: a second flush at exit
// finds nothing collected.
void OutputReset();

inline void OutputBytes(const void* bytes, size_t count) {
  if (count > OUTPUT_BLOCK_SIZE - outputFill) {
    if (count > OUTPUT_BLOCK_SIZE) return OutputDirect(bytes, count);
    OutputHandOff();
  }
  std::memcpy(outputBlock + outputFill, bytes, count);
  outputFill += count;
}

inline void OutputByte(unsigned char byte) {
  if (outputFill == OUTPUT_BLOCK_SIZE) OutputHandOff();
  outputBlock[outputFill++] = byte;
}

inline void OutputLineEnd() {
  if (OUTPUT_BLOCK_SIZE - outputFill < 2) OutputHandOff();
  outputBlock[outputFill] = '\r';
  outputBlock[outputFill + 1] = '\n';
  outputFill += 2;
}
