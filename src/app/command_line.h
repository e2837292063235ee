#pragma once

#include <cstddef>
#include <string>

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

// True when name is one of the printer definitions the program finds, the
// chosen one or another: beside the program (in programDirectory) or in
// ../share/quillo/ from there. No output may overwrite one.
bool IsDefinitionFile(const std::string& name, const std::string& programDirectory);

// True when name is a regular file (links followed) whose first 64 KiB
// hold a topic line: "*B" at the start of the file or right after an LF.
// Nothing quillo writes has one, so only a help source (a user's own file,
// named by mistake) is caught; no output may overwrite one. A file that
// cannot be read is not.
bool HoldsHelpTopics(const std::string& name);

// Puts the documenter's state back as it is at program start: the scanner's
// flags, the topic index (freed), and the run record (streams closed,
// buffers and names emptied). For tests and in-process runs.
void RunStateReset();
