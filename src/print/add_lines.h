#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "print/plain_lines.h"
#include "print/printer_state.h"

// Adding text and lines to a page. Each operation first makes room: an
// overfull header or footer is emptied, a full body is printed.

void AreaMakeRoom(int area);
void AreaAddText(int area, const char* text);
void AreaAddLine(int area, const char* text);
// AreaAddLine of a text whose length (its strlen) the caller knows.
// Returns how many bytes the cuts at the line width dropped.
uint64_t AreaAddLineBytes(int area, const char* text, size_t n);

// What BodyAddPlainLine added.
struct PlainLineAdded {
  size_t length;  // the line's bytes; 0: there was no line, and nothing was added
  uint64_t cut;   // of them, the bytes the cut at the line width dropped, its LF among them
};

// The one way a plain line (plain_lines.h) goes into the body, after the
// room check any line has: a full body's page is printed first.
// write(char* place, size_t longFrom) puts the line at place, or at place +
// 2 when it is longFrom bytes or more (place has room for SPAN_BYTES + 2
// bytes), and returns its length, at most SPAN_BYTES; 0 when there is no
// line, and then nothing is added and no page printed. Behind the body's
// empty current line the line goes in as a plain line, written once, in its
// place; anywhere else it goes in as AreaAddLineBytes adds it.
template <typename Write>
PlainLineAdded BodyAddPlainLine(const Write& write);

// A text of n bytes at hand, for BodyAddPlainLine, and an LF behind it
// where lineFeed: at most SPAN_BYTES with the LF, the room a plain line's
// place has.
struct PlainLineCopy {
  const char* text;
  size_t n;
  bool lineFeed = false;
  size_t operator()(char* place, size_t longFrom) const {
    const size_t length = lineFeed ? n + 1 : n;
    char* to = length >= longFrom ? place + 2 : place;
    std::memcpy(to, text, n);
    if (lineFeed) to[n] = '\n';
    return length;
  }
};

void AreaAddLineRight(int area, const char* text);
void AreaAddLineCentred(int area, const char* text);
void BodyNewLines(int16_t count);
// Whether a text of n bytes, with an LF behind it, goes in as a plain line
// where the body's current line is empty, as it would go in appended and
// then ended (AreaAppendBytes, BodyNewLines(1)): it holds no byte below
// 0x20 and fits the line with its LF, and the LF's room check prints no
// page. Inline: a title and an index row ask it.
inline bool BodyTakesEndedText(const char* text, size_t n) {
  const PrinterState& s = printerState;
  return n != 0 && n + 1 < static_cast<uint16_t>(s.lineWidth) &&
         static_cast<uint16_t>(s.bodyCapacity) > 1 &&
         FindControlByte(reinterpret_cast<const unsigned char*>(text), n) == n;
}
uint16_t BodyColumn();
void BodyTabTo(uint16_t column);

// BodyAddPlainLine's own: where a line that cannot go straight into its
// place is written first (SPAN_BYTES + 2 bytes), and its addition from
// there, once it is known to be a line.
char* PlainLineAside();
uint64_t PlainLineAsideAdd(size_t n);

template <typename Write>
PlainLineAdded BodyAddPlainLine(const Write& write) {
  size_t longFrom;
  char* place = BodyPageFull() ? nullptr : PlainLinePlace(&longFrom);
  if (place != nullptr) {
    const size_t n = write(place, longFrom);
    return {n, n != 0 ? PlainLineAdd(n) : 0};
  }
  // The page is printed only for a line that is there.
  const size_t n = write(PlainLineAside(), SIZE_MAX);
  return {n, n != 0 ? PlainLineAsideAdd(n) : 0};
}
