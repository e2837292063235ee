#include "print/area.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/byte_scan.h"
#include "print/plain_lines.h"
#include "print/print_fail.h"
#include "print/printer_state.h"

namespace {

// The slot of an area, the body's plain lines made lines of its list.
AreaSlot SlotOf(int area) {
  if (area == AREA_BODY && PlainLineCount() != 0) PlainLinesToList();
  return ListSlotOf(area);
}

AreaAnchor* AnchorOf(int area) {
  return SlotOf(area).anchor;
}

// Copies a text of n bytes and a NUL behind it; true when a byte other than
// a line feed at its end is below 0x20.
bool CopyText(char* stored, const char* text, size_t n) {
  const bool lineEnd = n != 0 && text[n - 1] == '\n';
  const size_t upTo = lineEnd ? n - 1 : n;
  const bool controls = CopyNotingControl(stored, text, upTo);
  if (lineEnd) stored[upTo] = '\n';
  stored[n] = '\0';
  return controls;
}

// Stores the first lineWidth - 1 bytes of text and the truncation marker;
// the line's length becomes lineWidth. Returns the bytes dropped, which
// textBytesCut counts too, as every cut of the lists' does.
uint64_t StoreCut(LineNode* line, const char* text, size_t n) {
  const uint16_t width = ListLineWidth();
  const size_t keep = width == 0 ? 0 : width - 1u;
  printerState.textBytesCut += n - keep;
  line->markerEnds = true;
  ListLineReserve(line, keep + 2);
  char* stored = line->storage + LINE_HEADROOM;
  line->controls = CopyNotingControl(stored, text, keep);
  stored[keep] = TRUNCATION_MARKER;
  stored[keep + 1] = '\0';
  line->text = stored;
  line->length = width;
  line->bytes = static_cast<uint16_t>(keep + 1);
  return n - keep;
}

// Stores a copy of the n bytes of text.
void StoreCopy(LineNode* line, const char* text, size_t n) {
  ListLineReserve(line, n + 1);
  char* stored = line->storage + LINE_HEADROOM;
  line->controls = CopyText(stored, text, n);
  line->text = stored;
  line->length = static_cast<uint16_t>(n);
  line->bytes = static_cast<uint16_t>(n);
  line->markerEnds = false;
}

// How many bytes of a text JustifyLeft keeps behind the margin: at most
// width - margin, counted in bytes, control codes included.
size_t LeftKept(uint16_t width, uint16_t margin, size_t textLength) {
  const size_t limit = width > margin ? width - margin : 0;
  return textLength < limit ? textLength : limit;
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

// Returns the bytes the cut at the line width dropped.
uint64_t AppendIn(AreaSlot slot, const char* text, size_t n) {
  if (n == 0) return 0;
  LineNode* line = slot.anchor->last;
  // The current line's length and the text's, counted in 16 bits.
  if (line == nullptr || static_cast<uint16_t>(line->length + n) >= ListLineWidth()) {
    ListLineNew(slot, AT_END);
    line = slot.anchor->last;
  }
  if (line->text == nullptr) {
    if (n > ListLineWidth()) return StoreCut(line, text, n);
    StoreCopy(line, text, n);
    return 0;
  }
  ListLineReserve(line, line->length + n + 1);
  // A line feed that ended the text is inside it now.
  const bool endedLine = line->length != 0 && line->text[line->length - 1] == '\n';
  line->controls |= CopyText(line->text + line->length, text, n) || endedLine;
  line->length = static_cast<uint16_t>(line->length + n);
  line->bytes = line->length;
  return 0;
}

// Returns the bytes the left justification dropped.
uint64_t JustifyIn(AreaSlot slot, JustifyFn routine) {
  LineNode* line = slot.anchor->last;
  if (line == nullptr || line->text == nullptr) return 0;
  const size_t textLength = line->bytes;
  const uint16_t width = ListLineWidth();
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  uint64_t lost = 0;
  if (routine == JustifyLeft) {
    // The text JustifyLeft drops is counted (a truncation marker among it
    // is not text).
    const size_t kept = LeftKept(width, margin, textLength);
    if (kept < textLength) lost = textLength - kept - (line->markerEnds ? 1 : 0);
    printerState.textBytesCut += lost;
    // The margin goes into the room in front of the text, which stays
    // where it is: the bytes JustifyLeft writes, without a copy.
    if (static_cast<size_t>(line->text - line->storage) >= (margin + 7u) / 8 * 8) {
      // Eight blanks at a time, ending where the text begins.
      for (size_t done = 0; done < margin; done += 8) {
        std::memcpy(line->text - done - 8, "        ", 8);
      }
      line->text -= margin;
      line->text[margin + kept] = '\0';
      line->bytes = static_cast<uint16_t>(margin + kept);
      return lost;
    }
  }
  const auto pageWidth = static_cast<uint16_t>(printerState.pageWidth);
  // Room for the widest result any routine can write: the margin or the
  // right-justification blanks (at most the width) ahead of the whole text.
  const size_t room = (width > pageWidth ? width : pageWidth) + margin + textLength + 1;
  routine(width, line->text, JustifyBuffer(room));
  // The justified text becomes the line's; its old buffer is the next
  // justification's.
  std::swap(line->storage, justifyBuffer);
  std::swap(line->capacity, justifyCapacity);
  line->text = line->storage;
  line->bytes = static_cast<uint16_t>(std::strlen(line->text));
  return lost;
}

// Returns the bytes the cuts at the line width dropped.
uint64_t AppendJustifiedIn(AreaSlot slot, const char* text, size_t n, JustifyFn routine) {
  const uint64_t lost = AppendIn(slot, text, n) + JustifyIn(slot, routine);
  ListLineNew(slot, AT_END);
  return lost;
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
  int16_t* count = SlotOf(area).count;
  if (last != nullptr && first != nullptr) {
    ++*count;
  } else {
    *count = 0;
  }
}

void AreaNewLine(int area, int position) {
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor == nullptr || (position != AT_END && position != AT_FRONT)) return;
  ListLineNew(slot, position);
}

void AreaClear(int area) {
  AreaAnchor* anchor = ListSlotOf(area).anchor;
  if (anchor != nullptr && area == AREA_BODY) PlainLinesClear();
  if (anchor == nullptr || anchor->first == nullptr) return;
  // The whole list is kept at once; a line is emptied when it is taken
  // again.
  ListLinesKeep(anchor->first, anchor->last);
  AreaSet(area, nullptr, nullptr);
}

void AreaPoolRelease() {
  ListLinesRelease();
  std::free(justifyBuffer);
  justifyBuffer = nullptr;
  justifyCapacity = 0;
  PlainLinesRelease();
}

void AreaAppendText(int area, const char* text) {
  AreaAppendBytes(area, text, std::strlen(text));
}

void AreaAppendBytes(int area, const char* text, size_t n) {
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor != nullptr) AppendIn(slot, text, n);
}

uint64_t AreaAppendJustified(int area, const char* text, size_t n, JustifyFn routine) {
  const AreaSlot slot = SlotOf(area);
  return slot.anchor != nullptr ? AppendJustifiedIn(slot, text, n, routine) : 0;
}

const LineNode* AreaFirstListLine(int area) {
  const AreaAnchor* anchor = ListSlotOf(area).anchor;
  return anchor != nullptr ? anchor->first : nullptr;
}

void AreaInsertLine(int area, const char* text) {
  if (AnchorOf(area) == nullptr) return;
  const size_t n = std::strlen(text);
  if (n == 0) return;
  AreaNewLine(area, AT_FRONT);
  LineNode *last, *line;
  AreaGet(area, &last, &line);
  // Cut at n >= lineWidth, one byte earlier than AreaAppendText.
  if (n + 1 > ListLineWidth()) {
    StoreCut(line, text, n);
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
  const AreaSlot slot = SlotOf(area);
  if (slot.anchor != nullptr) JustifyIn(slot, routine);
}

char* JustifyLeft(uint16_t width, const char* source, char* destination) {
  const auto margin = static_cast<uint16_t>(printerState.leftMargin);
  std::memset(destination, ' ', margin);
  // The limit counts bytes, control codes included; the rest is dropped.
  const size_t limit = LeftKept(width, margin, SIZE_MAX);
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
