#include "app/scanner.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/run_output.h"
#include "app/run_state.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/byte_scan.h"
#include "platform/cp437.h"

bool inTopic = false;
bool inPreamble = true;

namespace {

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

// True when the text shows nothing: blanks, TABs, line ends and, where the
// output shows carets as blanks, carets.
bool IsBlankText(const char* text, bool caretsBlank) {
  for (; *text != '\0'; ++text) {
    const char c = *text;
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && !(c == '^' && caretsBlank)) {
      return false;
    }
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
// functions are counted; another code is said when the output does not show
// it as it is.
void ControlBytesCheck(const char* text, size_t n, uint64_t line) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; (i += FindControlByte(bytes + i, n - i)) < n; ++i) {
    const unsigned char c = bytes[i];
    if (c == '\n' || c == '\r') continue;
    if (IsPrinterFunction(c)) {
      scan.functionOn[c] = !scan.functionOn[c];
      scan.functionsOn += scan.functionOn[c] ? 1 : -1;
    } else if (!TheRunOutput().ControlByteShown(c)) {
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

// Hands the plain lines that follow to the output, which may take them
// straight from the reader's block: as many at a time as pass before the
// next look at the terminal, so that keys are taken between the same lines
// as ever.
void PlainLines() {
  for (;;) {
    const size_t most = PollAbortLinesFree() + 1;
    const size_t taken =
        TheRunOutput().PlainLines(runContext.helpFile, runContext.lineNumber, most);
    runContext.lineNumber += taken;
    PollAbortPassed(taken);
    if (taken < most) return;
  }
}

// The end of the help file: says what is still open (a topic, a printer
// function, text between topics).
void ScanFinish() {
  TheRunOutput().LineEnded(runContext.lineNumber);
  DroppedTextEnd();
  const uint64_t last = runContext.lineNumber - (scan.lineStart ? 1 : 0);
  if (inTopic) {
    Warn(scan.topicLine, TEXT_TOPIC_OPEN);
  }
  FunctionsCheck(last);
}

}  // namespace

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
    if (scan.lineStart && (inTopic || inPreamble)) PlainLines();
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
      TheRunOutput().LineEnded(runContext.lineNumber);
      ++runContext.lineNumber;
    }
  }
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
    if (inPreamble) TheRunOutput().TextBeforeTopicsEnd();
    if (inTopic || inPreamble) FunctionsCheck(lineNumber);
    inTopic = true;
    inPreamble = false;
    print = false;
    scan.topicLine = lineNumber;
    const TopicEntry* added = TopicBegin(runContext.line);
    // The name is printed text too, in the title and the index.
    if (added != nullptr) ControlBytesCheck(added->name, added->nameLength, lineNumber);
  }
  if (marks.pageMark) {
    print = false;
    if (inTopic) TheRunOutput().PageMark();
  }
  if (marks.topicEnd) {
    const bool ends = inTopic || inPreamble;
    if (ends) FunctionsCheck(lineNumber);
    // Whether or not a topic was open.
    inTopic = false;
    inPreamble = false;
    print = false;
    TheRunOutput().TopicEnd(ends);
  }

  // The line goes out with its LF: it counts as a byte of the line where
  // the line is placed and cut, and the output skips it.
  if (!print) return;
  if (inTopic || inPreamble) {
    const size_t kept =
        TheRunOutput().TextLine(runContext.line, length, inTopic, marks.control, marks.caret);
    if (marks.control) ControlBytesCheck(runContext.line, kept, lineNumber);
  } else if (!IsBlankText(runContext.line, TheRunOutput().ShowsCaretsAsBlanks())) {
    if (scan.droppedFirst == 0) scan.droppedFirst = lineNumber;
    scan.droppedLast = lineNumber;
  }
}
