#include "print/device_output.h"

#include <cstring>

#include "print/definition.h"
#include "print/output.h"
#include "print/printer_state.h"

namespace {
// A stored length outside 0-32 never reaches here: the loader rejects it.
void OutputSequence(int16_t length, const uint8_t* bytes) {
  OutputBytes(bytes, static_cast<size_t>(length));
}

// The number of leading bytes of p[0, n) that are printable (0x20 and
// above), eight at a time.
size_t PrintableRun(const unsigned char* p, size_t n) {
  constexpr uint64_t ones = 0x0101010101010101u;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    // Nonzero when some byte of the word is below 0x20.
    if (((word - ones * 0x20) & ~word & ones * 0x80) != 0) break;
  }
  while (i < n && p[i] >= 0x20) ++i;
  return i;
}
}  // namespace

void SendControl(uint8_t code) {
  PrinterState& s = printerState;
  if (s.isDevice == 0 || code >= 0x20 || s.controlMap[code] == 0) {
    OutputByte(code);
    return;
  }
  const int entry = s.controlMap[code];
  const CodePair& pair = printerDefinition.codePairs[entry - 1];
  uint8_t& on = s.attributeOn[entry - 1];
  if (on == 0) {
    OutputSequence(pair.onLength, pair.onBytes);
    on = 1;
  } else {
    OutputSequence(pair.offLength, pair.offBytes);
    on = 0;
  }
  // Initialising is never left on: it sends its on-sequence every time.
  if (code == CTL_INIT) on = 0;
}

void EmitBodyLine(const char* text) {
  if (text != nullptr) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + std::strlen(text);
    while (p < end) {
      // Printable bytes (0x20 to 0xFF) go out as one run.
      const size_t run = PrintableRun(p, static_cast<size_t>(end - p));
      OutputBytes(p, run);
      p += run;
      if (p == end) break;
      if (*p != '\r' && *p != '\n') SendControl(*p);
      ++p;
    }
  }
  ++printerState.printedLines;
  if (printerState.printedLines != printerState.pageLength) OutputLineEnd();
}
