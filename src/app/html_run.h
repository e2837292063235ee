#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The --html run: the help as one web page, and nothing else.
//   quillo [--quiet] --html <page> [--lang <code>] <help file> [title words...]
// The help file is read by the same scanner, with the same topic index and
// the same warnings, as for the manual; the scanner then hands what it
// reads (the text in front of the first topic, each topic with its lines,
// page marks and end) to the page instead of printer control. No include
// file, no manual and no printer definition.

class HtmlPage;
struct TopicEntry;

// The page of the --html run; null in every other run.
extern HtmlPage* htmlPage;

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

// A "*B" line has been handled: entry is the topic it recorded, or null
// when it named none.
void HtmlTopicBegin(const TopicEntry* entry);

// Drops the page, if there is one (the state reset of tests and in-process
// runs).
void HtmlPageFree();
