#include "preview/png_names.h"

#include <cstdio>

#include "platform/files.h"

namespace {

constexpr const char* NAME_START = "page-";
constexpr const char* NAME_END = ".png";

}  // namespace

std::string PreviewPngName(const std::string& directory, long page) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%03ld%s", NAME_START, page, NAME_END);
  if (directory.empty() || IsPathSeparator(directory.back())) return directory + name;
  return directory + "/" + name;
}
