/*
 * Opening chooses between writing the name directly and writing a recorded temporary beside it;
 * finishing closes the stream, then renames that temporary over the target or removes it.
 */
#include "platform/file_replacement.h"

#include <cerrno>

#include "platform/created_files.h"
#include "platform/files.h"

bool FileReplacementOpen(const std::string& name, FileReplacement* file) {
  if (IsCharacterDevice(name) || (FileExists(name) && !IsRegularFile(name))) {
    // It exists, so the run does not make it and never removes it.
    bool created;
    file->target = name;
    file->temporary.clear();
    file->stream = FileCreate(name, &created);
    return file->stream != nullptr;
  }
  file->target = NameWrittenThrough(name);
  file->stream = TemporaryCreateBeside(file->target, &file->temporary);
  if (file->stream == nullptr) return false;
  // The record takes the address of the stream field, so the struct must stay where it is until
  // FileReplacementFinish detaches that same address.
  CreatedFileRecord(file->temporary.c_str(), &file->stream);
  return true;
}

bool FileReplacementFinish(FileReplacement* file, bool written) {
  // The writing's reason, for a failure that is the writing's.
  const int writeError = errno;
  std::FILE* stream = file->stream;
  file->stream = nullptr;
  CreatedFileDetach(&file->stream);
  const bool closed = std::fclose(stream) == 0;
  bool placed = written && closed;
  // Renamed only after fclose, which writes out the last buffered bytes and can still fail.
  if (placed && !file->temporary.empty()) placed = FileRenameOver(file->temporary, file->target);
  if (!file->temporary.empty()) {
    if (!placed) {
      const int error = errno;
      std::remove(file->temporary.c_str());
      errno = error;
    }
    // Forgotten last, so a signal during the close or rename still finds the temporary recorded.
    CreatedFileForget(file->temporary.c_str());
  }
  if (!written) errno = writeError;
  return placed;
}
