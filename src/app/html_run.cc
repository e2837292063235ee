#include "app/html_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/manual_output.h"
#include "app/page_output.h"
#include "app/run.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/c_strings.h"
#include "platform/console.h"
#include "platform/echoed.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "web/html_page.h"

namespace {

std::unique_ptr<HtmlPage> page;
std::unique_ptr<PageOutput> pageOutput;

// The page's file while it is written; the record of the files the run
// made holds the address of its stream.
FileReplacement pageFile;

// Writes the page in one piece (platform/file_replacement.h); a failure
// ends the run with "Error writing <name>: <reason>", status 1, and leaves
// no page and no file of its own behind.
void PageFileWrite(const std::string& name, const std::vector<uint32_t>& order) {
  if (!FileReplacementOpen(name, &pageFile)) FileErrorExit("Error writing", name, errno);
  if (!FileReplacementFinish(&pageFile, page->Write(pageFile.stream, order))) {
    FileErrorExit("Error writing", name, errno);
  }
}

// True when name may be replaced by a page: it is no regular file, or an
// empty one, or one that begins as a web page ("<!DOCTYPE html" in any
// case, after a UTF-8 byte-order mark if there is one). A file that cannot
// be read is left to the writing to fail on.
bool ReplaceableByPage(const std::string& name) {
  if (!IsRegularFile(name)) return true;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return true;
  char start[3 + 14];
  const size_t n = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  if (n == 0) return true;
  const char* text = start;
  size_t left = n;
  if (left >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    left -= 3;
  }
  static const char DOCTYPE[] = "<!doctype html";
  if (left < sizeof DOCTYPE - 1) return false;
  for (size_t i = 0; i + 1 < sizeof DOCTYPE; ++i) {
    if (AsciiLower(text[i]) != DOCTYPE[i]) return false;
  }
  return true;
}

}  // namespace

void HtmlRun(const std::string& pageName, const std::string& helpName, int count, char** words,
             const std::string& programDirectory, const std::string& language) {
  ConsoleStart();
  // As in the manual's run: the help file first, then the checks, and
  // nothing is made before the whole help file has been read.
  RunBegin(helpName, true);
  CheckOutputs({&pageName}, programDirectory);
  if (!ReplaceableByPage(pageName)) {
    const std::string message =
        "\nOutput file " + ShownName(pageName) + " is not a web page; it is not overwritten\n";
    FatalExit(message.c_str());
  }

  page = std::make_unique<HtmlPage>(TitleWordsWhole(helpName, count, words), language);
  pageOutput = std::make_unique<PageOutput>(page.get());
  RunOutputSet(pageOutput.get());
  ScanHelpFile();
  WarningsFinish();
  runContext.helpFile.Close();
  pageOutput->FileEnd();
  PageFileWrite(pageName, TopicIndexOrder());
  HtmlPageFree();
  TopicIndexFree();
  ExitRun();
}

void HtmlPageFree() {
  RunOutputSet(&ManualOutputOfRun());
  pageOutput.reset();
  page.reset();
}
