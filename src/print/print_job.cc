#include "print/print_job.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/c_strings.h"
#include "platform/created_files.h"
#include "platform/exit.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "print/area.h"
#include "print/definition.h"
#include "print/device_output.h"
#include "print/output.h"
#include "print/page.h"
#include "print/print_fail.h"
#include "print/printer_state.h"
#include "print/template_fields.h"

namespace {

// The manual's file, while it is written and until it is put in place.
FileReplacement outputFile;

// A line for standard error after the message of a load that fails.
std::string loadFailNote;

// Truncates toward zero; a value outside the 16-bit range (never reached
// with sane paper sizes) becomes 0 instead of undefined behaviour.
int16_t TruncateToInt16(double value) {
  // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
  if (!(value > -32769.0 && value < 32768.0)) return 0;
  return static_cast<int16_t>(value);
}

bool IsPrintFileName(const char* path) {
  const std::string extension = PathExtension(path);
  const char* prn = ".PRN";
  // The length includes the dot; checking it first keeps the loop below within the extension.
  if (extension.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (AsciiUpper(extension[i]) != prn[i]) return false;
  }
  return true;
}

std::string Formatted(const char* prefix, const char* path) {
  return std::string(prefix) + path;
}

// The load's page frame: paper, header and footer sizes, fresh areas and
// the date and time snapshot.
void PageFrameLoad(int16_t headerSize, int16_t footerSize, double paperLength, double paperWidth) {
  PrinterState& s = printerState;
  s.paperWidth = paperWidth;
  s.paperLength = paperLength;
  s.headerSize = headerSize;
  s.footerSize = footerSize;
  // A repeated load frees the earlier areas, which would leak once the pointer is overwritten.
  if (s.areas != nullptr) PrinterRelease();
  s.areas = static_cast<AreaTable*>(PrinterAllocZero(sizeof(AreaTable)));
  CaptureDateTime();
}

}  // namespace

void PrinterLoadFailNote(const std::string& note) {
  loadFailNote = note;
}

void PrinterLoad(int16_t headerSize, int16_t footerSize, double paperLength, double paperWidth,
                 const char* path) {
  std::string message;
  bool withError = true;  // the system's reason follows the message
  switch (DefinitionFileRead(path, &printerDefinition)) {
    case DefinitionRead::DECODED:
      PageFrameLoad(headerSize, footerSize, paperLength, paperWidth);
      return;
    case DefinitionRead::NOT_OPENED:
      message = Formatted("Unable to open Printer Definition File ", path);
      break;
    case DefinitionRead::NOT_READ:
      message = Formatted("Unable to read Printer Definition File ", path);
      break;
    case DefinitionRead::TOO_SHORT:
      // A file that simply ends too soon has no system error to report.
      message = Formatted("Unable to read Printer Definition File ", path) + ": shorter than " +
                std::to_string(DEFINITION_SIZE) + " bytes";
      withError = false;
      break;
    case DefinitionRead::BAD_LENGTHS:
      message = Formatted("Invalid Printer Definition File ", path);
      withError = false;
      break;
  }
  if (withError) {
    std::perror(message.c_str());
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  if (!loadFailNote.empty()) std::fprintf(stderr, "%s\n", loadFailNote.c_str());
  PlatformExit(PRINTER_EXIT_STATUS);
}

void PrinterLoadPlain(int16_t headerSize, int16_t footerSize, double paperLength,
                      double paperWidth) {
  // All lengths become 0, so a control code that selects an entry sends an empty sequence.
  printerDefinition = PrinterDefinition{};
  PageFrameLoad(headerSize, footerSize, paperLength, paperWidth);
}

int16_t PrinterOpen(int16_t cpi, int16_t lpi, const char* path) {
  PrinterState& s = printerState;
  OutputBegin();
  s.output = nullptr;
  // Without a file, the pages go to the sink, if any (print/output.h),
  // with the printer's sequences when it asks for them.
  s.isDevice = path == nullptr && outputSink.sequences ? 1 : 0;
  if (path != nullptr) {
    // A regular file's pages go to a new file beside it, which takes its
    // name at PrinterPlace; a failed run removes it.
    if (!FileReplacementOpen(path, &outputFile, &s.output)) {
      std::perror(Formatted("Can't open specified device or file -- ", path).c_str());
      return -1;
    }
    // Printer control collects the bytes itself (print/output.h), and they
    // reach the stream whichever way the process exits.
    std::setvbuf(s.output, nullptr, _IONBF, 0);
    OutputFlushAtExit();
    outputName = path;
    s.isDevice = StreamIsCharDevice(s.output) || IsPrintFileName(path) ? 1 : 0;
  }

  s.pageWidth = TruncateToInt16((s.paperWidth - WIDTH_ALLOWANCE) * cpi);
  s.pageLength = TruncateToInt16(s.paperLength * lpi);
  std::memset(s.attributeOn, 0, sizeof s.attributeOn);
  s.bodyCapacity = static_cast<int16_t>(s.pageLength - s.footerSize - s.headerSize);
  s.topGap = 1;
  s.pageNumber = 1;
  s.headerCount = 0;
  s.footerCount = 0;
  s.leftMargin = 0;
  s.lineWidth = s.pageWidth;

  SendControl(CTL_INIT);
  SendControl(lpi == 8 ? CTL_LPI8 : CTL_LPI6);
  SendControl(cpi == 12 ? CTL_CPI12 : cpi == 17 ? CTL_CPI17 : CTL_CPI10);
  BodyClear();
  return 0;
}

void PrinterClose() {
  if (printerState.output == nullptr) return;
  PagePrint();
  AreaClear(AREA_HEADER);
  AreaClear(AREA_FOOTER);
  PrinterCloseAsItIs();
}

void PrinterCloseAsItIs() {
  std::FILE* output = printerState.output;
  if (output == nullptr) return;
  OutputFlush();
  int error = OutputWritten();
  if (error == 0 && (std::ferror(output) != 0 || std::fflush(output) != 0)) {
    error = errno != 0 ? errno : EIO;
  }
  errno = error;
  if (!FileReplacementClose(&outputFile, error == 0)) {
    OutputFailWriting(errno != 0 ? errno : EIO);
  }
}

void PrinterPlace() {
  if (!FileReplacementPlace(&outputFile)) OutputFailWriting(errno != 0 ? errno : EIO);
}

std::string PrinterOutputWritten() {
  return outputFile.temporary.empty() ? outputFile.target : outputFile.temporary;
}

void PrinterRelease() {
  if (printerState.areas != nullptr) {
    AreaClear(AREA_HEADER);
    AreaClear(AREA_BODY);
    AreaClear(AREA_FOOTER);
    std::free(printerState.areas);
    printerState.areas = nullptr;
  }
  AreaPoolRelease();
}

int16_t PrinterWriteRaw(const char* text) {
  // Bytes collected earlier must reach the stream before text; this happens even when text is
  // empty.
  OutputFlush();
  const size_t n = std::strlen(text);
  if (n == 0) return 0;
  return OutputWriteNow(text, n) ? 0 : -1;
}

void PrinterStateReset() {
  PrinterRelease();
  PrinterRecordReset();
  OutputReset();
  printerDefinition = PrinterDefinition{};
  dateTimeSnapshot = DateTimeSnapshot{};
  outputFile.target.clear();
  outputFile.temporary.clear();
  loadFailNote.clear();
  CreatedFilesForget();
}
