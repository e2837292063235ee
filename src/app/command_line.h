#pragma once

#include <string>
#include <vector>

// The program's command line:
//   quillo [--quiet] <input file> <output file 1> <output file 2> <printer> [text...]
//   quillo [--quiet] --check <help file>...
//   quillo [--quiet] --html <page> [--lang <code>] <input file> [text...]
//   quillo [--quiet] --pdf <pdf> [--printer <printer>] [--paper letter|a4] <input file> [text...]
//   quillo --help | --version
// The options stand first, before the file names; --quiet may also stand
// among the run's files before the printer letter; "--" ends the options.

// The runs a command line asks for.
enum class Mode { RUN, CHECK, HTML, PDF };

// The run's files: the help file, the two outputs and the printer letter.
constexpr int RUN_FILES = 4;

// The command line, its options taken out: the mode, the file it writes
// (--html: the page; --pdf: the PDF), the options' values and the operands (the run: help file,
// include file, manual, printer letter, title words; --check: help files;
// --html and --pdf: help file, title words).
struct Command {
  Mode mode = Mode::RUN;
  bool quiet = false;
  std::string output;
  std::string language = "en";
  std::string printer;  // --printer: the letter as the run takes it; empty: none
  bool a4 = false;      // --paper a4
  std::vector<char*> operands;
};

// The command line of argc arguments, the program's name first. An
// unknown option, or one where it does not belong, ends the process
// (UsageError); --help and --version end it with their screens.
Command CommandOf(int argc, char** argv);

// The usage screen and the options on standard output, then the status (1
// and "quillo: write error: <reason>" when they cannot be written).
[[noreturn]] void UsageExit(int status);

// A command line that asks for nothing quillo can do: "quillo: <what>" on
// standard error, the usage screen, status 2.
[[noreturn]] void UsageError(const std::string& what);
