/*
 * Cuts a path after its last separator, so directory and name joined give the path back unchanged.
 */
#include <string>

#include "platform/files.h"

namespace {

// The position after the last separator: where the name part begins.
size_t NameStart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) start = i + 1;
  }
  return start;
}

}  // namespace

std::string PathDirectory(const std::string& path) {
  return path.substr(0, NameStart(path));
}

std::string PathName(const std::string& path) {
  return path.substr(NameStart(path));
}

std::string PathExtension(const std::string& path) {
  const size_t name = NameStart(path);
  const size_t dot = path.rfind('.');
  // A dot in the directory part does not count: "a.b/c" has no extension, "a/b.c" gives ".c".
  if (dot == std::string::npos || dot < name) return std::string();
  return path.substr(dot);
}
