#pragma once

#include <cstdio>
#include <string>

// An output written in one piece, beside its name. Nothing at the name is
// touched until the output is complete; then the new file takes the name's
// place in one step.
//
// - A name of one of the process's own descriptors (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written through a
//   duplicate of that descriptor: not truncated, not replaced.
// - An existing character device or FIFO is written as it is.
// - An existing directory is refused (EISDIR) before anything is made.
// - Any other name (behind a symbolic link: the file the link leads to) is
//   written to a new file beside it (files.h: TemporaryCreateBeside), which
//   takes the name's place only once it is complete. The new file is
//   recorded as the run's own (created_files.h): a failed run or a signal
//   removes it, and nothing else. Hard links to the old file keep the old
//   content.
// - When the directory takes no new file but the name is an existing file
//   this process may write, that file is written in place, truncated
//   first, as a last resort: a failed run then leaves it incomplete.
struct FileReplacement {
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  std::string target;     // where the new file goes
  std::string temporary;  // the new file; empty when the name is written as it is
  bool ownFile = false;   // a regular file: the new one, or the old one written in place
  std::FILE* stream = nullptr;
  // Where the stream is kept: stream, or the owner's own handle. A failed
  // run's removal closes it there and sets it null.
  std::FILE** handle = &stream;
};

// Opens the stream to write; false when it cannot (errno tells why). The
// stream is kept in *handle when one is given, else in file->stream.
bool FileReplacementOpen(const std::string& name, FileReplacement* file,
                         std::FILE** handle = nullptr);

// Closes the stream, written telling whether every write succeeded. False,
// and the new file removed, when not written or the close fails: errno
// tells why (as the failed writing left it at the call when not written).
// A new file that is closed stays recorded for removal until it is put in
// place.
bool FileReplacementClose(FileReplacement* file, bool written);

// Puts the closed new file in place of the name, the ending signals held
// around the rename; nothing for a name written as it is. False, and the new file removed, when the
// rename fails (errno tells why).
bool FileReplacementPlace(FileReplacement* file);

// Close and Place in one.
bool FileReplacementFinish(FileReplacement* file, bool written);
