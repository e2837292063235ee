#include "platform/file_replacement.h"

#include <cerrno>

#include "platform/created_files.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace {

// The new file goes, keeping errno.
void TemporaryRemove(FileReplacement* file) {
  const int error = errno;
  std::remove(file->temporary.c_str());
  CreatedFileForget(file->temporary.c_str());
  file->temporary.clear();
  errno = error;
}

}  // namespace

bool FileReplacementOpen(const std::string& name, FileReplacement* file, std::FILE** handle) {
  file->handle = handle != nullptr ? handle : &file->stream;
  file->target = name;
  file->temporary.clear();
  file->ownFile = false;
  std::FILE*& stream = *file->handle;
  stream = nullptr;
  const int descriptor = OutputDescriptorOf(name);
  if (descriptor >= 0) {
    stream = DescriptorStreamOpen(descriptor);
    return stream != nullptr;
  }
  if (IsDirectory(name)) {
    errno = EISDIR;
    return false;
  }
  if (IsCharacterDevice(name) || (FileExists(name) && !IsRegularFile(name))) {
    // A device or a FIFO: it exists, so the run neither makes it nor ever
    // removes it.
    stream = std::fopen(name.c_str(), "wb");
    return stream != nullptr;
  }
  file->target = NameWrittenThrough(name);
  file->ownFile = true;
  // A signal must not leave the file behind: the handlers first, and none
  // between the making and the recording.
  PlatformCatchExits();
  PlatformHoldEndingSignals();
  stream = TemporaryCreateBeside(file->target, &file->temporary);
  if (stream != nullptr) CreatedFileRecord(file->temporary.c_str(), file->handle);
  PlatformReleaseEndingSignals();
  if (stream != nullptr) return true;
  const int error = errno;
  if (IsWritable(file->target)) {
    stream = std::fopen(file->target.c_str(), "wb");
    if (stream != nullptr) return true;
  }
  errno = error;
  return false;
}

bool FileReplacementClose(FileReplacement* file, bool written) {
  // The writing's reason, for a failure that is the writing's.
  const int writeError = errno;
  std::FILE* stream = *file->handle;
  *file->handle = nullptr;
  CreatedFileDetach(file->handle);
  const bool closed = stream == nullptr || std::fclose(stream) == 0;
  if (!written) errno = writeError;
  if (written && closed) return true;
  if (!file->temporary.empty()) TemporaryRemove(file);
  return false;
}

bool FileReplacementPlace(FileReplacement* file) {
  if (file->temporary.empty()) return true;
  // Held so that the new file is either still recorded under its own name
  // or in place and forgotten, never in place and still to be removed.
  PlatformHoldEndingSignals();
  const bool renamed = FileRenameOver(file->temporary, file->target);
  if (renamed) {
    CreatedFileForget(file->temporary.c_str());
    file->temporary.clear();
  }
  PlatformReleaseEndingSignals();
  if (!renamed) TemporaryRemove(file);
  return renamed;
}

bool FileReplacementFinish(FileReplacement* file, bool written) {
  return FileReplacementClose(file, written) && FileReplacementPlace(file);
}
