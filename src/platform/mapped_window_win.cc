// Windows reads the help file: it maps no windows.

#include "platform/mapped_window.h"

uint64_t MappedWindowFileSize(int) {
  return 0;
}

bool MappedWindowsBegin(int, uint64_t, size_t, size_t) {
  return false;
}

const char* MappedWindowNext() {
  return nullptr;
}

void MappedWindowsEnd() {}

bool MappedWindowCut() {
  return false;
}
