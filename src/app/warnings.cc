#include "app/warnings.h"

#include <cstdio>

namespace {

std::string helpFileName;
bool warningsQuiet = false;
uint64_t warningCount = 0;
// The line of each kind's last warning, so that a line gets one of a kind.
uint64_t lastLine[WARNING_KINDS];

}  // namespace

void WarningsStart(const std::string& helpName, bool quiet) {
  helpFileName = helpName;
  warningsQuiet = quiet;
  warningCount = 0;
  for (uint64_t& line : lastLine) line = 0;
}

bool WarningCounted(uint64_t line, WarningKind kind) {
  if (line != 0 && lastLine[kind] == line) return false;
  lastLine[kind] = line;
  ++warningCount;
  return !warningsQuiet && warningCount <= WARNINGS_SHOWN_MAX;
}

void WarningShow(uint64_t line, const std::string& text) {
  std::fflush(stdout);
  if (line == 0) {
    std::fprintf(stderr, "quillo: warning: %s\n", text.c_str());
  } else {
    std::fprintf(stderr, "%s:%llu: warning: %s\n", helpFileName.c_str(),
                 static_cast<unsigned long long>(line), text.c_str());
  }
}

void WarningsFinish() {
  if (warningsQuiet || warningCount <= WARNINGS_SHOWN_MAX) return;
  const uint64_t more = warningCount - WARNINGS_SHOWN_MAX;
  std::fprintf(stderr, "quillo: warning: %s: %llu more warning%s not shown\n", helpFileName.c_str(),
               static_cast<unsigned long long>(more), more == 1 ? "" : "s");
}

uint64_t WarningCount() {
  return warningCount;
}

namespace {

// The two hexadecimal digits of a byte.
std::string HexDigits(unsigned char byte) {
  static const char DIGITS[] = "0123456789ABCDEF";
  return {DIGITS[byte >> 4], DIGITS[byte & 0xF]};
}

}  // namespace

std::string WarningQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    quoted += byte < 0x20 || byte == 0x7F ? "\\x" + HexDigits(byte) : std::string(1, c);
  }
  return quoted + "\"";
}

std::string WarningHex(unsigned char byte) {
  return "0x" + HexDigits(byte);
}
