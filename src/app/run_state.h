#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_text.h"

// The record of one run: its two text streams, the help line being
// handled and the names of the files. One static instance, zero at program
// start.
struct RunContext {
  DosTextReader helpFile;     // the help source (argument 1)
  DosTextWriter includeFile;  // the include file of help identifiers
  // The current help line: at most 132 characters and the terminator, with
  // its LF at the end when the LF fitted.
  char line[133];
  // The help file's line that line belongs to, counted from 1 at each LF
  // (the pieces of a long line share their line's number).
  uint64_t lineNumber;
  std::string helpName;     // argument 1, for messages
  std::string includeName;  // argument 2
  std::string manualName;   // argument 3, the manual's file or device
  bool quiet;               // --quiet: no warnings shown
  bool checkOnly;           // --check: the help file is read, nothing written
  std::string readFailure;  // --check: why the help file could not be read (empty: it could)
};

// The characters of a help line that the reader hands over at once: 132.
constexpr size_t LINE_CHARS = sizeof(RunContext::line) - 1;

extern RunContext runContext;

// Takes at most one waiting keystroke. Esc closes the two text streams and
// ends the run with status 0 (the page being composed is not printed);
// any other key is ignored. Returns at once when no key is waiting. Called
// before each line: it looks at the terminal before the first, before each
// line while keys are waiting, after PollAbortSoon, and otherwise every few
// thousand lines (see run_state.cc).
void PollAbort();
// While the help file's reader waits for its next bytes (a pipe or a FIFO
// whose writer is silent), the keys are taken as they come: an Esc ends the
// run at once as between two lines (AbortRun), other keys are dropped.
// Returns whether a key was waiting (the reader's watch,
// DosTextReader::WatchWhileWaiting).
bool KeysWhileWaiting();

// The next PollAbort looks at the terminal whatever came before: a scan
// calls it before its first line, and after the help file's reader went to
// its file for a line.
void PollAbortSoon();

// How many of the next calls of PollAbort only count down, without a look
// at the terminal; PollAbortPassed(n) stands for n calls of PollAbort, of
// which only the last may look (n is at most PollAbortLinesFree() + 1).
size_t PollAbortLinesFree();
void PollAbortPassed(size_t n);

// The Esc abort: the include file with the topics begun and the manual
// with the pages printed are closed, checked ("Error writing <name>:
// <reason>", status 1, when a write failed) and put in place; status 0.
// A run with an output file of its own (the PDF) has it finished first.
[[noreturn]] void AbortRun();
// What the Esc abort does first for a run with an output file of its own;
// null: nothing.
void AbortRunHookSet(void (*hook)());

// Puts the closed include file and manual in place of their names, the
// include file first; a rename that fails ends the run ("Error writing
// <name>: <reason>", status 1).
void OutputsPlace();

// Ends the process with status 0, closing the help file first.
[[noreturn]] void ExitRun();

// Ends the process with the given status, closing the help file first.
[[noreturn]] void ExitRunStatus(int status);

// Ends the run after a fatal error: the message goes to standard output as
// "\n%s\n" (the messages carry their own newlines as well), status 1
// (--check: 2).
[[noreturn]] void FatalExit(const char* message);

// FatalExit, and then why on standard error as "quillo: <why>": the file
// and the reason that the message does not name.
[[noreturn]] void FatalExitWhy(const char* message, const std::string& why);

// Ends the run when memory runs out outside the topic index: "Out of
// memory" on standard error, status 255 (--check: 2). The run's handler
// for OutOfMemory (platform/out_of_memory.h).
[[noreturn]] void RunOutOfMemory();

// Ends the run after a failed read or write of one of the run's files:
// "<what> <name>: <the system's text for errno>" on standard error, status 1.
[[noreturn]] void FileErrorExit(const char* what, const std::string& name, int error);
// The same with the reason's text: "<what> <name>: <reason>".
[[noreturn]] void FileFailExit(const char* what, const std::string& name,
                               const std::string& reason);
