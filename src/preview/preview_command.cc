#include "preview/preview_command.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "preview/code_reader.h"
#include "preview/document_info.h"
#include "preview/png_names.h"
#include "preview/render.h"
#include "print/definition.h"

#ifndef QUILLO_VERSION
// Used when the build defines no version; --version then prints this word.
#define QUILLO_VERSION "unknown"
#endif

namespace {

constexpr const char* PROGRAM = "quillo-preview";
constexpr int DPI_MIN = 10;
constexpr int DPI_MAX = 600;

constexpr const char* USAGE =
    "usage: quillo-preview [--printer E|I|H | --definition FILE] [--paper letter|a4]\n"
    "                      MANUAL OUT.pdf\n"
    "       quillo-preview [--printer E|I|H | --definition FILE] [--paper letter|a4]\n"
    "                      --png DIR [--dpi N] MANUAL\n"
    "       quillo-preview --help | --version\n";

constexpr const char* HELP =
    "\n"
    "Shows a manual that quillo wrote as the printer would print it: a PDF with\n"
    "one page per manual page, or with --png one picture per page\n"
    "(DIR/page-001.png, ...) at N dots per inch (default 100).\n"
    "\n"
    "  --printer E|I|H     the manual holds the printer sequences of this\n"
    "                      printer, as quillo chose its definition file\n"
    "  --definition FILE   ... of this printer definition file\n"
    "  --paper letter|a4   the sheet (default letter)\n"
    "\n"
    "A manual written without printer sequences needs neither option.\n";

constexpr uint8_t FORM_FEED = 0x0C;
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Does not return, so callers go on without a return of their own: the failing cases of
// DefinitionLoad do not fall into one another because of it.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
  PlatformExit(1);
}

std::string SystemError(int error) {
  return std::strerror(error);
}

// The whole file; false with errno set when it cannot be read.
bool FileRead(const std::string& name, std::vector<uint8_t>* data) {
  // The bytes are appended to data, which therefore has to be empty on entry to hold just this
  // file; on a read error it keeps what was read before it.
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0)
    data->insert(data->end(), block, block + n);
  // A count of 0 ends the loop both at the end of the file and on an error; only ferror tells them
  // apart. errno is saved next because fclose may change it before the caller reports it.
  const bool read = !std::ferror(file);
  const int error = errno;
  std::fclose(file);
  errno = error;
  return read;
}

// True when the file begins with prefix (and can be read).
bool FileBeginsWith(const std::string& name, const uint8_t* prefix, size_t size) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> start(size);
  // A file shorter than the prefix gives a short count and so false, before any bytes are
  // compared.
  const bool same = std::fread(start.data(), 1, size, file) == size &&
                    std::memcmp(start.data(), prefix, size) == 0;
  std::fclose(file);
  return same;
}

bool IsPdf(const uint8_t* data, size_t size) {
  // The size is tested first so that a manual of under five bytes is not read past its end.
  return size >= 5 && std::memcmp(data, "%PDF-", 5) == 0;
}

// The definition's bytes and no more, whatever the file holds after them.
void DefinitionLoad(const std::string& path, PrinterDefinition* definition) {
  // Returns only when the definition is decoded; all other results end the run. The first two
  // messages take their reason from errno, so nothing that may change it belongs between the read
  // and them.
  switch (DefinitionFileRead(path.c_str(), definition)) {
    case DefinitionRead::DECODED:
      return;
    case DefinitionRead::NOT_OPENED:
    case DefinitionRead::NOT_READ:
      Fail("printer definition " + path + ": " + SystemError(errno));
    case DefinitionRead::TOO_SHORT:
      Fail(path + " is not a printer definition: shorter than " + std::to_string(DEFINITION_SIZE) +
           " bytes");
    case DefinitionRead::BAD_LENGTHS:
      Fail(path + " is not a printer definition: a sequence length lies outside 0 to " +
           std::to_string(SEQUENCE_MAX));
  }
}

// The output must not be the manual, and only a file of the kind written
// (a PDF, a PNG) is replaced; a character device is written, not replaced.
void OutputCheck(const std::string& manual, const std::string& output, const uint8_t* signature,
                 size_t signatureSize, const char* kind) {
  // The order of the checks matters. A name that does not exist yet, or a character device, passes
  // without a look at its content. Pipes and directories are refused before FileBeginsWith, since
  // opening a pipe to read could wait for a writer.
  if (SameFile(manual, output)) {
    Fail(output + " is the manual " + manual + " itself; name another file for the " + kind);
  }
  if (!FileExists(output) || IsCharacterDevice(output)) return;
  if (!IsRegularFile(output)) {
    Fail(output + " is not a regular file (a pipe, a directory); write the " + kind + " to a file");
  }
  // An existing file that is empty, shorter than the signature or unreadable is refused as well,
  // because FileBeginsWith is false for it.
  if (!FileBeginsWith(output, signature, signatureSize)) {
    Fail(output + " exists and is not a " + kind + " file; it is left as it is");
  }
}

// Removes from directory the pictures that an earlier preview left of
// pages beyond lastPage, so that the directory holds one manual's pages:
// the names that PreviewPngName gives such pages, of regular files (not
// links) that begin as a PNG does, never the manual. Anything else under
// such a name stays. False, with a message, when the directory cannot be
// read or a picture cannot be removed.
bool OldPicturesRemove(const std::string& directory, int64_t lastPage, const std::string& manual) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) {
    std::fprintf(stderr, "%s: cannot read %s to remove the pictures of an earlier preview: %s\n",
                 PROGRAM, directory.c_str(), SystemError(errno).c_str());
    return false;
  }
  std::vector<int64_t> pages;
  while (const dirent* entry = readdir(listing)) {
    const int64_t page = PngNamePage(entry->d_name);
    if (page > lastPage) pages.push_back(page);
  }
  closedir(listing);
  std::sort(pages.begin(), pages.end());
  bool removed = true;
  for (const int64_t page : pages) {
    const std::string name = PreviewPngName(directory, page);
    struct stat status;
    if (lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || SameFile(manual, name) ||
        !FileBeginsWith(name, PNG_SIGNATURE, sizeof PNG_SIGNATURE)) {
      continue;
    }
    if (unlink(name.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot remove %s, a picture of an earlier preview: %s\n", PROGRAM,
                   name.c_str(), SystemError(errno).c_str());
      removed = false;
    }
  }
  return removed;
}

// One output file in the making, written in one piece
// (platform/file_replacement.h).
class OutputFile {
 public:
  explicit OutputFile(const std::string& name) : name_(name) {
    // Failure ends the run here, so an OutputFile that exists has an open stream. Its user must
    // call Commit once, after the last write.
    if (!FileReplacementOpen(name_, &file_))
      Fail("cannot write " + name_ + ": " + SystemError(errno));
  }

  std::FILE* stream() const { return file_.stream; }

  // Fails the run when the writing did (written false) or the file cannot
  // be closed or put in place.
  void Commit(bool written) {
    // Called even when written is false, so that the replacement is told of the failure; errno is
    // read straight after it for the message.
    if (!FileReplacementFinish(&file_, written)) {
      Fail("cannot write " + name_ + ": " + SystemError(errno));
    }
  }

 private:
  std::string name_;
  FileReplacement file_;
};

// Leaves *paper as it was when the value is refused. Only A4 has a second spelling: "Letter" is
// refused.
bool ParsePaper(const std::string& value, Paper* paper) {
  if (value == "letter") {
    *paper = PAPER_LETTER;
  } else if (value == "a4" || value == "A4") {
    *paper = PAPER_A4;
  } else {
    return false;
  }
  return true;
}

bool ParseDpi(const std::string& value, int* dpi) {
  // The limit of four characters keeps the number at 9999 or less, so the sum below cannot
  // overflow. Leading zeros count towards it: "0100" gives 100, "00100" is refused.
  if (value.empty() || value.size() > 4) return false;
  int number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number < DPI_MIN || number > DPI_MAX) return false;
  *dpi = number;
  return true;
}

// The PDF's information: the title line of the manual's page header, or
// the manual's file name; the time SOURCE_DATE_EPOCH gives, so that a PDF
// can be made again byte for byte, or none (the time of the writing).
DocumentInfo PdfInfo(const std::string& manual, CodeReader reader) {
  DocumentInfo info;
  info.title = ManualTitle(&reader);
  if (info.title.empty()) info.title = PathName(manual);
  info.creator = std::string(PROGRAM) + " " + QUILLO_VERSION;
  info.date = SourceDocumentDate();
  return info;
}

// A SOURCE_DATE_EPOCH that is set must be valid before a PDF is written.
void SourceDateEpochCheck() {
  const char* sourceDate = std::getenv("SOURCE_DATE_EPOCH");
  int64_t seconds;
  if (sourceDate != nullptr && !ParseSourceDateEpoch(sourceDate, &seconds)) {
    Fail(SourceDateEpochFault(sourceDate));
  }
}

std::string Plural(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Works in two steps: the loop takes the arguments in any order, then the checks after it judge
// the combination. Options are stored as they are met, so a repeated one overwrites the earlier
// value, and after a false result *options may be partly filled.
bool PreviewParse(const std::vector<std::string>& args, PreviewOptions* options,
                  std::string* error) {
  std::vector<std::string> operands;
  bool dpiGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--") {
      // Everything after "--" is an operand, which lets a manual have a name that begins with two
      // dashes.
      operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    // A single dash does not make an option: "-" and "-x" are taken as file names.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--help") {
      options->help = true;
      continue;
    }
    if (arg == "--version") {
      options->version = true;
      continue;
    }
    std::string value;
    const size_t equals = arg.find('=');
    // Splits at the first equals sign, so "--dpi=150" becomes "--dpi" and "150", and
    // "--definition=a=b" names the file "a=b". The options without a value were compared before
    // this, so "--help=x" ends as an unknown option.
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    } else if (arg == "--printer" || arg == "--definition" || arg == "--paper" || arg == "--png" ||
               arg == "--dpi") {
      // The next argument is the value whatever it looks like: "--png --dpi" names a directory
      // "--dpi". Advancing i keeps the loop from reading it again as an argument.
      if (i + 1 == args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (arg == "--printer") {
      if (value.empty()) {
        *error = "--printer needs a printer letter";
        return false;
      }
      options->printer = value;
    } else if (arg == "--definition") {
      if (value.empty()) {
        *error = "--definition needs a file";
        return false;
      }
      options->definition = value;
    } else if (arg == "--paper") {
      if (!ParsePaper(value, &options->paper)) {
        *error = "--paper is letter or a4, not '" + value + "'";
        return false;
      }
    } else if (arg == "--png") {
      if (value.empty()) {
        *error = "--png needs a directory";
        return false;
      }
      options->pngDirectory = value;
    } else if (arg == "--dpi") {
      if (!ParseDpi(value, &options->dpi)) {
        *error = "--dpi is a whole number from " + std::to_string(DPI_MIN) + " to " +
                 std::to_string(DPI_MAX) + ", not '" + value + "'";
        return false;
      }
      dpiGiven = true;
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  // Help and version need no operands, so the checks below are passed over. An error met in the
  // loop still wins: "--help --bogus" fails.
  if (options->help || options->version) return true;
  if (!options->printer.empty() && !options->definition.empty()) {
    *error = "--printer and --definition both name the definition; give one";
    return false;
  }
  // Needs the flag of its own, because the value in options->dpi does not show whether it was
  // given or is the default.
  if (dpiGiven && options->pngDirectory.empty()) {
    *error = "--dpi goes with --png";
    return false;
  }
  // With --png the directory takes the place of the output operand, so the manual stands alone;
  // otherwise the second operand is the PDF.
  const size_t wanted = options->pngDirectory.empty() ? 2 : 1;
  if (operands.size() != wanted) {
    if (operands.size() > wanted) {
      *error = wanted == 2 ? "too many files: give the manual and the PDF file"
                           : "too many files: with --png DIR give the manual alone";
    } else {
      *error =
          wanted == 2 ? "give the manual and the PDF file" : "give the manual (with --png DIR)";
    }
    return false;
  }
  options->manual = operands[0];
  if (wanted == 2) options->pdf = operands[1];
  return true;
}

std::string PreviewDefinitionPath(const std::string& programDirectory, const std::string& letter) {
  // The letter as quillo reads it, and the definition found where quillo
  // finds it.
  return DefinitionPath(programDirectory, DefinitionFileName(letter.c_str()));
}

int PreviewMain(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  PreviewOptions options;
  std::string error;
  if (!PreviewParse(args, &options, &error)) {
    std::fprintf(stderr, "%s: %s\n%s", PROGRAM, error.c_str(), USAGE);
    return 2;
  }
  if (options.help) {
    std::printf("%s%s", USAGE, HELP);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", PROGRAM, QUILLO_VERSION);
    return 0;
  }

  const bool png = !options.pngDirectory.empty();
  if (!png) SourceDateEpochCheck();

  const std::string& manual = options.manual;
  std::vector<uint8_t> data;
  if (!FileRead(manual, &data)) Fail(manual + ": " + SystemError(errno));
  if (data.empty()) Fail(manual + " is empty: not a manual");
  if (IsPdf(data.data(), data.size())) Fail(manual + " is a PDF file, not a manual");

  std::string definitionPath = options.definition;
  if (!options.printer.empty()) {
    definitionPath = PreviewDefinitionPath(ProgramDirectory(argv[0]), options.printer);
  }
  // A manual without printer sequences needs no definition, even when one
  // is named.
  const bool bare = ManualHasBareCodes(data.data(), data.size());
  PrinterDefinition definition;
  if (!bare && !definitionPath.empty()) DefinitionLoad(definitionPath, &definition);
  if (!bare && definitionPath.empty()) {
    Fail(manual +
         " does not begin as a manual without printer sequences does; for a manual written "
         "for a printer, name the printer with --printer E, I or H (or --definition FILE)");
  }
  if (!bare) {
    const CodePair& initialise = definition.codePairs[0];
    const size_t length = static_cast<size_t>(initialise.onLength);
    if (length > data.size() || std::memcmp(data.data(), initialise.onBytes, length) != 0) {
      Fail(manual + " does not begin with the initialise sequence of " + definitionPath +
           ": not a manual written for that printer");
    }
  }
  // The manual's sequences tell which printer prints it.
  const PrinterModel model = PrinterModelOf(bare ? nullptr : &definition);
  auto reader = [&]() {
    return bare ? CodeReader(data.data(), data.size())
                : CodeReader(data.data(), data.size(), &definition);
  };

  // A first pass finds what is wrong with the manual before any output is
  // touched.
  CodeReader firstReader = reader();
  const SheetSummary summary =
      SheetsCompose(&firstReader, options.paper, model, [](const Sheet&) { return true; });
  if (summary.strayNul) {
    Fail(manual + " holds a NUL byte at offset " + std::to_string(summary.strayNulOffset) +
         " outside any printer sequence: not a manual");
  }
  if (summary.sheets == 0) Fail(manual + " holds no pages");

  if (png) {
    for (long page = 1; page <= summary.sheets; ++page) {
      OutputCheck(manual, PreviewPngName(options.pngDirectory, page), PNG_SIGNATURE,
                  sizeof PNG_SIGNATURE, "PNG");
    }
  } else {
    OutputCheck(manual, options.pdf, reinterpret_cast<const uint8_t*>("%PDF-"), 5, "PDF");
  }

  Typefaces typefaces;
  if (!typefaces.Load(model, &error)) Fail(error);

  CodeReader drawReader = reader();
  int status = 0;
  if (png) {
    long page = 0;
    SheetsCompose(&drawReader, options.paper, model, [&](const Sheet& sheet) {
      OutputFile file(PreviewPngName(options.pngDirectory, ++page));
      file.Commit(PngWrite(file.stream(), sheet, options.paper, options.dpi, typefaces));
      return true;
    });
    if (!OldPicturesRemove(options.pngDirectory, summary.sheets, manual)) status = 1;
  } else {
    OutputFile file(options.pdf);
    bool written = true;
    {
      PdfWriter writer(file.stream(), options.paper, PdfInfo(manual, reader()));
      SheetsCompose(&drawReader, options.paper, model, [&](const Sheet& sheet) {
        written = writer.AddSheet(sheet, typefaces);
        return written;
      });
      written = written && writer.Finish();
    }
    file.Commit(written);
  }

  // quillo ends every page, the last one too, with a form feed; a manual
  // that does not end so was cut short, by a disk that filled up or a copy
  // that stopped.
  if (data.back() != FORM_FEED) {
    std::fprintf(stderr, "%s: warning: %s ends inside page %ld: it looks cut short\n", PROGRAM,
                 manual.c_str(), summary.formFeeds + 1);
  }
  if (summary.cutRows > 0) {
    std::fprintf(stderr, "%s: %s past the end of the sheet cut off\n", PROGRAM,
                 Plural(summary.cutRows, "row", "rows").c_str());
  }
  if (summary.cutCharacters > 0) {
    std::fprintf(stderr, "%s: %s past the right edge of the sheet cut off\n", PROGRAM,
                 Plural(summary.cutCharacters, "character", "characters").c_str());
  }
  if (summary.skippedCommands > 0) {
    std::fprintf(stderr, "%s: %s not in the printer definition skipped\n", PROGRAM,
                 Plural(summary.skippedCommands, "printer command", "printer commands").c_str());
  }
  return status;
}
