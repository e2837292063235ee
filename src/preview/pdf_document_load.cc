#include <dlfcn.h>

#include <string>

#include "platform/files.h"
#include "preview/pdf_document.h"

std::unique_ptr<PdfDocument> PdfDocumentLoad(const std::string& programDirectory,
                                             const PdfDocumentSettings& settings,
                                             std::string* error) {
  std::string path = programDirectory + PDF_MODULE_NAME;
  if (!FileExists(path)) {
    const std::string shared = programDirectory + PDF_MODULE_SHARED_DIRECTORY + PDF_MODULE_NAME;
    if (!FileExists(shared)) {
      *error = "neither " + path + " nor " + shared + " exists";
      return nullptr;
    }
    path = shared;
  }
  // A name without a directory would be looked for on the library path.
  if (path.find('/') == std::string::npos) path = "./" + path;
  // The module stays loaded until the process ends: cairo keeps its fonts
  // and caches until then.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    *error = dlerror();
    return nullptr;
  }
  const auto create =
      reinterpret_cast<decltype(&QuilloPdfDocumentCreate)>(dlsym(module, PDF_DOCUMENT_CREATE));
  if (create == nullptr) {
    *error = path + " has no " + PDF_DOCUMENT_CREATE;
    return nullptr;
  }
  return std::unique_ptr<PdfDocument>(create(&settings));
}
