#pragma once

#include <cstddef>
#include <cstdint>

#include "print/printer_state.h"

// The lines of the three page areas' lists, below both the list's
// operations (area.h) and the body's plain lines (plain_lines.h), which
// turn into lines of the list: an area's slot, a line linked in from the
// kept lines, a line's storage. Each area is a doubly linked list of lines;
// its current line is its last line.

constexpr int AREA_HEADER = 0;
constexpr int AREA_BODY = 1;
constexpr int AREA_FOOTER = 2;

constexpr int AT_END = 0;
constexpr int AT_FRONT = 1;

constexpr char TRUNCATION_MARKER = '^';
// The text of a blank body line: one line feed, which the output skips.
inline constexpr char BLANK_LINE_TEXT[] = "\n";

struct LineNode {
  uint16_t length;  // bytes of text as stored, control codes included
  char* text;       // the line's text, in storage, or null for an empty line
  LineNode* next;
  LineNode* prev;
  // The line's own buffer, kept when the line is emptied and reused by the
  // next line that takes its node, so that pages are composed without an
  // allocation per line.
  char* storage;
  size_t capacity;  // bytes of storage
  bool markerEnds;  // the text was cut and ends in TRUNCATION_MARKER
  // Bytes of text as it stands now (the margin of a justified line
  // included), so that it is never measured again.
  uint16_t bytes;
  // A byte of the text other than a line feed at its end is below 0x20, so
  // the output looks at each byte; without it the text goes out as it is.
  bool controls;
};

struct AreaAnchor {
  LineNode* last;
  LineNode* first;
};

// The anchors in the order body, header, footer.
struct AreaTable {
  AreaAnchor body;
  AreaAnchor header;
  AreaAnchor footer;
};

// An area's anchor and line count; both null for an unknown area or before
// the areas exist. The slot as it stands: the body's plain lines are not
// lines of its list.
struct AreaSlot {
  AreaAnchor* anchor;
  int16_t* count;
};
AreaSlot ListSlotOf(int area);

inline uint16_t ListLineWidth() {
  return static_cast<uint16_t>(printerState.lineWidth);
}

// Links an empty line (a kept one when there is one) in at the end or the
// front, and counts it.
void ListLineNew(AreaSlot slot, int position);
// Unlinks the slot's last line, which is empty, and keeps it for reuse; the
// count is left as it is.
void ListLastLineKeep(AreaSlot slot);
// Keeps the lines from first to last (linked through next) for reuse: a
// line is emptied when it is taken again.
void ListLinesKeep(LineNode* first, LineNode* last);
// Frees the lines kept for reuse.
void ListLinesRelease();

// A stored text begins this many bytes into its line's storage, so that a
// left margin up to this wide is put in front of it without moving it.
constexpr size_t LINE_HEADROOM = 16;
// Makes the line's storage hold at least size bytes from where its text
// begins (LINE_HEADROOM for a line without text), keeping its contents.
void ListLineReserve(LineNode* line, size_t size);
