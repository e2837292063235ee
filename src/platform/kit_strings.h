#pragma once

#include <cstddef>

// Three small string helpers the documenter relies on.

// Replaces every occurrence of from in the NUL-terminated text by to.
void StrReplaceChar(char* text, char from, char to);

// Decimal text to integer by the C library's rules: leading white space is
// skipped, an optional sign, then digits up to the first other character;
// no digits give 0.
long StrToLong(const char* text);

// Writes value in decimal (with a minus sign when negative), right-aligned
// in width characters and filled with blanks on the left, into out, which
// holds at least width + 1 bytes. A text longer than width keeps only its
// first width characters: 12345 in width 4 is "1234".
char* FormatNumberField(long value, int width, char* out);
