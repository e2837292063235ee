#include "platform/kit_strings.h"

#include <cstdlib>
#include <cstring>

void StrReplaceChar(char* text, char from, char to) {
  char* end = text + std::strlen(text);
  for (char* p = text; (p = static_cast<char*>(std::memchr(p, from, end - p))); ++p) *p = to;
}

long StrToLong(const char* text) {
  // strtol rather than atoi: the same digits are taken, but a value out of
  // range saturates instead of being undefined.
  return std::strtol(text, nullptr, 10);
}

char* FormatNumberField(long value, int width, char* out) {
  if (width <= 0) {
    out[0] = '\0';
    return out;
  }
  // The decimal text, built from its last digit backwards.
  char text[24];  // a 64-bit long with its sign needs 20
  char* digits = text + sizeof text;
  unsigned long magnitude =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    *--digits = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--digits = '-';
  size_t w = static_cast<size_t>(width);
  size_t n = static_cast<size_t>(text + sizeof text - digits);
  if (n >= w) {
    // Too long for the field: the first width characters stay.
    std::memcpy(out, digits, w);
  } else {
    std::memset(out, ' ', w - n);
    std::memcpy(out + (w - n), digits, n);
  }
  out[w] = '\0';
  return out;
}
