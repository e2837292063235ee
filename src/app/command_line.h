#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The program's command line and the run from start to exit:
//   quillo <input file> <output file 1> <output file 2> <printer> [text...]
// (--check and --html: the other runs, after the options).

// A whole run: StartRun, ScanHelpFile, FinishRun, ExitRun. Never returns
// normally; every way out goes through the platform's exit.
int QuilloMain(int argc, char** argv);

// Checks the command line, opens the run's files, loads the printer
// definition, opens the manual and defines the page header and footer.
// Returns only when the run can go on.
void StartRun(int argc, char** argv);

// Adds the page header (date and time, a blank line, the title centred, a
// last line) and the footer (the page number, centred). The left margin
// must be set first: a line takes it when it is added.
void PageFrameDefine(const std::string& title);

// Prints the usage screen and ends the process with status 0.
[[noreturn]] void ShowUsage();

// After the last help line: the index pages, the last page, and printer
// control closed and released.
void FinishRun();

// The page-header title: every word followed by one blank, at most
// TITLE_MAX characters (the rest is dropped).
std::string TitleOf(int argc, char** argv);

constexpr size_t TITLE_MAX = 101;

// The same, from count title words.
std::string TitleOfWords(int count, char** words);

// The start of every run that writes: the scanner's flags and the topic
// index as at program start, the warnings for helpName, and the help file
// opened (else the run ends: "Input help file not found"), before any
// output is touched.
void RunBegin(const std::string& helpName, bool forPage = false);

// Nothing is deleted or written before these checks pass, so a mistyped
// command line cannot destroy the help file, a printer definition (any of
// the three: one the run does not use is still needed) or a help source
// named as an output; two outputs may not name one file, though one device
// may be named twice. Names count as one file even before the file exists
// ("out.h" and "./out.h"). Each failed check ends the run with its message.
void CheckOutputs(const std::vector<const std::string*>& outputs,
                  const std::string& programDirectory);

// Puts the documenter's state back as it is at program start: the scanner's
// flags, the topic index (freed), and the run record (streams closed,
// buffers and names emptied). For tests and in-process runs.
void RunStateReset();
