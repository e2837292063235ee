#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// DOS text files. Reading: CR LF becomes LF, a lone CR stays, and the byte
// 0x1A ends the input. Writing: every LF goes out as CR LF. Both work on
// binary streams, so every platform reads and writes the same bytes.

class DosTextReader {
 public:
  DosTextReader() = default;
  DosTextReader(const DosTextReader&) = delete;
  DosTextReader& operator=(const DosTextReader&) = delete;
  ~DosTextReader();

  // False when the file cannot be opened; errno tells why.
  bool Open(const std::string& name);
  bool IsOpen() const { return file_ != nullptr; }

  // Reads the next line into buffer: its characters up to and including
  // the LF, but at most maxChars of them (counted after the CR LF
  // translation), then a NUL. buffer holds maxChars + 1 bytes. Returns the
  // number of characters stored; 0 at the end of the input or on a read
  // error (see Failed).
  size_t ReadLine(char* buffer, size_t maxChars);

  // True when a read failed for a reason other than the end of the file.
  bool Failed() const { return failed_; }

  void Close();

 private:
  // Refills the block buffer; false at the end of the file or on an error.
  bool Fill();
  // The next byte after CR LF translation, or -1 at the end of the input.
  int Next();

  std::FILE* file_ = nullptr;
  char* block_ = nullptr;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool ended_ = false;  // 0x1A, end of file or error met
  bool failed_ = false;
};

class DosTextWriter {
 public:
  DosTextWriter() = default;
  DosTextWriter(const DosTextWriter&) = delete;
  DosTextWriter& operator=(const DosTextWriter&) = delete;
  ~DosTextWriter();

  // Creates or truncates the file; false when it cannot; errno tells why.
  bool Create(const std::string& name);
  bool IsOpen() const { return file_ != nullptr; }

  // Writes text, every LF as CR LF.
  void Write(const char* text, size_t length);
  void Write(const char* text);

  // True once a write has failed.
  bool Failed() const;

  // Flushes and closes; false when any write, the flush or the close
  // failed (errno tells why).
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};
