#pragma once

#include <cstdint>
#include <string>

// A calendar date and time of day.
struct CivilTime {
  int year;     // e.g. 1992
  int month;    // 1 = January
  int day;      // 1-31
  int weekday;  // 0 = Sunday
  int hour;     // 0-23
  int minute;
  int second;
};

// The latest second a SOURCE_DATE_EPOCH may name: 9999-12-31 23:59:59 UTC.
constexpr int64_t MAX_SOURCE_DATE_EPOCH = 253402300799;

// Parses a SOURCE_DATE_EPOCH value: decimal digits only (leading zeros
// allowed), from 0 to MAX_SOURCE_DATE_EPOCH. False for anything else,
// the empty text included.
bool ParseSourceDateEpoch(const char* text, int64_t* seconds);

// What is wrong with a value that ParseSourceDateEpoch refuses, for a
// message: "SOURCE_DATE_EPOCH is empty", or "SOURCE_DATE_EPOCH "abc" is not
// a whole number of seconds from 0 to 253402300799" (the value as
// EchoedWord shows it).
std::string SourceDateEpochFault(const char* text);

// Seconds since 1970-01-01 00:00:00 UTC as a proleptic Gregorian date and
// time, by plain calendar arithmetic (the same on every platform).
CivilTime CivilFromEpoch(int64_t seconds);

// The current local date and time from the system clock.
CivilTime LocalNow();
