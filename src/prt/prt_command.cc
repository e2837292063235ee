#include "prt/prt_command.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/files.h"
#include "print/definition.h"
#include "prt/definition_source.h"

#ifndef QUILLO_VERSION
#define QUILLO_VERSION "unknown"
#endif

namespace {

constexpr const char* USAGE_TEXT =
    "usage: quillo-prt compile SOURCE OUT\n"
    "       quillo-prt dump FILE\n"
    "       quillo-prt check FILE\n"
    "\n"
    "  compile  translate the definition source SOURCE into the 1012-byte\n"
    "           printer definition file OUT\n"
    "  dump     print the printer definition file FILE as source text\n"
    "  check    tell whether FILE is a valid printer definition (status 0 or 1)\n";

void ReportError(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

// Reads at most limit bytes of path into *bytes (all of it when limit is 0).
// Returns false with *error set to the system's text on failure.
bool FileRead(const std::string& path, size_t limit, std::string* bytes, std::string* error) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  char block[4096];
  while (limit == 0 || bytes->size() < limit) {
    size_t want = sizeof block;
    if (limit != 0 && limit - bytes->size() < want) want = limit - bytes->size();
    const size_t got = std::fread(block, 1, want, file);
    bytes->append(block, got);
    if (got < want) break;
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    *error = std::strerror(readErrno != 0 ? readErrno : EIO);
    return false;
  }
  return true;
}

// Writes bytes to path in one piece (platform/file_replacement.h): a
// failure never leaves a cut file, or a file of its own, behind. False,
// with the reason, when it fails.
bool FileReplace(const std::string& path, const std::string& bytes, std::string* error) {
  FileReplacement file;
  errno = 0;
  if (!FileReplacementOpen(path, &file)) {
    *error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.stream) == bytes.size() &&
                       std::fflush(file.stream) == 0;
  if (!FileReplacementFinish(&file, written)) {
    *error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

int CommandCompile(const std::string& source, const std::string& out) {
  // Two names for one file: writing would destroy the source. A device
  // may be named twice under two spellings, as quillo allows.
  if (source == out || (!IsCharacterDevice(out) && SameFile(source, out))) {
    ReportError(out + ": is the source file itself; nothing written");
    return 1;
  }
  std::string text;
  std::string error;
  if (!FileRead(source, 0, &text, &error)) {
    ReportError(source + ": cannot read: " + error);
    return 1;
  }
  PrinterDefinition definition;
  std::vector<SourceError> errors;
  long errorCount = 0;
  if (!DefinitionSourceParse(text, &definition, &errors, &errorCount)) {
    for (const SourceError& e : errors) {
      ReportError(source + ":" + std::to_string(e.line) + ": " + e.message);
    }
    const long more = errorCount - static_cast<long>(errors.size());
    if (more > 0) {
      ReportError(source + ": " + std::to_string(more) +
                  (more == 1 ? " more error not shown" : " more errors not shown"));
    }
    return 1;
  }
  uint8_t image[DEFINITION_SIZE];
  DefinitionEncode(definition, image);
  if (!FileReplace(out, std::string(reinterpret_cast<const char*>(image), DEFINITION_SIZE),
                   &error)) {
    ReportError(out + ": cannot write: " + error);
    return 1;
  }
  return 0;
}

// The faults that make a decoded definition unusable, one text each.
std::vector<std::string> LengthFaults(const PrinterDefinition& definition) {
  std::vector<std::string> faults;
  for (int n = 1; n <= CODE_PAIR_COUNT; ++n) {
    const CodePair& pair = definition.codePairs[n - 1];
    const int16_t lengths[2] = {pair.onLength, pair.offLength};
    const char* names[2] = {"on-length", "off-length"};
    for (int s = 0; s < 2; ++s) {
      if (!SequenceLengthValid(lengths[s])) {
        faults.push_back("entry " + std::to_string(n) + " " + names[s] + " " +
                         std::to_string(lengths[s]) + " lies outside 0 to 32");
      }
    }
  }
  return faults;
}

std::string ShortText(size_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes") + ", fewer than " +
         std::to_string(DEFINITION_SIZE);
}

// How much of a file is read to tell whether it begins as a definition
// source does: enough for any comment at the top of a source.
constexpr size_t SOURCE_START_MAX = 65536;

// True, with a message, when the file at path is a definition source given
// where a definition file belongs.
bool SourceGivenAsDefinition(const std::string& path, const std::string& bytes) {
  // The bytes read so far, or, when the file goes on, its beginning read
  // again (a pipe's bytes cannot be).
  std::string start = bytes;
  std::string error;
  if (start.size() > DEFINITION_SIZE && IsRegularFile(path)) {
    start.clear();
    if (!FileRead(path, SOURCE_START_MAX, &start, &error)) start = bytes;
  }
  if (!DefinitionSourceBegins(start)) return false;
  ReportError("quillo-prt: " + path +
              " is a definition source: compile it with quillo-prt compile");
  return true;
}

// Reads and decodes the definition file at path as the loader takes it.
// A file that cannot be read, that is too short or that has a length
// outside 0 to 32 is reported ("<path>: <verdict>: <fault>", the short
// verdict for a short file; a definition source is told as one) and gives
// false. *size is the number of bytes read: the first DEFINITION_SIZE and
// one more, to tell whether there are more.
bool DefinitionFileLoad(const std::string& path, const char* shortVerdict,
                        const char* lengthVerdict, PrinterDefinition* definition, size_t* size) {
  std::string bytes;
  std::string error;
  if (!FileRead(path, DEFINITION_SIZE + 1, &bytes, &error)) {
    ReportError(path + ": cannot read: " + error);
    return false;
  }
  *size = bytes.size();
  if (bytes.size() < DEFINITION_SIZE) {
    if (SourceGivenAsDefinition(path, bytes)) return false;
    ReportError(path + ": " + shortVerdict + ": " + ShortText(bytes.size()));
    return false;
  }
  DefinitionDecode(reinterpret_cast<const uint8_t*>(bytes.data()), definition);
  if (DefinitionLengthsValid(*definition)) return true;
  if (SourceGivenAsDefinition(path, bytes)) return false;
  for (const std::string& fault : LengthFaults(*definition)) {
    ReportError(path + ": " + lengthVerdict + ": " + fault);
  }
  return false;
}

int CommandDump(const std::string& path) {
  PrinterDefinition definition;
  size_t size;
  if (!DefinitionFileLoad(path, "not a printer definition", "cannot dump", &definition, &size)) {
    return 1;
  }
  const std::string text = DefinitionSourceWrite(definition);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    ReportError(std::string("quillo-prt: error writing standard output: ") + std::strerror(errno));
    return 1;
  }
  return 0;
}

int CommandCheck(const std::string& path) {
  const char* const INVALID = "invalid printer definition";
  PrinterDefinition definition;
  size_t size;
  if (!DefinitionFileLoad(path, INVALID, INVALID, &definition, &size)) return 1;
  std::printf("%s: valid printer definition%s\n", path.c_str(),
              size > DEFINITION_SIZE ? " (bytes after the first 1012 are ignored)" : "");
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int PrtRun(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::fputs(USAGE_TEXT, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("quillo-prt %s\n", QUILLO_VERSION);
    return 0;
  }
  if (args.size() == 3 && args[0] == "compile") return CommandCompile(args[1], args[2]);
  if (args.size() == 2 && args[0] == "dump") return CommandDump(args[1]);
  if (args.size() == 2 && args[0] == "check") return CommandCheck(args[1]);
  std::fputs(USAGE_TEXT, stderr);
  return 2;
}
