#pragma once

#include <cstdint>
#include <string>

#include "preview/code_reader.h"

// What the PDF tells of itself besides its pages: its title, the program
// that made it and when.

struct DocumentInfo {
  std::string title;    // UTF-8
  std::string creator;  // the program and its version
  std::string date;     // the creation and modification time; empty: now
};

// The title line of quillo's page header, the third row of the manual's
// first page, as UTF-8 with its leading and trailing blanks left out (a
// TAB counts as a blank); empty when the first page has no third row or
// a blank one, as a manual with a title too long for the header has.
std::string ManualTitle(CodeReader* reader);

// A time in seconds since 1970 (UTC) as a PDF document date takes it:
// "1992-03-05T14:07:09Z".
std::string DocumentDate(int64_t seconds);

// The time SOURCE_DATE_EPOCH gives as a PDF document date, so that a PDF
// can be made again byte for byte; empty when it is not set or not a time.
std::string SourceDocumentDate();
