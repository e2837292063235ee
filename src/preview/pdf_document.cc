// The module quillo-pdf.so: PdfDocument over render.h's drawing.

#include "preview/pdf_document.h"

#include <memory>
#include <new>
#include <string>

#include "platform/out_of_memory.h"
#include "preview/document_info.h"
#include "preview/render.h"

namespace {

// The program's handler, which ends the process its own way.
void (*programOutOfMemory)() = nullptr;

void NewFailed() {
  OutOfMemory();
}

class CairoPdfDocument final : public PdfDocument {
 public:
  explicit CairoPdfDocument(const PdfDocumentSettings& settings)
      : paper_(settings.paper), model_(settings.model) {
    info_.title = settings.title;
    info_.creator = settings.creator;
    info_.date = settings.date;
  }

  bool LoadFaces() override { return typefaces_.Load(model_, &error_); }

  void Open(std::FILE* stream) override {
    writer_ = std::make_unique<PdfWriter>(stream, paper_, info_);
  }

  bool AddSheet(const Sheet& sheet, const SheetLink* links, size_t count) override {
    return writer_->AddSheet(sheet, typefaces_, links, count);
  }

  void AddBookmark(const char* text, int64_t sheet, double top) override {
    writer_->AddBookmark(text, sheet, top);
  }

  bool Finish() override { return writer_->Finish(); }

  const char* Error() const override { return error_.c_str(); }

 private:
  const Paper paper_;
  const PrinterModel model_;
  DocumentInfo info_;
  std::string error_;
  // The writer goes before the typefaces, whose fonts its surface uses.
  Typefaces typefaces_;
  std::unique_ptr<PdfWriter> writer_;
};

}  // namespace

// The module holds no copy of the platform layer's out-of-memory handling:
// running out of memory here, in an allocation of its own or in cairo's
// (render.cc), goes to the handler the program gave.
[[noreturn]] void OutOfMemory() {
  programOutOfMemory();
  __builtin_trap();  // a handler that returned
}

extern "C" __attribute__((visibility("default"))) PdfDocument* QuilloPdfDocumentCreate(
    const PdfDocumentSettings* settings) {
  programOutOfMemory = settings->outOfMemory;
  std::set_new_handler(NewFailed);
  return new CairoPdfDocument(*settings);
}
