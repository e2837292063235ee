#include <string>

#include "platform/files.h"

std::string PathExtension(const std::string& path) {
  size_t name = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) name = i + 1;
  }
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name) return std::string();
  return path.substr(dot);
}
