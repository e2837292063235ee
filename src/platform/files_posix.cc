#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

bool StreamIsCharDevice(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISCHR(info.st_mode);
}

void DeleteRegularFile(const std::string& name) {
  struct stat info;
  if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(name.c_str());
}

bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat infoA, infoB;
  return stat(a.c_str(), &infoA) == 0 && stat(b.c_str(), &infoB) == 0 &&
         infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

bool IsRegularFile(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileExists(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0;
}

bool IsPathSeparator(char c) {
  return c == '/';
}

std::string ProgramDirectory(const char* argv0) {
  std::string path;
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    if (static_cast<size_t>(n) < buffer.size()) {
      path.assign(buffer.data(), static_cast<size_t>(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  if (path.empty() && argv0 != nullptr) path = argv0;
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsPathSeparator(path[i])) cut = i + 1;
  }
  return path.substr(0, cut);
}
