#pragma once

#include <string>

// The --html run: the help as one web page, and nothing else.
//   quillo [--quiet] --html <page> [--lang <code>] <help file> [title words...]
// The help file is read by the same scanner, with the same topic index and
// the same warnings, as for the manual; the run's output is the page
// (page_output.h). No include file, no manual and no printer definition.

// The run, from the page's name, the help file's name and the title words
// (count of them in words). The page is refused, as an output of the
// manual's run is, when it names the help file or a printer definition or
// when it holds help topics; it is written through a file of its own
// beside it and put in place when it is complete (a device is written
// directly), so a failed run leaves nothing. programDirectory: where the
// printer definitions that must not be overwritten lie. language: the
// language tag of the page's text (letters, digits and hyphens).
[[noreturn]] void HtmlRun(const std::string& pageName, const std::string& helpName, int count,
                          char** words, const std::string& programDirectory,
                          const std::string& language = "en");

// Drops the page, if there is one, and makes the manual the run's output
// again (the state reset of tests and in-process runs).
void HtmlPageFree();
