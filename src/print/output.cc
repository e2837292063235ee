#include "print/output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "print/print_fail.h"
#include "print/printer_state.h"

unsigned char* outputBlock = WriteBehindBlock();
size_t outputFill = 0;
std::string outputName;
OutputSink outputSink = {nullptr, nullptr, false};

namespace {
bool flushAtExit = false;
int directError = 0;  // why the first write made here failed
}  // namespace

void OutputFlush() {
  if (outputFill != 0 && printerState.output != nullptr) {
    outputBlock = WriteBehindHand(printerState.output, outputBlock, outputFill);
  } else if (outputFill != 0 && outputSink.take != nullptr) {
    outputSink.take(outputSink.context, outputBlock, outputFill);
  }
  outputFill = 0;
}

void OutputSinkSet(const OutputSink& sink) {
  outputSink = sink;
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
  if (printerState.output != nullptr) {
    OutputWriteNow(bytes, count);
  } else if (outputSink.take != nullptr) {
    outputSink.take(outputSink.context, static_cast<const unsigned char*>(bytes), count);
  }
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

namespace {
// The page has ended: its bytes are all collected. Kept out of the way of
// the pages written to a stream.
[[gnu::cold, gnu::noinline]] void OutputSinkPageEnd() {
  if (outputSink.take != nullptr) OutputFlush();
}
}  // namespace

void PrinterCheckOutput() {
  if (printerState.output == nullptr) return OutputSinkPageEnd();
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
  outputSink = OutputSink{nullptr, nullptr, false};
  flushAtExit = false;
}
