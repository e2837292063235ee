#pragma once

#include <cstdio>
#include <string>

// An output written in one piece. A name that exists and is not a regular
// file (a device, a fifo) is written as it is. Any other name is written
// through a new file of its own beside it (behind a symbolic link: beside
// the file the link leads to), which takes the name's place only once it
// is complete, so that a reader never sees a part and a failure leaves the
// old file as it was. Until then the new file is recorded as made by the
// run (created_files.h): a failed run or a signal removes it.
struct FileReplacement {
  std::string target;     // where the new file goes
  std::string temporary;  // the new file; empty when the name is written as it is
  std::FILE* stream = nullptr;
};

// Opens the stream to write; false when it cannot (errno tells why).
bool FileReplacementOpen(const std::string& name, FileReplacement* file);

// Closes the stream and, when written (every write succeeded) and the close
// did too, puts the new file in place. Otherwise the new file is removed,
// and false is returned with errno telling why: as the failed writing left
// it (the errno at the call) when not written, else set by the close or the
// rename.
bool FileReplacementFinish(FileReplacement* file, bool written);
