#pragma once

#include <string>
#include <vector>

#include "preview/sheet.h"

// quillo-preview's command line and run.

struct PreviewOptions {
  std::string printer;     // --printer: the letter as quillo takes it
  std::string definition;  // --definition: a definition file's path
  Paper paper = PAPER_LETTER;
  std::string pngDirectory;  // --png: pictures instead of a PDF
  int dpi = 100;
  std::string manual;
  std::string pdf;
  bool help = false;
  bool version = false;
};

// Reads the arguments after the program's name into *options; false with
// the reason in *error for a wrong command line.
bool PreviewParse(const std::vector<std::string>& args, PreviewOptions* options,
                  std::string* error);

// The definition file that quillo reads for printer letter: its first
// character chooses EPSON.PRT (E), HPLJSII.PRT (H) or IBMPRO.PRT (any
// other), looked for in programDirectory, then in ../share/quillo/ from
// there; the first path when neither has it.
std::string PreviewDefinitionPath(const std::string& programDirectory, const std::string& letter);

// The whole program; returns its exit status or ends the process.
int PreviewMain(int argc, char** argv);
