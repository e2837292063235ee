/*
 * Checks the conversion of epoch seconds to a calendar date and time, and the strict parsing of
 * such a count from text. Both tables end their valid range at MAX_SOURCE_DATE_EPOCH, the last
 * second of the year 9999.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

// Weekdays count from Sunday as 0, so Thursday, 1 January 1970, is 4.
TEST(ClockTest, CivilFromEpoch) {
  struct Case {
    int64_t seconds;
    CivilTime expected;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 4, 0, 0, 0}},
      {699804429, {1992, 3, 5, 4, 14, 7, 9}},
      {951782400, {2000, 2, 29, 2, 0, 0, 0}},      // leap day of a century leap year
      {4107542399, {2100, 2, 28, 0, 23, 59, 59}},  // 2100 is not a leap year
      {4107542400, {2100, 3, 1, 1, 0, 0, 0}},
      {MAX_SOURCE_DATE_EPOCH, {9999, 12, 31, 5, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const CivilTime t = CivilFromEpoch(c.seconds);
    EXPECT_EQ(t.year, c.expected.year);
    EXPECT_EQ(t.month, c.expected.month);
    EXPECT_EQ(t.day, c.expected.day);
    EXPECT_EQ(t.weekday, c.expected.weekday);
    EXPECT_EQ(t.hour, c.expected.hour);
    EXPECT_EQ(t.minute, c.expected.minute);
    EXPECT_EQ(t.second, c.expected.second);
  }
}

TEST(ClockTest, SourceDateEpochValues) {
  struct Case {
    const char* text;
    bool valid;
    int64_t seconds;
  };
  // Only digits are accepted: leading zeros are fine, but a sign, a space or an exponent rejects
  // the whole text. The limit is inclusive, so 253402300799 passes and one more fails.
  const Case cases[] = {
      {"0", true, 0},
      {"000699804429", true, 699804429},
      {"253402300799", true, MAX_SOURCE_DATE_EPOCH},
      {"253402300800", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"-1", false, 0},
      {"+5", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"1e9", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t seconds = -1;
    EXPECT_EQ(ParseSourceDateEpoch(c.text, &seconds), c.valid);
    // For rejected text only the return value is checked, not what is left in seconds.
    if (c.valid) {
      EXPECT_EQ(seconds, c.seconds);
    }
  }
}

}  // namespace
