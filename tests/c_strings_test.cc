/*
 * Checks three text helpers: writing a number into a padded field, reading a number from text, and
 * replacing one character by another in place. The formatter is tested first against a table of
 * fixed results, then against snprintf over a dense range and a list of extreme values.
 */
#include "platform/c_strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

TEST(FormatNumberField, RightAlignsAndWritesALongTextInFull) {
  struct Case {
    int64_t value;
    int width;
    char fill;
    const char* expected;
  } cases[] = {
      {12, 4, ' ', "  12"},
      {0, 4, ' ', "   0"},
      {-5, 4, ' ', "  -5"},
      {1234, 4, ' ', "1234"},
      {12345, 4, ' ', "12345"},
      {-1234, 4, ' ', "-1234"},
      {10000, 4, ' ', "10000"},
      {-32768, 4, ' ', "-32768"},
      {7, 1, ' ', "7"},
      {42, 6, ' ', "    42"},
      {7, 0, ' ', "7"},
      {INT64_MIN, 4, ' ', "-9223372036854775808"},
      {INT64_MAX, 4, ' ', "9223372036854775807"},
      // "%0*d": the zeros come after the sign.
      {5, 2, '0', "05"},
      {-5, 4, '0', "-005"},
      {1992, 4, '0', "1992"},
      {12345, 4, '0', "12345"},
      {0, 2, '0', "00"},
      {-12, 2, '0', "-12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width) + " filled with '" +
                 c.fill + "'");
    // Has no slack, so the longest text must fit with its terminator: INT64_MIN takes 20
    // characters plus the NUL.
    char out[NUMBER_TEXT_SIZE];
    EXPECT_STREQ(FormatNumberField(c.value, c.width, c.fill, out), c.expected);
  }
}

// Every value around the four-digit field and its edges, in the widths
// and fills around it, as printf writes it.
TEST(FormatNumberField, WritesWhatPrintfWrites) {
  for (const int width : {0, 3, 4, 5}) {
    for (const char fill : {' ', '0'}) {
      for (int64_t value = -1100; value <= 11000; ++value) {
        char expected[32];
        // The zero flag is part of the format string, so each fill needs its own: -5 in width 4
        // becomes "-005" with one and "  -5" with the other.
        std::snprintf(expected, sizeof expected, fill == '0' ? "%0*lld" : "%*lld", width,
                      static_cast<long long>(value));
        char out[NUMBER_TEXT_SIZE + 8];
        ASSERT_STREQ(FormatNumberField(value, width, fill, out), expected)
            << "value " << value << ", width " << width << ", fill '" << fill << "'";
      }
    }
  }
  // Where a number gains a digit or a bit, up to the largest and smallest.
  std::vector<int64_t> edges = {INT64_MAX, INT64_MIN, INT64_MIN + 1};
  // The bound keeps 10 * power - 1 and the next step within int64_t, which makes 10^17 the last
  // power used. The first, 10, adds 9, 10, 11 and 99 with their negatives.
  for (int64_t power = 10; power <= INT64_MAX / 10; power *= 10) {
    for (const int64_t value : {power - 1, power, power + 1, 10 * power - 1}) {
      edges.insert(edges.end(), {value, -value});
    }
  }
  for (int bit = 13; bit < 63; ++bit) {
    const int64_t power = int64_t{1} << bit;
    edges.insert(edges.end(), {power - 1, power, -power});
  }
  for (const int64_t value : edges) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%5lld", static_cast<long long>(value));
    char out[NUMBER_TEXT_SIZE + 8];
    ASSERT_STREQ(FormatNumberField(value, 5, ' ', out), expected) << "value " << value;
  }
}

// Leading whitespace and one sign are accepted, then digits up to the first other character, so "1
// 2" gives 1 and "- 5" gives 0. Values out of range stop at the limits of long.
TEST(StrToLong, FollowsTheCLibraryConversion) {
  struct Case {
    const char* text;
    long expected;
  } cases[] = {
      {"12", 12},
      {"  \t42", 42},
      {"\n\v\f\r7", 7},
      {"-3x", -3},
      {"+8", 8},
      {"", 0},
      {"abc", 0},
      {"0012", 12},
      {"1 2", 1},
      {"- 5", 0},
      {"000000001", 1},
      {"-0", 0},
      {"+-1", 0},
      {"99999999999999999999999", LONG_MAX},
      {"-99999999999999999999999", LONG_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(StrToLong(c.text), c.expected);
  }
}

TEST(StrReplaceChar, ReplacesEveryOccurrenceAndNothingElse) {
  // An array, not a pointer to a literal, because the replacement writes into the text itself.
  char text[] = "^Main^ Menu ^";
  StrReplaceChar(text, '^', ' ');
  EXPECT_STREQ(text, " Main  Menu  ");
  char name[] = "Main Menu \t";
  StrReplaceChar(name, ' ', '_');
  EXPECT_STREQ(name, "Main_Menu_\t");
}
