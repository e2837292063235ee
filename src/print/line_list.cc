/*
 * Moves line nodes between the areas' doubly linked lists and one shared chain of spare nodes. A
 * node is taken from the chain's head before a new one is allocated, and goes back with its buffer
 * still attached. The chain uses only next, so a spare node's prev and text are stale until
 * ListLineNew resets them.
 */
#include "print/line_list.h"

#include <cstdlib>

#include "print/print_fail.h"

namespace {

// The lines of cleared areas, linked through next, waiting to be reused
// with their storage (they are emptied when taken). There are never more
// than the areas held at once.
LineNode* keptLines = nullptr;

}  // namespace

AreaSlot ListSlotOf(int area) {
  AreaTable* table = printerState.areas;
  if (table == nullptr) return {nullptr, nullptr};
  switch (area) {
    case AREA_HEADER:
      return {&table->header, &printerState.headerCount};
    case AREA_BODY:
      return {&table->body, &printerState.bodyCount};
    case AREA_FOOTER:
      return {&table->footer, &printerState.footerCount};
    default:
      return {nullptr, nullptr};
  }
}

void ListLineNew(AreaSlot slot, int position) {
  AreaAnchor* anchor = slot.anchor;
  LineNode* line = keptLines;
  if (line != nullptr) {
    // A kept line keeps only its storage.
    keptLines = line->next;
    line->length = 0;
    // With text null, ListLineReserve measures from LINE_HEADROOM again; storage and capacity
    // stay, so a large enough buffer is reused.
    line->text = nullptr;
    line->next = nullptr;
    line->prev = nullptr;
    line->markerEnds = false;
    line->bytes = 0;
    line->controls = false;
  } else {
    line = static_cast<LineNode*>(PrinterAllocZero(sizeof(LineNode)));
  }
  if (position == AT_END) {
    line->prev = anchor->last;
    if (anchor->last == nullptr) {
      anchor->first = line;
    } else {
      anchor->last->next = line;
    }
    anchor->last = line;
  } else {
    line->next = anchor->first;
    if (anchor->first == nullptr) {
      anchor->last = line;
    } else {
      anchor->first->prev = line;
    }
    anchor->first = line;
  }
  // As AreaSet counts it: both links are present now.
  ++*slot.count;
}

// The list must not be empty: last is dereferenced unchecked.
void ListLastLineKeep(AreaSlot slot) {
  LineNode* last = slot.anchor->last;
  slot.anchor->last = last->prev;
  if (last->prev == nullptr) {
    slot.anchor->first = nullptr;
  } else {
    last->prev->next = nullptr;
  }
  last->next = keptLines;
  keptLines = last;
}

void ListLinesKeep(LineNode* first, LineNode* last) {
  last->next = keptLines;
  keptLines = first;
}

void ListLinesRelease() {
  while (keptLines != nullptr) {
    // Read before the node is freed, as the link lies inside it.
    LineNode* next = keptLines->next;
    std::free(keptLines->storage);
    std::free(keptLines);
    keptLines = next;
  }
}

// Capacity doubles from 128: a new line asking for 200 bytes needs 16 + 200 = 216 and gets 256.
void ListLineReserve(LineNode* line, size_t size) {
  const size_t offset =
      line->text != nullptr ? static_cast<size_t>(line->text - line->storage) : LINE_HEADROOM;
  if (line->capacity >= offset + size) return;
  size_t capacity = line->capacity != 0 ? line->capacity : 128;
  while (capacity < offset + size) capacity *= 2;
  line->storage = static_cast<char*>(PrinterRealloc(line->storage, capacity));
  line->capacity = capacity;
  // The block may have moved, so text is rebuilt from the offset taken before the reallocation.
  if (line->text != nullptr) line->text = line->storage + offset;
}
