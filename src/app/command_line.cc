#include "app/command_line.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/html_run.h"
#include "app/run_state.h"
#include "app/scanner.h"
#include "app/topic_index.h"
#include "app/warnings.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/created_files.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/out_of_memory.h"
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

constexpr int ARGUMENTS_NEEDED = 5;  // the program name and four arguments

// The date and time line: bold and 10 cpi switched by the codes 0x02 and
// 0x1C, the date field, 35 blanks, the time field (64 bytes).
const char HEADER_DATE_LINE[] =
    "\x02\x1C~MMMM DDDD, YYYY~                                   ~hh:mm:ss~";
const char HEADER_LAST_LINE[] = "\x02 ";
const char FOOTER_LINE[] = "\x1CPage: ~####~";

const char* const USAGE_TEXT[] = {
    "\n",
    "USAGE:\n",
    "   QUILLO <input file> <output file 1> <output file 2> <printer> <text>\n",
    "      <input file>..... TCXL ASCII help file\n",
    "      <output file 1>.. include file for program with help identifiers\n",
    "      <output file 2>.. program documentation manual\n",
    "      <printer>........ (E)pson (I)BM PRO (H)ewlet Packerd Laser Jet\n",
    "      <text>........... Page header text\n\n",
    "   QUILLO myprog.asc myprog.h myprog.doc E MY PROGRAM DOCUMENTATION Ver 2.1\n\n",
    "AUTHOR:\n",
    "   quillo, a documentation generator for TCXL help files.\n",
    "   Written and kept by the quillo authors.\n",
    "   Report problems and ideas on the project's issue tracker.\n",
    "\n",
    "NOTICE: (Version 1.01)\n",
    "   quillo is free software, released under the MIT licence.\n",
    "   You may use, copy, change and pass it on, with or without\n",
    "   changes, as long as the copyright notice and the licence\n",
    "   text go with it. It comes WITHOUT ANY WARRANTY, to the\n",
    "   extent permitted by law; see the LICENSE file for details.\n",
    "   Copyright (c) 2026 The quillo authors.\n",
};

// Follows the usage screen, for --help and too few arguments alike.
const char OPTIONS_TEXT[] =
    "\n"
    "OPTIONS (before <input file>):\n"
    "   --check <help file>...  report what the help files' manual and include\n"
    "                           file would not show as written; write nothing\n"
    "   --html <page> <input file> <text>\n"
    "                           write the help as one web page (HTML), with\n"
    "                           <text> as its title; no include file, no manual\n"
    "   --quiet                 run without warnings\n"
    "   --help                  show this screen\n"
    "   --version               show the version\n"
    "   --                      end of the options\n";

#ifndef QUILLO_VERSION
#define QUILLO_VERSION "1.01"
#endif
const char VERSION_TEXT[] = "quillo " QUILLO_VERSION "\n";

// The command line's options, before its file names.
struct Options {
  bool check = false;
  bool html = false;
  bool quiet = false;
  int first = 1;  // the first argument that is not an option
};

// Options stand first; a first argument that is not one of them is a file
// name, and "--" ends them. --help and --version end the process.
Options OptionsOf(int argc, char** argv) {
  Options options;
  for (; options.first < argc; ++options.first) {
    const std::string argument = argv[options.first];
    if (argument == "--") {
      ++options.first;
      break;
    }
    if (argument == "--check") {
      options.check = true;
    } else if (argument == "--html") {
      options.html = true;
    } else if (argument == "--quiet") {
      options.quiet = true;
    } else if (argument == "--help") {
      ShowUsage();
    } else if (argument == "--version") {
      std::fputs(VERSION_TEXT, stdout);
      ExitRun();
    } else {
      break;
    }
  }
  return options;
}

// The usage screen and the options on standard output, then the status.
[[noreturn]] void UsageExit(int status) {
  for (const char* line : USAGE_TEXT) std::fputs(line, stdout);
  std::fputs(OPTIONS_TEXT, stdout);
  ExitRunStatus(status);
}

// --check: each help file read to its end as a run would read it, with
// the page composed and dropped; no file is written and no definition
// read. 0: no warnings; 1: warnings; 2: a file could not be read.
[[noreturn]] void CheckHelpFiles(int count, char** names, bool quiet) {
  if (count == 0) UsageExit(2);
  int status = 0;
  for (int i = 0; i < count; ++i) {
    RunStateReset();
    runContext.checkOnly = true;
    runContext.helpName = names[i];
    if (!runContext.helpFile.Open(runContext.helpName)) {
      std::fprintf(stderr, "quillo: %s: %s\n", names[i], std::strerror(errno));
      status = 2;
      continue;
    }
    WarningsStart(runContext.helpName, quiet);
    PrinterLoadPlain(HEADER_LINES, FOOTER_LINES, PAPER_LENGTH, PAPER_WIDTH);
    PrinterOpen(CHARS_PER_INCH, LINES_PER_INCH, nullptr);
    PrinterSetLayout('L', LEFT_MARGIN);
    ScanHelpFile();
    WarningsFinish();
    if (!runContext.readFailure.empty()) {
      std::fprintf(stderr, "quillo: %s: %s\n", names[i], runContext.readFailure.c_str());
      status = 2;
    } else if (WarningCount() != 0 && status == 0) {
      status = 1;
    }
    PrinterRelease();
  }
  RunStateReset();
  ExitRunStatus(status);
}

// A title too long for its header line costs every page header its first
// three lines: it is stored behind an empty line, and the header's last
// line then empties the header.
void CheckTitle(const std::string& title, int argc, char** argv) {
  const auto width = static_cast<size_t>(static_cast<uint16_t>(printerState.lineWidth));
  if (title.size() < width) return;
  // The length as typed: the words and the blanks between them.
  size_t typed = 0;
  for (int i = ARGUMENTS_NEEDED; i < argc; ++i) typed += std::strlen(argv[i]) + 1;
  Warn(0, WARN_TITLE_LONG, [&] {
    return "the title has " + std::to_string(typed - 1) +
           " characters: every page header loses its date, time and title lines (a title of " +
           std::to_string(width - 2) + " characters keeps them)";
  });
}

// True when name is one of the printer definitions the program finds, the
// chosen one or another: beside the program or in ../share/quillo/.
bool IsDefinitionFile(const std::string& name, const std::string& programDirectory) {
  for (const char* letter : {"E", "H", "I"}) {
    const char* file = DefinitionFileName(letter);
    for (const std::string& directory :
         {programDirectory, programDirectory + SHARED_DEFINITION_DIRECTORY}) {
      if (SameFile(name, directory + file)) return true;
    }
  }
  return false;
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

void CheckSourceDateEpoch() {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  int64_t seconds;
  if (value != nullptr && !ParseSourceDateEpoch(value, &seconds)) {
    std::fprintf(stderr, "Invalid SOURCE_DATE_EPOCH\n");
    ExitRunStatus(1);
  }
}

}  // namespace

void RunBegin(const std::string& helpName) {
  inTopic = false;
  inPreamble = true;
  TopicIndexFree();
  runContext.helpName = helpName;
  WarningsStart(runContext.helpName, runContext.quiet);
  // The help file first: a command line whose help file does not open
  // (arguments shifted by one, a misspelt name) must not cost a file.
  if (!runContext.helpFile.Open(runContext.helpName)) {
    FatalExit("\nInput help file not found\n");
  }
  runContext.helpFile.WatchWhileWaiting(ConsoleKeyDescriptor(), KeysWhileWaiting);
}

void CheckOutputs(const std::vector<const std::string*>& outputs,
                  const std::string& programDirectory) {
  for (const std::string* output : outputs) {
    if (SameFile(*output, runContext.helpName)) {
      FatalExit("\nOutput file would overwrite the input file\n");
    }
  }
  for (const std::string* output : outputs) {
    if (IsDefinitionFile(*output, programDirectory)) {
      FatalExit("\nOutput file would overwrite the printer definition file\n");
    }
  }
  // One device may be named twice (two spellings of the null device).
  if (outputs.size() == 2) {
    const std::string& first = *outputs[0];
    const std::string& second = *outputs[1];
    const bool device = FileExists(first) && !IsRegularFile(first);
    if (first == second || (SameFile(first, second) && !device)) {
      FatalExit("\nBoth output files name the same file\n");
    }
  }
  for (const std::string* output : outputs) {
    if (HoldsHelpTopics(*output)) {
      const std::string message =
          "\nOutput file " + *output + " holds help topics; it is not overwritten\n";
      FatalExit(message.c_str());
    }
  }
}

int QuilloMain(int argc, char** argv) {
  // Before anything is opened: a closed standard descriptor must not be
  // taken by an output, and a signal from the first moment on must leave
  // nothing of the run's.
  StandardDescriptorsOpen();
  PlatformCatchExits();
  OutOfMemoryStart();
  OutOfMemorySetHandler(RunOutOfMemory);
  const Options options = OptionsOf(argc, argv);
  if (options.check && options.html) UsageExit(2);
  if (options.check) CheckHelpFiles(argc - options.first, argv + options.first, options.quiet);
  if (options.html) {
    // The page and the help file, then the title words.
    const int count = argc - options.first;
    if (count < 2) UsageExit(2);
    char** operands = argv + options.first;
    runContext.quiet = options.quiet;
    HtmlRun(operands[0], operands[1], count - 2, operands + 2, ProgramDirectory(argv[0]));
  }
  // The run sees the program's name and the arguments after the options.
  std::vector<char*> arguments(argv + options.first, argv + argc);
  arguments.insert(arguments.begin(), argv[0]);
  arguments.push_back(nullptr);
  runContext.quiet = options.quiet;
  StartRun(static_cast<int>(arguments.size() - 1), arguments.data());
  ScanHelpFile();
  FinishRun();
  ExitRun();
}

std::string TitleOf(int argc, char** argv) {
  return TitleOfWords(argc - ARGUMENTS_NEEDED, argv + ARGUMENTS_NEEDED);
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

void StartRun(int argc, char** argv) {
  ConsoleStart();
  if (argc < ARGUMENTS_NEEDED) ShowUsage();
  CheckSourceDateEpoch();

  runContext.includeName = argv[2];
  runContext.manualName = argv[3];
  RunBegin(argv[1]);
  const std::string programDirectory = ProgramDirectory(argv[0]);
  const std::string definitionPath = DefinitionPath(programDirectory, DefinitionFileName(argv[4]));
  CheckOutputs({&runContext.includeName, &runContext.manualName}, programDirectory);

  // The definition before any output: one that is missing or cannot be
  // read costs nothing. The outputs are written beside their names, which
  // nothing touches until both are complete (OutputsPlace).
  PrinterLoad(HEADER_LINES, FOOTER_LINES, PAPER_LENGTH, PAPER_WIDTH, definitionPath.c_str());
  if (!runContext.includeFile.Create(runContext.includeName)) {
    runContext.helpFile.Close();
    FatalExit("\nInput header file name not found\n");
  }
  if (PrinterOpen(CHARS_PER_INCH, LINES_PER_INCH, runContext.manualName.c_str()) == -1) {
    ExitRunStatus(255);  // printer control has said why
  }
  // After PrinterOpen, which resets the margins, and before the first
  // header line, since a line takes the margin when it is added.
  PrinterSetLayout('L', LEFT_MARGIN);

  const std::string title = TitleOf(argc, argv);
  CheckTitle(title, argc, argv);
  PageFrameDefine(title);
}

void PageFrameDefine(const std::string& title) {
  AreaAddLine(AREA_HEADER, HEADER_DATE_LINE);
  AreaAddLine(AREA_HEADER, " ");
  AreaAddLineCentred(AREA_HEADER, title.c_str());
  AreaAddLine(AREA_HEADER, HEADER_LAST_LINE);
  AreaAddLineCentred(AREA_FOOTER, FOOTER_LINE);
}

void ShowUsage() {
  UsageExit(0);
}

void FinishRun() {
  WarningsFinish();
  IndexPrint();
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
  HtmlPageFree();
  CreatedFilesForget();
}
