#include "platform/dos_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/byte_scan.h"

namespace {
constexpr size_t BLOCK_SIZE = 1 << 16;
constexpr int END_OF_TEXT = 0x1A;  // Ctrl-Z
}  // namespace

DosTextReader::~DosTextReader() {
  Close();
}

bool DosTextReader::Open(const std::string& name) {
  Close();
  file_ = std::fopen(name.c_str(), "rb");
  if (file_ == nullptr) return false;
  block_ = static_cast<char*>(std::malloc(BLOCK_SIZE));
  if (block_ == nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    errno = ENOMEM;
    return false;
  }
  pos_ = end_ = 0;
  ended_ = failed_ = false;
  return true;
}

void DosTextReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  std::free(block_);
  file_ = nullptr;
  block_ = nullptr;
  pos_ = end_ = 0;
}

bool DosTextReader::Fill() {
  if (ended_ || file_ == nullptr) return false;
  end_ = std::fread(block_, 1, BLOCK_SIZE, file_);
  pos_ = 0;
  if (end_ == 0) {
    ended_ = true;
    if (std::ferror(file_)) failed_ = true;
    return false;
  }
  return true;
}

int DosTextReader::Next() {
  if (pos_ == end_ && !Fill()) return -1;
  int c = static_cast<unsigned char>(block_[pos_++]);
  if (c == END_OF_TEXT) {
    ended_ = true;
    pos_ = end_ = 0;
    return -1;
  }
  if (c == '\r') {
    // CR LF reads as LF; a lone CR stays.
    if (pos_ == end_ && !Fill()) return c;
    if (block_[pos_] == '\n') {
      ++pos_;
      c = '\n';
    }
  }
  return c;
}

size_t DosTextReader::ReadLine(char* buffer, size_t maxChars) {
  size_t n = 0;
  while (n < maxChars) {
    if (pos_ == end_ && !Fill()) break;
    // Copy the run up to the next LF (with it), CR or Ctrl-Z in one go; CR
    // and Ctrl-Z take the byte-wise path.
    const char* start = block_ + pos_;
    const size_t room = std::min(end_ - pos_, maxChars - n);
    const size_t stop = FindFirstOf3(start, room, '\n', '\r', static_cast<char>(END_OF_TEXT));
    // A line end is copied with its run.
    const size_t run = stop < room && start[stop] == '\n' ? stop + 1 : stop;
    std::memcpy(buffer + n, start, run);
    n += run;
    pos_ += run;
    if (run > stop) break;  // the LF
    if (run == room) continue;
    const int c = Next();
    if (c < 0) break;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n;
}

DosTextWriter::~DosTextWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool DosTextWriter::Create(const std::string& name) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(name.c_str(), "wb");
  failed_ = false;
  return file_ != nullptr;
}

void DosTextWriter::Write(const char* text, size_t length) {
  if (file_ == nullptr) return;
  const char* end = text + length;
  while (text < end) {
    const auto* lf =
        static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* stop = lf != nullptr ? lf : end;
    const auto run = static_cast<size_t>(stop - text);
    if (run != 0 && std::fwrite(text, 1, run, file_) != run) failed_ = true;
    if (lf == nullptr) break;
    if (std::fwrite("\r\n", 1, 2, file_) != 2) failed_ = true;
    text = lf + 1;
  }
}

void DosTextWriter::Write(const char* text) {
  Write(text, std::strlen(text));
}

bool DosTextWriter::Failed() const {
  return failed_ || (file_ != nullptr && std::ferror(file_));
}

bool DosTextWriter::Close() {
  if (file_ == nullptr) return !failed_;
  bool ok = !Failed();
  int error = errno;
  if (std::fflush(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  file_ = nullptr;
  errno = error;
  return ok;
}
