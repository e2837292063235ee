#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_scan.h"
#include "print/line_list.h"

// The body's plain lines.
//
// A plain line is a line of text that holds no byte below 0x20 but a final
// LF, added to the body left-justified. Most lines of a manual are plain
// lines.
//
// The body holds plain lines when they were added behind its empty current
// line (its margin not negative) and nothing else has been done to the body
// since: its list's lines come first, then the plain lines, then one empty
// current line of their own, which is no line of the list. The body's count
// includes the plain lines and that empty current line. A plain line is
// kept as the bytes page printing writes for it (its margin, its text as the
// cut at the line width and the left justification leave it, CR LF), one
// behind the other in the plain bytes, and as its plain record.
//
// The plain lines become lines of the list (PlainLinesToList) before any
// other operation reads or changes the body (area.h), so that the list
// reads as if they had been lines of it all along.
//
// Page printing reads the list's lines (AreaFirstListLine), then the plain
// bytes, all at once (PlainBytes) or a plain line at a time (PlainLineBytes),
// then the empty current line; then the body is cleared (PlainLinesClear).

// A plain line's plain record.
struct PlainRecord {
  uint32_t at;       // where its bytes begin in the plain bytes
  uint16_t written;  // bytes before its CR LF (the margin included)
  uint16_t length;   // LineNode::length of the line it becomes
  bool text;         // false for an empty line
  bool lineFeed;     // its text ends with an LF, which is not written
  bool markerEnds;   // LineNode::markerEnds
};

// How many plain lines the body holds (their empty current line not
// counted).
size_t PlainLineCount();
// The plain bytes: each plain line's written bytes followed by CR LF.
const char* PlainBytes(size_t* size);
// The written bytes of plain line i, without its CR LF.
const char* PlainLineBytes(size_t i, size_t* written);

// Makes the plain lines lines of the body's list, and their empty current
// line the list's current line.
void PlainLinesToList();
// Drops the plain lines, for a body that is cleared; its count is 0.
void PlainLinesClear();
// Frees the plain bytes and records (when the areas are released).
void PlainLinesRelease();

// One plain line in two steps, for a line put in place by its reader:
// PlainLinePlace tells where its bytes go (null where the body takes no
// plain line: its current line holds text, or its margin is negative):
// room for SPAN_BYTES + 2 bytes, and a line of *longFrom bytes or more goes
// two bytes further on, where the room is two bytes longer (an empty line
// goes in front of it, as an empty current line stays in front of a text
// that reaches the width). Then PlainLineAdd adds the n bytes put there
// (n at most SPAN_BYTES). It returns how many of them the cut at the line
// width dropped, the LF among them. Nothing may happen to the body between
// the two; the room check is the caller's (BodyAddPlainLine, add_lines.h).
char* PlainLinePlace(size_t* longFrom);
uint64_t PlainLineAdd(size_t n);

// A plain run: plain lines that follow plain lines, added one after another
// with the body's counts and places kept in the run itself, so that the loop
// that adds them keeps them at hand. PlainRunBegin, then while
// PlainRunTakes, a line of at most SPAN_BYTES bytes put at place (place + 2
// from longFrom bytes on) and PlainRunAdd; then PlainRunEnd. Nothing else
// may happen to the body, or read it, until PlainRunEnd.
struct PlainRun {
  char* place;
  size_t longFrom;
  // The run's own.
  char* bytes;           // the plain bytes
  size_t size;           // of them written so far
  PlainRecord* records;  // the plain records
  size_t count;          // of them so far
  size_t linesLeft;      // lines there is room for
  int pageRoom;          // lines the page takes before it is full
  int lines;             // lines added
  uint16_t width;        // the line width
  uint16_t margin;       // the left margin
  size_t room;           // bytes of a text that the line keeps behind the margin
  uint64_t cut;          // bytes the cuts at the line width dropped
};
// False, and nothing begun, where the body holds no plain lines or its page
// is full: a run never prints a page.
bool PlainRunBegin(PlainRun* run);
inline bool PlainRunTakes(const PlainRun& run) {
  return run.linesLeft != 0 && run.lines < run.pageRoom;
}
// Adds the n bytes put in place. Returns how many of them the cut at the
// line width dropped, the LF among them.
uint64_t PlainRunAdd(PlainRun* run, size_t n);
void PlainRunEnd(const PlainRun& run);

// Up to count blank lines (BLANK_LINE_TEXT) added behind the plain lines as
// copies of one blank line's bytes and record, made once a layout, while
// the body has room for them without printing its page. Returns how many
// were added: 0 where the body takes no plain run.
size_t PlainBlankLinesAdd(size_t count);
