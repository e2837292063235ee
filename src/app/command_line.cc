#include "app/command_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/run_state.h"
#include "app/scanner.h"
#include "app/topic_index.h"
#include "platform/clock.h"
#include "platform/console.h"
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

// Nothing is deleted or opened before these checks pass, so a mistyped
// command line cannot destroy the input or a printer definition.
void CheckOutputNames(const std::string& helpName, const std::string& definitionPath) {
  const std::string& include = runContext.includeName;
  const std::string& manual = runContext.manualName;
  if (SameExistingFile(include, helpName) || SameExistingFile(manual, helpName)) {
    FatalExit("\nOutput file would overwrite the input file\n");
  }
  if (SameExistingFile(include, definitionPath) || SameExistingFile(manual, definitionPath)) {
    FatalExit("\nOutput file would overwrite the printer definition file\n");
  }
  if (include == manual || (SameExistingFile(include, manual) && IsRegularFile(include))) {
    FatalExit("\nBoth output files name the same file\n");
  }
}

void CheckSourceDateEpoch() {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  int64_t seconds;
  if (value != nullptr && !ParseSourceDateEpoch(value, &seconds)) {
    std::fprintf(stderr, "Invalid SOURCE_DATE_EPOCH\n");
    PlatformExit(1);
  }
}

}  // namespace

int QuilloMain(int argc, char** argv) {
  StartRun(argc, argv);
  ScanHelpFile();
  FinishRun();
  ExitRun();
}

const char* DefinitionFileName(const char* printer) {
  switch (printer[0]) {
    case 'E':
      return "EPSON.PRT";
    case 'H':
      return "HPLJSII.PRT";
    default:
      return "IBMPRO.PRT";
  }
}

std::string DefinitionPath(const std::string& programDirectory, const char* fileName) {
  std::string own = programDirectory + fileName;
  if (FileExists(own)) return own;
  std::string shared = programDirectory + "../share/quillo/" + fileName;
  if (FileExists(shared)) return shared;
  return own;
}

std::string TitleOf(int argc, char** argv) {
  std::string title;
  for (int i = ARGUMENTS_NEEDED; i < argc && title.size() < TITLE_MAX; ++i) {
    title += argv[i];
    title += ' ';
  }
  if (title.size() > TITLE_MAX) title.resize(TITLE_MAX);
  return title;
}

void StartRun(int argc, char** argv) {
  ConsoleStart();
  if (argc < ARGUMENTS_NEEDED) ShowUsage();
  CheckSourceDateEpoch();

  inTopic = false;
  inPreamble = true;
  TopicIndexFree();

  runContext.helpName = argv[1];
  runContext.includeName = argv[2];
  runContext.manualName = argv[3];
  const std::string definitionPath =
      DefinitionPath(ProgramDirectory(argv[0]), DefinitionFileName(argv[4]));
  CheckOutputNames(runContext.helpName, definitionPath);

  // Both outputs go before anything is opened, so a run that fails later
  // leaves neither behind. Only regular files are deleted: the manual may
  // be a printer device.
  DeleteRegularFile(runContext.includeName);
  DeleteRegularFile(runContext.manualName);

  if (!runContext.helpFile.Open(runContext.helpName)) {
    FatalExit("\nInput help file not found\n");
  }
  if (!runContext.includeFile.Create(runContext.includeName)) {
    runContext.helpFile.Close();
    FatalExit("\nInput header file name not found\n");
  }

  PrinterLoad(HEADER_LINES, FOOTER_LINES, PAPER_LENGTH, PAPER_WIDTH, definitionPath.c_str());
  if (PrinterOpen(CHARS_PER_INCH, LINES_PER_INCH, runContext.manualName.c_str()) == -1) {
    ExitRunStatus(255);  // printer control has said why
  }
  // After PrinterOpen, which resets the margins, and before the first
  // header line, since a line takes the margin when it is added.
  PrinterSetLayout('L', LEFT_MARGIN);

  PageFrameDefine(TitleOf(argc, argv));
}

void PageFrameDefine(const std::string& title) {
  AreaAddLine(AREA_HEADER, HEADER_DATE_LINE);
  AreaAddLine(AREA_HEADER, " ");
  AreaAddLineCentred(AREA_HEADER, title.c_str());
  AreaAddLine(AREA_HEADER, HEADER_LAST_LINE);
  AreaAddLineCentred(AREA_FOOTER, FOOTER_LINE);
}

void ShowUsage() {
  for (const char* line : USAGE_TEXT) std::fputs(line, stdout);
  ExitRun();
}

void FinishRun() {
  IndexPrint();
  PrinterClose();
  PrinterRelease();
}
