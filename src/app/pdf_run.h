#pragma once

#include <string>

// The --pdf run: the manual as a PDF to read on screen, and nothing else.
//   quillo [--quiet] --pdf <pdf> [--printer <letter>] [--paper letter|a4]
//          <help file> [title words...]
// The help file is read as for the manual, and its pages are composed as
// for `quillo <help file> x.h x.doc <letter> <title words>` (without
// --printer, with the bare codes: every printer function shows); they are
// drawn into the PDF page by page, with a bookmark per topic and a linked
// index (pdf_output.h). No include file, no manual; a definition only for
// --printer.

struct PdfRunSettings {
  std::string pdfName;
  std::string printer;  // the printer letter; empty: the bare codes
  bool a4 = false;      // A4 sheets, not US Letter
  std::string helpName;
  int count = 0;  // title words
  char** words = nullptr;
  std::string programDirectory;  // where the definitions and the drawing lie
};

// The run. The PDF is refused, as an output of the manual's run is, when
// it names the help file or a printer definition or holds help topics, and
// when it is an existing regular file that is not a PDF; it is written
// beside its name as it goes and put in place when complete (a device is
// written directly). The Esc abort puts in place the pages drawn so far.
// (A build without cairo has no such run: its command line refuses --pdf.)
[[noreturn]] void PdfRun(const PdfRunSettings& settings);
