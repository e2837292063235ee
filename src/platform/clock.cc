/*
 * Turns seconds since 1970 into calendar fields. A SOURCE_DATE_EPOCH text is parsed to a count of
 * seconds, or its refusal worded for a message, and pure arithmetic splits such a count into UTC
 * fields. The system clock instead goes through the C library's local time, with that arithmetic
 * as fallback.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/echoed.h"

bool ParseSourceDateEpoch(const char* text, int64_t* seconds) {
  if (text == nullptr || *text == '\0') return false;
  int64_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    // Tested after each digit, so value cannot overflow however long the text is.
    if (value > MAX_SOURCE_DATE_EPOCH) return false;
  }
  *seconds = value;
  return true;
}

std::string SourceDateEpochFault(const char* text) {
  if (*text == '\0') return "SOURCE_DATE_EPOCH is empty";
  return "SOURCE_DATE_EPOCH " + EchoedWord(text) + " is not a whole number of seconds from 0 to " +
         std::to_string(MAX_SOURCE_DATE_EPOCH);
}

CivilTime CivilFromEpoch(int64_t seconds) {
  CivilTime t{};
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Division truncates toward zero: -1 gives day 0, rest -1, corrected here to day -1, 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  // 1970-01-01 was a Thursday.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);
  // Days to a civil date in the proleptic Gregorian calendar, counting
  // eras of 400 years from 0000-03-01.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // Takes out the leap days before dividing: the era's last day, 146096, gives 145999 / 365 = 399,
  // not 400.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months from March repeat in 153-day runs of five: dayOfYear 31 gives month 1, day 1, which is
  // 1 April.
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  t.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  t.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

CivilTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  CivilTime t{};
  if (local == nullptr) return CivilFromEpoch(static_cast<int64_t>(now));
  t.year = local->tm_year + 1900;
  t.month = local->tm_mon + 1;
  t.day = local->tm_mday;
  t.weekday = local->tm_wday;
  t.hour = local->tm_hour;
  t.minute = local->tm_min;
  t.second = local->tm_sec;
  return t;
}
