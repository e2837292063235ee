#include "app/run.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/manual_output.h"
#include "app/run_output.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/created_files.h"
#include "platform/echoed.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "print/printer.h"

namespace {

// The page frame: 4 header and 2 footer lines on paper of 7.5 by 10.0
// inches at 10 characters and 6 lines per inch, with a left margin of 5:
// pages of 60 lines (54 body lines) and 70 columns.
constexpr int16_t HEADER_LINES = 4;
constexpr int16_t FOOTER_LINES = 2;
constexpr double PAPER_WIDTH = 7.5;
constexpr double PAPER_LENGTH = 10.0;
constexpr int16_t CHARS_PER_INCH = 10;
constexpr int16_t LINES_PER_INCH = 6;
constexpr int16_t LEFT_MARGIN = 5;

// The date and time line: bold and 10 cpi switched by the codes 0x02 and
// 0x1C, the date field, 35 blanks, the time field (64 bytes).
const char HEADER_DATE_LINE[] =
    "\x02\x1C~MMMM DDDD, YYYY~                                   ~hh:mm:ss~";
const char HEADER_LAST_LINE[] = "\x02 ";
const char FOOTER_LINE[] = "\x1CPage: ~####~";

// A title too long for its header line costs every page header its first
// three lines: it is stored behind an empty line, and the header's last
// line then empties the header.
void CheckTitle(const std::string& title, int count, char** words) {
  const auto width = static_cast<size_t>(static_cast<uint16_t>(printerState.lineWidth));
  if (title.size() < width) return;
  // The length as typed: the words and the blanks between them.
  size_t typed = 0;
  for (int i = 0; i < count; ++i) typed += std::strlen(words[i]) + 1;
  Warn(0, TEXT_TITLE_LONG, static_cast<uint64_t>(typed - 1), static_cast<uint64_t>(width - 2));
}

// A title typed in a UTF-8 terminal prints as code page 437: its first
// such character, and what the manual shows for it.
void CheckTitleText(const std::string& title) {
  size_t at, n;
  if (!Utf8TextFound(title.data(), title.size(), &at, &n)) return;
  std::string shown;
  Cp437AppendUtf8(title.data() + at, n, &shown);
  Warn(0, TEXT_TITLE_UTF8, title.substr(at, n), shown);
}

// The printer definition that name is, of those the program finds (the
// chosen one or another, beside the program or in ../share/quillo/); empty
// when it is none of them.
std::string DefinitionFileOf(const std::string& name, const std::string& programDirectory) {
  for (const char* letter : {"E", "H", "I"}) {
    const char* file = DefinitionFileName(letter);
    for (const std::string& directory :
         {programDirectory, programDirectory + SHARED_DEFINITION_DIRECTORY}) {
      if (SameFile(name, directory + file)) return directory + file;
    }
  }
  return "";
}

// How far into an existing output the check for help topics looks.
constexpr size_t TOPIC_CHECK_BYTES = 1 << 16;

// True when name is a regular file (links followed) whose first
// TOPIC_CHECK_BYTES bytes hold a topic line: "*B" at the start of the file
// or right after an LF. Nothing quillo writes has one, so only a help
// source (a user's own file, named by mistake) is caught. A file that
// cannot be read is not.
bool HoldsHelpTopics(const std::string& name) {
  if (!IsRegularFile(name)) return false;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<char> bytes(TOPIC_CHECK_BYTES);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  for (size_t i = 0; i + 1 < n; ++i) {
    if ((i == 0 || bytes[i - 1] == '\n') && bytes[i] == '*' && bytes[i + 1] == 'B') return true;
  }
  return false;
}

}  // namespace

void SourceDateEpochCheck() {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  int64_t seconds;
  if (value != nullptr && !ParseSourceDateEpoch(value, &seconds)) {
    std::fprintf(stderr, "Invalid SOURCE_DATE_EPOCH\nquillo: %s\n",
                 SourceDateEpochFault(value).c_str());
    ExitRunStatus(1);
  }
}

void RunBegin(const std::string& helpName, bool forPage) {
  inTopic = false;
  inPreamble = true;
  TopicIndexFree();
  runContext.helpName = helpName;
  WarningsStart(runContext.helpName, runContext.quiet, forPage);
  // The help file first: a command line whose help file does not open
  // (arguments shifted by one, a misspelt name) must not cost a file.
  if (!runContext.helpFile.Open(runContext.helpName)) {
    FatalExitWhy("\nInput help file not found\n",
                 ShownName(runContext.helpName) + ": " + std::strerror(errno));
  }
  runContext.helpFile.WatchWhileWaiting(ConsoleKeyDescriptor(), KeysWhileWaiting);
}

void CheckOutputs(const std::vector<const std::string*>& outputs,
                  const std::string& programDirectory) {
  for (const std::string* output : outputs) {
    if (SameFile(*output, runContext.helpName)) {
      FatalExitWhy("\nOutput file would overwrite the input file\n",
                   ShownName(*output) + " is the help file " + ShownName(runContext.helpName));
    }
  }
  for (const std::string* output : outputs) {
    const std::string definition = DefinitionFileOf(*output, programDirectory);
    if (!definition.empty()) {
      FatalExitWhy("\nOutput file would overwrite the printer definition file\n",
                   ShownName(*output) + " is the printer definition " + ShownName(definition));
    }
  }
  // One device may be named twice (two spellings of the null device).
  if (outputs.size() == 2) {
    const std::string& first = *outputs[0];
    const std::string& second = *outputs[1];
    const bool device = FileExists(first) && !IsRegularFile(first);
    if (first == second || (SameFile(first, second) && !device)) {
      FatalExitWhy("\nBoth output files name the same file\n",
                   ShownName(first) + " and " + ShownName(second) + " are one file");
    }
  }
  for (const std::string* output : outputs) {
    if (HoldsHelpTopics(*output)) {
      const std::string message =
          "\nOutput file " + ShownName(*output) + " holds help topics; it is not overwritten\n";
      FatalExit(message.c_str());
    }
  }
}

std::string TitleWordsWhole(const std::string& helpName, int count, char** words) {
  std::string title;
  for (int i = 0; i < count; ++i) title += (i == 0 ? "" : " ") + std::string(words[i]);
  if (title.empty()) title = PathName(helpName);
  return title;
}

std::string TitleOfWords(int count, char** words) {
  std::string title;
  for (int i = 0; i < count && title.size() < TITLE_MAX; ++i) {
    title += words[i];
    title += ' ';
  }
  if (title.size() > TITLE_MAX) title.resize(TITLE_MAX);
  return title;
}

void StartRun(const std::string& programDirectory, int count, char** operands) {
  ConsoleStart();
  SourceDateEpochCheck();

  runContext.includeName = operands[1];
  runContext.manualName = operands[2];
  RunBegin(operands[0]);
  CheckOutputs({&runContext.includeName, &runContext.manualName}, programDirectory);

  // The definition before any output: one that is missing or cannot be
  // read costs nothing. The outputs are written beside their names, which
  // nothing touches until both are complete (OutputsPlace).
  PageDefinitionLoad(programDirectory, operands[3]);
  if (!runContext.includeFile.Create(runContext.includeName)) {
    const int error = errno;
    runContext.helpFile.Close();
    FatalExitWhy("\nInput header file name not found\n",
                 ShownName(runContext.includeName) + ": " + std::strerror(error));
  }
  if (PrinterOpen(CHARS_PER_INCH, LINES_PER_INCH, runContext.manualName.c_str()) == -1) {
    ExitRunStatus(255);  // printer control has said why
  }
  // After PrinterOpen, which resets the margins, and before the first
  // header line, since a line takes the margin when it is added.
  PrinterSetLayout('L', LEFT_MARGIN);

  const std::string title = TitleOfWords(count - RUN_FILES, operands + RUN_FILES);
  TitleCheck(title, count - RUN_FILES, operands + RUN_FILES);
  PageFrameDefine(title);
}

void PageDefinitionLoad(const std::string& programDirectory, const char* letter) {
  if (letter == nullptr) {
    PrinterLoadPlain(HEADER_LINES, FOOTER_LINES, PAPER_LENGTH, PAPER_WIDTH);
    return;
  }
  const std::string definitionPath = DefinitionPath(programDirectory, DefinitionFileName(letter));
  // Where neither place has the definition, the message names the first;
  // the second follows it.
  const std::string shared =
      programDirectory + SHARED_DEFINITION_DIRECTORY + DefinitionFileName(letter);
  if (!FileExists(definitionPath) && definitionPath != shared) {
    PrinterLoadFailNote("quillo: also looked in " + ShownName(shared));
  }
  PrinterLoad(HEADER_LINES, FOOTER_LINES, PAPER_LENGTH, PAPER_WIDTH, definitionPath.c_str());
}

void TitleCheck(const std::string& title, int count, char** words) {
  CheckTitle(title, count, words);
  CheckTitleText(title);
}

void PageFrameOpenPlain() {
  PageDefinitionLoad("", nullptr);
  PageFrameOpenNoFile();
}

void PageFrameOpenNoFile() {
  PrinterOpen(CHARS_PER_INCH, LINES_PER_INCH, nullptr);
  PrinterSetLayout('L', LEFT_MARGIN);
}

void PageFrameDefine(const std::string& title) {
  AreaAddLine(AREA_HEADER, HEADER_DATE_LINE);
  AreaAddLine(AREA_HEADER, " ");
  AreaAddLineCentred(AREA_HEADER, title.c_str());
  AreaAddLine(AREA_HEADER, HEADER_LAST_LINE);
  AreaAddLineCentred(AREA_FOOTER, FOOTER_LINE);
}

void FinishRun() {
  WarningsFinish();
  IndexPrint();  // the manual output's end, with the index pages
  PrinterClose();
  PrinterRelease();
  OutputsPlace();
}

void RunStateReset() {
  inTopic = false;
  inPreamble = true;
  TopicIndexFree();
  runContext.helpFile.Close();
  runContext.includeFile.Discard();
  std::memset(runContext.line, 0, sizeof runContext.line);
  runContext.helpName.clear();
  runContext.includeName.clear();
  runContext.manualName.clear();
  runContext.lineNumber = 0;
  runContext.quiet = false;
  runContext.checkOnly = false;
  runContext.readFailure.clear();
  AbortRunHookSet(nullptr);
  RunOutputSet(&ManualOutputOfRun());
  ManualOutputOfRun().Reset();
  CreatedFilesForget();
}
