/*
 * Checks three text helpers against exact results: a number set into a field of fixed width, a
 * decimal number read from text, and a character replaced in place.
 */
#include "platform/kit_strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(FormatNumberField, RightAlignsAndKeepsTheFirstCharactersOfALongText) {
  // long has 64 bits on Linux, 32 on Windows.
  const std::string longMin = std::to_string(LONG_MIN).substr(0, 4);
  // A text wider than the field loses its tail: -1234 in 4 places gives "-123", since the sign
  // takes a place too.
  struct Case {
    long value;
    int width;
    const char* expected;
  } cases[] = {
      {12, 4, "  12"},
      {0, 4, "   0"},
      {-5, 4, "  -5"},
      {1234, 4, "1234"},
      {12345, 4, "1234"},
      {-1234, 4, "-123"},
      {10000, 4, "1000"},
      {-32768, 4, "-327"},
      {7, 1, "7"},
      {42, 6, "    42"},
      {LONG_MIN, 4, longMin.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    char out[16];
    EXPECT_STREQ(FormatNumberField(c.value, c.width, out), c.expected);
  }
}

TEST(StrToLong, FollowsTheCLibraryConversion) {
  // Six kinds of leading white space are skipped, a sign must touch its digits ("- 5" gives 0),
  // and "0012" is decimal 12, not octal.
  struct Case {
    const char* text;
    long expected;
  } cases[] = {
      {"12", 12}, {"  \t42", 42}, {"\n\v\f\r7", 7}, {"-3x", -3}, {"+8", 8},        {"", 0},
      {"abc", 0}, {"0012", 12},   {"1 2", 1},       {"- 5", 0},  {"000000001", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(StrToLong(c.text), c.expected);
  }
}

TEST(StrReplaceChar, ReplacesEveryOccurrenceAndNothingElse) {
  char text[] = "^Main^ Menu ^";
  StrReplaceChar(text, '^', ' ');
  EXPECT_STREQ(text, " Main  Menu  ");
  char name[] = "Main Menu \t";
  StrReplaceChar(name, ' ', '_');
  EXPECT_STREQ(name, "Main_Menu_\t");
}
