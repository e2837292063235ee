#include "platform/created_files.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

struct CreatedFile {
  char* name;
  std::FILE** stream;
};

CreatedFile createdFiles[CREATED_FILES_MAX];
// Read by the signal handlers: a slot is filled before it is counted.
volatile sig_atomic_t createdCount = 0;

}  // namespace

void CreatedFileRecord(const char* name, std::FILE** stream) {
  if (createdCount == CREATED_FILES_MAX) return;
  char* copy = static_cast<char*>(std::malloc(std::strlen(name) + 1));
  if (copy == nullptr) return;  // then it stays behind: the lesser harm
  std::strcpy(copy, name);
  createdFiles[createdCount] = {copy, stream};
  // The slot is filled before the handlers can see it counted.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  createdCount = createdCount + 1;
}

void CreatedFileDetach(std::FILE** stream) {
  for (int i = 0; i < createdCount; ++i) {
    if (createdFiles[i].stream == stream) createdFiles[i].stream = nullptr;
  }
}

void CreatedFilesRemove() {
  const int count = createdCount;
  createdCount = 0;
  for (int i = 0; i < count; ++i) {
    CreatedFile& file = createdFiles[i];
    // Closed first: Windows removes no file that is open.
    if (file.stream != nullptr && *file.stream != nullptr) {
      std::fclose(*file.stream);
      *file.stream = nullptr;
    }
    std::remove(file.name);
    std::free(file.name);
    file = {nullptr, nullptr};
  }
}

void CreatedFilesUnlink() {
  const int count = createdCount;
  createdCount = 0;
  for (int i = 0; i < count; ++i) unlink(createdFiles[i].name);
}

void CreatedFileForget(const char* name) {
  const int count = createdCount;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(createdFiles[i].name, name) != 0) continue;
    char* forgotten = createdFiles[i].name;
    // The last record takes its slot before the count drops, so that the
    // handlers never see a slot that is not filled.
    createdFiles[i] = createdFiles[count - 1];
    std::atomic_signal_fence(std::memory_order_seq_cst);
    createdCount = count - 1;
    createdFiles[count - 1] = {nullptr, nullptr};
    std::free(forgotten);
    return;
  }
}

void CreatedFilesForget() {
  const int count = createdCount;
  createdCount = 0;
  for (int i = 0; i < count; ++i) {
    std::free(createdFiles[i].name);
    createdFiles[i] = {nullptr, nullptr};
  }
}
