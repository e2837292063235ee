#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "platform/echoed.h"

namespace {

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

// A build without cairo has no --pdf, and does not show it.
#ifdef QUILLO_PDF
constexpr bool PDF_BUILT = true;
#define PDF_OPTIONS_TEXT                                                           \
  "   --pdf <pdf> [--printer <printer>] [--paper letter|a4] <input file> <text>\n" \
  "                           write the manual as a PDF to read on screen, with\n" \
  "                           a bookmark per topic and a linked index; no\n"       \
  "                           include file, no manual (--printer: as that\n"       \
  "                           printer prints it; --paper: letter or a4)\n"
#else
constexpr bool PDF_BUILT = false;
#define PDF_OPTIONS_TEXT ""
#endif

// Follows the usage screen, for --help and too few arguments alike.
const char OPTIONS_TEXT[] =
    "\n"
    "OPTIONS (first, before <input file>):\n"
    "   --check <help file>...  report what the help files' manual and include\n"
    "                           file would not show as written; write nothing\n"
    "   --html <page> [--lang <code>] <input file> <text>\n"
    "                           write the help as one web page (HTML), with\n"
    "                           <text> as its title; no include file, no manual\n"
    "                           (--lang: the language tag of its text; en)\n" PDF_OPTIONS_TEXT
    "   --quiet                 run without warnings (in a run, also among the\n"
    "                           files before <printer>)\n"
    "   --help                  show this screen\n"
    "   --version               show the version\n"
    "   --                      end of the options\n";

const char VERSION_TEXT[] = "quillo " QUILLO_VERSION "\n";

// Ends the process once what it wrote to standard output is out: status,
// or 1 with "quillo: write error: <reason>" when it could not be written.
[[noreturn]] void StandardOutputExit(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "quillo: write error: %s\n", std::strerror(error));
    ExitRunStatus(1);
  }
  ExitRunStatus(status);
}

}  // namespace

// The usage screen and the options on standard output, then the status.
[[noreturn]] void UsageExit(int status) {
  for (const char* line : USAGE_TEXT) std::fputs(line, stdout);
  std::fputs(OPTIONS_TEXT, stdout);
  StandardOutputExit(status);
}

// A command line that asks for nothing quillo can do: "quillo: <what>" on
// standard error, the usage screen, status 2.
[[noreturn]] void UsageError(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "quillo: %s\n", what.c_str());
  UsageExit(2);
}

namespace {

// A language tag as the page takes it: letters, digits and hyphens.
bool IsLanguageTag(const char* tag) {
  if (*tag == '\0') return false;
  for (; *tag != '\0'; ++tag) {
    const char c = *tag;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) {
      return false;
    }
  }
  return true;
}

Mode ModeOf(const std::string& option) {
  return option == "--check" ? Mode::CHECK : option == "--html" ? Mode::HTML : Mode::PDF;
}

const char* ModeOption(Mode mode) {
  switch (mode) {
    case Mode::CHECK:
      return "--check";
    case Mode::HTML:
      return "--html";
    case Mode::PDF:
      return "--pdf";
    case Mode::RUN:
      break;
  }
  return "";
}

// The options but --quiet, which may also stand among the run's files.
const char* const OPTIONS[] = {"--check",   "--html",  "--lang", "--pdf",
                               "--printer", "--paper", "--help", "--version"};

// True for an argument that reads as an option: "-" and more.
bool LooksLikeOption(const char* argument) {
  return argument[0] == '-' && argument[1] != '\0';
}

}  // namespace

// The options stand first: a mode option (--check; --html with its page;
// --pdf with its PDF) and the other options, which end at the first
// operand or at "--". In a build without cairo, --pdf says so and ends
// the process.
// --help and --version end the process.
Command CommandOf(int argc, char** argv) {
  Command command;
  int i = 1;
  bool optionsEnded = false;
  for (; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--") {
      optionsEnded = true;
      ++i;
      break;
    }
    if (argument == "--check" || argument == "--html" || argument == "--pdf") {
      const Mode mode = ModeOf(argument);
      if (command.mode != Mode::RUN && command.mode != mode) {
        UsageError(std::string(ModeOption(std::min(mode, command.mode))) + " and " +
                   ModeOption(std::max(mode, command.mode)) + " are two runs: give one of them");
      }
      if (mode == Mode::PDF && !PDF_BUILT) {
        std::fputs("quillo: --pdf is not in this build (it needs cairo)\n", stderr);
        ExitRunStatus(2);
      }
      command.mode = mode;
      if (mode != Mode::CHECK) {
        // "--" first: the options end there, and a file may be named like one.
        if (i + 1 < argc && std::strcmp(argv[i + 1], "--") == 0) {
          optionsEnded = true;
          ++i;
        }
        if (i + 1 >= argc) {
          UsageError(mode == Mode::HTML ? "--html needs a page and a help file"
                                        : "--pdf needs a PDF file and a help file");
        }
        command.output = argv[++i];
        if (optionsEnded) {
          ++i;
          break;
        }
      }
    } else if (argument == "--printer") {
      if (command.mode != Mode::PDF) UsageError("--printer is an option of --pdf");
      if (i + 1 >= argc || argv[i + 1][0] == '\0') UsageError("--printer needs a printer letter");
      command.printer = argv[++i];
    } else if (argument == "--paper") {
      if (command.mode != Mode::PDF) UsageError("--paper is an option of --pdf");
      const std::string paper = i + 1 < argc ? argv[i + 1] : "";
      if (paper != "letter" && paper != "a4" && paper != "A4") {
        UsageError("--paper is letter or a4" +
                   (i + 1 < argc ? ", not " + EchoedWord(argv[i + 1]) : std::string()));
      }
      command.a4 = paper != "letter";
      ++i;
    } else if (argument == "--quiet") {
      command.quiet = true;
    } else if (argument == "--lang") {
      if (command.mode != Mode::HTML) UsageError("--lang is an option of --html");
      if (i + 1 >= argc || !IsLanguageTag(argv[i + 1])) {
        UsageError(std::string("--lang needs a language tag of letters, digits and hyphens") +
                   (i + 1 < argc ? ", not " + EchoedWord(argv[i + 1]) : ""));
      }
      command.language = argv[++i];
    } else if (argument == "--help") {
      UsageExit(0);
    } else if (argument == "--version") {
      std::fputs(VERSION_TEXT, stdout);
      StandardOutputExit(0);
    } else if (LooksLikeOption(argv[i])) {
      UsageError("unknown option " + EchoedOption(argument));
    } else {
      break;
    }
  }
  // The run's files: --quiet may stand among them, before the printer
  // letter; the title words after it are taken as they stand.
  for (; i < argc; ++i) {
    if (command.mode == Mode::RUN && !optionsEnded &&
        command.operands.size() < static_cast<size_t>(RUN_FILES)) {
      const std::string argument = argv[i];
      if (argument == "--") {
        optionsEnded = true;
        continue;
      }
      if (argument == "--quiet") {
        command.quiet = true;
        continue;
      }
      // The options of other modes are not the run's; the modes and the
      // options of every mode stand first.
      if (argument == "--lang") UsageError("--lang is an option of --html");
      if (argument == "--printer" || argument == "--paper") {
        UsageError(argument + " is an option of --pdf");
      }
      if (std::find(std::begin(OPTIONS), std::end(OPTIONS), argument) != std::end(OPTIONS)) {
        UsageError(argument + " stands first, before the files");
      }
      if (LooksLikeOption(argv[i])) UsageError("unknown option " + EchoedOption(argument));
    }
    command.operands.push_back(argv[i]);
  }
  return command;
}
