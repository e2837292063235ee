#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/write_behind.h"

// Bytes on their way to printer control's output stream, which has no
// buffer of its own. They collect in one block that is handed to the
// writer behind (platform/write_behind.h) when it is full, and before a raw
// write, at PrinterClose and when the process exits (an Esc abort or a
// fatal exit keeps every page printed so far). Write results are checked
// after each page and at close (PrinterCheckOutput), not here.
//
// Without a stream (an output opened on no file) the bytes are dropped,
// unless a sink takes them: then each page's bytes, up to its form feed,
// go to the sink when the page has been printed (the opening's codes with
// the first page's).

constexpr size_t OUTPUT_BLOCK_SIZE = WRITE_BEHIND_BLOCK_SIZE;
extern unsigned char* outputBlock;  // the block being filled
extern size_t outputFill;

// Hands the collected bytes over for the output stream (also registered
// with atexit when an output is first opened).
void OutputFlush();

// Forgets the collected bytes (after a failure, or the state reset).
void OutputDiscard();

// Before a new output: forgets the collected bytes and the failures of
// the last output, whose bytes handed over are written first.
void OutputBegin();

// Writes a run longer than the block straight to the stream, after every
// byte before it.
void OutputDirect(const void* bytes, size_t count);

// Writes count bytes to the stream now, after every byte handed over
// before them; false when the write fails (the failure is remembered for
// PrinterCheckOutput).
bool OutputWriteNow(const void* bytes, size_t count);

// What takes the bytes when no stream is open: take(context, bytes, count)
// with the bytes of each page as it ends. sequences: the printer's
// sequences are sent, as to a device, not the bare codes (read when the
// output is opened).
struct OutputSink {
  void (*take)(void* context, const unsigned char* bytes, size_t count);
  void* context;
  bool sequences;
};
// Sets the sink (take null: none, as at program start).
void OutputSinkSet(const OutputSink& sink);
extern OutputSink outputSink;

// The output's name, for the write-error message.
extern std::string outputName;

// Registers OutputFlush with atexit, once; the exit then waits until the
// bytes are written.
void OutputFlushAtExit();

// Checks the output after a page: a write failure ends the process with
// "Error writing <name>: <reason>" and status 1. Without a stream, hands
// the page's bytes to the sink, if there is one.
void PrinterCheckOutput();

// Waits until every byte handed over has been written; then the reason
// the first failed write failed (an errno value), or 0.
int OutputWritten();

// Ends the process after a failed write to the output: "Error writing
// <name>: <reason>" and status 1, the reason being error. Nothing more is
// tried on the output at exit.
[[noreturn]] void OutputFailWriting(int error);

// Forgets the collected bytes, the output's name, the failures, the sink
// and the registration of the flush at exit, as at program start (for the
// state reset). Registering again after it is harmless: a second flush at exit
// finds nothing collected.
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
