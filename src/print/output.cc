#include "print/output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/stream_writer.h"
#include "print/print_fail.h"
#include "print/printer_state.h"

namespace {
unsigned char outputBlocks[2][OUTPUT_BLOCK_SIZE];
}  // namespace

unsigned char* outputBlock = outputBlocks[0];
size_t outputFill = 0;
std::string outputName;

namespace {
bool flushAtExit = false;
}  // namespace

void OutputHandOff() {
  if (outputFill != 0 && printerState.output != nullptr) {
    StreamWriterWrite(printerState.output, outputBlock, outputFill);
    outputBlock = outputBlock == outputBlocks[0] ? outputBlocks[1] : outputBlocks[0];
  }
  outputFill = 0;
}

void OutputFlush() {
  OutputHandOff();
  StreamWriterDrain();
}

void OutputDiscard() {
  StreamWriterDrain();
  outputFill = 0;
}

void OutputDirect(const void* bytes, size_t count) {
  OutputHandOff();
  // The bytes are the caller's: written before it goes on.
  if (printerState.output != nullptr) StreamWriterWrite(printerState.output, bytes, count);
  StreamWriterDrain();
}

void OutputFlushAtExit() {
  if (!flushAtExit) flushAtExit = std::atexit(OutputFlush) == 0;
}

void PrinterCheckOutput() {
  // Every write goes through the stream writer, which keeps the first
  // failure: the stream itself is not touched while a block is written.
  int error;
  if (printerState.output != nullptr && StreamWriterFailed(&error)) {
    errno = error;
    OutputFailWriting();
  }
}

void OutputFailWriting() {
  OutputDiscard();
  PrinterFailWithError(("Error writing " + outputName).c_str(), PRINTER_WRITE_STATUS);
}

void OutputReset() {
  OutputDiscard();
  StreamWriterReset();
  outputName.clear();
  flushAtExit = false;
}
