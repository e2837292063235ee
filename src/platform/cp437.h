#pragma once

#include <cstdint>

// The printable characters of code page 437, the printers' character set:
// the Unicode character that byte stands for (0x20 to 0xFF). Bytes below
// 0x20 are control codes, never drawn: they give 0.
uint32_t Cp437ToUnicode(uint8_t byte);

// Appends the UTF-8 form of character (below 0x10000, as every character
// of the code page is) to text, which has room for 3 bytes; returns the
// bytes added.
int Utf8Append(uint32_t character, char* text);
