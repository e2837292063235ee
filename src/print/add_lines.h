#pragma once

#include <cstddef>
#include <cstdint>

// Adding text and lines to a page. Each operation first makes room: an
// overfull header or footer is emptied, a full body is printed.

void AreaMakeRoom(int area);
void AreaAddText(int area, const char* text);
void AreaAddLine(int area, const char* text);
// AreaAddLine of a text whose length (its strlen) the caller knows.
void AreaAddLineBytes(int area, const char* text, size_t n);
// AreaAddLineBytes(AREA_BODY, ...) of a text that holds no byte below 0x20
// but a final LF.
void BodyAddPlainLine(const char* text, size_t n);
// For a reader that copies the text into place: where a text of at most n
// bytes is to go, when the body has room for it without printing its page
// and it can go in as a plain line (null otherwise: then take
// BodyAddPlainLine), and *longFrom, as BodyPlainTextRoom (area.h) gives
// them. BodyPlainTextAdd then adds the bytes put there, as BodyAddPlainLine
// adds them.
char* BodyPlainTextPlace(size_t n, size_t* longFrom);
void AreaAddLineRight(int area, const char* text);
void AreaAddLineCentred(int area, const char* text);
void BodyNewLines(int16_t count);
// What AreaAddText(AREA_BODY, ...) of the n bytes of text behind an empty
// current line and then BodyNewLines(1) add, when that is one plain line:
// the text holds no control code and fits the line with its line feed.
// Returns false, adding nothing, otherwise.
bool BodyAddEndedText(const char* text, size_t n);
// Whether BodyAddEndedText takes the text where the body's current line is
// empty (as it is behind plain lines): then the text and an LF behind it are
// a plain line of n + 1 bytes.
bool BodyTakesEndedText(const char* text, size_t n);
uint16_t BodyColumn();
void BodyTabTo(uint16_t column);
