#include "print/add_lines.h"

#include <cstring>
#include <string>

#include "platform/byte_scan.h"
#include "print/area.h"
#include "print/page.h"
#include "print/plain_lines.h"
#include "print/printer_state.h"

namespace {

uint64_t AreaAddJustified(int area, const char* text, size_t n, JustifyFn justify) {
  AreaMakeRoom(area);
  return AreaAppendJustified(area, text, n, justify);
}

char plainLineAside[SPAN_BYTES + 2];

}  // namespace

void AreaMakeRoom(int area) {
  const PrinterState& s = printerState;
  // All three comparisons are unsigned.
  switch (area) {
    case AREA_HEADER:
      if (static_cast<uint16_t>(s.headerCount) > static_cast<uint16_t>(s.headerSize)) {
        AreaClear(AREA_HEADER);
      }
      break;
    case AREA_BODY:
      if (BodyPageFull()) PagePrint();
      break;
    case AREA_FOOTER:
      if (static_cast<uint16_t>(s.footerCount) > static_cast<uint16_t>(s.footerSize)) {
        AreaClear(AREA_FOOTER);
      }
      break;
    default:
      break;
  }
}

void AreaAddText(int area, const char* text) {
  AreaMakeRoom(area);
  AreaAppendText(area, text);
}

void AreaAddLine(int area, const char* text) {
  AreaAddJustified(area, text, std::strlen(text), JustifyLeft);
}
uint64_t AreaAddLineBytes(int area, const char* text, size_t n) {
  return AreaAddJustified(area, text, n, JustifyLeft);
}

char* PlainLineAside() {
  return plainLineAside;
}

uint64_t PlainLineAsideAdd(size_t n) {
  AreaMakeRoom(AREA_BODY);
  size_t longFrom;
  if (char* place = PlainLinePlace(&longFrom)) {
    return PlainLineAdd(PlainLineCopy{plainLineAside, n}(place, longFrom));
  }
  // The body's current line holds text, or its margin is negative.
  return AreaAppendJustified(AREA_BODY, plainLineAside, n, JustifyLeft);
}

void AreaAddLineRight(int area, const char* text) {
  AreaAddJustified(area, text, std::strlen(text), JustifyRight);
}
void AreaAddLineCentred(int area, const char* text) {
  AreaAddJustified(area, text, std::strlen(text), JustifyCentre);
}

void BodyNewLines(int16_t count) {
  for (int16_t left = count; left > 0;) {
    // Behind plain lines, as many as the page takes go in at once.
    size_t added = PlainBlankLinesAdd(static_cast<size_t>(left));
    if (added == 0) {
      BodyAddPlainLine(PlainLineCopy{BLANK_LINE_TEXT, sizeof BLANK_LINE_TEXT - 1});
      added = 1;
    }
    left = static_cast<int16_t>(left - added);
  }
}

uint16_t BodyColumn() {
  // Plain lines are followed by an empty current line.
  if (PlainLineCount() != 0) return 0;
  LineNode *last, *first;
  AreaGet(AREA_BODY, &last, &first);
  return last != nullptr ? last->length : 0;
}

void BodyTabTo(uint16_t column) {
  const uint16_t k = BodyColumn();
  if (k < column && column < static_cast<uint16_t>(printerState.lineWidth)) {
    // Blanks kept from the widest tab so far, so that no column can
    // overrun them and a tab needs no allocation of its own.
    static std::string blanks;
    const size_t count = column - k;
    if (blanks.size() < count) blanks.assign(count, ' ');
    AreaMakeRoom(AREA_BODY);
    AreaAppendBytes(AREA_BODY, blanks.data(), count);
  }
}
