#include "print/area.h"

#include <cstdlib>
#include <cstring>

#include "print/print_fail.h"
#include "print/printer_state.h"

const char BLANK_LINE_TEXT[] = "\n";

namespace {

AreaAnchor* AnchorOf(int area) {
  AreaTable* table = printerState.areas;
  if (table == nullptr) return nullptr;
  switch (area) {
    case AREA_HEADER:
      return &table->header;
    case AREA_BODY:
      return &table->body;
    case AREA_FOOTER:
      return &table->footer;
    default:
      return nullptr;
  }
}

int16_t* CountOf(int area) {
  switch (area) {
    case AREA_HEADER:
      return &printerState.headerCount;
    case AREA_BODY:
      return &printerState.bodyCount;
    case AREA_FOOTER:
      return &printerState.footerCount;
    default:
      return nullptr;
  }
}

uint16_t LineWidth() { return static_cast<uint16_t>(printerState.lineWidth); }

// Stores the first lineWidth - 1 bytes of text and the truncation marker;
// the line's length becomes lineWidth.
void StoreCut(LineNode* line, const char* text) {
  const uint16_t width = LineWidth();
  const size_t keep = width == 0 ? 0 : width - 1u;
  char* cut = static_cast<char*>(PrinterAlloc(keep + 2));
  std::memcpy(cut, text, keep);
  cut[keep] = TRUNCATION_MARKER;
  cut[keep + 1] = '\0';
  line->text = cut;
  line->length = width;
}

// Stores a copy of text in a buffer of at least n + extra + 1 bytes.
void StoreCopy(LineNode* line, const char* text, size_t n, size_t extra) {
  char* copy = static_cast<char*>(PrinterAlloc(n + extra + 1));
  std::memcpy(copy, text, n + 1);
  line->text = copy;
  line->length = static_cast<uint16_t>(n);
}

}  // namespace

void AreaGet(int area, LineNode** last, LineNode** first) {
  const AreaAnchor* anchor = AnchorOf(area);
  *last = anchor != nullptr ? anchor->last : nullptr;
  *first = anchor != nullptr ? anchor->first : nullptr;
}

void AreaSet(int area, LineNode* last, LineNode* first) {
  AreaAnchor* anchor = AnchorOf(area);
  if (anchor == nullptr) return;
  anchor->last = last;
  anchor->first = first;
  int16_t* count = CountOf(area);
  if (last != nullptr && first != nullptr) {
    ++*count;
  } else {
    *count = 0;
  }
}

void AreaNewLine(int area, int position) {
  if (AnchorOf(area) == nullptr || (position != AT_END && position != AT_FRONT)) return;
  LineNode *last, *first;
  AreaGet(area, &last, &first);
  auto* line = static_cast<LineNode*>(PrinterAllocZero(sizeof(LineNode)));
  if (position == AT_END) {
    if (last == nullptr) {
      first = line;
    } else {
      last->next = line;
      line->prev = last;
    }
    last = line;
  } else {
    if (first == nullptr) {
      last = line;
    } else {
      line->next = first;
      first->prev = line;
    }
    first = line;
  }
  AreaSet(area, last, first);
}

void AreaClear(int area) {
  LineNode *last, *first;
  AreaGet(area, &last, &first);
  if (first == nullptr) return;
  LineNode* line = first;
  while (line->next != nullptr) line = line->next;
  while (line != nullptr) {
    LineNode* prev = line->prev;
    std::free(line->text);
    std::free(line);
    line = prev;
  }
  AreaSet(area, nullptr, nullptr);
}

void AreaAppendText(int area, const char* text) {
  if (AnchorOf(area) == nullptr) return;
  const size_t n = std::strlen(text);
  if (n == 0) return;
  LineNode *line, *first;
  AreaGet(area, &line, &first);
  // The current line's length and the text's, counted in 16 bits.
  if (line == nullptr || static_cast<uint16_t>(line->length + n) >= LineWidth()) {
    AreaNewLine(area, AT_END);
    AreaGet(area, &line, &first);
  }
  if (line->text == nullptr) {
    if (n > LineWidth()) {
      StoreCut(line, text);
    } else {
      StoreCopy(line, text, n, 0);
    }
    return;
  }
  line->text = static_cast<char*>(PrinterRealloc(line->text, line->length + n + 1));
  std::memcpy(line->text + line->length, text, n + 1);
  line->length = static_cast<uint16_t>(line->length + n);
}

void AreaInsertLine(int area, const char* text) {
  if (AnchorOf(area) == nullptr) return;
  const size_t n = std::strlen(text);
  if (n == 0) return;
  AreaNewLine(area, AT_FRONT);
  LineNode *last, *line;
  AreaGet(area, &last, &line);
  // Cut at n >= lineWidth, one byte earlier than AreaAppendText.
  if (n + 1 > LineWidth()) {
    StoreCut(line, text);
  } else {
    StoreCopy(line, text, n, 1);
  }
}

void AreaForEach(int area, void (*routine)(const char* text)) {
  LineNode *last, *line;
  AreaGet(area, &last, &line);
  while (line != nullptr) {
    routine(line->text);
    line = line->next;
  }
}

void AreaJustify(int area, JustifyFn routine) {
  LineNode *line, *first;
  AreaGet(area, &line, &first);
  if (line == nullptr || line->text == nullptr) return;
  const size_t textLength = std::strlen(line->text);
  const uint16_t width = LineWidth();
  const auto pageWidth = static_cast<uint16_t>(printerState.pageWidth);
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  // Room for the widest result any routine can write: the margin or the
  // right-justification blanks (at most the width) ahead of the whole text.
  const size_t room = (width > pageWidth ? width : pageWidth) + margin + textLength + 1;
  char* justified = static_cast<char*>(PrinterAlloc(room));
  routine(width, line->text, justified);
  std::free(line->text);
  line->text = justified;
}

char* JustifyLeft(uint16_t width, const char* source, char* destination) {
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  std::memset(destination, ' ', margin);
  // The limit counts bytes, control codes included; the rest is dropped.
  const size_t limit = width > margin ? width - margin : 0;
  size_t n = 0;
  while (n < limit && source[n] != '\0') ++n;
  std::memcpy(destination + margin, source, n);
  destination[margin + n] = '\0';
  return destination;
}

char* JustifyRight(uint16_t width, const char* source, char* destination) {
  const int pad = static_cast<int>(width) - VisibleLength(source);
  const size_t blanks = pad > 0 ? static_cast<size_t>(pad) : 0;
  std::memset(destination, ' ', blanks);
  std::strcpy(destination + blanks, source);
  return destination;
}

char* JustifyCentre(uint16_t width, const char* source, char* destination) {
  const auto d = static_cast<int16_t>(width - VisibleLength(source));
  const int h = d / 2;  // toward zero: an odd extra blank goes to the left
  return JustifyRight(static_cast<uint16_t>(width - h), source, destination);
}

uint16_t VisibleLength(const char* text) {
  uint16_t count = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p >= 0x20) ++count;
  }
  return count;
}

void HeaderClear() { AreaClear(AREA_HEADER); }
void BodyClear() { AreaClear(AREA_BODY); }
void FooterClear() { AreaClear(AREA_FOOTER); }
