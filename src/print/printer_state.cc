/*
 * Holds the record that printer control shares, and turns layout settings into the body's gaps and
 * capacity. T does not recompute bodyCapacity; B does, from the topGap stored by then, so T goes
 * before B.
 */
#include "print/printer_state.h"

#include "platform/c_strings.h"
#include "print/definition.h"

namespace {
// The control map is the one field that is not zero at program start.
constexpr PrinterState InitialState() {
  PrinterState state{};
  state.controlMap = CONTROL_MAP;
  return state;
}
}  // namespace

PrinterState printerState = InitialState();

int16_t PrinterSetLayout(char letter, int16_t value) {
  PrinterState& s = printerState;
  switch (AsciiUpper(letter)) {
    case 'T': {
      const auto d = static_cast<int16_t>(value - s.headerSize);
      s.topGap = d == 0 ? 1 : d;
      return s.topGap;
    }
    case 'B': {
      const auto d = static_cast<int16_t>(value - s.footerSize);
      s.bottomGap = d == 0 ? 1 : d;
      // With pageLength 66, bottomGap 4, topGap 1 and headerSize 3: 66 - 4 - 1 - 3 + 1 = 59 lines.
      const auto capacity =
          static_cast<int16_t>(s.pageLength - s.bottomGap - s.topGap - s.headerSize + 1);
      s.bodyCapacity = capacity == 0 ? 1 : capacity;
      return s.bodyCapacity;
    }
    case 'L':
      s.leftMargin = value;
      return value;
    case 'R':
      s.lineWidth = value;
      return value;
    default:
      return value;
  }
}

int16_t BodyLineCount() {
  return printerState.bodyCount;
}

int16_t BodyLinesLeft() {
  return static_cast<int16_t>(printerState.bodyCapacity - printerState.bodyCount);
}

// A negative capacity reads as a large one: -1 becomes 65535, so a body of 10 lines is not full.
bool BodyPageFull() {
  const PrinterState& s = printerState;
  // Compared unsigned.
  return static_cast<uint16_t>(s.bodyCount) >= static_cast<uint16_t>(s.bodyCapacity);
}

int64_t PageNumberSet(int64_t n) {
  printerState.pageNumber = n;
  return n;
}

void PrinterRecordReset() {
  printerState = InitialState();
}
