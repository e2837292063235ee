#include "test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

CapturedOutput::CapturedOutput() : file_(std::tmpfile()) {}

CapturedOutput::~CapturedOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

std::string CapturedOutput::Bytes() {
  std::fflush(file_);
  const long end = std::ftell(file_);
  std::string bytes(static_cast<size_t>(end), '\0');
  std::rewind(file_);
  const size_t n = std::fread(&bytes[0], 1, bytes.size(), file_);
  bytes.resize(n);
  std::fseek(file_, 0, SEEK_END);
  return bytes;
}

void CapturedOutput::Clear() {
  std::fflush(file_);
  if (ftruncate(fileno(file_), 0) != 0) std::abort();
  std::rewind(file_);
}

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
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/quillo-test-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) std::abort();
  return pattern;
}

namespace {
std::string Visible(const std::string& bytes, size_t from, size_t to) {
  std::ostringstream out;
  for (size_t i = from; i < to && i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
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
  const size_t from = i > 40 ? i - 40 : 0;
  std::ostringstream out;
  out << "first difference at byte " << i << " (expected " << expected.size() << " bytes, got "
      << actual.size() << ")\n  expected: ..." << Visible(expected, from, i + 40)
      << "\n  actual:   ..." << Visible(actual, from, i + 40);
  return out.str();
}
