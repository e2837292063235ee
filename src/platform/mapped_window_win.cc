// Windows reads the help file: it maps no windows.

#include "platform/mapped_window.h"

uint64_t MappedWindowFileSize(int) {
  return 0;
}

const char* MappedWindowMove(int, uint64_t, size_t, const char*) {
  return nullptr;
}

void MappedWindowRelease(const char*, size_t) {}

bool MappedWindowCut() {
  return false;
}
