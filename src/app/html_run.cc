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
#include "platform/created_files.h"
#include "platform/files.h"
#include "web/html_page.h"

HtmlPage* htmlPage = nullptr;

namespace {

std::unique_ptr<HtmlPage> page;

// The stream of the page's file while it is written; the record of the
// files the run made holds its address, to close it before the removal.
std::FILE* pageStream = nullptr;

// Writes the page and closes the stream; on failure the run ends with
// "Error writing <name>: <reason>", status 1, and the file the run made
// goes again.
void PageWriteAndClose(const std::string& name, const std::vector<uint32_t>& order) {
  bool written = page->Write(pageStream, order);
  int error = errno;
  std::FILE* stream = pageStream;
  pageStream = nullptr;
  CreatedFileDetach(&pageStream);
  if (std::fclose(stream) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) FileErrorExit("Error writing", name, error);
}

// The page goes to a file of its own beside the name (behind a symbolic
// link: beside the file it leads to), which takes the name's place once it
// is complete. A device, a fifo (anything that exists and is not a regular
// file) is written as it is.
void PageFileWrite(const std::string& name, const std::vector<uint32_t>& order) {
  if (IsCharacterDevice(name) || (FileExists(name) && !IsRegularFile(name))) {
    // It exists, so it is not made here and never removed.
    bool created;
    pageStream = FileCreate(name, &created);
    if (pageStream == nullptr) FileErrorExit("Error writing", name, errno);
    PageWriteAndClose(name, order);
    return;
  }
  const std::string target = NameWrittenThrough(name);
  std::string temporary;
  pageStream = TemporaryCreateBeside(target, &temporary);
  if (pageStream == nullptr) FileErrorExit("Error writing", name, errno);
  CreatedFileRecord(temporary.c_str(), &pageStream);
  PageWriteAndClose(name, order);
  if (!FileRenameOver(temporary, target)) FileErrorExit("Error writing", name, errno);
  CreatedFilesForget();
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
  inTopic = false;
  inPreamble = true;
  TopicIndexFree();
  runContext.helpName = helpName;
  WarningsStart(helpName, runContext.quiet);
  // As in the manual's run: the help file first, then the checks, and
  // nothing is made before the whole help file has been read.
  if (!runContext.helpFile.Open(helpName)) FatalExit("\nInput help file not found\n");
  if (SameFile(pageName, helpName)) FatalExit("\nOutput file would overwrite the input file\n");
  if (IsDefinitionFile(pageName, programDirectory)) {
    FatalExit("\nOutput file would overwrite the printer definition file\n");
  }
  if (HoldsHelpTopics(pageName)) {
    const std::string message =
        "\nOutput file " + pageName + " holds help topics; it is not overwritten\n";
    FatalExit(message.c_str());
  }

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
