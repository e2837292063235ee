#include "platform/dos_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/cp437.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/out_of_memory.h"

namespace {

// The help file is read in blocks of this many bytes: one system read a
// block on a regular file.
constexpr size_t BLOCK_SIZE = size_t{1} << 20;
// A Ctrl-Z that ends a piece of the file of this many bytes ends the file
// whatever follows it, as one with nothing behind it does: whether the
// file counts as cut short does not depend on how much a read returns.
constexpr uint64_t CUT_SHORT_UNIT = uint64_t{1} << 16;
static_assert(BLOCK_SIZE % CUT_SHORT_UNIT == 0, "a block holds whole pieces");
constexpr size_t BLOCK_ALIGNMENT = 4096;
constexpr size_t WRITER_BUFFER_SIZE = 1 << 16;
constexpr int END_OF_TEXT = 0x1A;  // Ctrl-Z

// The help file is read through its descriptor, one system read per
// refill, so that a line from a pipe is handed out as soon as its end has
// arrived instead of when a whole block has.
#ifdef _WIN32
int OpenForReading(const char* name) {
  return _open(name, _O_RDONLY | _O_BINARY);
}
long ReadSome(int fd, char* buffer, size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
void CloseFile(int fd) {
  _close(fd);
}
uint64_t RegularFileSize(int fd, bool* regular) {
  struct _stat64 status;
  *regular = _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
  return *regular ? static_cast<uint64_t>(status.st_size) : 0;
}
#else
int OpenForReading(const char* name) {
  int fd;
  do {
    fd = open(name, O_RDONLY | O_CLOEXEC);  // a FIFO's open waits for a writer
  } while (fd < 0 && errno == EINTR);
  return fd;
}
long ReadSome(int fd, char* buffer, size_t size) {
  return read(fd, buffer, size);
}
void CloseFile(int fd) {
  close(fd);
}
uint64_t RegularFileSize(int fd, bool* regular) {
  struct stat status;
  *regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  return *regular && status.st_size > 0 ? static_cast<uint64_t>(status.st_size) : 0;
}
#endif

}  // namespace

DosTextReader::~DosTextReader() {
  Close();
}

bool DosTextReader::Open(const std::string& name) {
  Close();
  fd_ = OpenForReading(name.c_str());
  if (fd_ < 0) return false;
  // The block starts on a page boundary: the system copies into a buffer
  // so placed several times faster than into one at an odd place (seen as
  // a third more time for the whole run when longer file names moved it).
  // A span (CopyPlainSpan) may be read from any byte of the block: the
  // bytes behind the block are there too, zeroed, and never part of a line.
  blockMemory_ = std::calloc(1, BLOCK_SIZE + BLOCK_ALIGNMENT + SPAN_BYTES);
  if (blockMemory_ == nullptr) OutOfMemory();
  const auto address = reinterpret_cast<uintptr_t>(blockMemory_);
  block_ = static_cast<char*>(blockMemory_) + (BLOCK_ALIGNMENT - address % BLOCK_ALIGNMENT);
  pos_ = end_ = plainEnd_ = 0;
  blockAt_ = 0;
  ended_ = failed_ = cutShort_ = shrank_ = false;
  readError_ = 0;
  sizeAtOpen_ = RegularFileSize(fd_, &regular_);
  return true;
}

void DosTextReader::Close() {
  if (fd_ >= 0) CloseFile(fd_);
  std::free(blockMemory_);
  fd_ = -1;
  blockMemory_ = nullptr;
  block_ = nullptr;
  pos_ = end_ = plainEnd_ = 0;
}

void DosTextReader::WatchUtf8(bool on) {
  watchUtf8_ = on;
  PlainEndUpdate();
}

void DosTextReader::PlainEndUpdate() {
  plainEnd_ = end_;
  if (!watchUtf8_ || block_ == nullptr) return;
  // The lines around the bytes of 0x80 and more, whole in the block. A line
  // that begins before pos_ or goes on behind the block is read by ReadLine
  // anyway.
  for (size_t i = pos_; i < end_;) {
    const size_t high = i + FindHighByte(block_ + i, end_ - i);
    if (high >= end_) return;
    size_t start = high;
    while (start > pos_ && block_[start - 1] != '\n') --start;
    const auto* lf = static_cast<const char*>(std::memchr(block_ + high, '\n', end_ - high));
    if (lf == nullptr) return;
    const auto end = static_cast<size_t>(lf - block_);
    size_t at, length;
    if (Utf8TextFound(block_ + start, end - start, &at, &length)) {
      plainEnd_ = start;
      return;
    }
    i = end + 1;
  }
}

void DosTextReader::WaitWatching() {
#ifndef _WIN32
  if (watchFd_ < 0 || regular_) return;
  for (;;) {
    struct pollfd fds[2] = {{fd_, POLLIN, 0}, {watchFd_, POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    // The file's bytes (or its end, or an error) are there, or the wait
    // itself failed: the read finds out.
    if (ready <= 0 || fds[0].revents != 0) return;
    if ((fds[1].revents & POLLIN) == 0 || !onWatchReady_()) return;
  }
#endif
}

bool DosTextReader::Fill() {
  ++fills_;
  if (ended_ || fd_ < 0) return false;
  blockAt_ += end_;
  WaitWatching();
  long n;
  do {
    n = ReadSome(fd_, block_, BLOCK_SIZE);
  } while (n < 0 && errno == EINTR);
  pos_ = 0;
  if (n <= 0) {
    end_ = plainEnd_ = 0;
    ended_ = true;
    failed_ = n < 0;
    readError_ = failed_ ? errno : 0;
    // A regular file whose end comes before the size it had when it was
    // opened has been cut short by another program while it was read: what
    // was read is not the file. One that grew is read to its end.
    if (n == 0 && blockAt_ < sizeAtOpen_) failed_ = shrank_ = true;
    return false;
  }
  end_ = static_cast<size_t>(n);
  PlainEndUpdate();
  return true;
}

int DosTextReader::Next() {
  if (pos_ == end_ && !Fill()) return -1;
  int c = static_cast<unsigned char>(block_[pos_++]);
  if (c == END_OF_TEXT) {
    ended_ = true;
    // Bytes after it in what was read: a Ctrl-Z in the middle of the file,
    // not the one a DOS editor puts at its end.
    cutShort_ = pos_ < end_ && (blockAt_ + pos_) % CUT_SHORT_UNIT != 0;
    pos_ = end_ = plainEnd_ = 0;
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
  holdsNul_ = holdsControl_ = sawWatchedA_ = sawWatchedB_ = false;
  while (n < maxChars) {
    if (pos_ == end_ && !Fill()) break;
    // Copy the run up to the next control byte in one go, noting the
    // watched bytes on the way. An LF is copied with its run and ends the
    // line; CR and Ctrl-Z take the byte-wise path; a NUL or another control
    // byte is noted and copied.
    const char* start = block_ + pos_;
    const size_t room = std::min(end_ - pos_, maxChars - n);
    // The run is copied as it is scanned.
    const size_t stop = CopyToControlNoting(buffer + n, start, room, watchedA_, watchedB_,
                                            &sawWatchedA_, &sawWatchedB_);
    const char c = stop < room ? start[stop] : '\0';  // none when the run fills the room
    if (stop < room && c != '\n' && c != '\r' && c != static_cast<char>(END_OF_TEXT)) {
      if (c == '\0') {
        holdsNul_ = true;
      } else {
        holdsControl_ = true;
      }
      n += stop + 1;
      pos_ += stop + 1;
      continue;
    }
    const size_t run = stop < room && c == '\n' ? stop + 1 : stop;
    n += run;
    pos_ += run;
    if (run > stop) break;  // the LF
    if (run == room) continue;
    // The common CR LF, both in the block: one LF.
    if (c == '\r' && pos_ + 1 < end_ && start[stop + 1] == '\n') {
      buffer[n++] = '\n';
      pos_ += 2;
      break;
    }
    const int next = Next();
    if (next < 0) break;
    buffer[n++] = static_cast<char>(next);
    // A lone CR is a control byte of the line.
    if (next == '\r') holdsControl_ = true;
    if (next == '\n') break;
  }
  buffer[n] = '\0';
  // Past the line CopyPlainSpan stopped in front of: the next one.
  if (pos_ > plainEnd_) PlainEndUpdate();
  return n;
}

DosTextWriter::~DosTextWriter() {
  Discard();
}

void DosTextWriter::Discard() {
  // Also a new file closed earlier and not put in place.
  FileReplacementClose(&replacement_, false);
  std::free(buffer_);
  buffer_ = nullptr;
  pending_ = 0;
}

bool DosTextWriter::Create(const std::string& name) {
  Discard();
  failed_ = false;
  firstError_ = 0;
  if (!FileReplacementOpen(name, &replacement_)) return false;
  // A regular file goes to the system in large blocks, gathered in this
  // writer's buffer, which hands them to the stream unbuffered; a device,
  // a pipe or a descriptor of the process's keeps the stream's own
  // buffering. Without a buffer of ours the stream would take one of the
  // file system's block size.
  if (replacement_.ownFile) buffer_ = static_cast<char*>(std::malloc(WRITER_BUFFER_SIZE));
  if (!replacement_.ownFile || buffer_ == nullptr ||
      std::setvbuf(replacement_.stream, nullptr, _IONBF, 0) != 0) {
    std::free(buffer_);
    buffer_ = nullptr;
  }
  return true;
}

bool DosTextWriter::StreamWrite(const char* bytes, size_t n) {
  if (std::fwrite(bytes, 1, n, replacement_.stream) == n) return true;
  if (!failed_) firstError_ = errno;
  failed_ = true;
  return false;
}

bool DosTextWriter::Flush() {
  const size_t n = pending_;
  pending_ = 0;
  return n == 0 || StreamWrite(buffer_, n);
}

bool DosTextWriter::Put(const char* bytes, size_t n) {
  if (buffer_ == nullptr) return StreamWrite(bytes, n);
  if (WRITER_BUFFER_SIZE - pending_ < n && !Flush()) return false;
  if (n > WRITER_BUFFER_SIZE) return StreamWrite(bytes, n);
  std::memcpy(buffer_ + pending_, bytes, n);
  pending_ += n;
  return true;
}

bool DosTextWriter::Write(const char* text, size_t length) {
  if (replacement_.stream == nullptr) return true;
  bool written = true;
  const char* end = text + length;
  while (text < end) {
    const auto* lf =
        static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    const char* stop = lf != nullptr ? lf : end;
    const auto run = static_cast<size_t>(stop - text);
    if (run != 0 && !Put(text, run)) written = false;
    if (lf == nullptr) break;
    if (!Put("\r\n", 2)) written = false;
    text = lf + 1;
  }
  return written;
}

bool DosTextWriter::WriteLine(const char* text, size_t n) {
  if (replacement_.stream == nullptr) return true;
  // Most lines go straight behind the pending bytes.
  if (buffer_ != nullptr && n + 2 <= WRITER_BUFFER_SIZE - pending_) {
    char* to = buffer_ + pending_;
    std::memcpy(to, text, n);
    to[n] = '\r';
    to[n + 1] = '\n';
    pending_ += n + 2;
    return true;
  }
  const bool textWritten = Put(text, n);
  return Put("\r\n", 2) && textWritten;
}

bool DosTextWriter::Write(const char* text) {
  return Write(text, std::strlen(text));
}

bool DosTextWriter::Failed() const {
  return failed_ || (replacement_.stream != nullptr && std::ferror(replacement_.stream));
}

bool DosTextWriter::Close() {
  if (replacement_.stream == nullptr) return !failed_;
  bool ok = !Failed();
  // The reason the first write failed, where one did.
  int error = firstError_ != 0 ? firstError_ : errno;
  if (!Flush() && ok) {
    ok = false;
    error = errno;
  }
  if (std::fflush(replacement_.stream) != 0 && ok) {
    ok = false;
    error = errno;
  }
  errno = error;
  ok = FileReplacementClose(&replacement_, ok);
  error = errno;
  std::free(buffer_);
  buffer_ = nullptr;
  errno = error;
  return ok;
}

bool DosTextWriter::Place() {
  return FileReplacementPlace(&replacement_);
}
