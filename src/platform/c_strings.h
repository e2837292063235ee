#pragma once

#include <cstddef>
#include <cstdint>

// Small helpers for NUL-terminated strings: one character replaced by
// another, decimal text to and from numbers, ASCII upper case.

// Replaces every occurrence of from in the NUL-terminated text by to.
void StrReplaceChar(char* text, char from, char to);

// Decimal text to integer by the C library's rules: leading white space is
// skipped, an optional sign, then digits up to the first other character;
// no digits give 0. When end is given, it gets where the digits end, or
// text itself when there were none.
long StrToLong(const char* text, const char** end = nullptr);

// True for the white space the conversion skips (the C locale's).
inline bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// Room for the text of any 64-bit value with its sign and the terminator.
constexpr size_t NUMBER_TEXT_SIZE = 21;

// Writes value in decimal (with a minus sign when negative), right-aligned
// in width characters, into out, which holds at least width + 1 and at
// least NUMBER_TEXT_SIZE bytes. The fill is ' ' in front of the sign, as
// printf's "%*d" writes it, or '0' after the sign, as "%0*d" does. A text
// longer than width is written in full: 12345 in width 4 is "12345".
char* FormatNumberField(int64_t value, int width, char fill, char* out);
// The same, returning the length of the text written (its NUL not
// counted).
size_t FormatNumberFieldLength(int64_t value, int width, char fill, char* out);

// c with a-z made A-Z; every other byte unchanged, whatever the locale.
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// An ASCII letter in lower case; every other byte as it is.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
