#pragma once

#include <cstddef>

// The help-file scanner: reads the help source line by line and turns it
// into the body of the manual (or, in an --html run, hands it to the web
// page). "*B" begins a topic, "*P" marks a page
// break inside a topic, "*E" ends a topic; a marker counts wherever it
// stands in the line.

// True between a "*B" line and the next "*E" line.
extern bool inTopic;
// True from the start until the first "*B" or "*E" line; never set again.
extern bool inPreamble;

constexpr int BREAK_TOPIC_END = 0;  // two blank lines, the rule, two blank lines
constexpr int BREAK_PAGE_MARK = 1;  // three blank lines

// A mark or topic end becomes a gap or a rule only when more body lines
// than this are left on the page; otherwise the page is printed.
constexpr int BREAK_ROOM = 10;

// Reads the help file to its end, polling for Esc before each line.
// A read error ends the run ("Error reading <name>", status 1); under
// --check it ends the file's check instead (runContext.readFailure).
void ScanHelpFile();

// The end of the help file: says what is still open (a topic, a printer
// function, text between topics).
void ScanFinish();

// Handles the line in runContext.line.
void ClassifyLine();
// The same, for a line of length bytes (up to its first NUL). Without
// mayHoldMarks the line holds no marker, no control byte and no NUL; without
// mayHoldCarets no caret.
void ClassifyLineOf(size_t length, bool mayHoldMarks, bool mayHoldCarets);

// Every caret of runContext.line becomes a blank.
void BlankCarets();
// The same, for a line of length bytes (up to its first NUL).
void BlankCaretsOf(size_t length);

// True (the default): plain lines go to the manual straight from the
// reader's block. Tests set it false to send every line through
// ClassifyLine's path and compare.
extern bool plainLinesTaken;

// Adds a gap (BREAK_PAGE_MARK) or a gap with the separator rule
// (BREAK_TOPIC_END) to the body; called only when it fits on the page.
void InsertBreak(int kind);
