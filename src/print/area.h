#pragma once

#include <cstddef>
#include <cstdint>

#include "print/line_list.h"

// The operations on the three page areas' lists of lines (line_list.h).
// Every operation on the body first makes its plain lines lines of its list
// (plain_lines.h).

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
// Returns how many bytes of the line the cuts at the line width dropped
// (textBytesCut counts them too).
uint64_t AreaAppendJustified(int area, const char* text, size_t n, JustifyFn routine);
// The list's first line, for page printing, which writes the body's lines
// without making its plain lines lines of its list: they follow the list.
const LineNode* AreaFirstListLine(int area);

char* JustifyLeft(uint16_t width, const char* source, char* destination);
char* JustifyRight(uint16_t width, const char* source, char* destination);
char* JustifyCentre(uint16_t width, const char* source, char* destination);

// Bytes of code 0x20 and above.
uint16_t VisibleLength(const char* text);

// Frees the lines kept for reuse, the plain bytes and the plain records
// (when the areas are released).
void AreaPoolRelease();

void HeaderClear();
void BodyClear();
void FooterClear();
