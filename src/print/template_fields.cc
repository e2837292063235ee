#include "print/template_fields.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/c_strings.h"
#include "platform/clock.h"
#include "print/area.h"
#include "print/device_output.h"
#include "print/output.h"
#include "print/printer_state.h"

DateTimeSnapshot dateTimeSnapshot;

namespace {

const char* const WEEKDAY_NAMES[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const MONTH_NAMES[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const ORDINAL_SUFFIXES[] = {"st", "nd", "rd", "th"};
const char DATE_TIME_LETTERS[] = "WMDYhms";

// A date letter anywhere up to the end of the line, not only within the
// field, makes it a date and time field.
bool IsDateTimeField(const char* field) {
  return std::strpbrk(field, DATE_TIME_LETTERS) != nullptr;
}
const char COUNTER_MARKS[] = "#@*";

// A snapshot only ever holds valid values, but a name is never looked up
// outside its table.
const char* WeekdayName(unsigned weekday) {
  return weekday < 7 ? WEEKDAY_NAMES[weekday] : "";
}
const char* MonthName(unsigned month) {
  return month >= 1 && month <= 12 ? MONTH_NAMES[month - 1] : "";
}

// Where the expansion of a field goes: the output, or, while a line is
// split into its pieces, the bytes of the piece being built.
std::string* capture = nullptr;

void Put(const void* bytes, size_t n) {
  if (capture != nullptr) {
    capture->append(static_cast<const char*>(bytes), n);
  } else {
    OutputBytes(bytes, n);
  }
}

void PutByte(unsigned char byte) {
  if (capture != nullptr) {
    capture->push_back(static_cast<char>(byte));
  } else {
    OutputByte(byte);
  }
}

// The first tilde at or after p, or the end of the line.
const char* FindTilde(const char* p) {
  while (*p != '\0' && *p != '~') ++p;
  return p;
}

void OutputText(const char* text) {
  Put(text, std::strlen(text));
}

void OutputPrefix(const char* text, size_t n) {
  const size_t length = std::strlen(text);
  Put(text, length < n ? length : n);
}

// value in decimal in at least width characters (at most 4), filled with
// fill as FormatNumberField does.
void OutputNumber(int value, int width, char fill) {
  char text[NUMBER_TEXT_SIZE];
  OutputText(FormatNumberField(value, width, fill, text));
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

namespace {

// A page-number field read once, for every page number it shows: the
// number right-aligned in the field's width (a number wider than its field
// is written in full), with a blank on each side. A blank in front of the
// number becomes '0' where an '@' stands at or before its place, counted
// from the first '#', '@' or '*' of the rest of the line, otherwise '*'
// where a '*' does; with none of the three on the rest of the line the
// field writes its two blanks only.
struct CounterField {
  bool number;       // the rest of the line holds a mark
  std::string lead;  // the blank in front, then the fill of each place
};

CounterField CounterFieldOf(const char* field) {
  CounterField counter{false, " "};
  const char* marks = std::strpbrk(field, COUNTER_MARKS);
  if (marks == nullptr) {
    counter.lead += ' ';
    return counter;
  }
  counter.number = true;
  const auto width = static_cast<size_t>(FindTilde(field) - field);
  const size_t lineRest = std::strlen(marks);
  bool zeroFill = false, starFill = false;
  for (size_t k = 0; k < width; ++k) {
    // Positions past the end of the line are neither @ nor *.
    const char mark = k < lineRest ? marks[k] : '\0';
    if (mark == '@') zeroFill = true;
    if (mark == '*') starFill = true;
    counter.lead += zeroFill ? '0' : starFill ? '*' : ' ';
  }
  return counter;
}

void CounterFieldWrite(const CounterField& counter) {
  if (!counter.number) return Put(counter.lead.data(), counter.lead.size());
  char digits[NUMBER_TEXT_SIZE];  // the number, then the blank behind it
  const size_t length = FormatNumberFieldLength(printerState.pageNumber, 0, ' ', digits);
  const size_t width = counter.lead.size() - 1;
  Put(counter.lead.data(), 1 + (width > length ? width - length : 0));
  digits[length] = ' ';
  Put(digits, length + 1);
}

// A header or footer text split once into what it writes: runs of bytes
// (its text, and its date and time fields, which the snapshot fixes),
// control codes (sent each time: the printer's state picks their
// sequences) and page-number fields (the page changes).
struct FieldPiece {
  enum Kind : uint8_t { BYTES, CONTROL, COUNTER } kind;
  uint8_t code;   // CONTROL
  size_t at;      // BYTES: where in bytes; COUNTER: which of the counters
  size_t length;  // BYTES
};

struct FieldPieces {
  std::vector<FieldPiece> pieces;
  std::string bytes;  // what the BYTES pieces write
  std::vector<CounterField> counters;
};

// Bytes behind the last piece, one piece with it where it is bytes.
void FieldPiecesAddBytes(FieldPieces* out, const char* bytes, size_t n) {
  if (n == 0) return;
  if (out->pieces.empty() || out->pieces.back().kind != FieldPiece::BYTES) {
    out->pieces.push_back({FieldPiece::BYTES, 0, out->bytes.size(), 0});
  }
  out->bytes.append(bytes, n);
  out->pieces.back().length += n;
}

// Adds the pieces of the n bytes of text (up to its NUL), read as the
// output reads it: CR and LF are skipped, a control code is sent, a field
// is expanded, any other byte is written; a field without a closing tilde
// ends the line. On a plain file, where SendControl writes a bare code, a
// control code is one of the bytes.
void FieldPiecesAdd(FieldPieces* out, const char* text, size_t n, bool plainFile) {
  const std::string line(text, n);
  std::string run;  // the bytes since the last piece of another kind
  const auto endRun = [&] {
    FieldPiecesAddBytes(out, run.data(), run.size());
    run.clear();
  };
  capture = &run;
  for (const char* p = line.c_str(); *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '\r' || byte == '\n') continue;
    if (byte < 0x20 && !plainFile) {
      endRun();
      out->pieces.push_back({FieldPiece::CONTROL, byte, 0, 0});
    } else if (byte == '~') {
      const char* field = p + 1;
      if (IsDateTimeField(field)) {
        p = ExpandDateTime(field);
      } else {
        endRun();
        out->pieces.push_back({FieldPiece::COUNTER, 0, out->counters.size(), 0});
        out->counters.push_back(CounterFieldOf(field));
        p = FindTilde(field);
      }
      if (*p == '\0') break;
    } else {
      PutByte(byte);
    }
  }
  capture = nullptr;
  endRun();
}

void FieldPiecesWrite(const FieldPieces& pieces) {
  for (const FieldPiece& piece : pieces.pieces) {
    switch (piece.kind) {
      case FieldPiece::BYTES:
        OutputBytes(pieces.bytes.data() + piece.at, piece.length);
        break;
      case FieldPiece::CONTROL:
        SendControl(piece.code);
        break;
      case FieldPiece::COUNTER:
        CounterFieldWrite(pieces.counters[piece.at]);
        break;
    }
  }
}

bool SameSnapshot(const DateTimeSnapshot& a, const DateTimeSnapshot& b) {
  // The fields fill the record without a gap: one comparison of its bytes.
  static_assert(sizeof(DateTimeSnapshot) == 8, "a snapshot is eight bytes");
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void EmitFieldLine(const char* text) {
  EmitFieldBytes(text, text != nullptr ? std::strlen(text) : 0);
}

void EmitFieldBytes(const char* text, size_t n) {
  if (text != nullptr) {
    FieldPieces pieces;
    FieldPiecesAdd(&pieces, text, n, printerState.isDevice == 0);
    FieldPiecesWrite(pieces);
  }
  --printerState.linesToGo;
  if (printerState.linesToGo != 0) OutputLineEnd();
}

namespace {

// A header or footer split once into what it writes: its lines' pieces one
// after another, their line ends among the bytes. Most pages write the
// same header and footer, so the split is kept while the lines' texts, the
// date, the lines to go they begin with and the kind of output stay.
struct AreaSplit {
  std::string texts;          // its lines' texts, one after another
  std::vector<size_t> sizes;  // bytes of each line's text
  DateTimeSnapshot snapshot;  // the date its fields were expanded with
  int16_t linesToGo;          // printerState.linesToGo before the first line
  int16_t isDevice;           // printerState.isDevice then
  FieldPieces pieces;
};
AreaSplit headerSplit, footerSplit;

size_t TextBytes(const LineNode* line) {
  return line->text != nullptr ? line->bytes : 0;
}

bool AreaSplitHolds(const AreaSplit& split, const LineNode* line) {
  const PrinterState& s = printerState;
  if (split.linesToGo != s.linesToGo || split.isDevice != s.isDevice ||
      !SameSnapshot(split.snapshot, dateTimeSnapshot)) {
    return false;
  }
  size_t at = 0;
  size_t i = 0;
  for (; line != nullptr; line = line->next, ++i) {
    const size_t n = TextBytes(line);
    if (i == split.sizes.size() || split.sizes[i] != n) return false;
    if (n != 0 && std::memcmp(split.texts.data() + at, line->text, n) != 0) return false;
    at += n;
  }
  return i == split.sizes.size();
}

// What EmitFieldBytes of each line in turn writes, split.
void AreaSplitMake(AreaSplit& split, const LineNode* first) {
  const PrinterState& s = printerState;
  split = AreaSplit{};
  split.snapshot = dateTimeSnapshot;
  split.linesToGo = s.linesToGo;
  split.isDevice = s.isDevice;
  int16_t linesToGo = s.linesToGo;
  for (const LineNode* line = first; line != nullptr; line = line->next) {
    const size_t n = TextBytes(line);
    split.texts.append(line->text != nullptr ? line->text : "", n);
    split.sizes.push_back(n);
    if (line->text != nullptr) FieldPiecesAdd(&split.pieces, line->text, n, s.isDevice == 0);
    --linesToGo;
    if (linesToGo != 0) FieldPiecesAddBytes(&split.pieces, "\r\n", 2);
  }
}

}  // namespace

void EmitFieldArea(int area) {
  AreaSplit& split = area == AREA_HEADER ? headerSplit : footerSplit;
  const LineNode* first = AreaFirstListLine(area);
  if (!AreaSplitHolds(split, first)) AreaSplitMake(split, first);
  FieldPiecesWrite(split.pieces);
  printerState.linesToGo = static_cast<int16_t>(printerState.linesToGo - split.sizes.size());
}

const char* ExpandField(const char* field) {
  if (IsDateTimeField(field)) return ExpandDateTime(field);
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
      PutByte(hour <= 12 ? 'a' : 'p');
    } else if (*p == 'p') {
      if (hour > 12) PutByte('p');
    } else if (OutputDateTimeForm(*p, counts)) {
      for (int skip = CountOf(*p, counts) - 1; skip > 0 && p[1] != '\0'; --skip) ++p;
    } else {
      PutByte(static_cast<unsigned char>(*p));
    }
  }
  return close;
}

const char* ExpandCounter(const char* field) {
  CounterFieldWrite(CounterFieldOf(field));
  return FindTilde(field);
}

const char* OrdinalSuffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return ORDINAL_SUFFIXES[0];
    case 2:
    case 22:
      return ORDINAL_SUFFIXES[1];
    case 3:
    case 23:
      return ORDINAL_SUFFIXES[2];
    default:
      return ORDINAL_SUFFIXES[3];
  }
}
