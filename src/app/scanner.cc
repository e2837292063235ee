#include "app/scanner.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/html_run.h"
#include "app/run_state.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/byte_scan.h"
#include "platform/c_strings.h"
#include "platform/cp437.h"
#include "print/printer.h"
#include "web/html_page.h"

bool inTopic = false;
bool inPreamble = true;

namespace {

constexpr size_t LINE_CHARS = sizeof(RunContext::line) - 1;  // 132

// The separator rule after a topic: 58 double-line characters (0xCD).
const std::string separatorRule(58, '\xCD');

// What a line holds, found in one pass over its text (up to its first NUL,
// its line end left out): the three markers, the caret and any control
// byte.
struct LineMarks {
  bool topicBegin = false;  // "*B"
  bool pageMark = false;    // "*P"
  bool topicEnd = false;    // "*E"
  bool caret = false;       // "^"
  bool control = false;     // a byte below 0x20 other than LF
  char markerInside = 0;    // the letter of a marker that is not at the start of its line
};

LineMarks MarksOf(const char* line, size_t length, bool lineStart) {
  LineMarks marks;
  // Once a caret is found, only asterisks and control bytes are looked for.
  for (size_t i = 0;
       (i += FindFirstOf2OrControl(line + i, length - i, '*', marks.caret ? '*' : '^')) < length;
       ++i) {
    const char c = line[i];
    if (c == '^') {
      marks.caret = true;
    } else if (c != '*') {
      marks.control = true;
    } else {
      const char next = line[i + 1];  // the terminator after a last asterisk
      const bool marker = next == 'B' || next == 'P' || next == 'E';
      marks.topicBegin |= next == 'B';
      marks.pageMark |= next == 'P';
      marks.topicEnd |= next == 'E';
      if (marker && (i != 0 || !lineStart) && marks.markerInside == 0) marks.markerInside = next;
    }
  }
  return marks;
}

// What the scan has seen that the warnings need.
struct ScanState {
  bool lineStart = true;       // the next piece begins a line of the file
  uint64_t topicLine = 0;      // the line of the open topic's "*B"
  uint64_t droppedFirst = 0;   // the first and last line of text between
  uint64_t droppedLast = 0;    // topics that is not blank (0: none)
  bool functionOn[0x20] = {};  // a printer function switched on an odd number of times
  int functionsOn = 0;         // how many of them
  bool cutShortSaid = false;   // a Ctrl-Z before the end of the file was warned
  bool utf8Said = false;       // a line of UTF-8 text was warned (the first only)
  uint64_t cutBytes = 0;       // text of the current line cut at the line width
};
ScanState scan;

// The control codes a help text switches printer functions with, and their
// names.
struct PrinterFunction {
  unsigned char code;
  const char* name;
};
constexpr PrinterFunction PRINTER_FUNCTIONS[] = {
    {0x02, "bold"},      {0x0E, "letter quality"}, {0x10, "subscript"}, {0x14, "superscript"},
    {0x15, "underline"}, {0x17, "double width"},   {0x18, "strikeout"}, {0x19, "italic"},
};

const char* const CONTROL_NAMES[0x20] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

bool IsPrinterFunction(unsigned char code) {
  for (const PrinterFunction& f : PRINTER_FUNCTIONS) {
    if (f.code == code) return true;
  }
  return false;
}

bool IsBlankText(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  }
  return true;
}

// Text between topics seen so far is one block, said once.
void DroppedTextEnd() {
  if (scan.droppedFirst == 0) return;
  const uint64_t lines = scan.droppedLast - scan.droppedFirst + 1;
  Warn(scan.droppedFirst, TEXT_BETWEEN_TOPICS, lines);
  scan.droppedFirst = scan.droppedLast = 0;
}

// A topic (or the text in front of the first one) ends at line: a printer
// function still on runs on into what follows.
void FunctionsCheck(uint64_t line) {
  if (scan.functionsOn == 0) return;
  scan.functionsOn = 0;
  std::string names;
  int count = 0;
  for (const PrinterFunction& f : PRINTER_FUNCTIONS) {
    if (!scan.functionOn[f.code]) continue;
    scan.functionOn[f.code] = false;
    names += (names.empty() ? "" : ", ") + std::string(f.name) + " (" +
             WarningWords(WarningByte{f.code}) + ")";
    ++count;
  }
  // The page ends them with their topic.
  Warn(line, TEXT_FUNCTION_ON, names, count);
}

// The control bytes of the n bytes of a line that are printed: printer
// functions are counted, other codes go to the printer as they are (the
// web page drops them).
void ControlBytesCheck(const char* text, size_t n, uint64_t line) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; (i += FindControlByte(bytes + i, n - i)) < n; ++i) {
    const unsigned char c = bytes[i];
    if (c == '\n' || c == '\r') continue;
    // The page shows a TAB as blanks to its next tab stop.
    if (c == '\t' && htmlPage != nullptr) continue;
    if (IsPrinterFunction(c)) {
      scan.functionOn[c] = !scan.functionOn[c];
      scan.functionsOn += scan.functionOn[c] ? 1 : -1;
    } else if (printerState.controlMap[c] == 0) {
      Warn(line, TEXT_CONTROL_BYTE, WarningByte{c}, CONTROL_NAMES[c]);
    }
  }
}

// pieceChars: 0 when the marker's piece is the whole line, else how many
// characters of the line were read with it.
void MarkerInsideWarn(char marker, uint64_t line, size_t pieceChars) {
  const char letter[] = {marker, '\0'};
  const char* meaning = WarningMarkerMeaning(marker, inTopic);
  if (pieceChars == 0) {
    Warn(line, TEXT_MARKER_INSIDE_LINE, letter, meaning);
  } else {
    Warn(line, TEXT_MARKER_INSIDE_PIECE, letter, meaning, static_cast<uint64_t>(pieceChars));
  }
}

// Hands a text line to the web page, which has no line width: the line is
// shown whole. Kept out of the manual's path, which runs for every line.
[[gnu::noinline]] void PageLine(const char* text, size_t length, uint64_t line, bool control) {
  if (inTopic) {
    htmlPage->TopicLine(text, length);
  } else {
    htmlPage->PreambleLine(text, length);
  }
  if (control) ControlBytesCheck(text, length, line);
}

// Notes the lost bytes that the line width cut off a line added to the
// body: said once for the whole line, when it ends (CutWarn).
void CountLost(uint64_t lost, bool endsWithLineFeed) {
  // The line end is dropped with the rest, but it is not text.
  const uint64_t lineEnd = endsWithLineFeed ? 1 : 0;
  if (lost > lineEnd) scan.cutBytes += lost - lineEnd;
}

// CountLost of what the addition of a line of length bytes has counted
// since cutBefore. Returns the bytes of the line that were kept.
size_t CountCut(uint64_t cutBefore, size_t length, bool endsWithLineFeed) {
  const uint64_t lost = printerState.textBytesCut - cutBefore;
  CountLost(lost, endsWithLineFeed);
  return length - static_cast<size_t>(lost);
}

// Adds a text line to the body and says what of it the printed line cannot
// hold.
void PrintLine(const char* text, size_t length, uint64_t line, bool control) {
  if (htmlPage != nullptr) return PageLine(text, length, line, control);
  const uint64_t cutBefore = printerState.textBytesCut;
  if (control) {
    AreaAddLineBytes(AREA_BODY, text, length);
  } else {
    BodyAddPlainLine(text, length);
  }
  const size_t kept = CountCut(cutBefore, length, length != 0 && text[length - 1] == '\n');
  if (control) ControlBytesCheck(text, kept, line);
}

// The text of the line that has ended that the line width cut off, all its
// pieces together.
void CutWarn(uint64_t line) {
  const uint64_t lost = scan.cutBytes;
  if (lost == 0) return;
  scan.cutBytes = 0;
  Warn(line, TEXT_TEXT_CUT, lost);
}

// What reading a piece of count characters (its text length bytes) has cut
// off: the rest of a line longer than the longest read as one, the bytes
// after a NUL.
void PieceCheck(size_t count, size_t length, bool lineEnds) {
  if (!scan.lineStart) {
    Warn(runContext.lineNumber, TEXT_LINE_SPLIT);
  }
  if (length == count) return;
  const size_t lost = count - length - 1 - (lineEnds ? 1 : 0);
  if (lost == 0) return;
  Warn(runContext.lineNumber, TEXT_AFTER_NUL, static_cast<uint64_t>(lost));
}

// Where a plain line is copied when the body cannot take it in place (its
// page is full, or its current line holds text): BodyAddPlainLine then
// adds it, printing the page first where it must, once the line is known
// to be plain.
char plainLine[SPAN_BYTES + 2];

// Takes the plain lines of a topic or of the text in front of the first
// topic that follow, as the reader copies them (CopyPlainSpan): no marker,
// no control code, a whole line with its LF, its carets blanked. Each is
// what ClassifyLine makes of such a line: its carets blanked (as it is
// stored), then printed. The reader copies it straight into the body where
// the body takes it; otherwise into plainLine.
// The first line of a help file that holds UTF-8 text is warned about: the
// manual and the DOS program show its bytes as code page 437. The reader
// hands out no such line as a plain one while it watches for them.
void Utf8Check(size_t length) {
  const char* line = runContext.line;
  size_t at, n;
  if (FindHighByte(line, length) == length || !Utf8TextFound(line, length, &at, &n)) return;
  scan.utf8Said = true;
  runContext.helpFile.WatchUtf8(false);
  Warn(runContext.lineNumber, TEXT_LINE_UTF8);
}

void PlainLines() {
  DosTextReader& reader = runContext.helpFile;
  // What follows each line, however it was added.
  const auto LineDone = [] {
    if (scan.cutBytes != 0) CutWarn(runContext.lineNumber);
    ++runContext.lineNumber;
    PollAbort();
  };
  for (;;) {
    // Behind plain lines, the lines that follow them go in as a run.
    BodyPlainRun run;
    if (BodyPlainRunBegin(&run)) {
      bool more = true;
      while (BodyPlainRunTakes(run)) {
        const size_t n = reader.CopyPlainSpan(run.place, LINE_CHARS, run.longFrom);
        if (n == 0) {
          more = false;
          break;
        }
        CountLost(BodyPlainRunAdd(&run, n), true);
        LineDone();
      }
      BodyPlainRunEnd(run);
      if (!more) return;
      continue;
    }
    size_t longFrom;
    char* place = BodyPlainTextPlace(SPAN_BYTES, &longFrom);
    if (place != nullptr) {
      const size_t n = reader.CopyPlainSpan(place, LINE_CHARS, longFrom);
      if (n == 0) return;
      const uint64_t cutBefore = printerState.textBytesCut;
      BodyPlainTextAdd(n);
      CountCut(cutBefore, n, true);
      LineDone();
      continue;
    }
    // plainLine takes every line where it begins.
    const size_t n = reader.CopyPlainSpan(plainLine, LINE_CHARS, SIZE_MAX);
    if (n == 0) return;
    PrintLine(plainLine, n, runContext.lineNumber, false);
    LineDone();
  }
}

}  // namespace

bool plainLinesTaken = true;

void ScanHelpFile() {
  scan = ScanState{};
  runContext.helpFile.Watch('*', '^');
  runContext.helpFile.WatchUtf8(true);
  runContext.lineNumber = 1;
  PollAbortSoon();
  for (;;) {
    PollAbort();
    // Most lines of a manual's text are plain: they are copied once, from
    // the reader's block straight into the page, without a second look. A
    // plain line leaves the scan as it found it, so the lines after it are
    // tried at once.
    if (htmlPage == nullptr && scan.lineStart && (inTopic || inPreamble) && plainLinesTaken) {
      PlainLines();
    }
    // A line for which the reader went to its file may have waited for it:
    // the terminal is asked for a key before the next one. (A plain line
    // is read from the bytes at hand.)
    const uint64_t fills = runContext.helpFile.Fills();
    size_t count = runContext.helpFile.ReadLine(runContext.line, LINE_CHARS);
    if (runContext.helpFile.Fills() != fills) PollAbortSoon();
    // A Ctrl-Z ends a piece before its line end.
    const bool lineEnds = count != 0 && runContext.line[count - 1] == '\n';
    if (!lineEnds && runContext.helpFile.CutShort() && !scan.cutShortSaid) {
      scan.cutShortSaid = true;
      Warn(runContext.lineNumber, TEXT_AFTER_CTRL_Z);
    }
    if (count == 0) {
      if (runContext.helpFile.Failed()) {
        const DosTextReader& reader = runContext.helpFile;
        const std::string reason =
            reader.Shrank() ? "the file was cut short while it was read"
                            : std::strerror(reader.ReadError() != 0 ? reader.ReadError() : EIO);
        // A check goes on with its next file.
        if (runContext.checkOnly) {
          runContext.readFailure = reason;
          return;
        }
        FileFailExit("Error reading", runContext.helpName, reason);
      }
      ScanFinish();
      return;
    }
    // The line's text ends at its first NUL byte, as a C string does; a
    // piece that starts with NUL is still a line (an empty one).
    const size_t length = runContext.helpFile.HoldsNul() ? std::strlen(runContext.line) : count;
    if (!scan.utf8Said) Utf8Check(length);
    PieceCheck(count, length, lineEnds);
    // The reader's pass over the line has told what it may hold: most lines
    // need no second look for markers and control codes.
    const DosTextReader& reader = runContext.helpFile;
    const bool mayHoldMarks = reader.HoldsNul() || reader.HoldsControl() || reader.HoldsWatchedA();
    ClassifyLineOf(length, mayHoldMarks, reader.HoldsWatchedB());
    scan.lineStart = lineEnds;
    if (lineEnds) {
      if (scan.cutBytes != 0) CutWarn(runContext.lineNumber);
      ++runContext.lineNumber;
    }
  }
}

void ScanFinish() {
  CutWarn(runContext.lineNumber);
  DroppedTextEnd();
  const uint64_t last = runContext.lineNumber - (scan.lineStart ? 1 : 0);
  if (inTopic) {
    Warn(scan.topicLine, TEXT_TOPIC_OPEN);
  }
  FunctionsCheck(last);
}

void ClassifyLine() {
  ClassifyLineOf(std::strlen(runContext.line), true, true);
}

void ClassifyLineOf(size_t length, bool mayHoldMarks, bool mayHoldCarets) {
  bool print = true;
  const uint64_t lineNumber = runContext.lineNumber;
  // Nothing below changes the line before the caret test, so its marks can
  // be found first. The line end needs no look.
  const size_t text = length != 0 && runContext.line[length - 1] == '\n' ? length - 1 : length;
  LineMarks marks;
  if (mayHoldMarks) {
    marks = MarksOf(runContext.line, text, scan.lineStart);
  } else {
    marks.caret = mayHoldCarets;
  }
  if (marks.topicBegin || marks.topicEnd) DroppedTextEnd();
  if (marks.markerInside != 0) {
    // A piece of a longer line is not the whole line.
    const bool whole = scan.lineStart && text < length;
    MarkerInsideWarn(marks.markerInside, lineNumber, whole ? 0 : text);
  }

  if (marks.topicBegin) {
    // The text in front of the first topic ends its page.
    if (inPreamble && htmlPage == nullptr) PagePrint();
    if (inTopic || inPreamble) FunctionsCheck(lineNumber);
    inTopic = true;
    inPreamble = false;
    print = false;
    scan.topicLine = lineNumber;
    const TopicEntry* added = TopicBegin(runContext.line);
    // The name is printed text too, in the title and the index.
    if (added != nullptr) ControlBytesCheck(added->name, std::strlen(added->name), lineNumber);
    if (htmlPage != nullptr) HtmlTopicBegin(added);
  }
  if (marks.pageMark) {
    print = false;
    if (inTopic && htmlPage != nullptr) {
      htmlPage->PageMark();
    } else if (inTopic) {
      if (BodyLinesLeft() > BREAK_ROOM) {
        InsertBreak(BREAK_PAGE_MARK);
      } else {
        PagePrint();
      }
    }
  }
  if (marks.topicEnd) {
    if (inTopic || inPreamble) FunctionsCheck(lineNumber);
    const bool ends = inTopic || inPreamble;
    // Whether or not a topic was open.
    inTopic = false;
    inPreamble = false;
    print = false;
    if (htmlPage != nullptr) {
      // The page ends the topic or the introduction; a second "*E" ends
      // nothing.
      if (ends) htmlPage->TopicEnd();
    } else if (BodyLinesLeft() > BREAK_ROOM) {
      InsertBreak(BREAK_TOPIC_END);
    } else {
      PagePrint();
    }
  }
  // The page highlights the words between carets.
  if (marks.caret && htmlPage == nullptr) BlankCaretsOf(length);

  // The line goes out with its LF: it counts as a byte of the line where
  // the line is placed and cut, and the output skips it.
  if (!print) return;
  if (inTopic || inPreamble) {
    PrintLine(runContext.line, length, lineNumber, marks.control);
  } else if (!IsBlankText(runContext.line)) {
    if (scan.droppedFirst == 0) scan.droppedFirst = lineNumber;
    scan.droppedLast = lineNumber;
  }
}

void BlankCarets() {
  StrReplaceChar(runContext.line, '^', ' ');
}

void BlankCaretsOf(size_t length) {
  ReplaceByte(runContext.line, length, '^', ' ');
}

void InsertBreak(int kind) {
  if (kind == BREAK_TOPIC_END) {
    BodyNewLines(2);
    BodyAddPlainLine(separatorRule.data(), separatorRule.size());
    BodyNewLines(2);
  } else if (kind == BREAK_PAGE_MARK) {
    BodyNewLines(3);
  }
}
