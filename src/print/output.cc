#include "print/output.h"

#include <cstdio>

#include "print/printer_state.h"

unsigned char outputBlock[OUTPUT_BLOCK_SIZE];
size_t outputFill = 0;

void OutputFlush() {
  if (outputFill != 0 && printerState.output != nullptr) {
    std::fwrite(outputBlock, 1, outputFill, printerState.output);
  }
  outputFill = 0;
}

void OutputDiscard() {
  outputFill = 0;
}

void OutputDirect(const void* bytes, size_t count) {
  if (printerState.output != nullptr) std::fwrite(bytes, 1, count, printerState.output);
}
