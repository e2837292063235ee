#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Bytes on their way to printer control's output stream, which has no
// buffer of its own. They collect in one block that goes to the stream when
// it is full, before a raw write, at PrinterClose and when the process
// exits (an Esc abort or a fatal exit keeps every page printed so far).
// Write results are checked after each page and at close
// (PrinterCheckOutput), not here.

constexpr size_t OUTPUT_BLOCK_SIZE = 1 << 16;
extern unsigned char outputBlock[OUTPUT_BLOCK_SIZE];
extern size_t outputFill;

// Hands the collected bytes to the output stream (also registered with
// atexit when an output is first opened).
void OutputFlush();

// Forgets the collected bytes (a new output, or the state reset).
void OutputDiscard();

// Writes a run longer than the block straight to the stream.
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

// Forgets the collected bytes, the output's name and the registration of
// the flush at exit, as at program start (for the state reset).
// Registering again after it is harmless: a second flush at exit finds
// nothing collected.
void OutputReset();

inline void OutputBytes(const void* bytes, size_t count) {
  if (count > OUTPUT_BLOCK_SIZE - outputFill) {
    OutputFlush();
    if (count > OUTPUT_BLOCK_SIZE) return OutputDirect(bytes, count);
  }
  std::memcpy(outputBlock + outputFill, bytes, count);
  outputFill += count;
}

inline void OutputByte(unsigned char byte) {
  if (outputFill == OUTPUT_BLOCK_SIZE) OutputFlush();
  outputBlock[outputFill++] = byte;
}

inline void OutputLineEnd() {
  if (OUTPUT_BLOCK_SIZE - outputFill < 2) OutputFlush();
  outputBlock[outputFill] = '\r';
  outputBlock[outputFill + 1] = '\n';
  outputFill += 2;
}
