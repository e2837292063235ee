#include "app/scanner.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/run_state.h"
#include "app/topic_index.h"
#include "platform/byte_scan.h"
#include "platform/kit_strings.h"
#include "print/printer.h"

bool inTopic = false;
bool inPreamble = true;

namespace {

constexpr size_t LINE_CHARS = sizeof(RunContext::line) - 1;  // 132

// The separator rule after a topic: 58 double-line characters (0xCD).
const std::string separatorRule(58, '\xCD');

// What a line holds, found in one pass over its text (up to its first
// NUL): the three markers and the caret.
struct LineMarks {
  bool topicBegin = false;  // "*B"
  bool pageMark = false;    // "*P"
  bool topicEnd = false;    // "*E"
  bool caret = false;       // "^"
};

LineMarks MarksOf(const char* line) {
  LineMarks marks;
  const size_t length = std::strlen(line);
  // Once a caret is found, only asterisks are looked for.
  for (size_t i = 0;
       (i += FindFirstOf3(line + i, length - i, '*', marks.caret ? '*' : '^', '*')) < length; ++i) {
    if (line[i] == '^') {
      marks.caret = true;
    } else {
      const char next = line[i + 1];  // the terminator after a last asterisk
      marks.topicBegin |= next == 'B';
      marks.pageMark |= next == 'P';
      marks.topicEnd |= next == 'E';
    }
  }
  return marks;
}

}  // namespace

void ScanHelpFile() {
  for (;;) {
    PollAbort();
    errno = 0;
    size_t count = runContext.helpFile.ReadLine(runContext.line, LINE_CHARS);
    if (count == 0) {
      if (runContext.helpFile.Failed()) {
        FileErrorExit("Error reading", runContext.helpName, errno);
      }
      return;
    }
    // The line's text ends at its first NUL byte, as a C string does; a
    // piece that starts with NUL is still a line (an empty one).
    ClassifyLine();
  }
}

void ClassifyLine() {
  bool print = true;
  // Nothing below changes the line before the caret test, so its marks can
  // be found first.
  const LineMarks marks = MarksOf(runContext.line);

  if (marks.topicBegin) {
    // The text in front of the first topic ends its page.
    if (inPreamble) PagePrint();
    inTopic = true;
    inPreamble = false;
    print = false;
    TopicBegin(runContext.line);
  }
  if (marks.pageMark) {
    print = false;
    if (inTopic) {
      if (BodyLinesLeft() > BREAK_ROOM) {
        InsertBreak(BREAK_PAGE_MARK);
      } else {
        PagePrint();
      }
    }
  }
  if (marks.topicEnd) {
    // Whether or not a topic was open.
    inTopic = false;
    inPreamble = false;
    print = false;
    if (BodyLinesLeft() > BREAK_ROOM) {
      InsertBreak(BREAK_TOPIC_END);
    } else {
      PagePrint();
    }
  }
  if (marks.caret) BlankCarets();

  // The line goes out with its LF: it counts as a byte of the line where
  // the line is placed and cut, and the output skips it.
  if (print && (inTopic || inPreamble)) AreaAddLine(AREA_BODY, runContext.line);
}

void BlankCarets() {
  StrReplaceChar(runContext.line, '^', ' ');
}

void InsertBreak(int kind) {
  if (kind == BREAK_TOPIC_END) {
    BodyNewLines(2);
    AreaAddLine(AREA_BODY, separatorRule.c_str());
    BodyNewLines(2);
  } else if (kind == BREAK_PAGE_MARK) {
    BodyNewLines(3);
  }
}
