#include "app/scanner.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/run_state.h"
#include "app/topic_index.h"
#include "platform/kit_strings.h"
#include "print/printer.h"

bool inTopic = false;
bool inPreamble = true;

namespace {

constexpr size_t LINE_CHARS = sizeof(RunContext::line) - 1;  // 132

// The separator rule after a topic: 58 double-line characters (0xCD).
const std::string separatorRule(58, '\xCD');

bool LineHas(const char* text) {
  return std::strstr(runContext.line, text) != nullptr;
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

  if (LineHas("*B")) {
    // The text in front of the first topic ends its page.
    if (inPreamble) PagePrint();
    inTopic = true;
    inPreamble = false;
    print = false;
    TopicBegin(runContext.line);
  }
  if (LineHas("*P")) {
    print = false;
    if (inTopic) {
      if (BodyLinesLeft() > BREAK_ROOM) {
        InsertBreak(BREAK_PAGE_MARK);
      } else {
        PagePrint();
      }
    }
  }
  if (LineHas("*E")) {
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
  if (LineHas("^")) BlankCarets();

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
