#include "app/html_run.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/console.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "web/html_page.h"

HtmlPage* htmlPage = nullptr;

namespace {

std::unique_ptr<HtmlPage> page;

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

// The page's title: the title words as the manual's header takes them,
// without the blank after the last; with none, the help file's name
// without its directory.
std::string PageTitle(const std::string& helpName, int count, char** words) {
  std::string title = TitleOfWords(count, words);
  if (!title.empty() && title.back() == ' ') title.pop_back();
  if (title.empty()) title = helpName.substr(PathDirectory(helpName).size());
  return title;
}

}  // namespace

void HtmlRun(const std::string& pageName, const std::string& helpName, int count, char** words,
             const std::string& programDirectory) {
  ConsoleStart();
  // As in the manual's run: the help file first, then the checks, and
  // nothing is made before the whole help file has been read.
  RunBegin(helpName);
  CheckOutputs({&pageName}, programDirectory);

  page = std::make_unique<HtmlPage>(PageTitle(helpName, count, words));
  htmlPage = page.get();
  ScanHelpFile();
  WarningsFinish();
  runContext.helpFile.Close();
  page->Finish();
  PageFileWrite(pageName, TopicIndexOrder());
  HtmlPageFree();
  TopicIndexFree();
  ExitRun();
}

void HtmlTopicBegin(const TopicEntry* entry) {
  if (entry == nullptr) {
    htmlPage->TopicUnnamed();
    return;
  }
  // The include file's identifier; a repeated one gets -2, -3, ... on its
  // later topics, so every id on the page is unique (no identifier holds a
  // "-").
  char identifier[TOPIC_NAME_MAX + 1];
  TopicIdentifier(entry->name, identifier);
  std::string id = std::string("H_") + identifier;
  if (entry->identifierRepeat > 1) id += "-" + std::to_string(entry->identifierRepeat);
  htmlPage->TopicBegin(entry->name, entry->helpNumber, id);
}

void HtmlPageFree() {
  htmlPage = nullptr;
  page.reset();
}
