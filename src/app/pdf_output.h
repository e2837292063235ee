#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/manual_output.h"
#include "preview/code_reader.h"
#include "preview/pdf_document.h"
#include "preview/sheet.h"

// The PDF output: the manual's pages, composed by the manual output through
// printer control exactly as for a manual file, taken from printer
// control's bytes page by page (its output's sink) and read as
// quillo-preview reads a manual, then drawn into a PDF
// (preview/pdf_document.h). Each topic gets a bookmark at its title, the
// index one at its first page, and each index row is a link to its topic's
// title. Only the current page's places and each title's place are kept.
class PdfOutput final : public ManualPlaces {
 public:
  // document: where the sheets go (opened before the first page ends);
  // definition: the printer whose sequences the bytes hold, null for the
  // bare codes; name: the PDF's, for a failed write ("Error writing
  // <name>: <reason>", status 1).
  PdfOutput(PdfDocument* document, const Paper& paper, PrinterModel model,
            const PrinterDefinition* definition, const std::string& name);
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  // Printer control's output sink that hands this output the pages
  // (print/output.h); set it before the output is opened.
  void SinkSet();

  void TitlePlaced(uint32_t topic, const TopicRecord& record, int64_t page, int16_t line) override;
  void IndexRowPlaced(uint32_t topic, int64_t page, int16_t line) override;

  // The sheets drawn so far.
  int64_t Sheets() const { return summary_.sheets; }

 private:
  // A place on a page not drawn yet: a title (topic's, text its bookmark)
  // or an index row that leads to topic's title.
  struct Mark {
    int64_t page;
    int16_t line;
    uint32_t topic;
    bool title;
    std::string text;
  };
  // Where a title was drawn.
  struct Place {
    int64_t sheet;
    double top;
  };

  static void Take(void* context, const unsigned char* bytes, size_t count);
  bool SheetDone(const Sheet& sheet);

  PdfDocument* document_;
  std::string name_;
  const bool sequences_;  // the bytes hold a printer's sequences
  CodeReader reader_;
  SheetSummary summary_;
  SheetSink sink_;
  SheetPrinter printer_;
  std::vector<Mark> marks_;
  std::vector<Place> titles_;  // by topic
  bool indexMarked_ = false;
  std::vector<SheetLink> links_;  // of the sheet being drawn
};

// A topic's bookmark: its title as the manual prints it, without the
// blanks at the ends of the name and the padding of the help number's
// field, code page 437 as UTF-8 and the control codes left out: "Main Menu
// (1)".
std::string BookmarkText(const TopicRecord& record);
