#include "print/add_lines.h"

#include <cstring>
#include <string>

#include "platform/byte_scan.h"
#include "print/area.h"
#include "print/page.h"
#include "print/printer_state.h"

namespace {
void AreaAddJustified(int area, const char* text, size_t n, JustifyFn justify) {
  AreaMakeRoom(area);
  AreaAppendJustified(area, text, n, justify);
}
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
void AreaAddLineBytes(int area, const char* text, size_t n) {
  AreaAddJustified(area, text, n, JustifyLeft);
}
void BodyAddPlainLine(const char* text, size_t n) {
  AreaMakeRoom(AREA_BODY);
  AreaAppendPlainLine(AREA_BODY, text, n);
}

char* BodyPlainTextPlace(size_t n, size_t* longFrom) {
  // AreaMakeRoom would print the page.
  return BodyPageFull() ? nullptr : BodyPlainTextRoom(n, longFrom);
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
    size_t added = BodyBlankLines(static_cast<size_t>(left));
    if (added == 0) {
      BodyAddPlainLine(BLANK_LINE_TEXT, sizeof BLANK_LINE_TEXT - 1);
      added = 1;
    }
    left = static_cast<int16_t>(left - added);
  }
}

bool BodyTakesEndedText(const char* text, size_t n) {
  const PrinterState& s = printerState;
  return n != 0 && n + 1 < static_cast<uint16_t>(s.lineWidth) &&
         static_cast<uint16_t>(s.bodyCapacity) > 1 &&
         FindControlByte(reinterpret_cast<const unsigned char*>(text), n) == n;
}

bool BodyAddEndedText(const char* text, size_t n) {
  // Appended behind an empty current line, the text and then the line feed
  // both stay on that line (n + 1 is below the line width), and the line
  // feed's room check prints no page: the text added no line, or the only
  // one of a body that holds more.
  if (!BodyTakesEndedText(text, n) || BodyColumn() != 0) return false;
  // The text and its line feed, put in place where the body takes it. Where
  // it takes no plain line (a negative margin), the caller's own way adds
  // the same line; its room is made already.
  AreaMakeRoom(AREA_BODY);
  char* place = BodyPlainTextRoomFor(n + 1);
  if (place == nullptr) return false;
  std::memcpy(place, text, n);
  place[n] = '\n';
  BodyPlainTextAdd(n + 1);
  return true;
}

uint16_t BodyColumn() {
  // Plain lines are followed by an empty current line.
  if (AreaPlainLineCount() != 0) return 0;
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
