#include "print/output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "print/print_fail.h"
#include "print/printer_state.h"

unsigned char* outputBlock = WriteBehindBlock();
size_t outputFill = 0;
std::string outputName;

namespace {
bool flushAtExit = false;
int directError = 0;  // why the first write made here failed
}  // namespace

void OutputFlush() {
  if (outputFill != 0 && printerState.output != nullptr) {
    outputBlock = WriteBehindHand(printerState.output, outputBlock, outputFill);
  }
  outputFill = 0;
}

void OutputDiscard() {
  outputFill = 0;
}

bool OutputWriteNow(const void* bytes, size_t count) {
  WriteBehindDrain();
  if (std::fwrite(bytes, 1, count, printerState.output) == count) return true;
  if (directError == 0) directError = errno != 0 ? errno : EIO;
  return false;
}

void OutputDirect(const void* bytes, size_t count) {
  if (printerState.output != nullptr) OutputWriteNow(bytes, count);
}

namespace {
// At exit the collected bytes go, and the process waits until they are
// written, however it ends.
void OutputFlushAndStop() {
  OutputFlush();
  WriteBehindStop();
}
}  // namespace

void OutputFlushAtExit() {
  if (!flushAtExit) flushAtExit = std::atexit(OutputFlushAndStop) == 0;
}

namespace {
// Why the first failed write failed, behind or here; 0 while none has.
int OutputError() {
  const int behind = WriteBehindError();
  return behind != 0 ? behind : directError;
}
}  // namespace

void PrinterCheckOutput() {
  if (printerState.output == nullptr) return;
  if (const int error = OutputError()) OutputFailWriting(error);
}

int OutputWritten() {
  WriteBehindDrain();
  return OutputError();
}

void OutputFailWriting(int error) {
  OutputDiscard();
  errno = error;
  PrinterFailWithError(("Error writing " + outputName).c_str(), PRINTER_WRITE_STATUS);
}

void OutputBegin() {
  OutputDiscard();
  WriteBehindReset();
  outputBlock = WriteBehindBlock();
  directError = 0;
}

void OutputReset() {
  OutputBegin();
  outputName.clear();
  flushAtExit = false;
}
