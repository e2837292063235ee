#include "app/pdf_run.h"

#include <cstdio>

#include "app/run_state.h"

#ifdef QUILLO_PDF

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "app/manual_output.h"
#include "app/pdf_output.h"
#include "app/run.h"
#include "app/scanner.h"
#include "app/warnings.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/echoed.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/out_of_memory.h"
#include "preview/document_info.h"
#include "preview/pdf_document.h"
#include "print/printer.h"

namespace {

// The PDF while it is written; the record of the files the run made holds
// the address of its stream.
FileReplacement pdfFile;
std::string pdfName;
// Never destroyed: at the exit of a failed run its stream is closed and
// gone, and a document destroyed unfinished would finish itself on it.
PdfDocument* document = nullptr;
std::unique_ptr<PdfOutput> pdfOutput;

// True when name may be replaced by a PDF: it is no regular file, or one
// that begins as a PDF does ("%PDF-"), or one of the process's own
// descriptors (written through, not replaced). A file that cannot be read
// is left to the writing to fail on.
bool ReplaceableByPdf(const std::string& name) {
  if (OutputDescriptorOf(name) >= 0 || !IsRegularFile(name)) return true;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return true;
  char start[5];
  const size_t n = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return n == sizeof start && std::memcmp(start, "%PDF-", sizeof start) == 0;
}

// The PDF's title: the title words whole, one blank between two, or
// else the help file's name without its directory; code page 437, as the
// page header prints it, shown as UTF-8.
std::string DocumentTitle(const PdfRunSettings& settings) {
  const std::string words = TitleWordsWhole(settings.helpName, settings.count, settings.words);
  std::string title;
  Cp437AppendUtf8(words.data(), words.size(), &title);
  return title;
}

// The rest of the PDF written, the file closed and put in place; a failed
// write ends the run ("Error writing <name>: <reason>", status 1).
void PdfFinish() {
  const bool written = document->Finish();
  if (!FileReplacementFinish(&pdfFile, written)) FileErrorExit("Error writing", pdfName, errno);
}

}  // namespace

void PdfRun(const PdfRunSettings& settings) {
  ConsoleStart();
  SourceDateEpochCheck();
  // As in the manual's run: the help file first, then the checks, and the
  // definition, the drawing and its fonts before the PDF is made.
  RunBegin(settings.helpName);
  pdfName = settings.pdfName;
  CheckOutputs({&pdfName}, settings.programDirectory);
  if (!ReplaceableByPdf(pdfName)) {
    const std::string message =
        "\nOutput file " + ShownName(pdfName) + " is not a PDF; it is not overwritten\n";
    FatalExit(message.c_str());
  }
  const bool sequences = !settings.printer.empty();
  PageDefinitionLoad(settings.programDirectory, sequences ? settings.printer.c_str() : nullptr);
  const PrinterModel model = PrinterModelOf(sequences ? &printerDefinition : nullptr);
  const Paper paper = settings.a4 ? PAPER_A4 : PAPER_LETTER;

  const std::string title = DocumentTitle(settings);
  const std::string creator = std::string("quillo ") + QUILLO_VERSION;
  const std::string date = SourceDocumentDate();
  const PdfDocumentSettings documentSettings{paper,           model,        title.c_str(),
                                             creator.c_str(), date.c_str(), OutOfMemory};
  std::string error;
  document = PdfDocumentLoad(settings.programDirectory, documentSettings, &error).release();
  if (document == nullptr) {
    std::fprintf(stderr, "quillo: --pdf cannot load its drawing: %s\n", error.c_str());
    ExitRunStatus(2);
  }
  if (!document->LoadFaces()) {
    std::fprintf(stderr, "quillo: --pdf: %s\n", document->Error());
    ExitRunStatus(1);
  }

  pdfOutput = std::make_unique<PdfOutput>(document, paper, model,
                                          sequences ? &printerDefinition : nullptr, pdfName);
  pdfOutput->SinkSet();
  PageFrameOpenNoFile();
  const std::string pageTitle = TitleOfWords(settings.count, settings.words);
  TitleCheck(pageTitle, settings.count, settings.words);
  PageFrameDefine(pageTitle);

  if (!FileReplacementOpen(pdfName, &pdfFile)) FileErrorExit("Error writing", pdfName, errno);
  document->Open(pdfFile.stream);
  ManualOutputPlacesSet(pdfOutput.get());
  // An Esc keeps the pages drawn so far, as the manual keeps those printed.
  AbortRunHookSet(PdfFinish);

  ScanHelpFile();
  WarningsFinish();
  IndexPrint();
  PrinterRelease();
  PdfFinish();
  ExitRun();
}

#else

// Never reached: without cairo, the command line refuses --pdf.
void PdfRun(const PdfRunSettings&) {
  ExitRunStatus(2);
}

#endif
