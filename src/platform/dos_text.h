#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/byte_scan.h"
#include "platform/file_replacement.h"

// DOS text files. Reading: CR LF becomes LF, a lone CR stays, and the byte
// 0x1A ends the input. Writing: every LF goes out as CR LF. Both work on
// the bytes as stored (binary mode), so every platform reads and writes
// the same bytes.

class DosTextReader {
 public:
  DosTextReader() = default;
  DosTextReader(const DosTextReader&) = delete;
  DosTextReader& operator=(const DosTextReader&) = delete;
  ~DosTextReader();

  // False when the file cannot be opened; errno tells why.
  bool Open(const std::string& name);
  bool IsOpen() const { return fd_ >= 0; }

  // Reads the next line into buffer: its characters up to and including
  // the LF, but at most maxChars of them (counted after the CR LF
  // translation), then a NUL. buffer holds maxChars + 1 bytes. Returns the
  // number of characters stored; 0 at the end of the input or on a read
  // error (see Failed). The line is returned as soon as its end has
  // arrived: from a pipe or a terminal, ReadLine waits only for the bytes
  // of this line, never for a whole block.
  // Kept out of line: inlined into the scanner's loop, it is compiled to
  // slower code.
  [[gnu::noinline]] size_t ReadLine(char* buffer, size_t maxChars);

  // Copies the next line to dst when it is plain and lies whole in the
  // block read so far: at most maxChars characters with its LF (CR LF reads
  // as LF), no other byte below 0x20 and no watched byte a. Every watched
  // byte b is copied as a blank. The copy is a span (CopySpanToControlOrStop,
  // so at most SPAN_BYTES - 1 characters), made without a branch on the
  // line's length: dst has room for SPAN_BYTES + 2 bytes, and a line of
  // longFrom characters or more (LF included) goes to dst + 2 instead. No
  // NUL goes behind the line. Returns the line's length, LF included, with
  // the flags as ReadLine sets them (the watched bytes b are gone); 0 when
  // the line is not such a line, and then nothing is read (though dst has
  // changed): ReadLine takes it.
  size_t CopyPlainSpan(char* dst, size_t maxChars, size_t longFrom) {
    const size_t left = plainEnd_ - pos_;
    const size_t most = maxChars < SPAN_BYTES ? maxChars : SPAN_BYTES;
    const size_t limit = left < most ? left : most;
    const size_t farFrom = longFrom != 0 ? longFrom - 1 : 0;
    const char* start = block_ + pos_;
    const size_t stop = CopySpanToControlOrStop(dst, start, farFrom, watchedA_, watchedB_, ' ');
    if (stop >= limit) return 0;
    size_t taken;
    if (start[stop] == '\n') {
      taken = stop + 1;
    } else if (start[stop] == '\r' && stop + 1 < left && start[stop + 1] == '\n') {
      taken = stop + 2;
    } else {
      return 0;
    }
    char* copy = stop >= farFrom ? dst + 2 : dst;  // where the span went
    copy[stop] = '\n';
    pos_ += taken;
    holdsNul_ = holdsControl_ = sawWatchedA_ = sawWatchedB_ = false;
    return stop + 1;
  }

  // While on, the plain lines CopyPlainSpan copies stop in front of each
  // line that holds UTF-8 text (Utf8TextFound), so that ReadLine hands it
  // out and the caller can see it. Off at first.
  void WatchUtf8(bool on);

  // While the reader waits for more bytes of a file that is not a regular
  // file (a pipe, a FIFO, a terminal), it also watches descriptor fd and
  // calls onReady each time fd has input: onReady takes it, and returns
  // false when it took none (then the reader only waits for its file until
  // the bytes come). fd -1: no watch. Not on Windows.
  void WatchWhileWaiting(int fd, bool (*onReady)()) {
    watchFd_ = fd;
    onWatchReady_ = onReady;
  }

  // True when a read failed for a reason other than the end of the file;
  // ReadError is then its errno, or 0 when the file was cut short while it
  // was read (Shrank).
  bool Failed() const { return failed_; }
  // True when the file, a regular one, ended before the size it had when
  // it was opened: another program cut it short while it was read.
  bool Shrank() const { return shrank_; }
  int ReadError() const { return readError_; }

  // How many times the reader has gone to its file for more bytes (a
  // read, which may have waited for them).
  uint64_t Fills() const { return fills_; }

  // True once a 0x1A has ended the input with more bytes behind it (in the
  // block read so far): the file was cut short, not merely ended.
  bool CutShort() const { return cutShort_; }

  // What the line the last ReadLine stored holds: a NUL byte; a control
  // byte other than its LF and NUL; the two watched bytes (found in the
  // same pass as the line's end, so that a caller need not look again).
  bool HoldsNul() const { return holdsNul_; }
  bool HoldsControl() const { return holdsControl_; }
  bool HoldsWatchedA() const { return sawWatchedA_; }
  bool HoldsWatchedB() const { return sawWatchedB_; }
  void Watch(char a, char b) {
    watchedA_ = a;
    watchedB_ = b;
  }

  void Close();

 private:
  // Refills the block buffer with what one read returns, however little;
  // false at the end of the file or on an error.
  bool Fill();
  // Where CopyPlainSpan's lines must end (plainEnd_), from pos_ on.
  void PlainEndUpdate();
  // Waits until the file has bytes to read, its end or an error, taking
  // what the watched descriptor has meanwhile (WatchWhileWaiting).
  void WaitWatching();
  // The next byte after CR LF translation, or -1 at the end of the input.
  int Next();

  int fd_ = -1;
  void* blockMemory_ = nullptr;  // as allocated
  char* block_ = nullptr;        // where reads put the file's bytes (in blockMemory_)
  size_t pos_ = 0;
  size_t end_ = 0;
  uint64_t blockAt_ = 0;  // where in the file the block's bytes begin
  // The end of the bytes CopyPlainSpan takes lines from: end_, or the start
  // of a line with UTF-8 text while watchUtf8_.
  size_t plainEnd_ = 0;
  bool watchUtf8_ = false;
  bool ended_ = false;  // 0x1A, end of file or error met
  bool failed_ = false;
  int readError_ = 0;
  bool cutShort_ = false;
  bool shrank_ = false;
  uint64_t sizeAtOpen_ = 0;  // a regular file's size when it was opened; 0 for others
  bool regular_ = false;
  int watchFd_ = -1;
  bool (*onWatchReady_)() = nullptr;
  uint64_t fills_ = 0;
  bool holdsNul_ = false;
  bool holdsControl_ = false;
  char watchedA_ = '\n';  // none: an LF always ends the run first
  char watchedB_ = '\n';
  bool sawWatchedA_ = false;
  bool sawWatchedB_ = false;
};

class DosTextWriter {
 public:
  DosTextWriter() = default;
  DosTextWriter(const DosTextWriter&) = delete;
  DosTextWriter& operator=(const DosTextWriter&) = delete;
  ~DosTextWriter();

  // Opens the file to write: a regular file's new content goes to a new
  // file beside it, which takes its name only at Place; a device, a FIFO or
  // a descriptor of the process's is written as it is (file_replacement.h).
  // False when it cannot; errno tells why.
  bool Create(const std::string& name);
  bool IsOpen() const { return replacement_.stream != nullptr; }

  // Writes text, every LF as CR LF; false when a write fails (errno tells
  // why).
  bool Write(const char* text, size_t length);
  bool Write(const char* text);
  // Writes n bytes that hold no LF and then CR LF, in one write; false
  // when it fails (errno tells why).
  bool WriteLine(const char* text, size_t n);

  // True once a write has failed.
  bool Failed() const;

  // Flushes and closes; false when any write, the flush or the close
  // failed (errno tells why: for a write, the first that failed), and then
  // the new file is gone.
  bool Close();

  // Puts the closed file in place of its name; false when that fails
  // (errno tells why), and then the new file is gone.
  bool Place();

  // Closes without writing what is pending; a new file not put in place
  // goes. The name keeps what it had.
  void Discard();

 private:
  // Writes n bytes to the stream; false, and the writer failed, when that
  // fails.
  bool StreamWrite(const char* bytes, size_t n);
  // Hands the pending bytes to the stream; false when that fails.
  bool Flush();
  // Writes n bytes as they are: behind the pending ones where this writer
  // has a buffer, else to the stream. False when a write fails.
  bool Put(const char* bytes, size_t n);

  FileReplacement replacement_;
  // For a regular file: the bytes gathered (pending_ of them) for
  // the stream, which has no buffer of its own then.
  char* buffer_ = nullptr;
  size_t pending_ = 0;
  bool failed_ = false;
  int firstError_ = 0;  // errno of the first write that failed
};
