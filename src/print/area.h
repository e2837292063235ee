#pragma once

#include <cstddef>
#include <cstdint>

// The three page areas, each a doubly linked list of lines. The current
// line of an area is its last line.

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

using JustifyFn = char* (*)(uint16_t width, const char* source, char* destination);

// Reads an area's anchor; both null for an unknown area.
void AreaGet(int area, LineNode** last, LineNode** first);
// Writes an anchor and keeps the area's count: one more when both links
// are present, otherwise 0.
void AreaSet(int area, LineNode* last, LineNode* first);
void AreaNewLine(int area, int position);
void AreaClear(int area);
void AreaAppendText(int area, const char* text);
void AreaInsertLine(int area, const char* text);
void AreaForEach(int area, void (*routine)(const char* text));
// AreaAppendText of a text of n bytes (n = its strlen).
void AreaAppendBytes(int area, const char* text, size_t n);
void AreaJustify(int area, JustifyFn routine);
// AreaAppendBytes, AreaJustify and AreaNewLine(area, AT_END) in turn: the
// text becomes a justified line of its own, behind the current line.
void AreaAppendJustified(int area, const char* text, size_t n, JustifyFn routine);
// AreaAppendJustified with JustifyLeft, of a text that holds no byte below
// 0x20 but a final LF. Behind an empty current line of the body, the line
// is kept as a plain line: the bytes it is written as, and its record.
// Every other operation on the body first makes its plain lines lines of
// its list.
void AreaAppendPlainLine(int area, const char* text, size_t n);
// The same in two steps, for a text put in place by its reader: where the
// body's next plain line takes a text of at most n bytes (null when the
// body's current line is not empty, or its margin negative), and in
// *longFrom from how many bytes a text gets an empty line in front of it:
// such a text goes two bytes further on, where the room has two bytes
// more. Then the addition of the n bytes put there (none below 0x20 but a
// final LF; n below 65,536), as AreaAppendPlainLine adds them. Nothing may
// happen to the body between the two.
char* BodyPlainTextRoom(size_t n, size_t* longFrom);
void BodyPlainTextAdd(size_t n);
// BodyPlainTextRoom for a text whose length n the caller knows: where its
// bytes go, two bytes further on already where it is that long.
char* BodyPlainTextRoomFor(size_t n);
// True when the body holds the lines its page takes: AreaMakeRoom prints
// the page before the next line.
bool BodyPageFull();

// The record of one of the body's plain lines (see area.cc).
struct PlainLine {
  uint32_t at;       // where its bytes begin among the plain lines' bytes
  uint16_t written;  // bytes before its CR LF (the margin included)
  uint16_t length;   // LineNode::length
  bool text;         // false for an empty line
  bool lineFeed;     // its text ends with an LF, which is not written
  bool markerEnds;   // LineNode::markerEnds
};

// Most lines of a manual follow one another as plain lines. A run adds
// them behind the body's plain lines, each put in place by its reader and
// added as BodyPlainTextAdd adds it: BodyPlainRunBegin, then while
// BodyPlainRunTakes, a text of at most SPAN_BYTES bytes put at place
// (place + 2 from longFrom bytes on) and BodyPlainRunAdd; then
// BodyPlainRunEnd. The run keeps what it changes in the record itself, so
// that the loop that adds the texts keeps it at hand; nothing else may
// happen to the body, or read it, until BodyPlainRunEnd.
struct BodyPlainRun {
  char* place;
  size_t longFrom;
  // The run's own.
  char* bytes;         // the plain lines' bytes
  size_t size;         // of them written so far
  PlainLine* records;  // the plain lines' records
  size_t count;        // of them so far
  size_t textsLeft;    // texts there is room for
  int pageRoom;        // lines the page takes before it is full
  int lines;           // lines added
  uint16_t width;      // the line width
  uint16_t margin;     // the left margin
  size_t room;         // bytes of a text that the line keeps behind the margin
  uint64_t cut;        // bytes the cuts at the line width dropped
};
// False, and nothing begun, where the body has no plain lines yet or its
// page is full.
bool BodyPlainRunBegin(BodyPlainRun* run);
inline bool BodyPlainRunTakes(const BodyPlainRun& run) {
  return run.textsLeft != 0 && run.lines < run.pageRoom;
}
// Adds the n bytes put in place (none below 0x20 but a final LF). Returns
// how many of them the cut at the line width dropped, the LF among them.
uint64_t BodyPlainRunAdd(BodyPlainRun* run, size_t n);
void BodyPlainRunEnd(const BodyPlainRun& run);
// Up to count blank lines (BLANK_LINE_TEXT) added behind the body's plain
// lines, as runs of one would add them, while the body has room for them
// without printing its page. Returns how many were added: 0 where the body
// takes no run.
size_t BodyBlankLines(size_t count);

// For page printing, which writes the body's lines without making its plain
// lines lines of its list: the list's first line (of the header and the
// footer, which have no plain lines, their first line); the plain lines' count
// (their empty current line included: 0 when there are none) and bytes,
// each line's written bytes followed by CR LF; the written bytes of plain
// line i, without its CR LF (none for the empty current line).
const LineNode* AreaFirstListLine(int area);
size_t AreaPlainLineCount();
const char* AreaPlainBytes(size_t* size);
const char* AreaPlainLine(size_t i, size_t* written);

char* JustifyLeft(uint16_t width, const char* source, char* destination);
char* JustifyRight(uint16_t width, const char* source, char* destination);
char* JustifyCentre(uint16_t width, const char* source, char* destination);

// Bytes of code 0x20 and above.
uint16_t VisibleLength(const char* text);

// Frees the lines kept for reuse (when the areas are released).
void AreaPoolRelease();

void HeaderClear();
void BodyClear();
void FooterClear();
