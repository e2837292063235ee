#include "print/output.h"

#include <cstdio>
#include <cstdlib>

#include "print/print_fail.h"
#include "print/printer_state.h"

// On a page boundary, as the reader's block: the system copies out of it
// faster.
alignas(4096) unsigned char outputBlock[OUTPUT_BLOCK_SIZE];
size_t outputFill = 0;
std::string outputName;

namespace {
bool flushAtExit = false;
}  // namespace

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

void OutputFlushAtExit() {
  if (!flushAtExit) flushAtExit = std::atexit(OutputFlush) == 0;
}

void PrinterCheckOutput() {
  if (printerState.output != nullptr && std::ferror(printerState.output) != 0) OutputFailWriting();
}

void OutputFailWriting() {
  OutputDiscard();
  PrinterFailWithError(("Error writing " + outputName).c_str(), PRINTER_WRITE_STATUS);
}

void OutputReset() {
  OutputDiscard();
  outputName.clear();
  flushAtExit = false;
}
