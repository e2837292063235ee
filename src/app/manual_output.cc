#include "app/manual_output.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/c_strings.h"
#include "platform/dos_text.h"
#include "print/printer.h"

namespace {

// The separator rule after a topic: 58 double-line characters (0xCD).
const std::string separatorRule(58, '\xCD');

// Lines kept free below a gap or a rule: with fewer left, the page is
// printed instead.
constexpr int BREAK_ROOM = 10;

// Columns of the index lines (counted in the text, before the margin).
constexpr uint16_t INDEX_PAGE_COLUMN = 40;
constexpr uint16_t INDEX_HELP_COLUMN = 50;

// Text of the current line of the help file that the line width cut off,
// all its pieces together: said once, when the line ends.
uint64_t cutBytes = 0;

// Who is told where titles and index rows go (null: nobody), and the
// topics whose titles it has been told of.
ManualPlaces* places = nullptr;
uint32_t titlesPlaced = 0;

void CutWarn(uint64_t line) {
  const uint64_t lost = cutBytes;
  if (lost == 0) return;
  cutBytes = 0;
  Warn(line, TEXT_TEXT_CUT, lost);
}

// Notes the lost bytes that the line width cut off a line added to the
// body: said once for the whole line, when it ends (CutWarn).
void CountLost(uint64_t lost, bool endsWithLineFeed) {
  // The line end is dropped with the rest, but it is not text.
  const uint64_t lineEnd = endsWithLineFeed ? 1 : 0;
  if (lost > lineEnd) cutBytes += lost - lineEnd;
}

// Adds a text line to the body; returns the bytes of it kept. An empty
// text is no plain line: it ends the current line, as a line does.
size_t PrintLine(const char* text, size_t length, bool control) {
  const uint64_t lost = control || length == 0 ? AreaAddLineBytes(AREA_BODY, text, length)
                                               : BodyAddPlainLine(PlainLineCopy{text, length}).cut;
  CountLost(lost, length != 0 && text[length - 1] == '\n');
  return length - static_cast<size_t>(lost);
}

void AddNumberField(int64_t value) {
  char field[NUMBER_TEXT_SIZE];
  AreaAddText(AREA_BODY, FormatNumberField(value, NUMBER_FIELD, ' ', field));
}

// Room for a title or an index row put together: a name, blanks up to
// column 50 and two number fields.
constexpr size_t ROW_TEXT_SIZE = TOPIC_NAME_MAX + 60 + 2 * NUMBER_TEXT_SIZE;

// Adds a title or an index row and then its line end. text is the row
// put together from its pieces; when it does not fit behind the body's
// current line (or, atLineStart, that line is not empty), addPieces adds
// the pieces one by one. Where the whole text fits, no piece added alone
// would start a new line, so the line is the same. Kept out of line: most
// titles and rows go in as a plain run, and the callers stay small.
template <typename Pieces>
[[gnu::noinline]] void AddRow(const char* text, size_t n, bool atLineStart,
                              const Pieces& addPieces) {
  AreaMakeRoom(AREA_BODY);
  const uint16_t column = BodyColumn();
  if (column == 0 && BodyTakesEndedText(text, n)) {
    BodyAddPlainLine(PlainLineCopy{text, n, true});
    return;
  }
  if ((column == 0 || !atLineStart) && column + n < static_cast<uint16_t>(printerState.lineWidth)) {
    AreaAppendBytes(AREA_BODY, text, n);
  } else {
    addPieces();
  }
  BodyNewLines(1);
}

// A title's text: the name, two blanks and the help number's field
// (number, numberLength characters) in parentheses. Returns its length; no
// NUL goes behind it.
size_t TitleText(const char* name, size_t nameLength, const char* number, size_t numberLength,
                 char* text) {
  std::memcpy(text, name, nameLength);
  char* p = text + nameLength;
  std::memcpy(p, "  (", 3);
  p += 3;
  std::memcpy(p, number, numberLength);
  p += numberLength;
  *p++ = ')';
  return static_cast<size_t>(p - text);
}

// A title, then its line end.
void AddTitle(const char* name, size_t nameLength, const char* number, size_t numberLength) {
  // Behind plain lines, a title that goes in as one plain line is put
  // together in its place there, as an index row is: a plain run of one.
  PlainRun run;
  if (PlainRunBegin(&run)) {
    const size_t length = TitleText(name, nameLength, number, numberLength, run.place);
    const bool plain = BodyTakesEndedText(run.place, length);
    if (plain) {
      run.place[length] = '\n';
      PlainRunAdd(&run, length + 1);
    }
    PlainRunEnd(run);
    if (plain) return;
  }
  char text[ROW_TEXT_SIZE];
  const size_t n = TitleText(name, nameLength, number, numberLength, text);
  text[n] = '\0';
  AddRow(text, n, false, [&] {
    AreaAddText(AREA_BODY, name);
    AreaAddText(AREA_BODY, "  (");
    AreaAddText(AREA_BODY, number);
    AreaAddText(AREA_BODY, ")");
  });
}

// An index row's text: the name, its page from column 40, its help number
// from column 50 (the blanks only where the text is shorter). Returns its
// length; text has room for ROW_TEXT_SIZE bytes, and no NUL goes behind it.
size_t IndexRowText(const TopicEntry* entry, char* text) {
  size_t n = entry->nameLength;
  std::memcpy(text, entry->name, n);
  // The blanks up to a column go in as 40 at once: no column is more than
  // 40 columns behind the end of a name, and the text has room for them.
  static_assert(INDEX_HELP_COLUMN - INDEX_PAGE_COLUMN <= 40 && INDEX_PAGE_COLUMN <= 40 &&
                    INDEX_HELP_COLUMN + 40 <= ROW_TEXT_SIZE,
                "the blanks fit");
  const auto padTo = [&](size_t column) {
    if (n < column) {
      std::memcpy(text + n, "                                        ", 40);
      n = column;
    }
  };
  padTo(INDEX_PAGE_COLUMN);
  n += FormatNumberFieldLength(entry->page, NUMBER_FIELD, ' ', text + n);
  padTo(INDEX_HELP_COLUMN);
  n += FormatNumberFieldLength(entry->helpNumber, NUMBER_FIELD, ' ', text + n);
  return n;
}

// An index row, then its line end.
void AddIndexRow(const TopicEntry* entry) {
  char text[ROW_TEXT_SIZE];
  const size_t n = IndexRowText(entry, text);
  text[n] = '\0';
  AddRow(text, n, true, [&] {
    AreaAddText(AREA_BODY, entry->name);
    BodyTabTo(INDEX_PAGE_COLUMN);
    AddNumberField(entry->page);
    BodyTabTo(INDEX_HELP_COLUMN);
    AddNumberField(entry->helpNumber);
  });
}

// A row with its LF goes where a run puts a text (it is shorter than a
// span).
static_assert(ROW_TEXT_SIZE + 1 <= SPAN_BYTES, "an index row fits a span");

void AddIndexHeader() {
  const std::string rule =
      std::string(38, '\xC4') + "  " + std::string(4, '\xC4') + "  " + std::string(8, '\xC4');
  // The header still holds the run's header lines, more than its size, so
  // the first (or, after a long title, the second) of these lines empties it.
  AreaAddLine(AREA_HEADER, "\x1C ");
  AreaAddLine(AREA_HEADER, " ");
  AreaAddLine(AREA_HEADER, "INDEX                                   PAGE  HELP NBR");
  AreaAddLine(AREA_HEADER, rule.c_str());
}

// Two blank lines, the rule and two blank lines after a topic; three blank
// lines for a page mark; the page printed instead where fewer than
// BREAK_ROOM lines are left.
void TopicEndBreak() {
  if (BodyLinesLeft() > BREAK_ROOM) {
    BodyNewLines(2);
    BodyAddPlainLine(PlainLineCopy{separatorRule.data(), separatorRule.size()});
    BodyNewLines(2);
  } else {
    PagePrint();
  }
}

void PageMarkBreak() {
  if (BodyLinesLeft() > BREAK_ROOM) {
    BodyNewLines(3);
  } else {
    PagePrint();
  }
}

// The identifier line, put together and written at once with its CR LF.
void IdentifierLineWrite(const TopicRecord& record) {
  if (!runContext.includeFile.IsOpen()) return;  // the check's and the PDF's runs
  static const char DEFINE[] = "#define H_";
  char text[sizeof DEFINE + TOPIC_NAME_MAX + NUMBER_TEXT_SIZE + 2];
  char* p = text;
  std::memcpy(p, DEFINE, sizeof DEFINE - 1);
  p += sizeof DEFINE - 1;
  std::memcpy(p, record.identifier, record.nameLength);
  p += record.nameLength;
  *p++ = ' ';
  std::memcpy(p, record.number, record.numberLength);
  p += record.numberLength;
  // A name holds no LF: it ends before its line's end.
  // A write that fails is told when the file is closed.
  runContext.includeFile.WriteLine(text, static_cast<size_t>(p - text));
}

// After AddTitle: the title is the line before the empty current line.
void TitlePlace(const TopicRecord& record) {
  places->TitlePlaced(titlesPlaced++, record, printerState.pageNumber,
                      static_cast<int16_t>(BodyLineCount() - 2));
}

// The index rows one by one, each row's place told, for an output that
// marks them: the same rows as the runs of Index put in.
void IndexRowsPlace(const std::vector<uint32_t>& order) {
  for (const uint32_t topic : order) {
    AddIndexRow(TopicIndexEntry(topic + 1));
    places->IndexRowPlaced(topic, printerState.pageNumber,
                           static_cast<int16_t>(BodyLineCount() - 2));
  }
}

}  // namespace

size_t ManualOutput::PlainLines(DosTextReader& reader, uint64_t firstLine, size_t most) {
  if (!plainLinesTaken) return 0;
  size_t taken = 0;
  // The reader copies the line straight to its place; 0 when the next line
  // is not plain.
  const auto Copy = [&](char* place, size_t longFrom) {
    return reader.CopyPlainSpan(place, LINE_CHARS, longFrom);
  };
  // What follows each line: the bytes the cut dropped are said at once.
  const auto LineDone = [&](uint64_t cut) {
    CountLost(cut, true);
    if (cutBytes != 0) CutWarn(firstLine + taken);
    ++taken;
  };
  while (taken < most) {
    // Behind plain lines, the lines that follow them go in as a plain run.
    PlainRun run;
    if (PlainRunBegin(&run)) {
      bool more = true;
      while (taken < most && PlainRunTakes(run)) {
        const size_t n = Copy(run.place, run.longFrom);
        if (n == 0) {
          more = false;
          break;
        }
        LineDone(PlainRunAdd(&run, n));
      }
      PlainRunEnd(run);
      if (!more) return taken;
      continue;
    }
    const PlainLineAdded added = BodyAddPlainLine(Copy);
    if (added.length == 0) return taken;
    LineDone(added.cut);
  }
  return taken;
}

size_t ManualOutput::TextLine(char* text, size_t length, bool, bool holdsControl,
                              bool holdsCarets) {
  // The manual prints a caret as a blank.
  if (holdsCarets) ReplaceByte(text, length, '^', ' ');
  return PrintLine(text, length, holdsControl);
}

void ManualOutput::LineEnded(uint64_t line) {
  if (cutBytes != 0) CutWarn(line);
}

bool ManualOutput::ControlByteShown(unsigned char c) const {
  return printerState.controlMap[c] != 0;
}

void ManualOutput::TextBeforeTopicsEnd() {
  // The text in front of the first topic ends its page.
  PagePrint();
}

int64_t ManualOutput::TopicBegin(const TopicRecord* record) {
  if (record == nullptr) return 0;
  // The page before the title is added: a title that opens a new page
  // still names the page before it.
  const int64_t page = printerState.pageNumber;
  // The title: the name, two blanks and the help number in parentheses,
  // then one empty line.
  AddTitle(record->name, record->nameLength, record->number, record->numberLength);
  if (places != nullptr) TitlePlace(*record);
  BodyNewLines(1);
  IdentifierLineWrite(*record);
  return page;
}

void ManualOutput::PageMark() {
  PageMarkBreak();
}

void ManualOutput::TopicEnd(bool) {
  TopicEndBreak();
}

void ManualOutput::FileEnd() {
  runContext.helpFile.Close();
  if (!runContext.includeFile.Close()) {
    FileErrorExit("Error writing", runContext.includeName, errno);
  }
  // The index begins on a page of its own.
  PagePrint();
}

void ManualOutput::Index(const std::vector<uint32_t>& order) {
  AddIndexHeader();
  FooterClear();  // the index pages carry no page number
  if (places != nullptr) {
    IndexRowsPlace(order);
    PagePrint();
    return;
  }

  // The rows take the entries in sorted order (the list's order is the
  // topics' numbers), so each is fetched from memory some rows before it
  // is needed, and its name, which lies elsewhere, some rows after that.
  constexpr size_t AHEAD = 16;
  const size_t n = order.size();
  const auto RowEntry = [&](size_t s) {
    if (s + 2 * AHEAD < n) __builtin_prefetch(TopicIndexEntry(order[s + 2 * AHEAD] + 1));
    if (s + AHEAD < n) {
      // A name may end in the cache line after the one it begins in.
      const TopicEntry* ahead = TopicIndexEntry(order[s + AHEAD] + 1);
      __builtin_prefetch(ahead->name);
      __builtin_prefetch(ahead->name + ahead->nameLength);
    }
    return TopicIndexEntry(order[s] + 1);
  };
  // Behind plain lines, the rows that go in as one plain line each (as
  // AddRow adds them) go in as a run: each put together in its place.
  for (size_t s = 0; s < n;) {
    PlainRun run;
    if (PlainRunBegin(&run)) {
      bool plain = true;
      do {
        const size_t length = IndexRowText(RowEntry(s), run.place);
        plain = BodyTakesEndedText(run.place, length);
        if (!plain) break;
        run.place[length] = '\n';
        PlainRunAdd(&run, length + 1);
      } while (++s < n && PlainRunTakes(run));
      PlainRunEnd(run);
      if (plain) continue;
    }
    AddIndexRow(RowEntry(s));
    ++s;
  }
  PagePrint();
}

void ManualOutput::Reset() {
  cutBytes = 0;
  places = nullptr;
  titlesPlaced = 0;
}

void ManualOutputPlacesSet(ManualPlaces* newPlaces) {
  places = newPlaces;
  titlesPlaced = 0;
}

bool plainLinesTaken = true;

void IndexPrint() {
  ManualOutput& output = ManualOutputOfRun();
  output.FileEnd();
  output.Index(TopicIndexOrder());
}

ManualOutput& ManualOutputOfRun() {
  static ManualOutput output;
  return output;
}
