#pragma once

#include <cstddef>
#include <cstdint>

// The date and time shown on every page, taken once per print job.
struct DateTimeSnapshot {
  uint16_t year;
  uint8_t month;    // 1 = January
  uint8_t day;      // 1-31
  uint8_t weekday;  // 0 = Sunday
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
};

extern DateTimeSnapshot dateTimeSnapshot;

// Fills the snapshot from the system clock, or from SOURCE_DATE_EPOCH (UTC)
// when that holds a valid value.
void CaptureDateTime();

// Writes one header or footer line with its fields expanded, then its line
// end by the linesToGo rule. text may be null.
void EmitFieldLine(const char* text);
// The same for the n bytes of text (up to its NUL).
void EmitFieldBytes(const char* text, size_t n);
// EmitFieldBytes of each line of AREA_HEADER or AREA_FOOTER in turn, with
// its text and bytes.
void EmitFieldArea(int area);

// field points just after an opening tilde. Each writes the field's
// expansion and returns the position of its closing tilde, or of the end
// of the line when there is none.
const char* ExpandField(const char* field);
const char* ExpandDateTime(const char* field);
const char* ExpandCounter(const char* field);

const char* OrdinalSuffix(int day);
