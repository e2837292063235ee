#include "platform/c_strings.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/byte_scan.h"

void StrReplaceChar(char* text, char from, char to) {
  ReplaceByte(text, std::strlen(text), from, to);
}

long StrToLong(const char* text, const char** end) {
  // strtol's rules in the C locale, by hand (it is called once per topic):
  // the same digits are taken, and a value out of range saturates instead
  // of being undefined.
  const char* p = text;
  while (IsAsciiSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  const unsigned long limit =
      negative ? 0ul - static_cast<unsigned long>(LONG_MIN) : static_cast<unsigned long>(LONG_MAX);
  unsigned long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const auto digit = static_cast<unsigned long>(*p - '0');
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  if (end != nullptr) *end = p == digits ? text : p;
  return negative ? static_cast<long>(0ul - value) : static_cast<long>(value);
}

namespace {

// "00" to "99", two characters each.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs DIGIT_PAIRS;

// 10 to the power of 0 to 19.
struct PowersOfTen {
  uint64_t of[20];
  constexpr PowersOfTen() : of() {
    uint64_t power = 1;
    for (uint64_t& p : of) {
      p = power;
      power *= 10;  // past the last, unsigned and unused
    }
  }
};
constexpr PowersOfTen POWERS_OF_TEN;

// The number of decimal digits of value, 1 for 0: from the number of its
// bits, which gives the digits of the largest power of two below it, and
// one compare with the next power of ten.
size_t DigitCount(uint64_t value) {
  // Setting the lowest bit changes no number's count of digits, and gives
  // 0 the one digit of 1.
  const uint64_t v = value | 1;
  const auto bits = static_cast<size_t>(64 - __builtin_clzll(v));
  const size_t below = bits * 1233 >> 12;  // 1233 / 4096: log10(2), from below
  return below + (v >= POWERS_OF_TEN.of[below] ? 1 : 0);
}

}  // namespace

char* FormatNumberField(int64_t value, int width, char fill, char* out) {
  FormatNumberFieldLength(value, width, fill, out);
  return out;
}

size_t FormatNumberFieldLength(int64_t value, int width, char fill, char* out) {
  // The field of most numbers: up to four digits in four characters, the
  // zeros in front blank unless the fill is '0'.
  if (width == 4 && value >= 0 && value < 10000) {
    const auto v = static_cast<unsigned>(value);
    std::memcpy(out, DIGIT_PAIRS.text + 2 * (v / 100), 2);
    std::memcpy(out + 2, DIGIT_PAIRS.text + 2 * (v % 100), 2);
    if (fill != '0') {
      const int blanks = v >= 1000 ? 0 : v >= 100 ? 1 : v >= 10 ? 2 : 3;
      for (int i = 0; i < blanks; ++i) out[i] = ' ';
    }
    out[4] = '\0';
    return 4;
  }
  uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const size_t n = DigitCount(magnitude);
  const size_t sign = value < 0 ? 1 : 0;
  const size_t pad = width > 0 && static_cast<size_t>(width) > n + sign ? width - n - sign : 0;
  // A handful of bytes each: plain loops, no library calls.
  char* p = out;
  if (fill != '0') {
    for (size_t i = 0; i < pad; ++i) *p++ = ' ';
  }
  if (sign != 0) *p++ = '-';
  if (fill == '0') {
    for (size_t i = 0; i < pad; ++i) *p++ = '0';
  }
  // The digits in place, from the last ones backwards, two at a time; in
  // 32 bits once the rest fits, where dividing takes fewer steps.
  char* digits = p + n;
  *digits = '\0';
  while (magnitude > UINT32_MAX) {
    digits -= 2;
    std::memcpy(digits, DIGIT_PAIRS.text + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  auto rest = static_cast<uint32_t>(magnitude);
  while (rest >= 100) {
    digits -= 2;
    std::memcpy(digits, DIGIT_PAIRS.text + 2 * (rest % 100), 2);
    rest /= 100;
  }
  if (rest >= 10) {
    std::memcpy(digits - 2, DIGIT_PAIRS.text + 2 * rest, 2);
  } else {
    digits[-1] = static_cast<char>('0' + rest);
  }
  return static_cast<size_t>(p + n - out);
}
