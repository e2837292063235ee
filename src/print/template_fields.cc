#include "print/template_fields.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "print/device_output.h"
#include "print/output.h"
#include "print/printer_state.h"

DateTimeSnapshot dateTimeSnapshot;

namespace {

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kSuffixes[] = {"st", "nd", "rd", "th"};
const char kDateTimeLetters[] = "WMDYhms";
const char kCounterMarks[] = "#@*";

// A snapshot only ever holds valid values, but a name is never looked up
// outside its table.
const char* WeekdayName(unsigned weekday) {
  return weekday < 7 ? kWeekdays[weekday] : "";
}
const char* MonthName(unsigned month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

// The first tilde at or after p, or the end of the line.
const char* FindTilde(const char* p) {
  while (*p != '\0' && *p != '~') ++p;
  return p;
}

void OutputText(const char* text) {
  OutputBytes(text, std::strlen(text));
}

void OutputPrefix(const char* text, size_t n) {
  const size_t length = std::strlen(text);
  OutputBytes(text, length < n ? length : n);
}

// value in decimal in at least width characters, as printf's "%0*d" (fill
// '0', after the sign) or "%*d" (fill ' ') writes it.
std::string Decimal(long value, int width, char fill) {
  std::string digits;
  unsigned long magnitude =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const size_t sign = value < 0 ? 1 : 0;
  const size_t length = digits.size() + sign;
  const size_t pad = width > 0 && static_cast<size_t>(width) > length ? width - length : 0;
  if (fill == '0') return (sign ? "-" : "") + std::string(pad, '0') + digits;
  return std::string(pad, ' ') + (sign ? "-" : "") + digits;
}

void OutputNumber(int value, int width, char fill) {
  const std::string text = Decimal(value, width, fill);
  OutputBytes(text.data(), text.size());
}

struct LetterCounts {
  int W = 0, M = 0, D = 0, Y = 0, h = 0, m = 0, s = 0;
  bool twelveHour = false;
};

// Writes the form of letter for its count; false when the count has none.
bool OutputDateTimeForm(char letter, const LetterCounts& counts) {
  const DateTimeSnapshot& t = dateTimeSnapshot;
  switch (letter) {
    case 'W':
      if (counts.W == 3) return OutputPrefix(WeekdayName(t.weekday), 3), true;
      if (counts.W == 4) return OutputText(WeekdayName(t.weekday)), true;
      return false;
    case 'M':
      if (counts.M == 2) return OutputNumber(t.month, 2, '0'), true;
      if (counts.M == 3) return OutputPrefix(MonthName(t.month), 3), true;
      if (counts.M == 4) return OutputText(MonthName(t.month)), true;
      return false;
    case 'D':
      if (counts.D == 2) return OutputNumber(t.day, 2, '0'), true;
      if (counts.D == 4) {
        OutputNumber(t.day, 2, ' ');
        OutputText(OrdinalSuffix(t.day));  // every suffix fills its two places
        return true;
      }
      return false;
    case 'Y':
      if (counts.Y == 2)
        return OutputNumber(t.year < 2000 ? t.year - 1900 : t.year - 2000, 2, '0'), true;
      if (counts.Y == 4) return OutputNumber(t.year, 4, '0'), true;
      return false;
    case 'h':
      if (counts.h == 2) {
        const int hour = counts.twelveHour && t.hour > 12 ? t.hour - 12 : t.hour;
        return OutputNumber(hour, 2, '0'), true;
      }
      return false;
    case 'm':
      if (counts.m == 2) return OutputNumber(t.minute, 2, '0'), true;
      return false;
    case 's':
      if (counts.s == 2) return OutputNumber(t.second, 2, '0'), true;
      return false;
    default:
      return false;
  }
}

int CountOf(char letter, const LetterCounts& counts) {
  switch (letter) {
    case 'W':
      return counts.W;
    case 'M':
      return counts.M;
    case 'D':
      return counts.D;
    case 'Y':
      return counts.Y;
    case 'h':
      return counts.h;
    case 'm':
      return counts.m;
    case 's':
      return counts.s;
    default:
      return 0;
  }
}

}  // namespace

void CaptureDateTime() {
  CivilTime now;
  int64_t epoch;
  const char* sourceDate = std::getenv("SOURCE_DATE_EPOCH");
  if (sourceDate != nullptr && ParseSourceDateEpoch(sourceDate, &epoch)) {
    now = CivilFromEpoch(epoch);
  } else {
    now = LocalNow();
  }
  DateTimeSnapshot& t = dateTimeSnapshot;
  t.year = static_cast<uint16_t>(now.year);
  t.month = static_cast<uint8_t>(now.month);
  t.day = static_cast<uint8_t>(now.day);
  t.weekday = static_cast<uint8_t>(now.weekday);
  t.hour = static_cast<uint8_t>(now.hour);
  t.minute = static_cast<uint8_t>(now.minute);
  t.second = static_cast<uint8_t>(now.second);
}

void EmitFieldLine(const char* text) {
  if (text != nullptr) {
    for (const char* p = text; *p != '\0'; ++p) {
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == '\r' || byte == '\n') continue;
      if (byte < 0x20) {
        SendControl(byte);
      } else if (byte == '~') {
        p = ExpandField(p + 1);
        if (*p == '\0') break;  // a field without a closing tilde ends the line
      } else {
        OutputByte(byte);
      }
    }
  }
  --printerState.linesToGo;
  if (printerState.linesToGo != 0) OutputLineEnd();
}

const char* ExpandField(const char* field) {
  // A date letter anywhere up to the end of the line, not only within the
  // field, makes it a date and time field.
  if (std::strpbrk(field, kDateTimeLetters) != nullptr) return ExpandDateTime(field);
  return ExpandCounter(field);
}

const char* ExpandDateTime(const char* field) {
  const char* close = FindTilde(field);
  LetterCounts counts;
  for (const char* p = field; p < close; ++p) {
    switch (*p) {
      case 'W':
        ++counts.W;
        break;
      case 'M':
        ++counts.M;
        break;
      case 'D':
        ++counts.D;
        break;
      case 'Y':
        ++counts.Y;
        break;
      case 'h':
        ++counts.h;
        break;
      case 'm':
        ++counts.m;
        break;
      case 's':
        ++counts.s;
        break;
      case 'a':
      case 'p':
        counts.twelveHour = true;
        break;
      default:
        break;
    }
  }
  const int hour = dateTimeSnapshot.hour;
  // The output pass reads on past skipped characters, even past the
  // closing tilde; only a tilde it meets itself, or the line's end, stops it.
  for (const char* p = field; *p != '\0' && *p != '~'; ++p) {
    if (*p == 'a') {
      OutputByte(hour <= 12 ? 'a' : 'p');
    } else if (*p == 'p') {
      if (hour > 12) OutputByte('p');
    } else if (OutputDateTimeForm(*p, counts)) {
      for (int skip = CountOf(*p, counts) - 1; skip > 0 && p[1] != '\0'; --skip) ++p;
    } else {
      OutputByte(static_cast<unsigned char>(*p));
    }
  }
  return close;
}

const char* ExpandCounter(const char* field) {
  const char* close = FindTilde(field);
  const auto width = static_cast<int>(close - field);
  // A page number wider than its field is written in full.
  const std::string number = Decimal(printerState.pageNumber, width, ' ');
  OutputByte(' ');
  if (const char* marks = std::strpbrk(field, kCounterMarks)) {
    const size_t lineRest = std::strlen(marks);
    bool zeroFill = false, starFill = false;
    for (size_t k = 0; k < number.size(); ++k) {
      // Positions past the end of the line are neither @ nor *.
      const char mark = k < lineRest ? marks[k] : '\0';
      if (mark == '@') zeroFill = true;
      if (mark == '*') starFill = true;
      char c = number[k];
      if (c == ' ') c = zeroFill ? '0' : starFill ? '*' : ' ';
      OutputByte(static_cast<unsigned char>(c));
    }
  }
  OutputByte(' ');
  return close;
}

const char* OrdinalSuffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return kSuffixes[0];
    case 2:
    case 22:
      return kSuffixes[1];
    case 3:
    case 23:
      return kSuffixes[2];
    default:
      return kSuffixes[3];
  }
}
