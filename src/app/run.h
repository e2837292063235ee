#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The manual's run from start to exit:
//   quillo <input file> <output file 1> <output file 2> <printer> [text...]
// and what every run shares: its start with the help file and the checks
// of the outputs, and the state reset.

// Checks the command line's files, opens the run's files, loads the
// printer definition, opens the manual and defines the page header and
// footer. operands, count of them, are the help file, the two outputs,
// the printer letter and the title words; programDirectory is where the
// program lies. Returns only when the run can go on.
void StartRun(const std::string& programDirectory, int count, char** operands);

// After the last help line: the index pages, the last page, printer
// control closed and released, the outputs put in place.
void FinishRun();

// Adds the page header (date and time, a blank line, the title centred, a
// last line) and the footer (the page number, centred). The left margin
// must be set first: a line takes it when it is added.
void PageFrameDefine(const std::string& title);

// The manual's page frame with no definition and no output: pages are
// composed and dropped (the check).
void PageFrameOpenPlain();

// The page frame and the printer definition that letter chooses, found
// beside the program or in ../share/quillo/ (programDirectory ends in a
// separator). A definition that cannot be read ends the run (status 255).
// Without a letter (null), a definition that sends nothing, from no file.
void PageDefinitionLoad(const std::string& programDirectory, const char* letter);

// After a load: the output opened on no file (pages go to the output's
// sink, if any, else nowhere) and the left margin set, as for the manual.
void PageFrameOpenNoFile();

// The warnings about the page header's title (count words as typed): too
// long for its line, or typed as UTF-8.
void TitleCheck(const std::string& title, int count, char** words);

// A SOURCE_DATE_EPOCH that is set must be valid: otherwise "Invalid
// SOURCE_DATE_EPOCH", why, and status 1.
void SourceDateEpochCheck();

// The page-header title from count title words: every word followed by
// one blank, at most TITLE_MAX characters (the rest is dropped).
constexpr size_t TITLE_MAX = 101;
std::string TitleOfWords(int count, char** words);

// The title of a web page or a PDF: the title words whole, one blank
// between two (the cut at TITLE_MAX is the manual header's); with none,
// the help file's name without its directory.
std::string TitleWordsWhole(const std::string& helpName, int count, char** words);

// The start of every run that writes: the scanner's flags and the topic
// index as at program start, the warnings for helpName (forPage: in the
// web page's words), and the help file opened (else the run ends: "Input
// help file not found"), before any output is touched.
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
// flags, the topic index (freed), the run's output (the manual's) and the
// run record (streams closed, buffers and names emptied). For tests and
// in-process runs.
void RunStateReset();
