#pragma once

#include <cstddef>
#include <cstdio>

#include "print/printer_state.h"

// Byte writes to printer control's output stream. Results are checked
// after each page and at close (PrinterCheckOutput), not here.

inline void OutputByte(unsigned char byte) { std::putc(byte, printerState.output); }

inline void OutputBytes(const void* bytes, size_t count) {
  if (count != 0) std::fwrite(bytes, 1, count, printerState.output);
}

inline void OutputLineEnd() { OutputBytes("\r\n", 2); }
