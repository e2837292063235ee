/*
 * Pulls codes from a reader to pick out a manual's title, and turns seconds into PDF date text.
 * ManualTitle uses up the codes it reads, so its reader must stand at the manual's start.
 * SourceDocumentDate leaves the formatting to DocumentDate.
 */
#include "preview/document_info.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/cp437.h"

namespace {

// The header's rows down to its title: date and time, a blank row, the
// title.
constexpr int TITLE_ROW = 2;

bool IsBlank(char c) {
  return c == ' ';
}

}  // namespace

std::string ManualTitle(CodeReader* reader) {
  std::string row;
  int rowNumber = 0;
  for (;;) {
    const Code code = reader->Next();
    if (code.kind == CodeKind::END || code.kind == CodeKind::STRAY_NUL ||
        code.kind == CodeKind::FORM_FEED) {
      break;
    }
    // Rows count from 0: the line feed that ends row 2 makes rowNumber 3, which stops the loop
    // before a later row is read.
    if (code.kind == CodeKind::LINE_FEED && ++rowNumber > TITLE_ROW) break;
    if (rowNumber != TITLE_ROW) continue;
    if (code.kind == CodeKind::TAB) {
      row += ' ';
    } else if (code.kind == CodeKind::CHARACTER) {
      // CP437's characters all lie below U+10000, so three bytes of UTF-8 hold one.
      char utf8[3];
      row.append(utf8, static_cast<size_t>(Utf8Append(Cp437ToUnicode(code.byte), utf8)));
    }
  }
  size_t begin = 0;
  size_t end = row.size();
  while (begin < end && IsBlank(row[begin])) ++begin;
  while (end > begin && IsBlank(row[end - 1])) --end;
  return row.substr(begin, end - begin);
}

std::string SourceDocumentDate() {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  int64_t seconds;
  if (value == nullptr || !ParseSourceDateEpoch(value, &seconds)) return "";
  return DocumentDate(seconds);
}

std::string DocumentDate(int64_t seconds) {
  const CivilTime t = CivilFromEpoch(seconds);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return date;
}
