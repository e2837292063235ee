#include "print/area.h"

#include <cstdlib>
#include <cstring>
#include <utility>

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

uint16_t LineWidth() {
  return static_cast<uint16_t>(printerState.lineWidth);
}

// Emptied lines, linked through next, waiting to be reused with their
// storage. There are never more than the areas held at once.
LineNode* freeLines = nullptr;

// Makes the line's storage hold at least size bytes, keeping its contents.
void Reserve(LineNode* line, size_t size) {
  if (line->capacity >= size) return;
  size_t capacity = line->capacity != 0 ? line->capacity : 128;
  while (capacity < size) capacity *= 2;
  line->storage = static_cast<char*>(PrinterRealloc(line->storage, capacity));
  line->capacity = capacity;
  if (line->text != nullptr) line->text = line->storage;
}

// Stores the first lineWidth - 1 bytes of text and the truncation marker;
// the line's length becomes lineWidth.
void StoreCut(LineNode* line, const char* text) {
  const uint16_t width = LineWidth();
  const size_t keep = width == 0 ? 0 : width - 1u;
  Reserve(line, keep + 2);
  std::memcpy(line->storage, text, keep);
  line->storage[keep] = TRUNCATION_MARKER;
  line->storage[keep + 1] = '\0';
  line->text = line->storage;
  line->length = width;
}

// Stores a copy of the n bytes of text.
void StoreCopy(LineNode* line, const char* text, size_t n) {
  Reserve(line, n + 1);
  std::memcpy(line->storage, text, n + 1);
  line->text = line->storage;
  line->length = static_cast<uint16_t>(n);
}

// The buffer the justification routines write into; it then changes places
// with the line's own.
char* justifyBuffer = nullptr;
size_t justifyCapacity = 0;

char* JustifyBuffer(size_t size) {
  if (justifyCapacity < size) {
    justifyBuffer = static_cast<char*>(PrinterRealloc(justifyBuffer, size));
    justifyCapacity = size;
  }
  return justifyBuffer;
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
  LineNode* line = freeLines;
  if (line != nullptr) {
    freeLines = line->next;
    line->next = nullptr;
  } else {
    line = static_cast<LineNode*>(PrinterAllocZero(sizeof(LineNode)));
  }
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
    line->length = 0;
    line->text = nullptr;
    line->prev = nullptr;
    line->next = freeLines;
    freeLines = line;
    line = prev;
  }
  AreaSet(area, nullptr, nullptr);
}

void AreaPoolRelease() {
  while (freeLines != nullptr) {
    LineNode* next = freeLines->next;
    std::free(freeLines->storage);
    std::free(freeLines);
    freeLines = next;
  }
  std::free(justifyBuffer);
  justifyBuffer = nullptr;
  justifyCapacity = 0;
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
      StoreCopy(line, text, n);
    }
    return;
  }
  Reserve(line, line->length + n + 1);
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
    StoreCopy(line, text, n);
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
  routine(width, line->text, JustifyBuffer(room));
  // The justified text becomes the line's; its old buffer is the next
  // justification's.
  std::swap(line->storage, justifyBuffer);
  std::swap(line->capacity, justifyCapacity);
  line->text = line->storage;
}

char* JustifyLeft(uint16_t width, const char* source, char* destination) {
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  std::memset(destination, ' ', margin);
  // The limit counts bytes, control codes included; the rest is dropped.
  const size_t limit = width > margin ? width - margin : 0;
  const void* end = std::memchr(source, '\0', limit);
  const size_t n =
      end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - source) : limit;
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

void HeaderClear() {
  AreaClear(AREA_HEADER);
}
void BodyClear() {
  AreaClear(AREA_BODY);
}
void FooterClear() {
  AreaClear(AREA_FOOTER);
}
