#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The printable characters of code page 437, the printers' character set:
// the Unicode character that byte stands for (0x20 to 0xFF). Bytes below
// 0x20 are control codes, never drawn: they give 0.
uint32_t Cp437ToUnicode(uint8_t byte);

// Appends the UTF-8 form of character (below 0x10000, as every character
// of the code page is) to text, which has room for 3 bytes; returns the
// bytes added.
int Utf8Append(uint32_t character, char* text);

// Appends code page 437 text, n bytes, to out as UTF-8, the control codes
// (bytes below 0x20) left out.
void Cp437AppendUtf8(const char* text, size_t n, std::string* out);

// Where text, n bytes, reads as UTF-8 that code page 437 would show as
// something else: the whole of it is valid UTF-8 (no overlong form, no
// surrogate, nothing past U+10FFFF) and it holds a sequence of three or
// four bytes, or one of two bytes led by 0xC2 or 0xC3 (the accented
// letters; other pairs of bytes are as likely code page 437's box and
// line characters, which pair up as sequences of two by chance). True
// then, with the first such sequence in *at and *length.
bool Utf8TextFound(const char* text, size_t n, size_t* at, size_t* length);
