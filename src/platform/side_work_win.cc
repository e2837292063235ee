#include "platform/side_work.h"

// Windows runs the program on its main thread alone.

bool SideWorkStart(void (*)(void*), void*) {
  return false;
}

void SideWorkWait() {}
