#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "preview/sheet.h"

// Sheets drawn into a PDF by a module of their own, quillo-pdf.so: the
// drawing of render.h, linked with cairo, FreeType and fontconfig. A
// program that draws only now and then (quillo, for --pdf) loads it when it
// draws: linked with those libraries, it would load them, and some twenty
// more, at every start, which costs a manual's run 3 % more instructions
// on 10 MB of help text. The module keeps no state of the program's: what
// it needs comes through here, and it never ends the process itself.

struct PdfDocumentSettings {
  Paper paper;
  PrinterModel model;  // whose typefaces are loaded
  // The PDF's information, UTF-8. An empty date: the time of the
  // writing.
  const char* title;
  const char* creator;
  const char* date;
  // Called when memory runs out inside the module; it must not return.
  void (*outOfMemory)();
};

class PdfDocument {
 public:
  virtual ~PdfDocument() = default;
  // Loads the typefaces; false with the reason in Error() (a font that is
  // not installed, and its Debian package).
  virtual bool LoadFaces() = 0;
  // Begins the PDF on stream, which stays the caller's; after LoadFaces.
  virtual void Open(std::FILE* stream) = 0;
  // A page: the sheet, and count links on it (to pages added before it or
  // to itself). False once a write has failed.
  virtual bool AddSheet(const Sheet& sheet, const SheetLink* links, size_t count) = 0;
  // A bookmark behind the others: its text (UTF-8) opens sheet (from 1) at
  // top points from its top edge.
  virtual void AddBookmark(const char* text, int64_t sheet, double top) = 0;
  // Writes the rest of the PDF and flushes the stream; false when a write
  // failed.
  virtual bool Finish() = 0;
  virtual const char* Error() const = 0;
};

// The module's one entry point, found by its name.
extern "C" PdfDocument* QuilloPdfDocumentCreate(const PdfDocumentSettings* settings);
constexpr char PDF_DOCUMENT_CREATE[] = "QuilloPdfDocumentCreate";

constexpr char PDF_MODULE_NAME[] = "quillo-pdf.so";
// Where an installed program finds the module, from its own directory.
constexpr char PDF_MODULE_SHARED_DIRECTORY[] = "../libexec/quillo/";

// Loads the module from programDirectory, or else from
// PDF_MODULE_SHARED_DIRECTORY there, and makes a document with settings
// (read then). Null, with the reason in *error, when neither place has a
// module that loads.
std::unique_ptr<PdfDocument> PdfDocumentLoad(const std::string& programDirectory,
                                             const PdfDocumentSettings& settings,
                                             std::string* error);
