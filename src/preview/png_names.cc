#include "preview/png_names.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace {

constexpr const char* NAME_START = "page-";
constexpr const char* NAME_END = ".png";
// The page number is written with three digits at least.
constexpr size_t DIGITS_MIN = 3;
// No manual has a page of a number longer than this.
constexpr size_t DIGITS_MAX = 18;

}  // namespace

std::string PreviewPngName(const std::string& directory, int64_t page) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%03lld%s", NAME_START, static_cast<long long>(page),
                NAME_END);
  if (directory.empty() || IsPathSeparator(directory.back())) return directory + name;
  return directory + "/" + name;
}

int64_t PngNamePage(const std::string& fileName) {
  const size_t start = std::strlen(NAME_START);
  const size_t end = std::strlen(NAME_END);
  if (fileName.size() < start + DIGITS_MIN + end || fileName.compare(0, start, NAME_START) != 0 ||
      fileName.compare(fileName.size() - end, end, NAME_END) != 0) {
    return 0;
  }
  const std::string digits = fileName.substr(start, fileName.size() - start - end);
  // Zeros only fill the number up to three digits.
  if (digits.size() > DIGITS_MAX || (digits.size() > DIGITS_MIN && digits[0] == '0')) return 0;
  int64_t page = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    page = page * 10 + (c - '0');
  }
  return page;
}
