#pragma once

#include <cstddef>
#include <cstring>

// Bytes on their way to printer control's output stream. They collect in
// one block that goes to the stream when it is full and whenever printer
// control finishes a step that writes (a page, the opening codes, a raw
// write), so that between two calls into printer control every byte
// written so far is in the stream. Write results are checked after each
// page and at close (PrinterCheckOutput), not here.

constexpr size_t OUTPUT_BLOCK_SIZE = 1 << 14;
extern unsigned char outputBlock[OUTPUT_BLOCK_SIZE];
extern size_t outputFill;

// Hands the collected bytes to the output stream.
void OutputFlush();

// Forgets the collected bytes (a new output, or the state reset).
void OutputDiscard();

// Writes a run longer than the block straight to the stream.
void OutputDirect(const void* bytes, size_t count);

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
  OutputBytes("\r\n", 2);
}
