#pragma once

#include <cstddef>
#include <cstdio>

#include "print/printer_state.h"

// Byte writes to printer control's output stream. Results are checked
// after each page and at close (PrinterCheckOutput), not here. The stream
// is only ever used by this one thread, so the writes skip its lock.

#if defined(_WIN32)
#define QUILLO_PUTC _putc_nolock
#define QUILLO_FWRITE _fwrite_nolock
#else
#define QUILLO_PUTC putc_unlocked
#define QUILLO_FWRITE fwrite_unlocked
#endif

inline void OutputByte(unsigned char byte) { QUILLO_PUTC(byte, printerState.output); }

inline void OutputBytes(const void* bytes, size_t count) {
  if (count != 0) QUILLO_FWRITE(bytes, 1, count, printerState.output);
}

inline void OutputLineEnd() { OutputBytes("\r\n", 2); }
