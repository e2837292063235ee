#include "platform/work_behind.h"

// Windows runs the program on its main thread alone.

unsigned char* WorkBehindBegin(void (*)(const unsigned char*, size_t)) {
  return nullptr;
}

unsigned char* WorkBehindHand(unsigned char* block, size_t) {
  return block;
}

void WorkBehindEnd() {}
