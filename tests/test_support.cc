#include "test_support.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#ifdef _WIN32
namespace {
// A name under the temporary directory that nothing holds yet (make sure by
// creating it exclusively).
std::string RandomTempName(const char* prefix) {
  static std::random_device random;
  return (std::filesystem::temp_directory_path() / (prefix + std::to_string(random()))).string();
}

}  // namespace
#endif

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string MakeTempDir() {
#ifdef _WIN32
  // No mkdtemp: random names until one is free.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string dir = RandomTempName("quillo-test-");
    std::error_code error;
    // An existing directory gives false without an error, so a taken name just leads to the next
    // attempt.
    if (std::filesystem::create_directory(dir, error)) return dir;
  }
  std::abort();
#else
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/quillo-test-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(&pattern[0]) == nullptr) std::abort();
  return pattern;
#endif
}

bool FullDeviceAvailable() {
#ifdef _WIN32
  // Windows has no such device. Under Wine the name reaches the host's,
  // which the Windows build takes for a file: it writes a new file beside
  // it and would put that in its place.
  return false;
#endif
  std::FILE* file = std::fopen("/dev/full", "wb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool RemoveTree(const std::string& path) {
  std::error_code error;
  // A path that does not exist is no error, so removing it twice still gives true.
  std::filesystem::remove_all(path, error);
  return !error;
}

std::vector<std::string> DirectoryNames(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  // Windows has no empty variables: an empty value removes it too.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

namespace {
std::string Visible(const std::string& bytes, size_t from, size_t to) {
  std::ostringstream out;
  for (size_t i = from; i < to && i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The backslash is escaped too, as \x5c, so that a literal "\x09" in the data cannot be
    // mistaken for a TAB.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out << bytes[i];
    } else {
      static const char* hex = "0123456789abcdef";
      out << "\\x" << hex[c >> 4] << hex[c & 15];
    }
  }
  return out.str();
}
}  // namespace

std::string DescribeDifference(const std::string& expected, const std::string& actual) {
  size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  if (i == expected.size() && i == actual.size()) return "identical";
  // A difference at byte 100 shows bytes 60 to 139, one at byte 10 shows 0 to 49. If one string is
  // a prefix of the other, i is the shorter length.
  const size_t from = i > 40 ? i - 40 : 0;
  std::ostringstream out;
  out << "first difference at byte " << i << " (expected " << expected.size() << " bytes, got "
      << actual.size() << ")\n  expected: ..." << Visible(expected, from, i + 40)
      << "\n  actual:   ..." << Visible(actual, from, i + 40);
  return out.str();
}
