#include "print/page.h"

#include "print/area.h"
#include "print/device_output.h"
#include "print/output.h"
#include "print/printer_state.h"
#include "print/template_fields.h"

void PagePrint() {
  PrinterState& s = printerState;
  if (s.bodyCount == 0) return;
  s.linesToGo = s.headerSize;
  AreaPad(AREA_HEADER);
  EmitFieldArea(AREA_HEADER);
  // The empty lines that fill the body are written as line ends, without
  // lines of their own.
  const int16_t padding = BodyPadding();
  EmitBodyNodes();
  EmitBodyLineEnds(padding);
  s.linesToGo = s.footerSize;
  AreaPad(AREA_FOOTER);
  EmitFieldArea(AREA_FOOTER);
  OutputByte('\f');
  ++s.pageNumber;
  s.printedLines = 0;
  BodyClear();
  PrinterCheckOutput();
}

void AreaPad(int area) {
  PrinterState& s = printerState;
  int16_t n;
  switch (area) {
    case AREA_HEADER:
      n = static_cast<int16_t>(s.headerSize - s.headerCount);
      break;
    case AREA_BODY:
      n = BodyPadding();
      break;
    case AREA_FOOTER:
      n = static_cast<int16_t>(s.footerSize - s.footerCount);
      break;
    default:
      return;
  }
  for (int16_t i = 0; i < n; ++i) AreaNewLine(area, AT_END);
}

int16_t BodyPadding() {
  PrinterState& s = printerState;
  // Lines inserted for the top gap carry a blank text and count as body.
  for (int16_t i = 1; i < s.topGap; ++i) AreaInsertLine(AREA_BODY, BLANK_LINE_TEXT);
  return static_cast<int16_t>(s.bottomGap + s.bodyCapacity - s.bodyCount);
}

void BodyCentreVertically() {
  PrinterState& s = printerState;
  if (s.bodyCount >= s.bodyCapacity) return;
  const int16_t n = static_cast<int16_t>((s.bodyCapacity - s.bodyCount) / 2);
  for (int16_t i = 0; i < n; ++i) AreaInsertLine(AREA_BODY, BLANK_LINE_TEXT);
}
