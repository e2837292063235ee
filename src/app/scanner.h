#pragma once

#include <cstddef>

// The help-file scanner: reads the help source line by line and hands what
// it reads to the run's output (run_output.h): the text in front of the
// first topic, each topic's begin, its lines, page marks and end. "*B"
// begins a topic, "*P" marks a page break inside a topic, "*E" ends a
// topic; a marker counts wherever it stands in the line.

// True between a "*B" line and the next "*E" line.
extern bool inTopic;
// True from the start until the first "*B" or "*E" line; never set again.
extern bool inPreamble;

// Reads the help file to its end, polling for Esc before each line.
// A read error ends the run ("Error reading <name>", status 1); under
// --check it ends the file's check instead (runContext.readFailure).
void ScanHelpFile();

// Handles the line in runContext.line.
void ClassifyLine();
// The same, for a line of length bytes (up to its first NUL). Without
// mayHoldMarks the line holds no marker, no control byte and no NUL; without
// mayHoldCarets no caret.
void ClassifyLineOf(size_t length, bool mayHoldMarks, bool mayHoldCarets);
