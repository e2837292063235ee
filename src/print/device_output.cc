#include "print/device_output.h"

#include "print/definition.h"
#include "print/output.h"
#include "print/printer_state.h"

namespace {
// A stored length outside 0-32 never reaches here: the loader rejects it.
void OutputSequence(int16_t length, const uint8_t* bytes) {
  OutputBytes(bytes, static_cast<size_t>(length));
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
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
      if (*p == '\r' || *p == '\n') continue;
      if (*p < 0x20) {
        SendControl(*p);
      } else {
        OutputByte(*p);
      }
    }
  }
  ++printerState.printedLines;
  if (printerState.printedLines != printerState.pageLength) OutputLineEnd();
}
